// npc_tools: times the bulk tools on the large database against the mariadb client doing the same work.
//   - Field Stats: ADD 1 to hp of every listed NPC at chance 100, against "UPDATE npc_types SET hp = hp + 1"
//     (limit 3x the client on the same protocol);
//   - the list filter removing half of every listed NPC from the grid (limit 500 ms);
//   - the stat adjuster's GO over 5,000 listed NPCs, against the client running the same averages and updates
//     from a file over one connection (limit 2x).
// Usage: npc_tools HOST USER PASSWORD DATABASE [RUNS]   (QT_QPA_PLATFORM=offscreen, ODBCSYSINI and QV_SOURCE_DIR set)
#include "Adjust_Stats.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Wiring.h"
#include "add_sub_field.h"
#include "filter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_workdir.h"

namespace {

constexpr int kHpCol = 8;
constexpr int kStatRows = 5000;
const int kStatCols[] = {8, 19, 20, 27, 28, 29, 30, 31, 34, 39, 40, 41, 42, 43, 44, 45};

void list_every_npc(NPC_EDIT* w)
{
    w->npc_txt->setText("%");
    w->zone_text->setText("ALL");
    w->search_Click();
}

double field_stats_ms(NPC_EDIT* w)
{
    list_every_npc(w);
    w->NPCGRID->setCurCell(1, kHpCol);
    add_sub_field* tool = forms::get<add_sub_field>();
    tool->arg->setText("1");
    tool->chnce->setText("100");
    QElapsedTimer t;
    t.start();
    tool->Command1_Click();
    const double ms = t.nsecsElapsed() / 1e6;
    forms::unload<add_sub_field>();
    return ms;
}

// Removes the listed NPCs whose hp is above the median: about half.
double filter_ms(NPC_EDIT* w, int& removed)
{
    list_every_npc(w);
    std::vector<double> hp;
    for (int r = 1; r <= w->NPCGRID->RowCount(); ++r)
        hp.push_back(w->NPCGRID->CellNumber(r, kHpCol));
    std::nth_element(hp.begin(), hp.begin() + hp.size() / 2, hp.end());
    filter* f = forms::get<filter>();
    f->field->setText("hp");
    f->condition->setCurrentText(">");
    f->field2->setText(QString::number(hp[hp.size() / 2], 'f', 0));
    const int before = w->NPCGRID->RowCount();
    QElapsedTimer t;
    t.start();
    f->accept_Click();
    const double ms = t.nsecsElapsed() / 1e6;
    removed = before - w->NPCGRID->RowCount();
    return ms;
}

double stat_adjuster_ms(NPC_EDIT* w)
{
    list_every_npc(w);
    w->NPCGRID->setRowCount(kStatRows);
    Adjust_Stats* tool = forms::get<Adjust_Stats>();
    QElapsedTimer t;
    t.start();
    tool->ButtonEx1_Click(0);
    return t.nsecsElapsed() / 1e6;
}

// The stat adjuster's statements for the listed rows, with the values it wrote.
QByteArray stat_script(NPC_EDIT* w)
{
    const QString averages =
        "SELECT CAST(AVG(`hp`) AS UNSIGNED), CAST(AVG(`mindmg`) AS UNSIGNED), CAST(AVG(`maxdmg`) AS UNSIGNED), "
        "CAST(AVG(`MR`) AS UNSIGNED), CAST(AVG(`CR`) AS UNSIGNED), CAST(AVG(`DR`) AS UNSIGNED), "
        "CAST(AVG(`FR`) AS UNSIGNED), CAST(AVG(`PR`) AS UNSIGNED), CAST(AVG(`AC`) AS UNSIGNED), "
        "CAST(AVG(`STR`) AS UNSIGNED), CAST(AVG(`STA`) AS UNSIGNED), CAST(AVG(`DEX`) AS UNSIGNED), "
        "CAST(AVG(`AGI`) AS UNSIGNED), CAST(AVG(`_INT`) AS UNSIGNED), CAST(AVG(`WIS`) AS UNSIGNED), "
        "CAST(AVG(`CHA`) AS UNSIGNED) FROM npc_types WHERE level = %1 AND hp < 32000;\n";
    QString out;
    qv::IGrid* g = w->NPCGRID;
    for (int r = 1; r <= g->RowCount(); ++r) {
        out += averages.arg(g->CellText(r, 4));
        QStringList sets;
        for (int c : kStatCols)
            sets << "`" + g->ColHeaderText(c) + "` = " + g->CellText(r, c);
        out += "UPDATE npc_types SET " + sets.join(", ") + " WHERE id = " + g->CellText(r, 1) + ";\n";
    }
    return out.toUtf8();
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
    w->show();

    const QByteArray add_one = "UPDATE npc_types SET hp = hp + 1;\n";
    double best_add = 1e18, best_add_client = 1e18, best_add_compressed = 1e18, best_filter = 1e18;
    int removed = 0;
    for (int i = 0; i < runs; ++i) {
        best_add_client = std::min(best_add_client, client_script_ms(s, add_one, false));
        best_add_compressed = std::min(best_add_compressed, client_script_ms(s, add_one, true));
        best_add = std::min(best_add, field_stats_ms(w));
        best_filter = std::min(best_filter, filter_ms(w, removed));
    }
    const int listed = w->NPCGRID->RowCount() + removed;
    // The adjuster's averages scan the table once per NPC: one run each.
    const double stats = stat_adjuster_ms(w);
    const QByteArray script = stat_script(w);
    const double stats_client = client_script_ms(s, script, false);
    const double stats_compressed = client_script_ms(s, script, true);
    if (!ui::script::shown().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(ui::script::shown().mid(0, 12).join(" | ")));

    std::printf("Field Stats: ADD 1 to hp of %d NPCs at chance 100\n", listed);
    std::printf("  mariadb client  %.0f ms (best of %d), compressed %.0f ms\n", best_add_client, runs,
                best_add_compressed);
    std::printf("  editor          %.0f ms (best of %d)\n", best_add, runs);
    std::printf("  ratio           %.2f to the client on the same (compressed) protocol (limit 3.00)\n",
                best_add / best_add_compressed);
    std::printf("List filter: %d of %d rows removed\n", removed, listed);
    std::printf("  editor          %.0f ms (best of %d; limit 500)\n", best_filter, runs);
    std::printf("Stat adjuster: GO over %d listed NPCs\n", kStatRows);
    std::printf("  mariadb client  %.0f ms (one run), compressed %.0f ms\n", stats_client, stats_compressed);
    std::printf("  editor          %.0f ms (one run)\n", stats);
    std::printf("  ratio           %.2f to the client on the same (compressed) protocol (limit 2.00)\n",
                stats / stats_compressed);
    forms::unload_all();
    return 0;
}
