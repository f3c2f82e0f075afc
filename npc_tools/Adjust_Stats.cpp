#include "Adjust_Stats.h"

#include "BulkColumn.h"
#include "ButtonFactory.h"
#include "LabelProgress.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "loot_cells.h"
#include "numbers.h"

#include <QPointer>
#include <cmath>
#include <optional>

using Module1::db_conn;

namespace {

constexpr int kIdCol = 1;
constexpr int kNameCol = 2;
constexpr int kLevelCol = 4;
constexpr double kFactors[] = {1, 1.2, 1.5, 2};
constexpr int kListedSkips = 20;

// The adjusted columns: grid position and column name.
struct Stat {
    int col;
    const char* name;
};
constexpr Stat kStats[] = {{8, "hp"},   {19, "mindmg"}, {20, "maxdmg"}, {27, "MR"},  {28, "CR"},  {29, "DR"},
                           {30, "FR"},  {31, "PR"},     {34, "AC"},     {39, "STR"}, {40, "STA"}, {41, "DEX"},
                           {42, "AGI"}, {43, "_INT"},   {44, "WIS"},    {45, "CHA"}};

const QString& averages_statement()
{
    static const QString sql = [] {
        QStringList parts;
        for (const Stat& s : kStats)
            parts << QStringLiteral("CAST(AVG(`%1`) AS UNSIGNED)").arg(QString::fromLatin1(s.name));
        return QStringLiteral("SELECT %1 FROM npc_types WHERE level = ? AND hp < 32000").arg(parts.join(", "));
    }();
    return sql;
}

const QString& update_statement()
{
    static const QString sql = [] {
        QStringList parts;
        for (const Stat& s : kStats)
            parts << QStringLiteral("`%1` = ?").arg(QString::fromLatin1(s.name));
        return QStringLiteral("UPDATE npc_types SET %1 WHERE id = ?").arg(parts.join(", "));
    }();
    return sql;
}

// The level of a row when its cell holds a whole number.
std::optional<int> row_level(const qv::IGrid& grid, int row)
{
    double v = 0;
    qint32 level = 0;
    if (!loot::cell_number(grid, row, kLevelCol, v) || std::floor(v) != v || !text::to_int32(v, level))
        return std::nullopt;
    return level;
}

}  // namespace

Adjust_Stats::Adjust_Stats(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Stat Adjuster"));
    setFixedSize(400, 250);
    Label1[0] = new QLabel(QStringLiteral("This will adjust the NPC Stats based on LEVEL."), this);
    Label1[0]->setGeometry(10, 8, 380, 18);
    Label1[1] = new QLabel(
        QStringLiteral("hp , min and max damage MR DR FR CR PR and STR,STA,WIS etc. stats are changed"), this);
    Label1[1]->setGeometry(10, 28, 380, 34);
    Label1[1]->setWordWrap(true);
    const char* options[] = {"Base Stats on Average NPC for this level", "Base Stats on Above NPC for this level",
                             "Base Stats on Uber NPC for this level", "Base Stats on Godly NPC for this level"};
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(options[i]), this);
        Option1[i]->setGeometry(10, 68 + 24 * i, 380, 22);
    }
    Option1[0]->setChecked(true);
    Check1 = new QCheckBox(QStringLiteral("For ALL NPC inZONE"), this);
    Check1->setGeometry(10, 168, 380, 22);
    Check1->setChecked(true);
    ButtonEx1[0] = buttons::make_button(this, QStringLiteral("GO"), 185);
    ButtonEx1[0]->move(10, 208);
    ButtonEx1[1] = buttons::make_button(this, QStringLiteral("GO BACK"), 185);
    ButtonEx1[1]->move(205, 208);
    for (int i = 0; i < 2; ++i)
        connect(ButtonEx1[i], &ButtonEx::Click, this, [this, i] { ButtonEx1_Click(i); });
    ui::set_top_most(this);
    Module1::set_window_alpha(this, 240);
}

void Adjust_Stats::ButtonEx1_Click(int index)
{
    if (index == 0)
        go();
    else
        close();
}

void Adjust_Stats::go()
{
    NPC_EDIT& w = bulk::main_window();
    qv::IGrid& grid = *w.NPCGRID;
    const int rows = grid.RowCount();
    if (rows == 0)
        return;
    const bool all = Check1->isChecked();
    if (grid.CurRow() == 0 && !all) {
        ui::msg_box(QStringLiteral("Please Select an NPC first"));
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (Option1[i]->isChecked())
            stat_factor = kFactors[i];
    if (!shared_db::reopen())
        return;
    skipped_.clear();
    const int first = all ? 1 : grid.CurRow();
    const int last = all ? rows : grid.CurRow();
    LabelProgress progress(w.curr_NPC);
    for (int i = first; i <= last; ++i) {
        stat_row = i;
        const std::optional<int> level = row_level(grid, i);
        if (!level) {
            skipped_ << QStringLiteral("%1 %2 (level \"%3\" is not a whole number)")
                            .arg(grid.CellText(i, kIdCol), grid.CellText(i, kNameCol), grid.CellText(i, kLevelCol));
            continue;
        }
        stat_level = *level;
        if (progress.due())
            progress.show(QStringLiteral("Working on NPC #") + QString::number(stat_row));
        if (!update_fix()) {
            w.curr_NPC->setText(QStringLiteral("NPC SELECTED"));
            return;
        }
    }
    w.curr_NPC->setText(QStringLiteral("NPC SELECTED"));
    const QStringList skipped = skipped_;
    close();
    if (!skipped.isEmpty()) {
        QString list = skipped.mid(0, kListedSkips).join(QStringLiteral("\r\n"));
        if (skipped.size() > kListedSkips)
            list += QStringLiteral("\r\n... and %1 more").arg(skipped.size() - kListedSkips);
        ui::msg_box(QStringLiteral("These NPCs were left unchanged - no NPC of their level has hp below 32000 "
                                   "to take averages from:\r\n") +
                    list);
    }
    ui::msg_box(QStringLiteral("DONE!"));
}

bool Adjust_Stats::update_fix()
{
    NPC_EDIT& w = bulk::main_window();
    qv::IGrid& grid = *w.NPCGRID;
    try {
        data::Recordset rs;
        rs.Open(averages_statement(), db_conn, data::CursorType::Keyset, data::LockType::Optimistic, {stat_level});
        if (rs.is_null(0)) {
            rs.Close();
            skipped_ << QStringLiteral("%1 %2 (level %3)")
                            .arg(grid.CellText(stat_row, kIdCol), grid.CellText(stat_row, kNameCol))
                            .arg(stat_level);
            return true;
        }
        double values[std::size(kStats)];
        QVariantList params;
        for (size_t k = 0; k < std::size(kStats); ++k) {
            values[k] = std::trunc(text::leading_number(rs.text(int(k)))) * stat_factor;
            params << bulk::number_param(values[k]);
        }
        rs.Close();
        // A lenient server would store the nearest value it can (32767 for 40000 in a smallint).
        if (const QString refused = misfit_of_row(params); !refused.isEmpty()) {
            ui::msg_box(refused);
            return false;
        }
        params << bulk::id_param(grid, stat_row);
        db_conn->Execute(update_statement(), params);
        for (size_t k = 0; k < std::size(kStats); ++k)
            grid.setCellValue(stat_row, kStats[k].col, values[k]);
        return true;
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Stat Adjuster"), e);
        return false;
    }
}

// Why one of the row's new values does not fit its column (empty when all fit). Rows before it are written
// already, as each row is written when the loop reaches it.
QString Adjust_Stats::misfit_of_row(const QVariantList& params)
{
    const qv::IGrid& grid = *bulk::main_window().NPCGRID;
    const QString where = QStringLiteral("NPC %1 %2 (row %3)")
                              .arg(grid.CellText(stat_row, kIdCol), grid.CellText(stat_row, kNameCol))
                              .arg(stat_row);
    for (size_t k = 0; k < std::size(kStats); ++k)
        if (const QString refused = npc_types_columns.refusal(db_conn, QStringLiteral("npc_types"),
                                                              QString::fromLatin1(kStats[k].name),
                                                              params[qsizetype(k)], where);
            !refused.isEmpty())
            return refused + QStringLiteral(" This NPC and those after it were not changed; those before it were.");
    return {};
}
