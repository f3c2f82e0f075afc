/*
 * Turns a list of NPC ids into as few statements as is practical and reads a column through them.
 * The ids pass through ascending_unique first, because the search for runs relies on their order.
 * id_shares then cuts the list into shares, and stored_column runs one SELECT for each and merges
 * the rows by id. The shares keep the ascending order of the list, which fixes the order in which
 * rows are locked.
 */
#include "NpcIdShares.h"

#include "Recordset.h"

#include <QStringList>
#include <algorithm>
#include <functional>

namespace npc_ids {

namespace {

constexpr size_t kIdsPerStatement = 1000;
constexpr qint64 kLongRun = 1000;  // a run this long goes as a range of its own
// Shared by the whole process and read only by has_json_table.
bool g_json_allowed = true;

// A run of consecutive ids.
struct Run {
    qint64 first;
    qint64 last;
    qint64 size() const { return last - first + 1; }
};

// The ids 4, 5, 6, 9 give the runs 4 to 6 and 9 to 9. A repeated id would start a new run, so each
// may occur only once.
std::vector<Run> runs_of(const std::vector<qint64>& ids)
{
    std::vector<Run> runs;
    for (qint64 id : ids) {
        if (!runs.empty() && runs.back().last + 1 == id)
            runs.back().last = id;
        else
            runs.push_back({id, id});
    }
    return runs;
}

// A long run as a range. The limit stops the scan at the run's last row: past it the server would lock the
// next NPC, which is not the tool's.
IdShare range_share(const Run& r)
{
    return {QStringLiteral("npc_types n"), {}, QStringLiteral("n.id BETWEEN ? AND ?"), {r.first, r.last}, r.size()};
}

// Ids (ascending) in one JSON text, joined in its order to npc_types by primary key.
IdShare json_share(const std::vector<qint64>& ids)
{
    QByteArray list;
    // Eight bytes an id cover seven digits and a comma; longer ids only make the array grow.
    list.reserve(qsizetype(ids.size()) * 8 + 2);
    list += '[';
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            list += ',';
        list += QByteArray::number(ids[i]);
    }
    list += ']';
    // STRAIGHT_JOIN makes the server read the list first and look up NPCs in its order. The list
    // is bound in the table part, so the condition is a plain TRUE that keeps the WHERE valid.
    return {QStringLiteral("JSON_TABLE(?, '$[*]' COLUMNS (id BIGINT PATH '$')) AS j "
                           "STRAIGHT_JOIN npc_types n ON n.id = j.id"),
            {QString::fromLatin1(list)},
            QStringLiteral("TRUE"),
            {},
            0};
}

// Ids (ascending) in lists of kIdsPerStatement bound values.
void add_in_shares(const std::vector<qint64>& ids, std::vector<IdShare>& shares)
{
    // 2500 ids give lists of 1000, 1000 and 500; an empty list gives no share.
    for (size_t at = 0; at < ids.size(); at += kIdsPerStatement) {
        const size_t end = std::min(ids.size(), at + kIdsPerStatement);
        QVariantList params;
        params.reserve(qsizetype(end - at));
        for (size_t i = at; i < end; ++i)
            params << ids[i];
        shares.push_back({QStringLiteral("npc_types n"), {},
                          QStringLiteral("n.id IN (%1)").arg(QStringList(params.size(), QStringLiteral("?")).join(',')),
                          params, 0});
    }
}

}  // namespace

QString IdShare::limit() const { return rows > 0 ? QStringLiteral(" LIMIT ?") : QString(); }

QVariantList IdShare::params(const QVariantList& middle) const
{
    // Marks are filled by position, so this order must follow the statement's text. The test on
    // rows must agree with the one in limit(), or marks and values would differ in number.
    QVariantList all = table_params + middle + condition_params;
    if (rows > 0)
        all << rows;
    return all;
}

std::vector<qint64> ascending_unique(std::vector<qint64> ids)
{
    // std::unique removes only equal neighbours, so the sort has to come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<IdShare> id_shares(const std::vector<qint64>& ids, const std::function<bool()>& json_table)
{
    std::vector<IdShare> shares;
    std::vector<qint64> others;  // ids between the long runs, in order
    // Empty until the server has been asked, which happens only once more than 1000 ids wait
    // together; after that the answer is reused.
    std::optional<bool> json;
    const auto add_others = [&] {
        if (others.size() > kIdsPerStatement && !json)
            json = json_table();
        if (others.size() > kIdsPerStatement && *json)
            shares.push_back(json_share(others));
        else
            add_in_shares(others, shares);
        others.clear();
    };
    for (const Run& r : runs_of(ids)) {
        // The ids 1 to 3, 10 to 1209 and 2000 give a list of three, a range with LIMIT 1200 and a
        // list of one.
        if (r.size() >= kLongRun) {
            // The smaller ids collected so far must go out before the range, or the shares would
            // no longer ascend.
            add_others();
            shares.push_back(range_share(r));
            continue;
        }
        for (qint64 id = r.first; id <= r.last; ++id)
            others.push_back(id);
    }
    add_others();
    return shares;
}

QHash<qint64, QVariant> stored_column(const data::ConnectionPtr& conn, const QString& column,
                                      const std::vector<IdShare>& shares, const QString& lock)
{
    // An id without a row is missing from the result. The column name becomes part of the SQL
    // text, since a bound value cannot name a column. The lock clause has to follow the LIMIT, and
    // its locks outlast the statement only inside a transaction.
    QHash<qint64, QVariant> stored;
    for (const IdShare& share : shares) {
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT n.id, n.`%1` FROM %2 WHERE %3%4%5")
                    .arg(column, share.tables, share.condition, share.limit(), lock),
                conn, data::CursorType::Static, data::LockType::ReadOnly, share.params());
        for (; !rs.Eof(); rs.MoveNext())
            stored.insert(rs.Fields(0).toLongLong(), rs.Fields(1));
        rs.Close();
    }
    return stored;
}

bool has_json_table(const data::ConnectionPtr& conn)
{
    if (!g_json_allowed)
        return false;
    try {
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM JSON_TABLE('[1]', '$[*]' COLUMNS (id BIGINT PATH '$')) AS j"),
                conn, data::CursorType::Static, data::LockType::ReadOnly);
        rs.Close();
        return true;
    } catch (const data::DbError& e) {
        if (e.sqlstate().startsWith(QLatin1String("42")))  // the server does not know the syntax
            return false;
        // Other failures, such as a lost connection, say nothing about the syntax and go to the
        // caller.
        throw;
    }
}

void allow_json_table(bool allowed) { g_json_allowed = allowed; }

}  // namespace npc_ids
