// npc_tools: times the bulk tools on the large database against the mariadb client doing the same work.
//   - Field Stats: ADD 1 to hp of every listed NPC at chance 100, against "UPDATE npc_types SET hp = hp + 1"
//     (limit 3x the client on the same protocol); then of lists that are not one run of ids (chance 50, and every
//     NPC with an odd id), against the client updating the same ids given as literals, 1000 a statement or all
//     in one (limit 3x the faster), also as on a server without JSON_TABLE;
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
#include "ListedNpcs.h"
#include "Random.h"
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

double field_stats_ms(NPC_EDIT* w, const QString& chance = "100")
{
    w->NPCGRID->setCurCell(1, kHpCol);
    add_sub_field* tool = forms::get<add_sub_field>();
    tool->arg->setText("1");
    tool->chnce->setText(chance);
    QElapsedTimer t;
    t.start();
    tool->Command1_Click();
    const double ms = t.nsecsElapsed() / 1e6;
    forms::unload<add_sub_field>();
    return ms;
}

// Every NPC listed, then only those the chance picks (the draws the tool makes after seeding), or those with an
// odd id; the grid keeps their ids, which is all the tool reads of it.
QStringList list_scattered(NPC_EDIT* w, bool odd)
{
    list_every_npc(w);
    qv::IGrid* g = w->NPCGRID;
    QStringList chosen;
    qv_random::seed(44);
    for (int r = 1; r <= g->RowCount(); ++r) {
        const bool hit = odd ? g->CellText(r, 1).toLongLong() % 2 != 0 : 50 >= int(qv_random::rnd() * 100) + 1;
        if (hit)
            chosen << g->CellText(r, 1);
    }
    qv_random::seed(44);
    if (odd) {
        for (int i = 0; i < chosen.size(); ++i)
            g->setCellValue(i + 1, 1, chosen[i].toLongLong());
        g->setRowCount(int(chosen.size()));
    }
    return chosen;
}

// The client adding 1 to the hp of `ids`, `per` ids a statement.
QByteArray add_one_to(const QStringList& ids, qsizetype per)
{
    QByteArray out;
    for (qsizetype at = 0; at < ids.size(); at += per)
        out += "UPDATE npc_types SET hp = hp + 1 WHERE id IN (" + ids.mid(at, per).join(',').toLatin1() + ");\n";
    return out;
}

struct Scattered {
    double editor = 1e18, older_server = 1e18, client_1000 = 1e18, client_one = 1e18;
    qsizetype ids = 0;
};

void time_scattered(NPC_EDIT* w, const BenchSettings& s, bool odd, Scattered& best)
{
    const QString chance = odd ? "100" : "50";
    const QStringList ids = list_scattered(w, odd);
    best.ids = ids.size();
    best.client_1000 = std::min(best.client_1000, client_script_ms(s, add_one_to(ids, 1000), true));
    best.client_one = std::min(best.client_one, client_script_ms(s, add_one_to(ids, ids.size()), true));
    best.editor = std::min(best.editor, field_stats_ms(w, chance));
    list_scattered(w, odd);
    bulk::allow_json_table(false);
    best.older_server = std::min(best.older_server, field_stats_ms(w, chance));
    bulk::allow_json_table(true);
}

void print_scattered(const char* what, const Scattered& b, int runs)
{
    const double client = std::min(b.client_1000, b.client_one);
    std::printf("Field Stats: ADD 1 to hp of %s (%lld NPCs)\n", what, (long long)b.ids);
    std::printf("  mariadb client  %.0f ms with 1000 ids a statement, %.0f ms in one (compressed, best of %d)\n",
                b.client_1000, b.client_one, runs);
    std::printf("  editor          %.0f ms (best of %d); without JSON_TABLE %.0f ms\n", b.editor, runs, b.older_server);
    std::printf("  ratio           %.2f to the faster client (limit 3.00); without JSON_TABLE %.2f\n",
                b.editor / client, b.older_server / client);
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
    Scattered by_chance, odd_ids;
    for (int i = 0; i < runs; ++i) {
        best_add_client = std::min(best_add_client, client_script_ms(s, add_one, false));
        best_add_compressed = std::min(best_add_compressed, client_script_ms(s, add_one, true));
        list_every_npc(w);
        best_add = std::min(best_add, field_stats_ms(w));
        time_scattered(w, s, false, by_chance);
        time_scattered(w, s, true, odd_ids);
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
    print_scattered("the listed NPCs chance 50 picks", by_chance, runs);
    print_scattered("the listed NPCs with an odd id", odd_ids, runs);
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
