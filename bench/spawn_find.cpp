// spawn_find: times the spawn group editor's FIND with "ALL" in one zone of the large database against the
// mariadb client doing the same work: the same group query, then the listed groups' rows fetched by their ids,
// 1,000 ids a statement, as FIND does (the client with the zone and the ids written into the statements, FIND with
// them bound). Then the statements FIND sends, the time to select a group and to save every listed group
// unchanged, and the process RSS.
// Usage: spawn_find HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and QV_SOURCE_DIR set)
#include "Connection.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Recordset.h"
#include "Spawn_Editor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"
#include "rss.h"

namespace {

const QString kZone = QStringLiteral("oasis");
constexpr int kIdsPerStatement = 1000;  // as FIND fetches them

// FIND's two statements; %1 is the zone (FIND binds it) and the ids (FIND binds them).
const QString kGroupQuery =
    QStringLiteral("SELECT spawn2.spawngroupID FROM spawn2 JOIN spawnentry ON spawnentry.spawngroupID = "
                   "spawn2.spawngroupID JOIN npc_types ON npc_types.id = spawnentry.npcID WHERE spawn2.zone = %1 "
                   "GROUP BY spawn2.spawngroupID ORDER BY MIN(npc_types.id), spawn2.spawngroupID");
const QString kRowQuery =
    QStringLiteral("SELECT spawngroup.id, spawngroup.name, spawngroup.spawn_limit, spawngroup.dist, "
                   "spawngroup.max_x, spawngroup.min_x, spawngroup.max_y, spawngroup.min_y, spawngroup.delay FROM "
                   "spawngroup WHERE spawngroup.id IN (%1) AND EXISTS (SELECT 1 FROM spawn2 WHERE "
                   "spawn2.spawngroupID = spawngroup.id)");

// The listed groups' ids, each once, in FIND's order and in its batches (read once, before the timing).
QList<QStringList> id_batches()
{
    data::Recordset rs;
    rs.Open(kGroupQuery.arg(QStringLiteral("?")), Module1::db_conn, data::CursorType::Static,
            data::LockType::ReadOnly, {kZone});
    QStringList ids;
    QSet<QString> seen;
    for (; !rs.Eof(); rs.MoveNext())
        if (!seen.contains(rs.text(0))) {
            seen.insert(rs.text(0));
            ids << rs.text(0);
        }
    rs.Close();
    QList<QStringList> batches;
    for (int start = 0; start < ids.size(); start += kIdsPerStatement)
        batches << ids.mid(start, kIdsPerStatement);
    return batches;
}

// The client's script: the group query, then the rows of each batch of ids.
QByteArray client_script(const QList<QStringList>& batches)
{
    QString script = kGroupQuery.arg(QStringLiteral("'") + kZone + QStringLiteral("'")) + ";\n";
    for (const QStringList& ids : batches)
        script += kRowQuery.arg(ids.join(u',')) + ";\n";
    return script.toUtf8();
}

void print_statements(const QList<QStringList>& batches)
{
    std::printf("editor FIND runs  %s\n", qPrintable(kGroupQuery.arg(QStringLiteral("?"))));
    std::printf("                  then %lld x %s\n", qlonglong(batches.size()),
                qPrintable(kRowQuery.arg(QStringLiteral("?,? ... (up to %1 bound ids)").arg(kIdsPerStatement))));
    std::printf("client runs       %s\n", qPrintable(kGroupQuery.arg(QStringLiteral("'") + kZone + "'")));
    std::printf("                  then %lld x %s\n", qlonglong(batches.size()),
                qPrintable(kRowQuery.arg((batches.isEmpty() ? QStringList() : batches[0].mid(0, 3)).join(u',') +
                                         QStringLiteral(" ... (the same ids, written in)"))));
}

double find_ms(Spawn_Editor* e)
{
    e->npcname->setText("ALL");
    e->zonename->setText(kZone);
    QElapsedTimer t;
    t.start();
    e->find_spawngroups();
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BenchSettings s;
    int runs = 3;
    QTemporaryDir dir;
    if (!read_bench_args(argc, argv, s, runs) || !enter_bench_workdir(dir, s))
        return 2;
    Spawn_Editor* e = forms::get<Spawn_Editor>();
    e->show();

    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    const QList<QStringList> batches = id_batches();
    const QByteArray script = client_script(batches);
    double best_find = 1e18, best_client = 1e18, best_compressed = 1e18;
    long long statements = 0;
    for (int i = 0; i < runs; ++i) {
        best_client = std::min(best_client, client_script_ms(s, script, false));
        best_compressed = std::min(best_compressed, client_script_ms(s, script, true));
        const long long before = data::statements_sent();
        best_find = std::min(best_find, find_ms(e));
        statements = data::statements_sent() - before;
    }
    const int listed = e->spawngroup_grid->RowCount();

    QElapsedTimer t;
    t.start();
    int row = std::max(1, listed / 2);  // a group with several members and spawn points when there is one
    for (int r = row; r <= listed; ++r)
        if (qlonglong(e->spawngroup_grid->CellNumber(r, 1)) % 5 == 1) {
            row = r;
            break;
        }
    e->spawngroup_grid->user_press(row, 2);
    const double select_ms = t.nsecsElapsed() / 1e6;
    const long long before_save = data::statements_sent();
    t.restart();
    e->save->trigger();
    const double save_ms = t.nsecsElapsed() / 1e6;
    const long long save_statements = data::statements_sent() - before_save;

    if (!ui::script::shown().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(ui::script::shown().join(" | ")));
    print_statements(batches);
    std::printf("groups listed   %d (zone %s)\n", listed, qPrintable(kZone));
    std::printf("mariadb client  %.0f ms (best of %d)\n", best_client, runs);
    std::printf("  compressed    %.0f ms (best of %d; the protocol the editor's connection uses)\n", best_compressed,
                runs);
    std::printf("editor FIND     %.0f ms (best of %d), %lld statements\n", best_find, runs, statements);
    std::printf("ratio           %.2f to the client on the same (compressed) protocol (limit 2.00)\n",
                best_find / best_compressed);
    std::printf("                %.2f to the client without compression\n", best_find / best_client);
    std::printf("select a group  %.0f ms (%d members, %d spawn points)\n", select_ms, e->spawnentry_grid->RowCount(),
                e->spawn2_grid->RowCount());
    std::printf("save unchanged  %.0f ms, %lld statements\n", save_ms, save_statements);
    std::printf("process RSS     %.1f MB\n", rss_kib() / 1024.0);
    forms::unload_all();
    return 0;
}
