// zone_loot: times GO of the zone loot window for one zone against the mariadb client fetching the same rows
// with one join, and reports the grid's memory and the process RSS.
// Usage: zone_loot HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and
// QV_SOURCE_DIR set; the zone is QV_BENCH_ZONE, qeynos2 by default)
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "all_loot_in_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "bench_workdir.h"
#include "rss.h"

namespace {

// The client fetching the zone's loot rows in one join, its output thrown away.
double client_ms(const BenchSettings& s, const QString& zone, bool compress)
{
    QString quoted = zone;
    quoted.replace("'", "''");
    const QString query =
        "SELECT npc_types.id, npc_types.name, npc_types.level, npc_types.loottable_id, "
        "loottable_entries.lootdrop_id, items.Name, items.id, loottable_entries.probability, lootdrop.name "
        "FROM npc_types JOIN loottable_entries ON loottable_entries.loottable_id = npc_types.loottable_id "
        "JOIN lootdrop ON lootdrop.id = loottable_entries.lootdrop_id "
        "JOIN lootdrop_entries ON lootdrop_entries.lootdrop_id = loottable_entries.lootdrop_id "
        "JOIN items ON items.id = lootdrop_entries.item_id "
        "WHERE npc_types.id IN (SELECT spawnentry.npcID FROM spawnentry JOIN spawn2 ON "
        "spawn2.spawngroupID = spawnentry.spawngroupID WHERE spawn2.zone = '" + quoted +
        "') ORDER BY npc_types.name;\n";
    return client_script_ms(s, query.toUtf8(), compress);
}

double editor_ms(all_loot_in_zone* z)
{
    QElapsedTimer t;
    t.start();
    z->GO_Click();
    return t.nsecsElapsed() / 1e6;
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
    const QString zone = qEnvironmentVariable("QV_BENCH_ZONE", "qeynos2");
    NPC_EDIT* w = forms::get<NPC_EDIT>();
    w->zone_text->setText(zone);
    auto* z = forms::show<all_loot_in_zone>();

    double best_editor = 1e18, best_client = 1e18, best_compressed = 1e18;
    for (int i = 0; i < runs; ++i) {
        best_client = std::min(best_client, client_ms(s, zone, false));
        best_compressed = std::min(best_compressed, client_ms(s, zone, true));
        best_editor = std::min(best_editor, editor_ms(z));
    }
    if (!ui::script::shown().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(ui::script::shown().join(" | ")));
    std::printf("zone %s: %d NPCs, %d rows\n", qPrintable(zone), Module1::record_count, z->grid3->RowCount());
    std::printf("mariadb client  %.0f ms (best of %d)\n", best_client, runs);
    std::printf("  compressed    %.0f ms (best of %d; the protocol the editor's connection uses)\n", best_compressed,
                runs);
    std::printf("editor GO       %.0f ms (best of %d)\n", best_editor, runs);
    std::printf("ratio           %.2f to the client on the same (compressed) protocol (limit 2.00)\n",
                best_editor / best_compressed);
    std::printf("                %.2f to the client without compression\n", best_editor / best_client);
    std::printf("grid memory     %.1f MB\n", z->grid3->MemoryBytes() / 1048576.0);
    std::printf("process RSS     %.1f MB\n", rss_kib() / 1024.0);
    forms::unload_all();
    return 0;
}
