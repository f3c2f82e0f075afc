#include "Grid_Edit.h"

#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "grid_check.h"
#include "grid_stored.h"
#include "loot_db.h"
#include "numbers.h"
#include "spawn_db.h"
#include "StaysChanged.h"
#include "Working.h"

#include <QApplication>
#include <QHash>
#include <QSet>
#include <climits>

using grid_check::kInt32Hi;
using grid_check::kInt32Lo;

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
    spawn_db::update_by_key(QStringLiteral("grid_entries"), QStringLiteral("number"),
                            grid_stored::entry_columns().mid(2), updates, in_grid, where);
    spawn_db::insert_rows(QStringLiteral("grid_entries"), grid_stored::entry_columns(), added);
}

// A row of the grid list whose types the user changed: only those are written.
struct TypeEdit {
    qint64 id;
    QVariantList cells;          // type, type2 as shown
    std::array<bool, 2> changed; // which of them differ from what was read
    bool read;                   // the list read this grid
};

const QStringList kTypeNames = {QStringLiteral("wander type"), QStringLiteral("pause type")};

QList<TypeEdit> type_edits(const QList<QVariantList>& types, const grid_stored::Rows& read)
{
    QList<TypeEdit> edits;
    for (int i = 0; i < types.size(); ++i) {
        const qint64 id = types[i][0].toLongLong();
        const QVariantList was = read.value(id);
        TypeEdit e{id, types[i].mid(1, 2), {}, !was.isEmpty()};
        for (int c = 0; c < 2; ++c)
            e.changed[c] = !e.read || e.cells[c].toDouble() != was[c].toDouble();
        if (e.changed[0] || e.changed[1])
            edits << e;
    }
    return edits;
}

QList<qint64> ids_of(const QList<TypeEdit>& edits)
{
    QList<qint64> ids;
    for (const TypeEdit& e : edits)
        ids << e.id;
    return ids;
}

// The grids whose stored types another session changed where the user changed them too, or deleted.
QStringList type_changes(const QList<TypeEdit>& edits, const grid_stored::Rows& read, const grid_stored::Rows& now)
{
    QStringList out;
    for (const TypeEdit& e : edits) {
        if (!now.contains(e.id)) {
            out << QStringLiteral("grid %1 (deleted)").arg(e.id);
            continue;
        }
        for (int c = 0; c < 2 && e.read; ++c)
            if (e.changed[c] && now[e.id][c] != read[e.id][c])
                out << QStringLiteral("the %1 of grid %2 (%3 when the list was read, now %4)")
                           .arg(kTypeNames[c])
                           .arg(e.id)
                           .arg(text::variant_text(read[e.id][c]), text::variant_text(now[e.id][c]));
    }
    return out;
}

// What Save writes of the grid list: the types the user changed, the others as stored.
QList<QVariantList> type_rows(const QList<TypeEdit>& edits, const grid_stored::Rows& now)
{
    QList<QVariantList> rows;
    for (const TypeEdit& e : edits) {
        QVariantList row{e.id};
        for (int c = 0; c < 2; ++c)
            row << (e.changed[c] ? e.cells[c] : QVariant(now.value(e.id).value(c).toLongLong()));
        rows << row;
    }
    return rows;
}

// Whether the waypoint rows differ from the stored ones read: another number, value, row or none.
bool waypoints_edited(const QList<QVariantList>& rows, const QList<std::optional<qint64>>& stored_as,
                      const grid_stored::Rows& read)
{
    if (rows.size() != read.size())
        return true;
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 number = rows[i][0].toLongLong();
        if (stored_as[i] != number || grid_stored::kept(rows[i].mid(1)) != read.value(number))
            return true;
    }
    return false;
}

// The rows Save writes: the types of the grids it writes and the waypoints of grid `target`, read before and
// after a refused statement to say what a table without transactions keeps.
QList<spawn_db::TouchedPart> touched_parts(qint32 zone, const QList<qint64>& ids, qint64 target, bool with_waypoints)
{
    QList<spawn_db::TouchedPart> parts;
    QVariantList values;
    for (qint64 id : ids)
        values << id;
    if (!values.isEmpty())
        parts << spawn_db::TouchedPart{
            QStringLiteral("grid"), QStringLiteral("the types of the listed grids"), QStringLiteral("grid"),
            QStringLiteral("SELECT `id`, `type`, `type2` FROM grid WHERE zoneid = ? AND id IN (%1)")
                .arg(loot::placeholders(values.size())),
            QVariantList{zone} + values};
    if (with_waypoints)
        parts << spawn_db::TouchedPart{
            QStringLiteral("grid_entries"), QStringLiteral("the waypoints of grid %1 of zone %2").arg(target).arg(zone),
            QStringLiteral("waypoint"),
            QStringLiteral("SELECT `number`, `x`, `y`, `z`, `heading`, `pause` FROM grid_entries WHERE zoneid = ? "
                           "AND gridid = ?"),
            {zone, target}};
    return parts;
}

const QString kShownNow = QStringLiteral(" Nothing was saved. The window now shows what is stored.");

}  // namespace

// After a Save, the picture of each written waypoint is what is stored; a row left out is stored no more.
void Grid_Edit::remember_saved(const QList<QVariantList>& rows, const QList<int>& grid_rows,
                               const grid_stored::Rows& saved)
{
    for (PointRow& p : points_)
        p.number.reset();
    points_.resize(grids->RowCount());
    for (int i = 0; i < rows.size(); ++i) {
        PointRow& p = points_[grid_rows[i] - 1];
        const qint64 number = rows[i][0].toLongLong();
        p.number = number;
        p.read = true;
        for (int k = 0; k < 4; ++k) {
            p.stored[k] = saved.value(number).value(k).toDouble();
            p.typed[k] = false;
        }
    }
    waypoints_read_ = saved;
}

// The types of the listed grids as stored, also as read; the rows and the current row stay.
void Grid_Edit::show_stored_types()
{
    grid_stored::Rows stored;
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT id, type, type2 FROM grid WHERE zoneid = ?"), Module1::db_conn,
                data::CursorType::Static, data::LockType::ReadOnly, {zone_id()});
        for (; !rs.Eof(); rs.MoveNext())
            stored.insert(rs.Fields(0).toLongLong(), grid_stored::kept({rs.Fields(1), rs.Fields(2)}));
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Reading the grids"), e);
        return;
    }
    show_types(stored);
}

// Shows and remembers as read the stored types of the listed grids that `stored` holds.
void Grid_Edit::show_types(const grid_stored::Rows& stored)
{
    for (int row = 1; row <= allgrids->RowCount(); ++row) {
        qint64 id = 0;
        if (!spawn_db::whole_number(allgrids->CellText(row, 1), kInt32Lo, kInt32Hi, id) || !stored.contains(id))
            continue;
        for (int c = 0; c < 2; ++c)
            allgrids->setCellValue(row, 2 + c, stored[id][c].toLongLong());
        types_read_.insert(id, stored[id]);
    }
}

// What one Save writes, read from the window and checked before anything is sent.
struct Grid_Edit::SavePlan {
    qint32 zone = 0;
    qint64 target = 0;                      // the grid of the current row of the grid list
    QList<QVariantList> types;              // every listed grid: id, type, type2
    QList<TypeEdit> edits;                  // the grids whose types the user changed
    bool with_waypoints = false;            // the waypoint list goes into grid `target`
    bool compared = false;                  // ... and was read for it, so the stored ones must be as read
    bool write_points = false;              // ... and differs from them
    QList<QVariantList> rows;               // number, x, y, z, heading, pause
    QList<int> grid_rows;                   // the waypoint list's row of each
    QList<std::optional<qint64>> stored_as; // the number each was read with
    qint64 lo = kInt32Lo, hi = kInt32Hi;    // where renumbered waypoints may stand aside
    bool grid_gone = false;                 // refused: the grid is no longer stored
    bool points_changed = false;            // refused: the stored waypoints are not as read
};

// Reads and checks the window's rows for Save; false, with the message shown, when they cannot be saved.
bool Grid_Edit::read_save(SavePlan& p)
{
    column_types::Type number_type;
    const bool checked = spawn_db::checks_pass(QStringLiteral("Save"), [&] {
        QString problem = read_grid_types(p.types, p.target);
        // The waypoints go only into the grid they were read for, in the zone the list shows; rows added while
        // no grid is shown go into the grid of the current row.
        p.compared = shown_ && shown_->zoneid == p.zone && shown_->gridid == p.target;
        p.with_waypoints = shown_ ? p.compared : grids->RowCount() > 0;
        if (problem.isEmpty() && p.with_waypoints)
            problem = read_waypoints(true, p.rows, &p.grid_rows);
        if (const auto t = types_.of(Module1::db_conn, QStringLiteral("grid_entries"), QStringLiteral("number")))
            number_type = *t;
        return problem;
    });
    if (!checked)
        return false;
    p.edits = type_edits(p.types, types_read_);
    for (int r : p.grid_rows)
        p.stored_as << points_.value(r - 1).number;
    p.write_points = p.with_waypoints && (!p.compared || waypoints_edited(p.rows, p.stored_as, waypoints_read_));
    if (number_type.kind == column_types::Kind::Integer) {
        p.lo = std::max<qint64>(number_type.int_lo, LLONG_MIN / 2);
        p.hi = qint64(std::min<qulonglong>(number_type.int_hi, LLONG_MAX / 2));
    }
    return true;
}

// Inside the save's transaction, on the rows just locked: the grid still there with every waypoint that goes
// back under the number it was read with, and no change by another session to what Save writes over since
// the window read it. Empty when Save may write.
QString Grid_Edit::stored_problem(SavePlan& p, const grid_stored::Stored& now)
{
    if (p.with_waypoints && !now.grids.contains(p.target)) {
        p.grid_gone = true;
        return QStringLiteral("Grid %1 of zone %2 is no longer in the database: another session deleted it after "
                              "its waypoints were shown.")
                   .arg(p.target)
                   .arg(p.zone) +
               kShownNow;
    }
    // Waypoints Save does not write are not its to compare.
    for (const std::optional<qint64>& number : p.write_points ? p.stored_as : QList<std::optional<qint64>>{})
        if (number && !now.waypoints.contains(*number)) {
            p.points_changed = true;
            return QStringLiteral("Waypoint %1 of grid %2 is no longer in the database: another session deleted or "
                                  "renumbered it after the grid was shown.")
                       .arg(*number)
                       .arg(p.target) +
                   kShownNow;
        }
    QStringList changed = type_changes(p.edits, types_read_, now.grids);
    const bool types_changed = !changed.isEmpty();
    if (p.compared && p.write_points) {
        const QString points = stays_changed::row_changes(waypoints_read_, now.waypoints, QStringLiteral("waypoint"),
                                                          grid_stored::point_columns());
        if (!points.isEmpty())
            changed << QStringLiteral("the waypoints of grid %1 (%2)").arg(p.target).arg(points);
        p.points_changed = !points.isEmpty();
    }
    if (changed.isEmpty())
        return {};
    return QStringLiteral("Another session changed what this Save would write after the window read it: %1. Nothing "
                          "was saved, so that its changes are kept.")
               .arg(changed.join(QStringLiteral("; "))) +
           (p.points_changed ? QStringLiteral(" The window now shows the stored waypoints.") : QString()) +
           (types_changed ? QStringLiteral(" Load Zone Grids to see the stored types.") : QString());
}

void Grid_Edit::Savex_Click()
{
    if (allgrids->CurRow() < 1)
        return;
    ui::Working busy(this);
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    SavePlan p;
    p.zone = zone_id();
    if (!read_save(p))
        return;
    const QList<qint64> written = ids_of(p.edits);
    const std::optional<qint64> points_of = p.with_waypoints ? std::optional(p.target) : std::nullopt;
    grid_stored::Stored now, saved;
    // Every row Save writes is locked before the first write, the grids before their waypoints, each by
    // ascending key: two Saves of one grid list wait for each other instead of deadlocking.
    const auto check = [&] {
        now = grid_stored::lock(*Module1::db_conn, p.zone, written, points_of);
        return stored_problem(p, now);
    };
    spawn_db::TouchedRows touched(touched_parts(p.zone, written, p.target, p.write_points));
    const spawn_db::Outcome outcome = spawn_db::checked_transaction(
        QStringLiteral("Save"), check,
        [&] {
            spawn_db::update_by_key(QStringLiteral("grid"), QStringLiteral("id"), {"type", "type2"},
                                    type_rows(p.edits, now.grids), QStringLiteral("t.zoneid = ?"), {p.zone});
            if (p.write_points)
                write_waypoints(p.zone, p.target, p.rows, p.stored_as, p.lo, p.hi);
            // What is stored now is what the window read: read while the rows are still locked.
            saved = grid_stored::lock(*Module1::db_conn, p.zone, written,
                                      p.write_points ? points_of : std::nullopt);
        },
        &touched, QStringLiteral("Save again"), QStringLiteral(" The window now shows what is stored."),
        [&](spawn_db::Outcome how) {
            if (how == spawn_db::Outcome::PartWritten) {
                show_stored_types();
                if (p.with_waypoints)
                    showmethegrid_grids(static_cast<qint32>(p.target));
            } else if (how == spawn_db::Outcome::Refused && p.grid_gone) {
                empty_waypoints();  // as after Delete Grid
                load_grids();
            } else if (how == spawn_db::Outcome::Refused && p.points_changed) {
                showmethegrid_grids(static_cast<qint32>(p.target));
            }
        });
    if (outcome != spawn_db::Outcome::Done)
        return;
    show_types(saved.grids);
    if (p.write_points) {
        remember_saved(p.rows, p.grid_rows, saved.waypoints);
        shown_ = Shown{p.zone, static_cast<qint32>(p.target)};
    }
    Module1::current_gridid = static_cast<qint32>(p.target);
    ui::msg_box(QStringLiteral("Completed!"));
    QApplication::beep();
}
