// spawn_find: times the spawn group editor's FIND with "ALL" in one zone of the large database against the
// mariadb client running the same group query and fetching the listed groups' rows; then the statements FIND
// sends, the time to select a group and to save every listed group unchanged, and the process RSS.
// Usage: spawn_find HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and QV_SOURCE_DIR set)
#include "Connection.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Spawn_Editor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"
#include "rss.h"

namespace {

const QString kZone = QStringLiteral("oasis");

// The group query of FIND and the fetch of the listed groups' rows, as the client runs them.
double client_ms(const BenchSettings& s, bool compress)
{
    const QString groups = "SELECT spawn2.spawngroupID FROM spawn2 JOIN spawnentry ON spawnentry.spawngroupID = "
                           "spawn2.spawngroupID JOIN npc_types ON npc_types.id = spawnentry.npcID WHERE spawn2.zone = '" +
                           kZone + "' GROUP BY spawn2.spawngroupID ORDER BY MIN(npc_types.id), spawn2.spawngroupID";
    const QString rows = "SELECT spawngroup.id, spawngroup.name, spawngroup.spawn_limit, spawngroup.dist, "
                         "spawngroup.max_x, spawngroup.min_x, spawngroup.max_y, spawngroup.min_y, spawngroup.delay FROM "
                         "spawngroup WHERE spawngroup.id IN (SELECT spawngroupID FROM (" + groups +
                         ") g) AND EXISTS (SELECT 1 FROM spawn2 WHERE spawn2.spawngroupID = spawngroup.id)";
    return client_script_ms(s, (groups + ";\n" + rows + ";\n").toUtf8(), compress);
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

    double best_find = 1e18, best_client = 1e18, best_compressed = 1e18;
    long long statements = 0;
    for (int i = 0; i < runs; ++i) {
        best_client = std::min(best_client, client_ms(s, false));
        best_compressed = std::min(best_compressed, client_ms(s, true));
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
