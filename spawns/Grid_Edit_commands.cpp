#include "Grid_Edit.h"

#include "MessageBox.h"
#include "Module1.h"
#include "Random.h"
#include "SharedDb.h"
#include "grid_check.h"
#include "loot_db.h"
#include "spawn_db.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <cmath>

using grid_check::Column;
using grid_check::Empty;
using grid_check::Kind;
using grid_check::kInt32Hi;
using grid_check::kInt32Lo;
using spawn_db::server_checked;

namespace {

const QString kWaypoints = QStringLiteral("waypoint");
const QString kGrids = QStringLiteral("grid");
const QStringList kEntryColumns = {"gridid", "zoneid", "number", "x", "y", "z", "heading", "pause"};

// The zone's largest grid id plus one; 1 for a zone without grids.
qint32 next_grid_id(qint32 zoneid)
{
    return static_cast<qint32>(
        loot::scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM grid WHERE zoneid = ?"), {zoneid})
            .toLongLong());
}

// The window's actions read the settings anew before they connect.
template <class Work>
bool in_transaction(const QString& action, Work work)
{
    Module1::read_db_ini();
    return shared_db::in_transaction(action, work);
}

}  // namespace

// Reads the waypoint rows: number, x, y, z, heading, pause, each checked against its column as the server
// reports it. Rows with an empty pause cell are left out when asked; numbers may appear only once. A position
// the user did not change goes as it was read. `grid_rows` receives the grid row of each row read.
QString Grid_Edit::read_waypoints(bool skip_empty_pause, QList<QVariantList>& rows, QList<int>* grid_rows)
{
    const QList<Column> cols = grid_check::with_server_types(
        {server_checked(1, Kind::Integer), server_checked(2, Kind::Real), server_checked(3, Kind::Real),
         server_checked(4, Kind::Real), server_checked(5, Kind::Real), server_checked(6, Kind::Integer)},
        types_, QStringLiteral("grid_entries"), kEntryColumns.mid(2));
    QHash<qlonglong, int> row_of_number;
    for (int row = 1; row <= grids->RowCount(); ++row) {
        if (skip_empty_pause && grids->CellIsEmpty(row, 6))
            continue;
        QVariantList values;
        QString problem = grid_check::read_row(*grids, kWaypoints, row, cols, values);
        if (!problem.isEmpty())
            return problem;
        const PointRow p = points_.value(row - 1);
        for (int k = 0; k < 4; ++k)
            if (p.read && !p.typed[k] && grids->CellIsNumber(row, 2 + k) &&
                grids->CellNumber(row, 2 + k) == std::floor(p.stored[k]))
                values[1 + k] = p.stored[k];
        const qlonglong number = values[0].toLongLong();
        if (row_of_number.contains(number))
            return QStringLiteral("Rows %1 and %2 of the waypoint list hold the same waypoint number %3; each "
                                  "number may appear only once.")
                       .arg(row_of_number.value(number))
                       .arg(row)
                       .arg(number) +
                   grid_check::nothing_saved();
        row_of_number.insert(number, row);
        rows << values;
        if (grid_rows)
            *grid_rows << row;
    }
    return {};
}

// Reads the grid list's rows (id, type, type2) and the id of the current row.
QString Grid_Edit::read_grid_types(QList<QVariantList>& types, qint64& target)
{
    const QList<Column> type_cols =
        grid_check::with_server_types({server_checked(2, Kind::Integer), server_checked(3, Kind::Integer)}, types_,
                                      QStringLiteral("grid"), {QStringLiteral("type"), QStringLiteral("type2")});
    for (int row = 1; row <= allgrids->RowCount(); ++row) {
        qint64 id = 0;
        if (!spawn_db::whole_number(allgrids->CellText(row, 1), kInt32Lo, kInt32Hi, id))
            return QStringLiteral("Row %1 of the grid list: \"id\" must be a whole number, not \"%2\".")
                       .arg(row)
                       .arg(allgrids->CellText(row, 1)) +
                   grid_check::nothing_saved();
        QVariantList values{id};
        const QString problem = grid_check::read_row(*allgrids, kGrids, row, type_cols, values);
        if (!problem.isEmpty())
            return problem;
        types << values;
        if (row == allgrids->CurRow())
            target = id;
    }
    return {};
}

namespace {

// `count` numbers that none of `used` holds, within lo to hi: above the largest used one, else below the
// smallest.
QList<qint64> free_numbers(const QSet<qint64>& used, int count, qint64 lo, qint64 hi)
{
    QList<qint64> out;
    if (count == 0)
        return out;
    qint64 top = lo, bottom = hi;
    for (qint64 n : used) {
        top = std::max(top, n);
        bottom = std::min(bottom, n);
    }
    const bool above = top <= hi - count;
    for (int i = 1; i <= count; ++i)
        out << (above ? top + i : bottom - i);
    return out;
}

// Writes the waypoints of one grid: those read before keep their rows (the columns the list does not show stay
// with the waypoint, whatever its new number), the others are added, and the rest of the grid's waypoints go.
// `rows` are number, x, y, z, heading, pause; `stored_as` the number each was read with (none: added here).
void write_waypoints(qint32 zone, qint64 grid, const QList<QVariantList>& rows,
                     const QList<std::optional<qint64>>& stored_as, qint64 lo, qint64 hi)
{
    QVariantList kept;
    QSet<qint64> used;
    QList<int> moved;
    for (int i = 0; i < rows.size(); ++i) {
        used.insert(rows[i][0].toLongLong());
        if (!stored_as[i])
            continue;
        kept << *stored_as[i];
        used.insert(*stored_as[i]);
        if (*stored_as[i] != rows[i][0].toLongLong())
            moved << i;
    }
    const QVariantList where{zone, grid};
    Module1::db_conn->Execute(
        QStringLiteral("DELETE FROM grid_entries WHERE zoneid = ? AND gridid = ?") +
            (kept.isEmpty() ? QString()
                            : QStringLiteral(" AND number NOT IN (%1)").arg(loot::placeholders(kept.size()))),
        where + kept);
    // Renumbered waypoints first move out of the way, so no number is held twice on the way.
    const QList<qint64> spare = free_numbers(used, moved.size(), lo, hi);
    QList<QVariantList> moves;
    QHash<int, qint64> key_of;
    for (int k = 0; k < moved.size(); ++k) {
        moves << QVariantList{*stored_as[moved[k]], spare[k]};
        key_of.insert(moved[k], spare[k]);
    }
    const QString in_grid = QStringLiteral("t.zoneid = ? AND t.gridid = ?");
    spawn_db::update_by_key(QStringLiteral("grid_entries"), QStringLiteral("number"), {"number"}, moves, in_grid,
                            where);
    QList<QVariantList> updates, added;
    for (int i = 0; i < rows.size(); ++i) {
        if (!stored_as[i])
            added << (QVariantList{grid, zone} + rows[i]);
        else
            updates << (QVariantList{key_of.value(i, *stored_as[i])} + rows[i]);
    }
    spawn_db::update_by_key(QStringLiteral("grid_entries"), QStringLiteral("number"), kEntryColumns.mid(2), updates,
                            in_grid, where);
    spawn_db::insert_rows(QStringLiteral("grid_entries"), kEntryColumns, added);
}

// Inside the save's transaction, with a locking read: the grid's row is still there and so is every waypoint
// that goes back under the number it was read with. Another session's delete committed meanwhile is waited for
// and seen here, so waypoints never go into a grid that is gone, nor vanish without a word.
QString owner_problem(qint32 zone, qint64 grid, const QList<std::optional<qint64>>& stored_as, bool& grid_gone)
{
    auto& rs = *Module1::db_rs;
    rs.Open(QStringLiteral("SELECT g.id, e.number FROM grid g LEFT JOIN grid_entries e ON e.zoneid = g.zoneid "
                           "AND e.gridid = g.id WHERE g.zoneid = ? AND g.id = ? FOR UPDATE"),
            Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, {zone, grid});
    grid_gone = rs.Eof();
    QSet<qint64> stored;
    for (; !rs.Eof(); rs.MoveNext())
        if (!rs.is_null(1))
            stored.insert(rs.Fields(1).toLongLong());
    rs.Close();
    const QString shown_now = grid_check::nothing_saved() + QStringLiteral(" The window now shows what is stored.");
    if (grid_gone)
        return QStringLiteral("Grid %1 of zone %2 is no longer in the database: another session deleted it after "
                              "its waypoints were shown.")
                   .arg(grid)
                   .arg(zone) +
               shown_now;
    for (const std::optional<qint64>& number : stored_as)
        if (number && !stored.contains(*number))
            return QStringLiteral("Waypoint %1 of grid %2 is no longer in the database: another session deleted or "
                                  "renumbered it after the grid was shown.")
                       .arg(*number)
                       .arg(grid) +
                   shown_now;
    return {};
}

// The rows Save writes: the listed grids' types and the waypoints of grid `target`, read before and after a
// refused statement to say what a table without transactions keeps.
QList<spawn_db::TouchedPart> touched_parts(qint32 zone, const QList<QVariantList>& types, qint64 target,
                                           bool with_waypoints)
{
    QList<spawn_db::TouchedPart> parts;
    QVariantList ids;
    for (const QVariantList& t : types)
        ids << t[0];
    if (!ids.isEmpty())
        parts << spawn_db::TouchedPart{
            QStringLiteral("grid"), QStringLiteral("the types of the listed grids"), QStringLiteral("grid"),
            QStringLiteral("SELECT `id`, `type`, `type2` FROM grid WHERE zoneid = ? AND id IN (%1)")
                .arg(loot::placeholders(ids.size())),
            QVariantList{zone} + ids};
    if (with_waypoints)
        parts << spawn_db::TouchedPart{
            QStringLiteral("grid_entries"), QStringLiteral("the waypoints of grid %1 of zone %2").arg(target).arg(zone),
            QStringLiteral("waypoint"),
            QStringLiteral("SELECT `number`, `x`, `y`, `z`, `heading`, `pause` FROM grid_entries WHERE zoneid = ? "
                           "AND gridid = ?"),
            {zone, target}};
    return parts;
}

}  // namespace

// After a Save, the picture of each written waypoint is what is stored; a row left out is stored no more.
void Grid_Edit::remember_saved(const QList<QVariantList>& rows, const QList<int>& grid_rows)
{
    for (PointRow& p : points_)
        p.number.reset();
    points_.resize(grids->RowCount());
    for (int i = 0; i < rows.size(); ++i) {
        PointRow& p = points_[grid_rows[i] - 1];
        p.number = rows[i][0].toLongLong();
        p.read = true;
        for (int k = 0; k < 4; ++k) {
            p.stored[k] = rows[i][1 + k].toDouble();
            p.typed[k] = false;
        }
    }
}

// The types of the listed grids as stored; the rows and the current row stay.
void Grid_Edit::show_stored_types()
{
    QHash<qlonglong, QVariantList> stored;
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT id, type, type2 FROM grid WHERE zoneid = ?"), Module1::db_conn,
                data::CursorType::Static, data::LockType::ReadOnly, {zone_id()});
        for (; !rs.Eof(); rs.MoveNext())
            stored.insert(rs.Fields(0).toLongLong(), {rs.Fields(1), rs.Fields(2)});
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Reading the grids"), e);
        return;
    }
    for (int row = 1; row <= allgrids->RowCount(); ++row) {
        qint64 id = 0;
        if (!spawn_db::whole_number(allgrids->CellText(row, 1), kInt32Lo, kInt32Hi, id) || !stored.contains(id))
            continue;
        allgrids->setCellValue(row, 2, stored.value(id)[0]);
        allgrids->setCellValue(row, 3, stored.value(id)[1]);
    }
}

void Grid_Edit::addgridrow_Click()
{
    const qint32 zone = zone_id();
    const bool done = in_transaction(QStringLiteral("New Grid"), [zone] {
        const qint32 id = next_grid_id(zone);
        auto& c = *Module1::db_conn;
        c.Execute(QStringLiteral("INSERT INTO grid (id, zoneid, type, type2) VALUES (?, ?, 2, 0)"), {id, zone});
        c.Execute(QStringLiteral("INSERT INTO grid_entries (gridid, zoneid, number, x, y, z, heading, pause) "
                                 "VALUES (?, ?, 1, 0, 0, 0, 0, 0)"),
                  {id, zone});
    });
    if (!done)
        return;
    load_grids();
    empty_waypoints();
    QApplication::beep();
}

void Grid_Edit::Copy_grid_Click()
{
    if (allgrids->CurRow() < 1 || grids->RowCount() < 1 || allgrids->RowCount() < 1)
        return;
    QList<QVariantList> rows;
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    const bool checked = spawn_db::checks_pass(QStringLiteral("Copy Grid"), [&] {
        const QString problem = read_waypoints(false, rows);
        return problem.isEmpty() ? problem
                                 : problem.chopped(grid_check::nothing_saved().size()) +
                                       QStringLiteral(" Nothing was copied.");
    });
    if (!checked)
        return;
    const qint32 zone = zone_id();
    const bool done = shared_db::in_transaction(QStringLiteral("Copy Grid"), [zone, &rows] {
        const qint32 id = next_grid_id(zone);
        Module1::db_conn->Execute(QStringLiteral("INSERT INTO grid (id, zoneid, type, type2) VALUES (?, ?, 2, 0)"),
                                  {id, zone});
        QList<QVariantList> entries;
        for (const QVariantList& r : rows)
            entries << (QVariantList{id, zone} + r);
        spawn_db::insert_rows(QStringLiteral("grid_entries"), kEntryColumns, entries);
    });
    if (!done)
        return;
    load_grids();
    empty_waypoints();
    QApplication::beep();
}

void Grid_Edit::grid_random_Click()
{
    if (allgrids->CurRow() < 1)
        return;
    const int n = grids->RowCount();
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT x, y, z, heading FROM grid_entries WHERE zoneid = ?"), Module1::db_conn,
                data::CursorType::Static, data::LockType::Optimistic, {zone_id()});
        Module1::record_count = rs.RecordCount();
        const int count = rs.RecordCount();
        if (count == 0) {
            rs.Close();
            ui::msg_box(QStringLiteral("No Reference GRIDS to use"));
            return;
        }
        for (int row = 1; row <= n; ++row) {
            const int k = static_cast<int>(std::floor(qv_random::rnd() * count));
            rs.Move(k);
            for (int c = 2; c <= 5; ++c)
                grids->setCellValue(row, c, std::floor(rs.Fields(c - 2).toDouble()));
            grids->setCellValue(row, 6, 0);
            if (row <= points_.size())
                points_[row - 1].read = false;  // new values: they go as shown
        }
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Suggest Values"), e);
    }
}

void Grid_Edit::remove_grid_Click()
{
    const int row = allgrids->CurRow();
    if (row < 1)
        return;
    qint64 id = 0;
    if (!spawn_db::whole_number(allgrids->CellText(row, 1), kInt32Lo, kInt32Hi, id))
        return;
    const qint32 zone = zone_id();
    const bool done = in_transaction(QStringLiteral("Delete Grid"), [zone, id] {
        auto& c = *Module1::db_conn;
        c.Execute(QStringLiteral("DELETE FROM grid WHERE zoneid = ? AND id = ?"), {zone, id});
        c.Execute(QStringLiteral("DELETE FROM grid_entries WHERE zoneid = ? AND gridid = ?"), {zone, id});
    });
    if (!done)
        return;
    empty_waypoints();
    load_grids();
    QApplication::beep();
}

void Grid_Edit::Savex_Click()
{
    if (allgrids->CurRow() < 1)
        return;
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    QList<QVariantList> types, rows;
    QList<int> grid_rows;
    qint64 target = 0;
    const qint32 zone = zone_id();
    bool with_waypoints = false;
    column_types::Type number_type;
    const bool checked = spawn_db::checks_pass(QStringLiteral("Save"), [&] {
        QString problem = read_grid_types(types, target);
        // The waypoints go only into the grid they were read for, in the zone the list shows; rows added while
        // no grid is shown go into the grid of the current row.
        with_waypoints = shown_ ? shown_->zoneid == zone && shown_->gridid == target : grids->RowCount() > 0;
        if (problem.isEmpty() && with_waypoints)
            problem = read_waypoints(true, rows, &grid_rows);
        if (const auto t = types_.of(Module1::db_conn, QStringLiteral("grid_entries"), QStringLiteral("number")))
            number_type = *t;
        return problem;
    });
    if (!checked)
        return;
    QList<std::optional<qint64>> stored_as;
    for (int r : grid_rows)
        stored_as << points_.value(r - 1).number;
    // Where renumbered waypoints may stand aside: the number column's range.
    const bool known = number_type.kind == column_types::Kind::Integer;
    const qint64 lo = known ? std::max<qint64>(number_type.int_lo, LLONG_MIN / 2) : qint64(kInt32Lo);
    const qint64 hi = known ? qint64(std::min<qulonglong>(number_type.int_hi, LLONG_MAX / 2)) : qint64(kInt32Hi);
    bool grid_gone = false;
    const auto check = [&] {
        return with_waypoints ? owner_problem(zone, target, stored_as, grid_gone) : QString();
    };
    spawn_db::TouchedRows touched(touched_parts(zone, types, target, with_waypoints));
    const spawn_db::Outcome outcome = spawn_db::checked_transaction(
        QStringLiteral("Save"), check,
        [&] {
            spawn_db::update_by_key(QStringLiteral("grid"), QStringLiteral("id"), {"type", "type2"}, types,
                                    QStringLiteral("t.zoneid = ?"), {zone});
            if (with_waypoints)
                write_waypoints(zone, target, rows, stored_as, lo, hi);
        },
        &touched);
    if (outcome == spawn_db::Outcome::PartWritten) {
        show_stored_types();
        if (with_waypoints)
            showmethegrid_grids(static_cast<qint32>(target));
    } else if (outcome == spawn_db::Outcome::Refused && grid_gone) {
        empty_waypoints();  // as after Delete Grid
        load_grids();
    } else if (outcome == spawn_db::Outcome::Refused) {
        showmethegrid_grids(static_cast<qint32>(target));
    }
    if (outcome != spawn_db::Outcome::Done)
        return;
    if (with_waypoints) {
        remember_saved(rows, grid_rows);
        shown_ = Shown{zone, static_cast<qint32>(target)};
    }
    Module1::current_gridid = static_cast<qint32>(target);
    ui::msg_box(QStringLiteral("Completed!"));
    QApplication::beep();
}
