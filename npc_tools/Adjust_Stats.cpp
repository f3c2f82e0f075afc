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
#include "loot_db.h"
#include "numbers.h"
#include "Working.h"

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
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    skipped_.clear();
    fixes_.clear();
    refusal_.clear();
    const bool done = all ? adjust(1, rows) : adjust(grid.CurRow(), grid.CurRow());
    plan_.reset();
    w.curr_NPC->setText(QStringLiteral("NPC SELECTED"));
    if (!done) {
        ui::msg_box(refusal_);
        return;
    }
    const QStringList skipped = skipped_;
    close();
    if (!skipped.isEmpty())
        ui::msg_box(QStringLiteral("These NPCs were left unchanged - no NPC of their level has hp below 32000 "
                                   "to take averages from:\r\n") +
                    listed(skipped, QStringLiteral("\r\n")));
    ui::msg_box(QStringLiteral("DONE!"));
}

// Reads the columns' types, then works out and writes the rows first to last in one transaction. False, with the reason in refusal_, when
// nothing was written (or, on a table without transactions, not all); every message waits until the
// transaction has ended.
bool Adjust_Stats::adjust(int first, int last)
{
    try {
        std::array<bool, kStatCount> whole{};
        for (int k = 0; k < kStatCount; ++k) {
            const auto type = npc_types_columns.of(db_conn, QStringLiteral("npc_types"), stat_name(k));
            whole[size_t(k)] = !type || type->kind == column_types::Kind::Integer;
        }
        plan_.emplace(whole);
        db_conn->BeginTrans();
        const bool done = read_plan(first, last) && fix_rows(first, last) && write_fixes();
        if (done)
            db_conn->CommitTrans();
        else
            shared_db::roll_back();
        return done;
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        refusal_ = shared_db::failure_text(kAction, e, what_stays_changed(), QStringLiteral("Run it again"));
        return false;
    }
}

// Reads, inside the transaction, what the rows first to last need: the NPCs' stored rows with locks, then the
// sums of their levels (read after the locks, so they count what the locked rows hold). Refuses when an NPC's
// stored level is not its listed one.
bool Adjust_Stats::read_plan(int first, int last)
{
    const qv::IGrid& grid = *bulk::main_window().NPCGRID;
    QVariantList ids;
    for (int row = first; row <= last; ++row)
        if (!grid.CellIsEmpty(row, kIdCol))
            ids << bulk::id_param(grid, row);
    plan_->read_rows(ids);
    QList<qint64> levels;
    QStringList changed;
    for (int row = first; row <= last; ++row) {
        const std::optional<int> level = row_level(grid, row);
        if (!level)
            continue;
        if (!levels.contains(*level))
            levels << *level;
        if (grid.CellIsEmpty(row, kIdCol))
            continue;
        const std::optional<qint64> stored = plan_->level_of(bulk::id_param(grid, row));
        if (stored && *stored != *level)
            changed << QStringLiteral("%1 %2 (listed %3, stored %4)")
                           .arg(grid.CellText(row, kIdCol), grid.CellText(row, kNameCol))
                           .arg(*level)
                           .arg(*stored);
    }
    if (!changed.isEmpty()) {
        refusal_ = QStringLiteral("The level of these NPCs is not the one listed - another session changed it: "
                                  "%1. Nothing was changed; search again to list the stored levels.")
                       .arg(listed(changed, QStringLiteral(", ")));
        return false;
    }
    plan_->read_levels(levels);
    read_.clear();
    for (const QVariant& id : std::as_const(ids))
        if (const auto values = plan_->values_of(id))
            read_.insert(id.toString(), *values);
    return true;
}

// Works out the new stats of the rows first to last, showing the progress.
bool Adjust_Stats::fix_rows(int first, int last)
{
    const qv::IGrid& grid = *bulk::main_window().NPCGRID;
    LabelProgress progress(bulk::main_window().curr_NPC);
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
        if (!update_fix())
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
            refusal_ = refused;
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

// Writes every adjusted NPC, a batch of NPCs per statement, in ascending id order, then shows the stored values
// in the cells. An NPC listed twice is written once, with its last values.
bool Adjust_Stats::write_fixes()
{
    QMap<qlonglong, QVariantList> whole_ids;
    QList<QVariantList> rows;
    QHash<QString, qsizetype> at_id;
    for (const Fix& f : fixes_) {
        if (!f.id.isValid())
            continue;
        QVariantList row{f.id};
        for (double v : f.values)
            row << bulk::number_param(v);
        if (f.id.typeId() == QMetaType::LongLong) {
            whole_ids.insert(f.id.toLongLong(), row);
            continue;
        }
        const auto it = at_id.constFind(f.id.toString());
        if (it != at_id.constEnd()) {
            rows[*it] = row;
            continue;
        }
        at_id.insert(f.id.toString(), rows.size());
        rows << row;
    }
    rows = whole_ids.values() + rows;
    for (int from = 0; from < rows.size(); from += kRowsPerUpdate)
        update_batch(rows, from, std::min<int>(rows.size(), from + kRowsPerUpdate));
    qv::IGrid& grid = *bulk::main_window().NPCGRID;
    for (const Fix& f : fixes_)
        for (int k = 0; k < kStatCount; ++k)
            grid.setCellValue(f.row, kStats[size_t(k)].col, f.values[size_t(k)]);
    return true;
}

// After a refused statement, with the transaction rolled back: the NPCs whose stats a table without
// transactions kept changed, read back and compared with what was read in the transaction; their cells show what
// is stored. Empty when nothing stays changed (always on a table with transactions).
QString Adjust_Stats::what_stays_changed()
{
    QVariantList ids;
    for (const Fix& f : fixes_)
        if (f.id.isValid())
            ids << f.id;
    if (ids.isEmpty() || loot::tables_without_transactions({QStringLiteral("npc_types")}).isEmpty())
        return {};
    QHash<QString, stat_plan::Values> now;
    try {
        stat_plan::Plan after(std::array<bool, kStatCount>{});
        after.read_rows(ids);
        for (const QVariant& id : std::as_const(ids))
            if (const auto values = after.values_of(id))
                now.insert(id.toString(), *values);
    } catch (const data::DbError& e) {
        return QStringLiteral("What was already changed could not be read back:\r\n") + e.message();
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
    return QStringLiteral("The table npc_types keeps no transactions, so the stats of these NPCs stay "
                          "changed: %1. The other NPCs were not changed.")
        .arg(listed(changed, QStringLiteral(", ")));
}
