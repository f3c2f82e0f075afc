#include "BulkColumn.h"

#include "ListedNpcs.h"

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
#include <algorithm>
#include <QStringList>
#include <cmath>

namespace bulk {

namespace {

constexpr int kIdCol = 1;
constexpr int kRowsPerStatement = 1000;
bool g_formula_allowed = true;

QString marks(qsizetype n)
{
    QStringList m;
    m.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(',');
}

// A chosen row that names an NPC, with its id read once.
struct Target {
    int row;
    qint64 id;
    double value;  // as in its Change
};

std::vector<Target> targets_of(const qv::IGrid& grid, const std::vector<Change>& changes)
{
    std::vector<Target> targets;
    targets.reserve(changes.size());
    for (const Change& c : changes)
        if (const std::optional<qint64> id = row_npc(grid, c.row))
            targets.push_back({c.row, *id, c.value});
    return targets;
}

std::vector<qint64> ids_of(const std::vector<Target>& targets)
{
    std::vector<qint64> ids;
    ids.reserve(targets.size());
    for (const Target& t : targets)
        ids.push_back(t.id);
    return ascending_unique(std::move(ids));
}

// One NPC's new value; a repeated id keeps the last value, as row-by-row writes would.
struct Write {
    qint64 id;
    QVariant value;
};

constexpr size_t kLeafRows = 16;

// The new value of rows [from, to) by id, the ids ascending: the lists are split in halves by id
// (CASE WHEN id < ? THEN ... ELSE ... END), so the server tests a few dozen ids per row instead of a thousand.
void value_by_id(QString& sql, QVariantList& params, const std::vector<Write>& writes, size_t from, size_t to)
{
    if (to - from > kLeafRows) {
        const size_t mid = from + (to - from) / 2;
        sql += QStringLiteral("CASE WHEN id < ? THEN ");
        params << writes[mid].id;
        value_by_id(sql, params, writes, from, mid);
        sql += QStringLiteral(" ELSE ");
        value_by_id(sql, params, writes, mid, to);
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
               size_t from, size_t to)
{
    sql = QStringLiteral("UPDATE npc_types SET `%1` = ").arg(column);
    params.clear();
    params.reserve(qsizetype(3 * (to - from) + (to - from) / kLeafRows * 2));
    value_by_id(sql, params, writes, from, to);
    sql += QStringLiteral(" WHERE id IN (%1)").arg(marks(qsizetype(to - from)));
    for (size_t i = from; i < to; ++i)
        params << writes[i].id;
}

// Every batch of 1000 rows (ids ascending); batches of one shape share one prepared statement.
void update_all(const QString& column, const std::vector<Write>& writes)
{
    QString shared_sql;
    std::vector<QVariantList> sets;
    for (size_t from = 0; from < writes.size(); from += kRowsPerStatement) {
        QString sql;
        QVariantList params;
        add_batch(sql, params, column, writes, from, std::min(writes.size(), from + kRowsPerStatement));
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

using ById = QHash<qint64, QVariant>;

// The column's stored values of the shares' NPCs by id; `lock` reads them FOR UPDATE.
ById stored_values(const QString& column, const std::vector<IdShare>& shares, bool lock)
{
    return npc_ids::stored_column(Module1::db_conn, column, shares, lock ? QStringLiteral(" FOR UPDATE") : QString());
}

// The rows of the NPCs in `values` show their value.
void show_values(qv::IGrid& grid, int col, const std::vector<Target>& targets, const ById& values)
{
    qv::RedrawOff quiet(&grid);
    for (const Target& t : targets) {
        const auto it = values.constFind(t.id);
        if (it != values.constEnd())
            grid.setCellValue(t.row, col, *it);
    }
}

// The new values computed from the stored ones (read with locks), in row order; NPCs no longer stored are left
// out. Returns the refusal of the first stored value that is no number to compute from.
QString computed_from_stored(const qv::IGrid& grid, const QString& column, const std::vector<IdShare>& shares,
                             const FromStored& from_stored, std::vector<Target>& targets)
{
    const ById stored = stored_values(column, shares, true);
    std::vector<Target> computed;
    computed.reserve(targets.size());
    for (const Target& t : targets) {
        const auto it = stored.constFind(t.id);
        if (it == stored.constEnd())
            continue;
        const std::optional<double> value = from_stored(*it, Change{t.row, t.value});
        if (!value)
            return QStringLiteral("The column %1 holds text that is not a number (row %2, NPC %3: %4) - "
                                  "nothing was changed.")
                .arg(column)
                .arg(t.row)
                .arg(grid.CellText(t.row, kIdCol), text::quoted(it->toString()));
        computed.push_back({t.row, t.id, *value});
    }
    targets = std::move(computed);
    return {};
}

// The writes of the targets (ids ascending), each value checked against the column's type first; `shown` gets
// the value the database will hold for each NPC. Returns the refusal of the first value that does not fit.
QString collect_writes(const qv::IGrid& grid, const std::vector<Target>& targets,
                       const std::optional<column_types::Type>& type, std::vector<Write>& writes, ById& shown)
{
    QHash<qint64, size_t> at_id;
    for (const Target& t : targets) {
        const QVariant value = number_param(t.value);  // sent as computed, a fraction included
        if (type && !column_types::misfit(*type, value).isEmpty())
            return column_types::refusal(QStringLiteral("Row %1 (NPC %2)").arg(t.row).arg(grid.CellText(t.row, kIdCol)),
                                         *type, value) +
                   QStringLiteral(" Nothing was changed.");
        shown.insert(t.id, type ? column_types::stored_number(*type, t.value) : t.value);
        const auto it = at_id.constFind(t.id);
        if (it != at_id.constEnd()) {
            writes[*it].value = value;
            continue;
        }
        at_id.insert(t.id, writes.size());
        writes.push_back({t.id, value});
    }
    std::sort(writes.begin(), writes.end(), [](const Write& a, const Write& b) { return a.id < b.id; });
    return {};
}

// What one press works on.
struct Job {
    const qv::IGrid& grid;
    QString column;
    std::optional<column_types::Type> type;
    std::vector<Target> targets;
    std::vector<IdShare> shares;
};

// The values computed here, row by row, and sent per NPC. Returns the refusal, if any; `shown` gets what the
// database holds once the values are written.
QString compute_here(Job& job, const FromStored& from_stored, ById& shown)
{
    if (from_stored) {
        const QString refused = computed_from_stored(job.grid, job.column, job.shares, from_stored, job.targets);
        if (!refused.isEmpty())
            return refused;
    }
    std::vector<Write> writes;
    const QString refused = collect_writes(job.grid, job.targets, job.type, writes, shown);
    if (refused.isEmpty())
        update_all(job.column, writes);
    return refused;
}

// Columns whose stored numbers the server and this program read as the same double: a single-precision float
// is read here by its shortest text, by the server as the widened double.
bool server_reads_alike(const column_types::Type& t)
{
    return t.kind == column_types::Kind::Integer || t.kind == column_types::Kind::Decimal ||
           (t.kind == column_types::Kind::Real && !t.column_type.startsWith(QLatin1String("float")));
}

// The least and greatest stored numbers of the listed NPCs, read with locks; none when no listed NPC is stored.
std::optional<std::pair<double, double>> stored_bounds(const Job& job, const QString& number)
{
    std::optional<std::pair<double, double>> bounds;
    for (const IdShare& share : job.shares) {
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT MIN(x), MAX(x), COUNT(*) FROM (SELECT %1 AS x FROM %2 WHERE %3%4 FOR UPDATE) AS t")
                    .arg(number, share.tables, share.condition, share.limit()),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, share.params());
        if (rs.Fields(2).toLongLong() > 0) {
            const double lo = rs.Fields(0).toDouble(), hi = rs.Fields(1).toDouble();
            bounds = bounds ? std::pair{std::min(bounds->first, lo), std::max(bounds->second, hi)} : std::pair{lo, hi};
        }
        rs.Close();
    }
    return bounds;
}

// Whether the new value computed from `stored` fits the column.
bool fits(const Job& job, const FromStored& from_stored, double stored)
{
    const std::optional<double> v = from_stored(QVariant(stored), Change{0, 0});
    return v && column_types::misfit(*job.type, number_param(*v)).isEmpty();
}

// The server computes the new values over the shares. The rows are locked first, and their least and greatest
// stored numbers checked; when one result would not fit, the values are computed here to find the first row
// that does not. Returns the refusal, if any; `shown` gets what the database holds.
QString compute_on_server(Job& job, const FromStored& from_stored, const ServerFormula& formula, ById& shown)
{
    const QString number = QStringLiteral("COALESCE(n.`%1` + 0e0, 0e0)").arg(job.column);
    const auto bounds = stored_bounds(job, number);
    if (!bounds)
        return {};
    if (!fits(job, from_stored, bounds->first) || !fits(job, from_stored, bounds->second))
        return compute_here(job, from_stored, shown);
    for (const IdShare& share : job.shares)
        Module1::db_conn->Execute(QStringLiteral("UPDATE %1 SET n.`%2` = %3 WHERE %4%5")
                                      .arg(share.tables, job.column, formula.sql.arg(number), share.condition,
                                           share.limit()),
                                  share.params(formula.params));
    shown = stored_values(job.column, job.shares, false);
    return {};
}

// After a refusal: the column's stored values into the cells of the rows the tool meant to change.
void show_stored_values(qv::IGrid& grid, int col, const Job& job)
{
    try {
        show_values(grid, col, job.targets, stored_values(job.column, job.shares, false));
    } catch (const data::DbError&) {
        // the cells keep their values
    }
}

// After a run stopped part-way on a table without transactions: which NPCs keep the change (their stored values
// differ from `before`), read on a new connection when the old one is lost; the cells of the listed NPCs show
// what is stored, so that running the tool again is the user's informed choice.
QString kept_after_stop(qv::IGrid& grid, int col, const Job& job, const ById& before)
{
    ById after;
    try {
        if (!Module1::db_conn->is_open() && !shared_db::reopen_quietly())
            throw data::DbError(QStringLiteral("the database server cannot be reached"), QStringLiteral("08001"));
        after = stored_values(job.column, job.shares, false);
    } catch (const data::DbError&) {
        return db_failure::unread_tables(QStringLiteral("what it last read; list the NPCs again to see what is "
                                                        "stored before running it again"));
    }
    QStringList kept;
    for (const qint64 id : ids_of(job.targets))
        if (after.value(id) != before.value(id))
            kept << QString::number(id);
    show_values(grid, col, job.targets, after);
    if (kept.isEmpty())
        return {};
    return QStringLiteral("The table npc_types keeps no transactions, so %1 of the listed NPCs keep the change of "
                          "%2: NPC %3. The cells show what is stored now; running the tool again changes these NPCs "
                          "again.")
        .arg(kept.size())
        .arg(job.column, stays_changed::listed(kept));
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
                  column_types::ColumnTypes& types, const FromStored& from_stored,
                  const std::optional<ServerFormula>& formula)
{
    Job job{grid, grid.ColHeaderText(col), std::nullopt, targets_of(grid, changes), {}};
    ById shown;
    QString refused;
    bool began = false;
    QStringList plain;  // npc_types when it keeps no transactions
    ById before;        // then: the stored values before the run
    try {
        if (!changes.empty()) {
            job.type = types.of(Module1::db_conn, QStringLiteral("npc_types"), job.column);
            plain = types.without_transactions(Module1::db_conn, {QStringLiteral("npc_types")});
        }
        const std::vector<qint64> ids = ids_of(job.targets);
        job.shares = id_shares(ids, [] { return has_json_table(Module1::db_conn); });
        Module1::db_conn->BeginTrans();
        began = true;
        if (!plain.isEmpty())
            before = stored_values(job.column, job.shares, false);
        if (formula && g_formula_allowed && from_stored && job.type && server_reads_alike(*job.type))
            refused = compute_on_server(job, from_stored, *formula, shown);
        else if (!job.targets.empty())
            refused = compute_here(job, from_stored, shown);
        if (refused.isEmpty())
            Module1::db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        QString kept;
        if (began && !plain.isEmpty())
            kept = kept_after_stop(grid, col, job, before);
        else if (began && Module1::db_conn->is_open())
            show_stored_values(grid, col, job);
        ui::msg_box(shared_db::failure_text(action, e, kept, QStringLiteral("Run it again")));
        return false;
    }
    if (!refused.isEmpty()) {
        shared_db::roll_back();
        ui::msg_box(refused);
        return false;
    }
    show_values(grid, col, job.targets, shown);
    return true;
}

void allow_server_formula(bool allowed) { g_formula_allowed = allowed; }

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
