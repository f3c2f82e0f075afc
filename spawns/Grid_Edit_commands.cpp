/*
 * Carries out the grid commands of the window: new, copy, suggest values and delete, and turns the
 * cells of both lists into checked rows. New and copy share make_grid, which obtains a free id and
 * runs the inserts in a transaction of their own. Copy first passes the waypoint cells through
 * read_waypoints, which restores exact positions from points_. After a successful new, copy or
 * delete, the grid list is loaded again and the waypoint list left empty, so the user has to
 * choose a grid anew. Suggest values changes just the cells.
 */
#include "Grid_Edit.h"

#include "FreeIds.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Random.h"
#include "SharedDb.h"
#include "grid_check.h"
#include "grid_stored.h"
#include "loot_db.h"
#include "spawn_db.h"
#include "Working.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <functional>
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

// One above the zone's largest grid id in use, also by waypoints and spawn points whose grid row is missing;
// 1 for a zone without grids.
qint32 next_grid_id(qint32 zoneid)
{
    // COALESCE turns the null of an empty selection into 0; without it GREATEST would give null.
    // Largest ids of 4, 7 and 0 in the three tables give 8. Spawn points name their zone by short
    // name, hence the join to reach the zone number.
    return static_cast<qint32>(
        loot::scalar(QStringLiteral("SELECT GREATEST((SELECT COALESCE(MAX(id), 0) FROM grid WHERE zoneid = ?), "
                                    "(SELECT COALESCE(MAX(gridid), 0) FROM grid_entries WHERE zoneid = ?), "
                                    "(SELECT COALESCE(MAX(s.pathgrid), 0) FROM spawn2 s JOIN zone z "
                                    "ON z.short_name = s.zone WHERE z.zoneidnumber = ?)) + 1"),
                     {zoneid, zoneid, zoneid})
            .toLongLong());
}

// Makes a new grid of the zone in one transaction: `insert(id)` writes its rows. A grid id another session takes
// meanwhile gives way to the next one. False (the reason shown) when nothing was made.
bool make_grid(const QString& action, qint32 zone, const std::function<void(qint32)>& insert)
{
    if (!shared_db::reopen())
        return false;
    try {
        // The id is worked out by a function and not passed as a value, so that it can be queried
        // again when another session has taken it.
        free_ids::make_with_free_id([zone] { return std::optional<qint64>(next_grid_id(zone)); },
                                    [&](qint64 id) {
                                        try {
                                            Module1::db_conn->BeginTrans();
                                            insert(qint32(id));
                                            Module1::db_conn->CommitTrans();
                                        } catch (const data::DbError&) {
                                            // The failed transaction is ended before the error
                                            // travels on, so neither a further try nor the error
                                            // message meets it still open. Rethrowing is needed
                                            // for make_with_free_id to learn that the insert
                                            // failed.
                                            shared_db::roll_back();
                                            throw;
                                        }
                                    });
    } catch (const data::DbError& e) {
        shared_db::show_failure(action, e);
        return false;
    } catch (const free_ids::Taken& t) {
        ui::msg_box(shared_db::id_taken_text(action, QStringLiteral("grid"), t.id));
        return false;
    }
    return true;
}

// The window's actions read the settings anew before they connect.
template <class Work>
bool in_transaction(const QString& action, Work work)
{
    Module1::read_db_ini();
    return shared_db::in_transaction(action, work, QStringLiteral("Run it again"),
                                     {QStringLiteral("grid"), QStringLiteral("grid_entries")}, QStringLiteral("made"));
}

}  // namespace

// Reads the waypoint rows: number, x, y, z, heading, pause, each checked against its column as the server
// reports it. Rows with an empty pause cell are left out when asked; numbers may appear only once. A position
// the user did not change goes as it was read. `grid_rows` receives the grid row of each row read.
QString Grid_Edit::read_waypoints(bool skip_empty_pause, QList<QVariantList>& rows, QList<int>* grid_rows)
{
    // The order here fixes the layout of each row read: number, x, y, z, heading, pause. mid(2)
    // drops the two leading columns, gridid and zoneid, which the list does not hold and
    // Copy_grid_Click puts in front itself.
    const QList<Column> cols = grid_check::with_server_types(
        {server_checked(1, Kind::Integer), server_checked(2, Kind::Real), server_checked(3, Kind::Real),
         server_checked(4, Kind::Real), server_checked(5, Kind::Real), server_checked(6, Kind::Integer)},
        types_, QStringLiteral("grid_entries"), grid_stored::entry_columns().mid(2));
    QHash<qlonglong, int> row_of_number;
    for (int row = 1; row <= grids->RowCount(); ++row) {
        // A row left out here is not checked at all, and its number does not count as a duplicate.
        if (skip_empty_pause && grids->CellIsEmpty(row, 6))
            continue;
        QVariantList values;
        const QString problem = grid_check::read_row(*grids, kWaypoints, row, cols, values);
        if (!problem.isEmpty())
            return problem;
        // Past the end of points_, value() gives a default entry with read unset, so such a row
        // goes as shown.
        const PointRow p = points_.value(row - 1);
        // The stored value replaces the cell's only if the row came from the database, the cell
        // was not typed in and it still shows the rounded value. A stored 12.7 shown as 12 goes as
        // 12.7; a typed 12 goes as 12; a cell set to 15 goes as 15. The index is 1 + k because
        // values[0] is the number.
        for (int k = 0; k < 4; ++k)
            if (p.read && !p.typed[k] && grids->CellIsNumber(row, 2 + k) &&
                grids->CellNumber(row, 2 + k) == std::floor(p.stored[k]))
                values[1 + k] = p.stored[k];
        // On a duplicate, rows already holds the rows before it, so a caller must not use rows
        // when a message is returned.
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
        // Needed because skipped rows shift the positions: if row 2 of 3 is left out, rows has two
        // entries and grid_rows holds 1 and 3.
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
        // The id is checked by itself, as type_cols covers columns 2 and 3 alone. It is put into
        // values first, so that a finished row reads id, type, type2.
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
        // Without a current row in the list, target keeps the value the caller gave it.
        if (row == allgrids->CurRow())
            target = id;
    }
    return {};
}

void Grid_Edit::addgridrow_Click()
{
    const qint32 zone = zone_id();
    ui::Working busy(this);
    Module1::read_db_ini();
    // Type 2 and type2 0 are "Random" and "Random half" in the help text. The grid starts with one
    // waypoint, number 1 at position zero, so there is a row to edit as soon as it is shown.
    const bool done = make_grid(QStringLiteral("New Grid"), zone, [zone](qint32 id) {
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

// Copies the waypoints as they stand in the list, unsaved edits included, into a new grid of the
// current zone. The source grid in the database is neither read nor changed.
void Grid_Edit::Copy_grid_Click()
{
    if (allgrids->CurRow() < 1 || grids->RowCount() < 1 || allgrids->RowCount() < 1)
        return;
    QList<QVariantList> rows;
    ui::Working busy(this);
    Module1::read_db_ini();
    // Connects before the check, because read_waypoints needs the column types of the server.
    if (!shared_db::reopen())
        return;
    const bool checked = spawn_db::checks_pass(QStringLiteral("Copy Grid"), [&] {
        const QString problem = read_waypoints(false, rows);
        // Swaps the closing words about saving for ones about copying. It cuts by length, so a
        // problem text has to end with nothing_saved().
        return problem.isEmpty() ? problem
                                 : problem.chopped(grid_check::nothing_saved().size()) +
                                       QStringLiteral(" Nothing was copied.");
    });
    if (!checked)
        return;
    const qint32 zone = zone_id();
    const bool done = make_grid(QStringLiteral("Copy Grid"), zone, [zone, &rows](qint32 id) {
        Module1::db_conn->Execute(QStringLiteral("INSERT INTO grid (id, zoneid, type, type2) VALUES (?, ?, 2, 0)"),
                                  {id, zone});
        QList<QVariantList> entries;
        // The new id and the zone go in front to match the order of entry_columns(): for id 8 in
        // zone 68 an entry begins 8, 68 and continues with the waypoint number.
        for (const QVariantList& r : rows)
            entries << (QVariantList{id, zone} + r);
        spawn_db::insert_rows(QStringLiteral("grid_entries"), grid_stored::entry_columns(), entries);
    });
    if (!done)
        return;
    load_grids();
    empty_waypoints();
    QApplication::beep();
}

// Overwrites position and heading in all waypoint rows with values found among the waypoints of
// the zone, whichever grid they belong to. The numbers stay and the pauses become 0.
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
            // With 4 records and a draw of 0.8, 3.2 is rounded down to 3. The draw has to stay
            // below 1 for k not to exceed count - 1.
            const int k = static_cast<int>(std::floor(qv_random::rnd() * count));
            rs.Move(k);
            for (int c = 2; c <= 5; ++c)
                grids->setCellValue(row, c, std::floor(rs.Fields(c - 2).toDouble()));
            grids->setCellValue(row, 6, 0);
            // With read still set, a suggested 12 over a stored 12.7 would look like the untouched
            // display, and read_waypoints would bring back 12.7.
            if (row <= points_.size())
                points_[row - 1].read = false;  // new values: they go as shown
        }
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Suggest Values"), e);
    }
}

// Deletes the current grid and its waypoints. Spawn points that refer to the grid keep their
// pathgrid, and next_grid_id counts them, so a new grid does not take over an id they still use.
void Grid_Edit::remove_grid_Click()
{
    const int row = allgrids->CurRow();
    if (row < 1)
        return;
    qint64 id = 0;
    if (!spawn_db::whole_number(allgrids->CellText(row, 1), kInt32Lo, kInt32Hi, id))
        return;
    // Grid ids are counted per zone, so both deletes need the zone beside the id; the id alone
    // would also hit grids of other zones.
    const qint32 zone = zone_id();
    ui::Working busy(this);
    Module1::read_db_ini();
    const bool done = shared_db::steps_in_transaction(
        QStringLiteral("Delete Grid"),
        {{QStringLiteral("grid"),
          [zone, id] { Module1::db_conn->Execute(QStringLiteral("DELETE FROM grid WHERE zoneid = ? AND id = ?"), {zone, id}); }},
         {QStringLiteral("grid_entries"),
          [zone, id] {
              Module1::db_conn->Execute(QStringLiteral("DELETE FROM grid_entries WHERE zoneid = ? AND gridid = ?"),
                                        {zone, id});
          }}},
        QStringLiteral("deleted"), QStringLiteral("Delete again"));
    if (!done)
        return;
    empty_waypoints();
    load_grids();
    QApplication::beep();
}
