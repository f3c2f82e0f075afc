#include "Adjust_Stats.h"

#include "BoundRows.h"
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

using stat_plan::kStatCount;
using stat_plan::kStats;

constexpr int kIdCol = 1;
constexpr int kNameCol = 2;
constexpr int kLevelCol = 4;
constexpr double kFactors[] = {1, 1.2, 1.5, 2};
constexpr int kListedNpcs = 20;
constexpr int kRowsPerUpdate = 500;

const QString kAction = QStringLiteral("Stat Adjuster");

QString stat_name(int k) { return QString::fromLatin1(kStats[size_t(k)].name); }

// The level of a row when its cell holds a whole number.
std::optional<int> row_level(const qv::IGrid& grid, int row)
{
    double v = 0;
    qint32 level = 0;
    if (!loot::cell_number(grid, row, kLevelCol, v) || std::floor(v) != v || !text::to_int32(v, level))
        return std::nullopt;
    return level;
}

// A list of NPCs for a message: the first ones, then how many more.
QString listed(const QStringList& npcs, const QString& separator)
{
    QString list = npcs.mid(0, kListedNpcs).join(separator);
    if (npcs.size() > kListedNpcs)
        list += QStringLiteral("%1... and %2 more").arg(separator).arg(npcs.size() - kListedNpcs);
    return list;
}

// One UPDATE for a batch of NPCs: their sixteen stats joined by id from bound rows.
void update_batch(const QList<QVariantList>& rows, int from, int to)
{
    QStringList names{QStringLiteral("id")}, sets;
    for (int k = 0; k < kStatCount; ++k) {
        names << stat_name(k);
        sets << QStringLiteral("t.`%1` = v.`%1`").arg(stat_name(k));
    }
    QVariantList values;
    const QString selects = bound_rows::select_rows(names, rows, from, to, values);
    db_conn->Execute(QStringLiteral("UPDATE npc_types t JOIN (%1) v ON t.id = v.id SET %2")
                         .arg(selects, sets.join(QStringLiteral(", "))),
                     values);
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
    fixes_.clear();
    const int first = all ? 1 : grid.CurRow();
    const int last = all ? rows : grid.CurRow();
    bool done = read_plan(first, last);
    LabelProgress progress(w.curr_NPC);
    for (int i = first; done && i <= last; ++i) {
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
        done = update_fix();
    }
    done = done && write_fixes();
    plan_.reset();
    w.curr_NPC->setText(QStringLiteral("NPC SELECTED"));
    if (!done)
        return;
    const QStringList skipped = skipped_;
    close();
    if (!skipped.isEmpty())
        ui::msg_box(QStringLiteral("These NPCs were left unchanged - no NPC of their level has hp below 32000 "
                                   "to take averages from:\r\n") +
                    listed(skipped, QStringLiteral("\r\n")));
    ui::msg_box(QStringLiteral("DONE!"));
}

// Reads what the rows first to last need: the columns' types, the sums of their levels and their stored stats.
bool Adjust_Stats::read_plan(int first, int last)
{
    const qv::IGrid& grid = *bulk::main_window().NPCGRID;
    try {
        std::array<bool, kStatCount> whole{};
        for (int k = 0; k < kStatCount; ++k) {
            const auto type = npc_types_columns.of(db_conn, QStringLiteral("npc_types"), stat_name(k));
            whole[size_t(k)] = !type || type->kind == column_types::Kind::Integer;
        }
        QList<qint64> levels;
        QVariantList ids;
        for (int row = first; row <= last; ++row) {
            if (const auto level = row_level(grid, row); level && !levels.contains(*level))
                levels << *level;
            if (!grid.CellIsEmpty(row, kIdCol))
                ids << bulk::id_param(grid, row);
        }
        plan_.emplace(whole);
        plan_->read(levels, ids);
        read_.clear();
        for (const QVariant& id : ids)
            if (const auto values = plan_->values_of(id))
                read_.insert(id.toString(), *values);
    } catch (const data::DbError& e) {
        shared_db::show_failure(kAction, e);
        return false;
    }
    return true;
}

bool Adjust_Stats::update_fix()
{
    if (!plan_)
        return false;  // GO reads the plan first
    const qv::IGrid& grid = *bulk::main_window().NPCGRID;
    const std::optional<stat_plan::Values> averages = plan_->averages(stat_level);
    if (!averages) {
        skipped_ << QStringLiteral("%1 %2 (level %3)")
                        .arg(grid.CellText(stat_row, kIdCol), grid.CellText(stat_row, kNameCol))
                        .arg(stat_level);
        return true;
    }
    Fix fix{stat_row, grid.CellIsEmpty(stat_row, kIdCol) ? QVariant() : bulk::id_param(grid, stat_row), {}};
    for (int k = 0; k < kStatCount; ++k) {
        const double value = (*averages)[size_t(k)] * stat_factor;
        // A lenient server would store the nearest value it can (32767 for 40000 in a smallint).
        if (const QString refused = misfit_of_row(k, value); !refused.isEmpty()) {
            ui::msg_box(refused);
            return false;
        }
        const auto type = npc_types_columns.of(db_conn, QStringLiteral("npc_types"), stat_name(k));
        fix.values[size_t(k)] = type ? column_types::stored_number(*type, value) : value;
    }
    if (fix.id.isValid())
        plan_->store(fix.id, fix.values);
    fixes_.push_back(fix);
    return true;
}

// Why the row's new value of stat k does not fit its column (empty when it fits). Nothing is written then.
QString Adjust_Stats::misfit_of_row(int k, double value)
{
    const qv::IGrid& grid = *bulk::main_window().NPCGRID;
    const QString where = QStringLiteral("NPC %1 %2 (row %3)")
                              .arg(grid.CellText(stat_row, kIdCol), grid.CellText(stat_row, kNameCol))
                              .arg(stat_row);
    const QString refused = npc_types_columns.refusal(db_conn, QStringLiteral("npc_types"), stat_name(k),
                                                      bulk::number_param(value), where);
    return refused.isEmpty() ? refused : refused + QStringLiteral(" Nothing was changed.");
}

// Writes every adjusted NPC in one transaction, a batch of NPCs per statement, then shows the stored values
// in the cells. An NPC listed twice is written once, with its last values.
bool Adjust_Stats::write_fixes()
{
    QList<QVariantList> rows;
    QHash<QString, qsizetype> at_id;
    for (const Fix& f : fixes_) {
        if (!f.id.isValid())
            continue;
        QVariantList row{f.id};
        for (double v : f.values)
            row << bulk::number_param(v);
        const auto it = at_id.constFind(f.id.toString());
        if (it != at_id.constEnd()) {
            rows[*it] = row;
            continue;
        }
        at_id.insert(f.id.toString(), rows.size());
        rows << row;
    }
    try {
        db_conn->BeginTrans();
        for (int from = 0; from < rows.size(); from += kRowsPerUpdate)
            update_batch(rows, from, std::min<int>(rows.size(), from + kRowsPerUpdate));
        db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        ui::msg_box(kAction + QStringLiteral(" stopped - the database refused a statement:\r\n") + e.message() +
                    what_stays_changed(rows));
        return false;
    }
    qv::IGrid& grid = *bulk::main_window().NPCGRID;
    for (const Fix& f : fixes_)
        for (int k = 0; k < kStatCount; ++k)
            grid.setCellValue(f.row, kStats[size_t(k)].col, f.values[size_t(k)]);
    return true;
}

// After a refused statement: the NPCs whose stats the database kept changed (a table without transactions
// keeps what ran before), read back and compared with what was read before; their cells show what is stored.
// Empty when nothing stays changed.
QString Adjust_Stats::what_stays_changed(const QList<QVariantList>& written)
{
    QVariantList ids;
    for (const QVariantList& r : written)
        ids << r[0];
    QHash<QString, stat_plan::Values> now;
    try {
        stat_plan::Plan after(std::array<bool, kStatCount>{});
        after.read({}, ids);
        for (const QVariant& id : ids)
            if (const auto values = after.values_of(id))
                now.insert(id.toString(), *values);
    } catch (const data::DbError& e) {
        return QStringLiteral("\r\nWhat was already changed could not be read back:\r\n") + e.message();
    }
    qv::IGrid& grid = *bulk::main_window().NPCGRID;
    QStringList changed;
    for (const Fix& f : fixes_) {
        const QString id = f.id.toString();
        if (!now.contains(id) || now.value(id) == read_.value(id))
            continue;
        for (int k = 0; k < kStatCount; ++k)
            grid.setCellValue(f.row, kStats[size_t(k)].col, now.value(id)[size_t(k)]);
        const QString npc = QStringLiteral("%1 %2").arg(id, grid.CellText(f.row, kNameCol));
        if (!changed.contains(npc))
            changed << npc;
    }
    if (changed.isEmpty())
        return {};
    return QStringLiteral("\r\nThe table npc_types keeps no transactions, so the stats of these NPCs stay "
                          "changed: %1. The other NPCs were not changed.")
        .arg(listed(changed, QStringLiteral(", ")));
}
