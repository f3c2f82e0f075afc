// npc_copy: times the NPC copier making 100 copies of one NPC into the default id range (1000-99000) of the
// large database, against the mariadb client running the same free-id queries and inserts from a file.
// Usage: npc_copy HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and QV_SOURCE_DIR set)
#include "ButtonEx.h"
#include "Copy_NPC.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Wiring.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"

namespace {

constexpr int kCopies = 100;
// Both ends belong to the range; editor_ms passes them to the copier as "1000-99000".
constexpr qint32 kStart = 1000, kEnd = 99000;

// A value as an SQL literal for the client's file.
QString literal(const QVariant& v)
{
    // NULL has to stay without quotes, or the column would receive the text NULL.
    if (v.isNull())
        return "NULL";
    QString t = v.toString();
    // Backslashes are doubled before quotes are escaped. The other way round, the backslash added
    // for a quote would itself be doubled, and the quote would end the literal early.
    t.replace("\\", "\\\\").replace("'", "\\'");
    return "'" + t + "'";
}

// The copier's statements for one NPC written out for the client: per copy the free-id query, then the insert.
QByteArray client_script(qint32 source)
{
    QStringList cols;
    // Starts at 1 because the INSERT names id itself and takes its value from @id.
    for (int c = 1; c < npc_grid_captions().size(); ++c)  // name .. no_target_hotkey: raid_target left out
        cols << "`" + npc_grid_captions()[c] + "`";
    data::Recordset rs;
    rs.Open("SELECT " + cols.join(",") + " FROM npc_types WHERE id=?", Module1::db_conn, data::CursorType::Static,
            data::LockType::ReadOnly, {source});
    QStringList values{"@id"};
    // Field 1 is replaced by 'Copy', the mark by which remove_copies finds the rows; the other
    // fields keep the source's values.
    for (int f = 0; f < rs.FieldCount(); ++f)
        values << (f == 1 ? QString("'Copy'") : literal(rs.Fields(f)));
    const QString s = QString::number(kStart), e = QString::number(kEnd);
    // Finds the lowest free id: the start itself if it is free, otherwise the smallest used id
    // plus 1 that is not taken. With 1000, 1001 and 1003 in use, the candidates are 1002 and 1004,
    // and MIN takes 1002. The last branch offers 1 when the range reaches from 0 or below to 1 or
    // above, so it gives nothing for 1000 to 99000.
    const QString gap =
        "SELECT MIN(c) INTO @id FROM (SELECT " + s + " AS c FROM DUAL WHERE " + s +
        " <> 0 AND NOT EXISTS (SELECT 1 FROM `npc_types` WHERE `id` = " + s +
        ") UNION ALL SELECT a.`id` + 1 FROM `npc_types` a WHERE a.`id` >= " + s + " AND a.`id` < " + e +
        " AND a.`id` <> -1 AND NOT EXISTS (SELECT 1 FROM `npc_types` b WHERE b.`id` = a.`id` + 1) UNION ALL SELECT 1 "
        "FROM DUAL WHERE " + s + " <= 0 AND " + e + " >= 1 AND NOT EXISTS (SELECT 1 FROM `npc_types` WHERE `id` = 1)) x;\n";
    const QString insert = "INSERT INTO npc_types (`id`," + cols.join(",") + ") VALUES (" + values.join(",") + ");\n";
    QString out;
    // The search is repeated before each insert because the previous copy has just taken the id
    // that was found.
    for (int k = 0; k < kCopies; ++k)
        out += gap + insert;
    return out.toUtf8();
}

// Deletes by last name in the whole table, so an NPC that had this last name beforehand would go
// too.
void remove_copies() { Module1::db_conn->Execute("DELETE FROM npc_types WHERE lastname='Copy'"); }

double editor_ms(NPC_EDIT* w, qint32 source)
{
    // Listing the source NPC, pressing its row and filling in the copier's fields all happen
    // before the clock starts, so the time covers just the GO click.
    w->npc_txt->setText(QString::number(source));
    w->zone_text->setText("ALL");
    w->search_Click();
    w->NPCGRID->user_press(1, 2);
    Copy_NPC* copier = forms::get<Copy_NPC>();
    copier->copy_num->setText(QString::number(kCopies));
    copier->r1->setText(QString("%1-%2").arg(kStart).arg(kEnd));
    QElapsedTimer t;
    t.start();
    emit copier->GO->Click();
    const double ms = t.nsecsElapsed() / 1e6;
    // The copier reports through its help label; any text other than "DONE!" is passed on to
    // stderr and the time is still returned.
    if (copier->help->text() != "DONE!")
        std::fprintf(stderr, "copier: %s\n", qPrintable(copier->help->text()));
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    BenchSettings s;
    int runs = 0;
    if (!read_bench_args(argc, argv, s, runs) || !enter_bench_workdir(dir, s))
        return 2;
    NPC_EDIT::wire_tools = wire_npc_tools;
    NPC_EDIT* w = forms::get<NPC_EDIT>();
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    data::Recordset rs;
    // The source is the NPC 4000 ids above the lowest, so ids starting at 1 make it 4001. The
    // script and the editor both need an NPC with exactly this id.
    rs.Open("SELECT MIN(id) + 4000 FROM npc_types", Module1::db_conn);
    const qint32 source = rs.Fields(0).toInt();
    rs.Close();
    // Built once for all runs, which works because it holds no ids of copies: the server works out
    // @id each time the script is run.
    const QByteArray script = client_script(source);

    double best_editor = 1e18, best_client = 1e18, best_compressed = 1e18;
    // The copies are removed before each measurement, so all three find the same free ids.
    // Left-over copies would push the next ones further up the range.
    for (int i = 0; i < runs; ++i) {
        Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
        remove_copies();
        best_client = std::min(best_client, client_script_ms(s, script, false));
        remove_copies();
        best_compressed = std::min(best_compressed, client_script_ms(s, script, true));
        remove_copies();
        best_editor = std::min(best_editor, editor_ms(w, source));
        // The removal goes through the shared connection, so that is opened again after the
        // editor's turn.
        Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
        remove_copies();
    }
    if (!ui::script::shown().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(ui::script::shown().join(" | ")));
    std::printf("copies          %d of NPC %d into %d-%d\n", kCopies, source, kStart, kEnd);
    std::printf("mariadb client  %.0f ms (best of %d)\n", best_client, runs);
    std::printf("  compressed    %.0f ms (best of %d; the protocol the editor's connection uses)\n", best_compressed,
                runs);
    std::printf("editor copier   %.0f ms (best of %d)\n", best_editor, runs);
    // Above 1 the editor is slower: 300 ms against 200 ms prints 1.50. The limit is printed and
    // not enforced.
    std::printf("ratio           %.2f to the client on the same (compressed) protocol (limit 2.00)\n",
                best_editor / best_compressed);
    std::printf("                %.2f to the client without compression\n", best_editor / best_client);
    forms::unload_all();
    return 0;
}
