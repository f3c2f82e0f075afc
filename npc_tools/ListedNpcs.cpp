#include "ListedNpcs.h"

#include "IGrid.h"
#include "Recordset.h"
#include "numbers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace bulk {

namespace {

constexpr qsizetype kParamsPerStatement = 1000;
constexpr size_t kRangeStatements = 4;  // beyond this many, one JSON list serves better
bool g_json_allowed = true;

// A run of consecutive ids.
struct Run {
    qint64 first;
    qint64 last;
};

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

qsizetype params_of(const Run& r) { return r.first == r.last ? 1 : 2; }

// Runs as "n.id BETWEEN ? AND ?" and single ids in one "n.id IN (...)" (which the server reads faster than as
// many equalities), at most kParamsPerStatement values a share. The server scans the ranges in id order.
std::vector<IdShare> range_shares(const std::vector<Run>& runs)
{
    std::vector<IdShare> shares;
    QStringList terms;
    QVariantList ranges, singles;
    const auto close = [&] {
        if (!singles.isEmpty())
            terms << QStringLiteral("n.id IN (%1)").arg(QStringList(singles.size(), QStringLiteral("?")).join(','));
        shares.push_back({QStringLiteral("npc_types n"), {}, terms.join(QStringLiteral(" OR ")), ranges + singles});
        terms.clear();
        ranges.clear();
        singles.clear();
    };
    for (const Run& r : runs) {
        if (ranges.size() + singles.size() + params_of(r) > kParamsPerStatement)
            close();
        if (r.first == r.last) {
            singles << r.first;
        } else {
            terms << QStringLiteral("n.id BETWEEN ? AND ?");
            ranges << r.first << r.last;
        }
    }
    if (!ranges.isEmpty() || !singles.isEmpty())
        close();
    return shares;
}

// Every id in one JSON text, joined in its order (ascending) to npc_types by primary key.
IdShare json_share(const std::vector<qint64>& ids)
{
    QByteArray list;
    list.reserve(qsizetype(ids.size()) * 8 + 2);
    list += '[';
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            list += ',';
        list += QByteArray::number(ids[i]);
    }
    list += ']';
    return {QStringLiteral("JSON_TABLE(?, '$[*]' COLUMNS (id BIGINT PATH '$')) AS j "
                           "STRAIGHT_JOIN npc_types n ON n.id = j.id"),
            {QString::fromLatin1(list)},
            QStringLiteral("TRUE"),
            {}};
}

size_t range_statements(const std::vector<Run>& runs)
{
    qsizetype params = 0;
    for (const Run& r : runs)
        params += params_of(r);
    return size_t((params + kParamsPerStatement - 1) / kParamsPerStatement);
}

}  // namespace

std::optional<qint64> row_npc(const qv::IGrid& grid, int row)
{
    double id = 0;
    if (!text::whole_number(grid.CellText(row, 1), id) || std::floor(id) != id || std::fabs(id) >= 9.2e18)
        return std::nullopt;
    return qint64(id);
}

std::vector<qint64> ascending_unique(std::vector<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool wants_json_list(const std::vector<qint64>& ids) { return range_statements(runs_of(ids)) > kRangeStatements; }

std::vector<IdShare> id_shares(const std::vector<qint64>& ids, bool json_list)
{
    if (ids.empty())
        return {};
    const std::vector<Run> runs = runs_of(ids);
    if (json_list && range_statements(runs) > kRangeStatements)
        return {json_share(ids)};
    return range_shares(runs);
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
        throw;
    }
}

void allow_json_table(bool allowed) { g_json_allowed = allowed; }

}  // namespace bulk
