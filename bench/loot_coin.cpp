// loot_coin: lists one zone of the large database, runs the loot and coin tool's Execute (5 items per new
// lootdrop from a list of 100 items) and then Delete Custom Drop of its tag, each against the mariadb client
// running the same rows as multi-row inserts and deletes.
// Usage: loot_coin HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and QV_SOURCE_DIR set)
#include "ButtonEx.h"
#include "Forms.h"
#include "Loot_Distribution_Tool.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Wiring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"

namespace {

// Every query below finds the benchmark's rows by this name, so a lootdrop that already carried it
// would be counted, copied and deleted along with them.
const QString kTag = QStringLiteral("BENCH_DROP");

// The rows of a query as multi-row inserts of 1000 rows into `table` (numbers and the tag only).
QString inserts(const QString& table, const QString& columns, const QString& query)
{
    data::Recordset rs;
    rs.Open(query, Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, {});
    QString out;
    QStringList rows;
    // Skipping an empty list keeps an INSERT without values out of the script. 2500 rows give
    // statements of 1000, 1000 and 500; 2000 rows give two, and the last flush finds nothing to
    // write.
    auto flush = [&] {
        if (!rows.isEmpty())
            out += "INSERT INTO " + table + " (" + columns + ") VALUES " + rows.join(",") + ";\n";
        rows.clear();
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (int f = 0; f < rs.FieldCount(); ++f)
            values << (rs.field_kind(f) == data::FieldKind::Text ? "'" + rs.text(f) + "'" : rs.text(f));
        rows << "(" + values.join(",") + ")";
        if (rows.size() == 1000)
            flush();
    }
    flush();
    rs.Close();
    return out;
}

// The client's version of both actions, from the rows the editor wrote.
std::pair<QByteArray, QByteArray> client_scripts(qint64& drops)
{
    // The rows are read back from the database, so this has to run after an Execute and before the
    // Delete that removes them again.
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    const QString tagged = "(SELECT id FROM lootdrop WHERE name = '" + kTag + "')";
    // One transaction holds all the inserts, so the client commits once however many statements
    // there are.
    QString insert = "START TRANSACTION;\n";
    insert += inserts("lootdrop", "id, name", "SELECT id, name FROM lootdrop WHERE name = '" + kTag + "' ORDER BY id");
    insert += inserts("lootdrop_entries",
                      "lootdrop_id, item_id, item_charges, equip_item, chance, npc_min_level, npc_max_level, multiplier",
                      "SELECT lootdrop_id, item_id, item_charges, equip_item, chance, npc_min_level, npc_max_level, "
                      "multiplier FROM lootdrop_entries WHERE lootdrop_id IN " + tagged + " ORDER BY lootdrop_id");
    insert += inserts("loottable_entries", "loottable_id, lootdrop_id, multiplier, probability, droplimit, mindrop",
                      "SELECT loottable_id, lootdrop_id, multiplier, probability, droplimit, mindrop FROM "
                      "loottable_entries WHERE lootdrop_id IN " + tagged + " ORDER BY lootdrop_id");
    insert += "COMMIT;\n";

    data::Recordset rs;
    rs.Open("SELECT id FROM lootdrop WHERE name = '" + kTag + "' ORDER BY id", Module1::db_conn);
    QStringList ids;
    for (; !rs.Eof(); rs.MoveNext())
        ids << rs.text(0);
    rs.Close();
    drops = ids.size();
    // The SELECT makes the client look the drops up by tag as well, although the ids below are
    // already literals. The literals stay valid from run to run because the insert script puts
    // back the same explicit ids.
    QString remove = "SELECT DISTINCT id FROM lootdrop WHERE name = '" + kTag + "';\nSTART TRANSACTION;\n";
    // 2500 ids give batches from 0, 1000 and 2000, each with three DELETEs, and mid() cuts the
    // last one to 500. Without ids the script is just the SELECT and an empty transaction.
    for (int from = 0; from < ids.size(); from += 1000) {
        const QString in = " IN (" + ids.mid(from, 1000).join(",") + ");\n";
        remove += "DELETE FROM lootdrop_entries WHERE lootdrop_id" + in + "DELETE FROM lootdrop WHERE id" + in +
                  "DELETE FROM loottable_entries WHERE lootdrop_id" + in;
    }
    remove += "COMMIT;\n";
    return {insert.toUtf8(), remove.toUtf8()};
}

// Wall-clock milliseconds of one call. Work the action leaves for the event loop would not be
// counted, since the clock is read as soon as it returns.
double timed(const std::function<void()>& action)
{
    QElapsedTimer t;
    t.start();
    action();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BenchSettings s;
    int runs = 0;
    QTemporaryDir dir;
    // The arguments are read first because the work directory is set up from the settings they
    // fill in. A failure of either step ends the program with code 2.
    if (!read_bench_args(argc, argv, s, runs) || !enter_bench_workdir(dir, s))
        return 2;
    NPC_EDIT::wire_tools = wire_loot;
    NPC_EDIT* w = forms::get<NPC_EDIT>();
    w->zone_text->setText("qeynos2");
    w->npc_txt->setText("");
    w->search_Click();
    // NPCs that share a loot table count once, and a 0 in column 15 counts as no table. The set
    // feeds just the summary line.
    QSet<qint64> tables;
    for (int r = 1; r <= w->NPCGRID->RowCount(); ++r)
        if (w->NPCGRID->CellNumber(r, 15) != 0)
            tables.insert(qint64(w->NPCGRID->CellNumber(r, 15)));

    Loot_Distribution_Tool* t = forms::get<Loot_Distribution_Tool>();
    {
        Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
        data::Recordset rs;
        rs.Open("SELECT id, name FROM items ORDER BY id LIMIT 100", Module1::db_conn);
        QString list;
        for (; !rs.Eof(); rs.MoveNext())
            list += rs.text(0) + "," + rs.text(1) + "\r\n";
        rs.Close();
        t->ids->setText(list);
    }
    t->Text1->setText("5");
    t->Text2->setText(kTag);

    double best_execute = 1e18, best_delete = 1e18;
    // Indexed by the compress flag: element 0 is the plain protocol, element 1 the compressed one.
    double best_insert[2] = {1e18, 1e18}, best_remove[2] = {1e18, 1e18};
    qint64 drops = 0;
    std::pair<QByteArray, QByteArray> scripts;
    for (int i = 0; i < runs; ++i) {
        best_execute = std::min(best_execute, timed([&] { emit t->ButtonEx2->Click(); }));
        // The scripts are taken once, between the first Execute and its Delete, and serve all
        // runs. The client can insert those ids again because the Delete has freed them.
        if (i == 0)
            scripts = client_scripts(drops);
        best_delete = std::min(best_delete, timed([&] { t->Command1_Click(); }));
        // Insert comes before remove in each pass, so the compressed pass finds the ids free again
        // and the next Execute starts without tagged rows.
        for (bool compress : {false, true}) {
            best_insert[compress] = std::min(best_insert[compress], client_script_ms(s, scripts.first, compress));
            best_remove[compress] = std::min(best_remove[compress], client_script_ms(s, scripts.second, compress));
        }
    }
    const QStringList messages = ui::script::shown();
    // Each run should show two messages, one of them "Completed!": 3 runs make 6 messages with 3
    // of that text. Anything else goes to stderr, and the times are still printed.
    if (messages.size() != 2 * runs || messages.count("Completed!") != runs)
        std::fprintf(stderr, "messages: %s\n", qPrintable(messages.join(" | ")));
    std::printf("zone qeynos2       %d NPCs, %lld distinct loot tables, %lld new lootdrops per run\n",
                w->NPCGRID->RowCount(), qint64(tables.size()), drops);
    // The ratio is taken against the compressed client: 300 ms against 200 ms prints 1.50. The
    // limit is text for the reader and does not change the exit code.
    std::printf("Execute            %6.0f ms  client %6.0f ms  compressed %6.0f ms  ratio %.2f (limit 2.00)\n",
                best_execute, best_insert[0], best_insert[1], best_execute / best_insert[1]);
    std::printf("Delete Custom Drop %6.0f ms  client %6.0f ms  compressed %6.0f ms  ratio %.2f (limit 2.00)\n",
                best_delete, best_remove[0], best_remove[1], best_delete / best_remove[1]);
    forms::unload_all();
    return 0;
}
