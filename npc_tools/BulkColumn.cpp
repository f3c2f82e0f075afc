#include "BulkColumn.h"

#include "Forms.h"
#include "IGrid.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Random.h"
#include "SharedDb.h"
#include "StaysChanged.h"
#include "numbers.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <QStringList>
#include <cmath>

namespace bulk {

namespace {

constexpr int kIdCol = 1;
constexpr int kRowsPerStatement = 1000;

QString marks(qsizetype n)
{
    QStringList m;
    m.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(',');
}

// One NPC's new value; a repeated id keeps the last value, as row-by-row writes would.
struct Write {
    QVariant id;
    QVariant value;
};

constexpr size_t kLeafRows = 16;

// The new value of rows [from, to) by id. With ids sorted as numbers the lists are split in halves by id
// (CASE WHEN id < ? THEN ... ELSE ... END), so the server tests a few dozen ids per row instead of a thousand.
void value_by_id(QString& sql, QVariantList& params, const std::vector<Write>& writes, size_t from, size_t to,
                 bool sorted)
{
    if (sorted && to - from > kLeafRows) {
        const size_t mid = from + (to - from) / 2;
        sql += QStringLiteral("CASE WHEN id < ? THEN ");
        params << writes[mid].id;
        value_by_id(sql, params, writes, from, mid, sorted);
        sql += QStringLiteral(" ELSE ");
        value_by_id(sql, params, writes, mid, to, sorted);
        sql += QStringLiteral(" END");
        return;
    }
    sql += QStringLiteral("CASE id");
    for (size_t i = from; i < to; ++i) {
        sql += QStringLiteral(" WHEN ? THEN ?");
        params << writes[i].id << writes[i].value;
    }
    sql += QStringLiteral(" END");
}

// UPDATE ... SET col = CASE id WHEN ? THEN ? ... END WHERE id IN (...): rows deleted behind the grid stay gone.
void add_batch(QString& sql, QVariantList& params, const QString& column, const std::vector<Write>& writes,
               size_t from, size_t to, bool sorted)
{
    sql = QStringLiteral("UPDATE npc_types SET `%1` = ").arg(column);
    params.clear();
    params.reserve(qsizetype(3 * (to - from) + (to - from) / kLeafRows * 2));
    value_by_id(sql, params, writes, from, to, sorted);
    sql += QStringLiteral(" WHERE id IN (%1)").arg(marks(qsizetype(to - from)));
    for (size_t i = from; i < to; ++i)
        params << writes[i].id;
}

// Every batch of 1000 rows; batches of one shape share one prepared statement.
void update_all(const QString& column, const std::vector<Write>& writes, bool sorted)
{
    QString shared_sql;
    std::vector<QVariantList> sets;
    for (size_t from = 0; from < writes.size(); from += kRowsPerStatement) {
        QString sql;
        QVariantList params;
        add_batch(sql, params, column, writes, from, std::min(writes.size(), from + kRowsPerStatement), sorted);
        if (sql != shared_sql && !sets.empty()) {
            Module1::db_conn->ExecuteEach(shared_sql, sets);
            sets.clear();
        }
        shared_sql = sql;
        sets.push_back(std::move(params));
    }
    if (!sets.empty())
        Module1::db_conn->ExecuteEach(shared_sql, sets);
}

// The key of an NPC id in the lists below, as a grid row's id and a stored row's id both give it.
QString id_key(const QVariant& id) { return id.toString(); }

// The listed NPCs' ids, whole ones in ascending order, each once.
QVariantList listed_ids(const qv::IGrid& grid, const std::vector<Change>& changes)
{
    QVariantList ids;
    QSet<QString> seen;
    for (const Change& c : changes) {
        if (grid.CellIsEmpty(c.row, kIdCol))
            continue;
        const QVariant id = id_param(grid, c.row);
        if (!seen.contains(id_key(id))) {
            seen.insert(id_key(id));
            ids << id;
        }
    }
    sort_ids(ids);
    return ids;
}

// The column's stored values of the NPCs by id key, 1000 NPCs per statement; `lock` reads them FOR UPDATE.
QHash<QString, QVariant> stored_values(const QString& column, const QVariantList& ids, bool lock)
{
    QHash<QString, QVariant> stored;
    for (qsizetype at = 0; at < ids.size(); at += kRowsPerStatement) {
        const QVariantList part = ids.mid(at, kRowsPerStatement);
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT id, `%1` FROM npc_types WHERE id IN (%2) ORDER BY id%3")
                    .arg(column, marks(part.size()), lock ? QStringLiteral(" FOR UPDATE") : QString()),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, part);
        for (; !rs.Eof(); rs.MoveNext())
            stored.insert(id_key(rs.Fields(0)), rs.Fields(1));
        rs.Close();
    }
    return stored;
}

// After a refusal: the column's stored values into the cells of the rows the tool meant to change.
void show_stored_values(qv::IGrid& grid, int col, const QString& column, const std::vector<Change>& changes)
{
    QHash<QString, QVariant> stored;
    try {
        stored = stored_values(column, listed_ids(grid, changes), false);
    } catch (const data::DbError&) {
        return;  // the cells keep their values
    }
    for (const Change& c : changes) {
        if (grid.CellIsEmpty(c.row, kIdCol))
            continue;
        const auto it = stored.constFind(id_key(id_param(grid, c.row)));
        if (it != stored.constEnd())
            grid.setCellValue(c.row, col, *it);
    }
}

// After a run stopped part-way on a table without transactions: which NPCs keep the change (their stored values
// differ from `before`), read on a new connection when the old one is lost; the cells of the listed NPCs show
// what is stored, so that running the tool again is the user's informed choice.
QString kept_after_stop(qv::IGrid& grid, int col, const QString& column, const std::vector<Change>& changes,
                        const QHash<QString, QVariant>& before)
{
    QHash<QString, QVariant> after;
    try {
        if (!Module1::db_conn->is_open() && !shared_db::reopen_quietly())
            throw data::DbError(QStringLiteral("the database server cannot be reached"), QStringLiteral("08001"));
        after = stored_values(column, listed_ids(grid, changes), false);
    } catch (const data::DbError&) {
        return db_failure::unread_tables(QStringLiteral("what it last read; list the NPCs again to see what is "
                                                        "stored before running it again"));
    }
    QStringList kept;
    for (const QVariant& id : listed_ids(grid, changes))
        if (after.value(id_key(id)) != before.value(id_key(id)))
            kept << id_key(id);
    show_stored_values(grid, col, column, changes);
    if (kept.isEmpty())
        return {};
    return QStringLiteral("The table npc_types keeps no transactions, so %1 of the listed NPCs keep the change of "
                          "%2: NPC %3. The cells show what is stored now; running the tool again changes these NPCs "
                          "again.")
        .arg(kept.size())
        .arg(column, stays_changed::listed(kept));
}

// The new values computed from the stored ones (read with locks), in row order; NPCs no longer stored are left
// out. Returns the refusal of the first stored value that is no number to compute from.
QString computed_from_stored(const qv::IGrid& grid, const QString& column, const FromStored& from_stored,
                             std::vector<Change>& changes)
{
    const QHash<QString, QVariant> stored = stored_values(column, listed_ids(grid, changes), true);
    std::vector<Change> computed;
    for (const Change& c : changes) {
        if (grid.CellIsEmpty(c.row, kIdCol))
            continue;
        const auto it = stored.constFind(id_key(id_param(grid, c.row)));
        if (it == stored.constEnd())
            continue;
        const std::optional<double> value = from_stored(*it, c);
        if (!value)
            return QStringLiteral("The column %1 holds text that is not a number (row %2, NPC %3: %4) - "
                                  "nothing was changed.")
                .arg(column)
                .arg(c.row)
                .arg(grid.CellText(c.row, kIdCol), text::quoted(it->toString()));
        computed.push_back({c.row, *value});
    }
    changes = std::move(computed);
    return {};
}

// The writes of the rows that have an id, each value checked against the column's type first; `written` gets
// those rows with the value the database will hold. Returns the refusal of the first value that does not fit.
QString collect_writes(const qv::IGrid& grid, const std::vector<Change>& changes,
                       const std::optional<column_types::Type>& type, std::vector<Write>& writes,
                       std::vector<Change>& written)
{
    QHash<QString, size_t> at_id;
    for (const Change& c : changes) {
        if (grid.CellIsEmpty(c.row, kIdCol))
            continue;
        const QVariant value = number_param(c.value);  // sent as computed, a fraction included
        if (type && !column_types::misfit(*type, value).isEmpty())
            return column_types::refusal(QStringLiteral("Row %1 (NPC %2)").arg(c.row).arg(grid.CellText(c.row, kIdCol)),
                                         *type, value) +
                   QStringLiteral(" Nothing was changed.");
        written.push_back({c.row, type ? column_types::stored_number(*type, c.value) : c.value});
        const QString key = id_key(id_param(grid, c.row));
        const auto it = at_id.constFind(key);
        if (it != at_id.constEnd()) {
            writes[*it].value = value;
            continue;
        }
        at_id.insert(key, writes.size());
        writes.push_back({id_param(grid, c.row), value});
    }
    return {};
}

// Every row of an NPC shows the value written last for it, as stored.
void show_written(qv::IGrid& grid, int col, const std::vector<Change>& written)
{
    QHash<QString, double> last;
    for (const Change& c : written)
        last.insert(id_key(id_param(grid, c.row)), c.value);
    for (const Change& c : written)
        grid.setCellValue(c.row, col, last.value(id_key(id_param(grid, c.row))));
}

}  // namespace

void sort_ids(QVariantList& ids)
{
    std::stable_sort(ids.begin(), ids.end(), [](const QVariant& a, const QVariant& b) {
        const bool wa = a.typeId() == QMetaType::LongLong, wb = b.typeId() == QMetaType::LongLong;
        return wa && wb ? a.toLongLong() < b.toLongLong() : wa && !wb;
    });
}

bool chance_hit(float chance)
{
    const int d = int(std::floor(qv_random::rnd() * 100)) + 1;
    return chance >= float(d);
}

QString changeable_column(const qv::IGrid& grid, int col)
{
    const QString column = grid.ColHeaderText(col);
    if (column == QLatin1String("id")) {
        ui::msg_box(QStringLiteral("The id column cannot be changed for all NPC's - every NPC keeps its own id."));
        return {};
    }
    if (!npc_grid_captions().contains(column))
        return {};
    return column;
}

QVariant number_param(double v)
{
    if (std::floor(v) == v && std::fabs(v) < 9007199254740992.0)
        return qlonglong(v);
    return v;
}

bool write_column(qv::IGrid& grid, int col, const std::vector<Change>& changes, const QString& action,
                  column_types::ColumnTypes& types, const FromStored& from_stored)
{
    const QString column = grid.ColHeaderText(col);
    const QString again = QStringLiteral("Run it again");
    std::vector<Change> written;
    QString refused;
    bool began = false, writing = false;
    QStringList plain;                  // npc_types when it keeps no transactions
    QHash<QString, QVariant> before;    // then: the stored values before the run
    try {
        std::optional<column_types::Type> type;
        if (!changes.empty()) {
            type = types.of(Module1::db_conn, QStringLiteral("npc_types"), column);
            plain = types.without_transactions(Module1::db_conn, {QStringLiteral("npc_types")});
        }
        std::vector<Change> values = changes;
        std::vector<Write> writes;
        Module1::db_conn->BeginTrans();
        began = true;
        if (!plain.isEmpty())
            before = stored_values(column, listed_ids(grid, changes), false);
        if (from_stored && !values.empty())
            refused = computed_from_stored(grid, column, from_stored, values);
        if (refused.isEmpty())
            refused = collect_writes(grid, values, type, writes, written);
        if (refused.isEmpty()) {
            // Whole-number ids (as the grid's always are) go in id order.
            const bool sorted = std::all_of(writes.begin(), writes.end(),
                                            [](const Write& w) { return w.id.typeId() == QMetaType::LongLong; });
            if (sorted)
                std::sort(writes.begin(), writes.end(),
                          [](const Write& a, const Write& b) { return a.id.toLongLong() < b.id.toLongLong(); });
            writing = true;
            update_all(column, writes, sorted);
            Module1::db_conn->CommitTrans();
        }
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        QString kept;
        if (writing && !plain.isEmpty())
            kept = kept_after_stop(grid, col, column, changes, before);
        else if (began && Module1::db_conn->is_open())
            show_stored_values(grid, col, column, changes);
        ui::msg_box(shared_db::failure_text(action, e, kept, again));
        return false;
    }
    if (!refused.isEmpty()) {
        shared_db::roll_back();
        ui::msg_box(refused);
        return false;
    }
    show_written(grid, col, written);
    return true;
}

std::optional<double> box_number(const QString& where, const QString& text, bool whole, std::optional<double> empty)
{
    if (text.isEmpty() && empty)
        return empty;
    double v = 0;
    const QString refused = text::typed_number(where, text, whole, v);
    if (refused.isEmpty())
        return v;
    ui::msg_box(refused + QStringLiteral(" Nothing was changed."));
    return std::nullopt;
}

QVariant id_param(const qv::IGrid& grid, int row)
{
    double id = 0;
    if (text::whole_number(grid.CellText(row, kIdCol), id))
        return number_param(id);
    return grid.CellValue(row, kIdCol);
}

std::optional<bool> whole_column(column_types::ColumnTypes& types, const QString& column, const QString& action)
{
    try {
        const auto type = types.of(Module1::db_conn, QStringLiteral("npc_types"), column);
        return type && type->kind == column_types::Kind::Integer;
    } catch (const data::DbError& e) {
        ui::msg_box(shared_db::failure_text(action, e, {}, QStringLiteral("Run it again")));
        return std::nullopt;
    }
}

NPC_EDIT& main_window() { return *forms::get<NPC_EDIT>(); }

}  // namespace bulk
