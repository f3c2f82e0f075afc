// merchant_editor: times the merchant editor's opening (its list repair, with 100 merchants to repair and with
// none), Load with "ALL" and the renumbering of every list, each against the mariadb client doing the same work.
// Usage: merchant_editor HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and
// QV_SOURCE_DIR set; bench/merchant_editor.sh loads the database)
#include "Forms.h"
#include "Merchant_Editor.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "bench_workdir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The login for client_ms, kept here so that run() needs no argument for it. main fills it before
// the first script runs.
BenchSettings s;

// The client running a script, its output thrown away; milliseconds.
double client_ms(const QString& script)
{
    QProcess p;
    // Sending the rows to the null device keeps them out of this process, so reading and storing
    // them does not add to the client's time.
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    // The clock starts before the process does, so the client's start and its connection are part
    // of the result.
    t.start();
    p.start("mariadb", {"--no-defaults", "--batch", "--compress", "--host=" + s.host, "--user=" + s.user,
                        "--password=" + s.password, s.database});
    p.write(script.toUtf8());
    // The client reads its script from standard input and ends at end of file. With the channel
    // left open, the wait below, which has no timeout, would not return.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "mariadb: %s\n", p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e6;
}

// For the scripts that put the data back between measurements; their time is dropped.
void run(const QString& script) { client_ms(script); }

// Returns the whole result as text, so callers can go over the rows by index more than once after
// the recordset is gone.
QList<QStringList> query(const QString& sql)
{
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    data::Recordset rs;
    rs.Open(sql, Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly);
    QList<QStringList> out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row << rs.text(i);
        out << row;
    }
    return out;
}

QString joined(const QStringList& parts, const QString& sep = ", ") { return parts.join(sep); }

// The form has to be unloaded after each measurement, because the repair belongs to its opening
// and a form still loaded would not be opened again.
double open_editor_ms()
{
    QElapsedTimer t;
    t.start();
    forms::get<Merchant_Editor>();
    const double ms = t.nsecsElapsed() / 1e6;
    forms::unload<Merchant_Editor>();
    // No event loop runs here, so objects marked with deleteLater would stay queued. Delivering
    // these events now finishes the clean-up, outside the measured time, before the next opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

const char* kFindMissing = "SELECT id FROM npc_types WHERE class=41 AND merchant_id=0 ORDER BY id;\n";
// One row for each distinct merchant id of the class 41 NPCs, with 1 if merchantlist has a row for
// it and 0 if not.
const char* kFindEmpty = "SELECT n.merchant_id, EXISTS (SELECT 1 FROM merchantlist m WHERE m.merchantid = n.merchant_id) "
                         "FROM (SELECT DISTINCT merchant_id FROM npc_types WHERE class=41) n;\n";

void report(const char* what, double editor, double client)
{
    std::printf("%-28s editor %7.0f ms   client %7.0f ms   ratio %.2f (limit 2.00)\n", what, editor, client,
                editor / client);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s HOST USER PASSWORD DATABASE [RUNS]\n", argv[0]);
        return 2;
    }
    s = {argv[1], argv[2], argv[3], argv[4]};
    // Without RUNS there are 3 runs. A 0, a negative number or text that atoi turns into 0 becomes
    // 1, so the best times always come from a real run.
    const int runs = argc > 5 ? std::max(1, atoi(argv[5])) : 3;
    QTemporaryDir dir;
    if (!make_bench_workdir(dir, s))
        return 2;
    QDir::setCurrent(dir.path());
    ui::script::begin();  // no dialog waits for an answer; the renumbering's question answers Yes
    Module1::read_db_ini();
    forms::get<NPC_EDIT>()->zone_text->setText("ALL");

    // ---- the repair: 100 merchants without a list, then none ----
    QStringList missing;
    // Read before the first repair, because afterwards these NPCs no longer have merchant_id 0 and
    // the undo could not tell them from the others.
    for (const QStringList& r : query("SELECT id FROM npc_types WHERE class=41 AND merchant_id=0 ORDER BY id"))
        missing << r[0];
    // The first id above all existing lists. The undo deletes from here upward, so it removes the
    // lists a repair added and keeps the old ones.
    const qint64 first_new = query("SELECT MAX(merchantid) + 1 FROM merchantlist")[0][0].toLongLong();
    const QString undo_repair = QString("UPDATE npc_types SET merchant_id=0 WHERE id IN (%1); "
                                        "DELETE FROM merchantlist WHERE merchantid >= %2;\n")
                                    .arg(joined(missing))
                                    .arg(first_new);
    QStringList tuples, cases;
    // Pairs the i-th NPC with the i-th new list. With first_new 5001 and NPCs 40001 and 40007, the
    // tuples are (5001, 1, 1001) and (5002, 1, 1001), and the cases map 40001 to 5001 and 40007 to
    // 5002.
    for (int i = 0; i < missing.size(); ++i) {
        tuples << QString("(%1, 1, 1001)").arg(first_new + i);
        cases << QString("WHEN %1 THEN %2").arg(missing[i]).arg(first_new + i);
    }
    // The new ids are already written into the INSERT and UPDATE. The SELECT GREATEST adds the
    // cost of looking up the next free id, but its result is not used.
    const QString client_repair =
        QString("START TRANSACTION;\n%1SELECT GREATEST(COALESCE((SELECT MAX(merchantid) FROM merchantlist), 0), "
                "COALESCE((SELECT MAX(merchant_id) FROM npc_types), 0)) + 1;\n"
                "INSERT INTO merchantlist (merchantid, slot, item) VALUES %2;\n"
                "UPDATE npc_types SET merchant_id = CASE id %3 END WHERE id IN (%4);\n%5COMMIT;\n")
            .arg(kFindMissing, joined(tuples), joined(cases, " "), joined(missing), kFindEmpty);
    const QString client_none = QString("START TRANSACTION;\n%1%2COMMIT;\n").arg(kFindMissing, kFindEmpty);

    double e100 = 1e18, c100 = 1e18, e0 = 1e18, c0 = 1e18;
    // The order matters. The client repairs and is undone, then the editor's opening repairs the
    // same NPCs. That repair stays in place for the two measurements with nothing to do, and the
    // last undo restores the start for the next run.
    for (int i = 0; i < runs; ++i) {
        c100 = std::min(c100, client_ms(client_repair));
        run(undo_repair);
        e100 = std::min(e100, open_editor_ms());
        c0 = std::min(c0, client_ms(client_none));
        e0 = std::min(e0, open_editor_ms());
        run(undo_repair);
    }
    // ---- Load with "ALL" ----
    Merchant_Editor* e = forms::get<Merchant_Editor>();
    double eload = 1e18, cload = 1e18;
    for (int i = 0; i < runs; ++i) {
        cload = std::min(cload, client_ms("SELECT DISTINCT name, merchant_id FROM npc_types WHERE class=41;\n"));
        e->zonename->setText("ALL");
        QElapsedTimer t;
        t.start();
        e->search_Click();
        eload = std::min(eload, t.nsecsElapsed() / 1e6);
    }
    const int merchants = e->merchant_grid->RowCount();

    // ---- the renumbering: the lists with gaps are written ----
    const QList<QStringList> gapped_rows = query(
        "SELECT merchantid, slot, item, faction_required, probability FROM merchantlist WHERE merchantid IN "
        "(SELECT merchantid FROM merchantlist GROUP BY merchantid HAVING MAX(slot) <> COUNT(*)) "
        "ORDER BY merchantid, slot");
    QStringList gapped, original;
    QString writes;
    // Each pass handles one merchant's rows, from i up to j, and continues at j. This needs the
    // ORDER BY above, which keeps a merchant's rows together and in slot order.
    for (int i = 0; i < gapped_rows.size();) {
        const QString id = gapped_rows[i][0];
        gapped << id;
        QStringList whens, moved;
        qint64 top = 0;
        int j = i;
        for (; j < gapped_rows.size() && gapped_rows[j][0] == id; ++j)
            top = std::max(top, gapped_rows[j][1].toLongLong());
        for (int k = i; k < j; ++k) {
            original << "(" + gapped_rows[k].join(", ") + ")";
            // A row whose slot already equals its position stays. The others first go above the
            // highest slot, so no two rows share a slot on the way. For slots 1, 2, 4, 7 the top
            // is 7: 4 goes to 10 and 7 to 11, and the second UPDATE subtracts 7, leaving 3 and 4.
            if (gapped_rows[k][1].toLongLong() != k - i + 1) {
                whens << QString("WHEN %1 THEN %2").arg(gapped_rows[k][1]).arg(top + k - i + 1);
                moved << gapped_rows[k][1];
            }
        }
        // The three-argument arg fills %1 to %3 in one pass, and the arg after it puts top into
        // both places of %4.
        writes += QString("UPDATE merchantlist SET slot = CASE slot %1 END WHERE merchantid=%2 AND slot IN (%3);\n"
                          "UPDATE merchantlist SET slot = slot - %4 WHERE merchantid=%2 AND slot > %4;\n")
                      .arg(joined(whens, " "), id, joined(moved))
                      .arg(top);
        i = j;
    }
    // Closing the gaps cannot be reversed from the result, so the lists are deleted whole and
    // written again from the rows saved before the first renumbering.
    const QString restore = QString("DELETE FROM merchantlist WHERE merchantid IN (%1); INSERT INTO merchantlist "
                                    "(merchantid, slot, item, faction_required, probability) VALUES %2;\n")
                                .arg(joined(gapped), joined(original));
    const QString client_renumber =
        "SELECT merchantid, slot, item FROM merchantlist ORDER BY merchantid, slot;\nSTART TRANSACTION;\n" + writes +
        "COMMIT;\n";
    double eren = 1e18, cren = 1e18;
    // A restore follows both the client's and the editor's turn, outside the clock, so each of
    // them starts from the same lists with gaps.
    for (int i = 0; i < runs; ++i) {
        cren = std::min(cren, client_ms(client_renumber));
        run(restore);
        QElapsedTimer t;
        t.start();
        e->Gapsx_Click();
        eren = std::min(eren, t.nsecsElapsed() / 1e6);
        run(restore);
    }
    if (!ui::script::shown().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(ui::script::shown().join(" | ")));
    std::printf("merchants to repair %lld, merchants listed %d, lists with gaps %lld (best of %d runs)\n",
                qint64(missing.size()), merchants, qint64(gapped.size()), runs);
    report("opening, 100 to repair", e100, c100);
    report("opening, none to repair", e0, c0);
    report("Load with ALL", eload, cload);
    report("renumbering", eren, cren);
    forms::unload_all();
    return 0;
}
