/*
 * Keeps the averages of each level current in memory while NPCs are adjusted one after another.
 * read_rows fills rows_ and read_levels fills levels_; averages then divides a level's sums, and
 * store moves one NPC's contribution from its old stats to its new ones. Both reads must come
 * before the first store, which changes the two maps together. Nothing here writes to the
 * database.
 */
#include "Adjust_Stats_plan.h"

#include "BulkColumn.h"
#include "Module1.h"
#include "Recordset.h"
#include "loot_db.h"

#include <QStringList>
#include <cmath>

namespace stat_plan {

// The order matters beyond this table: kHp points at the first entry, and the queries select the
// stats in this order, so stat k is field 2 + k.
const std::array<Stat, kStatCount> kStats = {{{8, "hp"},   {19, "mindmg"}, {20, "maxdmg"}, {27, "MR"},
                                              {28, "CR"},  {29, "DR"},     {30, "FR"},     {31, "PR"},
                                              {34, "AC"},  {39, "STR"},    {40, "STA"},    {41, "DEX"},
                                              {42, "AGI"}, {43, "_INT"},   {44, "WIS"},    {45, "CHA"}}};

namespace {

constexpr int kHp = 0;
constexpr int kPerStatement = 1000;
// Must equal the limit written in read_levels' query; otherwise count would take out rows that
// were never summed, or miss rows that were.
constexpr double kAveragedBelow = 32000;  // NPCs with more hp are left out of the averages

QString stat_list(const QString& pattern)
{
    QStringList parts;
    for (const Stat& s : kStats)
        parts << pattern.arg(QString::fromLatin1(s.name));
    return parts.join(QStringLiteral(", "));
}

// A whole number in decimal digits ("-12", "340"), as the server writes integers and integer sums.
std::optional<__int128> whole_text(const QString& text)
{
    const QString t = text.trimmed();
    const bool negative = t.startsWith(u'-');
    const QStringView digits = QStringView(t).mid(negative || t.startsWith(u'+') ? 1 : 0);
    // The largest number of 38 digits is below 2^127, so the loop cannot overflow __int128.
    if (digits.isEmpty() || digits.size() > 38)
        return std::nullopt;
    __int128 v = 0;
    for (QChar c : digits) {
        if (!c.isDigit())
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return negative ? -v : v;
}

// An unsigned whole number as the server converts an average to it: rounded to the nearest, halves up; a
// negative average becomes 0.
double unsigned_average(__int128 sum, qint64 count)
{
    // Integer arithmetic keeps large sums exact: sum 7 over 2 rows gives (14 + 2) / 4 = 4, and 10
    // over 3 gives 23 / 6 = 3. The count must not be 0, which averages checks first.
    if (sum < 0)
        return 0;
    return double((2 * sum + count) / (2 * __int128(count)));
}

double unsigned_average(long double sum, qint64 count)
{
    // In the default rounding mode nearbyint takes a half to the even neighbour, so 2.5 becomes 2
    // here, unlike in the integer version.
    const long double a = sum / count;
    return a < 0 ? 0 : double(std::nearbyint(a));
}

// Has to read the member that number filled; the other one is 0 and would pass for every NPC.
bool below_averaged_hp(const Number& hp, bool whole)
{
    return whole ? hp.whole < __int128(kAveragedBelow) : hp.real < kAveragedBelow;
}

}  // namespace

QString Plan::key(const QVariant& id)
{
    return id.toString().trimmed();
}

// Parses the text itself so that a whole sum beyond 2^53 loses no digits, as it would in a double.
// Text that is not a number gives 0.
Number Plan::number(const QString& text, int k) const
{
    Number n;
    if (whole_[size_t(k)])
        n.whole = whole_text(text).value_or(0);
    else
        n.real = text.toDouble();
    return n;
}

void Plan::read_levels(const QList<qint64>& levels)
{
    auto& rs = *Module1::db_rs;
    QVariantList level_values;
    for (qint64 level : levels) {
        // The query returns no row for a level without counted NPCs, so each level gets an empty
        // entry first. Its presence also tells count that the level is tracked.
        levels_.insert(level, LevelSums{});
        level_values << level;
    }
    // A level falls into one statement as a whole, so its sums can be assigned instead of added up
    // across batches.
    for (qsizetype at = 0; at < level_values.size(); at += kPerStatement) {
        const QVariantList part = level_values.mid(at, kPerStatement);
        rs.Open(QStringLiteral("SELECT level, COUNT(*), %1 FROM npc_types WHERE level IN (%2) AND hp < 32000 "
                               "GROUP BY level")
                    .arg(stat_list(QStringLiteral("SUM(`%1`)")), loot::placeholders(int(part.size()))),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, part);
        for (; !rs.Eof(); rs.MoveNext()) {
            LevelSums& s = levels_[rs.Fields(0).toLongLong()];
            s.count = rs.Fields(1).toLongLong();
            for (int k = 0; k < kStatCount; ++k)
                s.sum[size_t(k)] = number(rs.text(2 + k), k);
        }
        rs.Close();
    }
}

void Plan::read_rows(const QVariantList& listed)
{
    QVariantList ids = listed;
    // Sorting before the list is cut into batches keeps the locking order ascending across
    // statements too, which makes deadlocks with another session locking the same NPCs less
    // likely.
    bulk::sort_ids(ids);
    auto& rs = *Module1::db_rs;
    for (qsizetype at = 0; at < ids.size(); at += kPerStatement) {
        const QVariantList part = ids.mid(at, kPerStatement);
        rs.Open(QStringLiteral("SELECT id, level, %1 FROM npc_types WHERE id IN (%2) ORDER BY id FOR UPDATE")
                    .arg(stat_list(QStringLiteral("`%1`")), loot::placeholders(int(part.size()))),
                Module1::db_conn, data::CursorType::Static, data::LockType::ReadOnly, part);
        for (; !rs.Eof(); rs.MoveNext()) {
            Stored row;
            // A level that is not a whole number stays unset, and count then leaves the row out of
            // the sums.
            if (const auto level = whole_text(rs.text(1)))
                row.level = qint64(*level);
            for (int k = 0; k < kStatCount; ++k) {
                row.stats[size_t(k)] = number(rs.text(2 + k), k);
                row.shown[size_t(k)] = rs.Fields(2 + k).toDouble();
            }
            rows_.insert(key(rs.Fields(0)), row);
        }
        rs.Close();
    }
}

std::optional<qint64> Plan::level_of(const QVariant& id) const
{
    const auto it = rows_.constFind(key(id));
    return it == rows_.constEnd() ? std::nullopt : it->level;
}

std::optional<Values> Plan::averages(qint64 level) const
{
    // A level that was never read yields a default entry with count 0, so it ends in the same
    // empty result and no division by zero.
    const LevelSums s = levels_.value(level);
    if (s.count <= 0)
        return std::nullopt;
    Values v{};
    for (int k = 0; k < kStatCount; ++k) {
        const Number& sum = s.sum[size_t(k)];
        v[size_t(k)] = whole_[size_t(k)] ? unsigned_average(sum.whole, s.count) : unsigned_average(sum.real, s.count);
    }
    return v;
}

// Adds a stored row to the sums of its level (sign 1) or takes it out (-1), when the averages count it.
void Plan::count(const Stored& row, int sign)
{
    // The hp test runs on the row as it is at the time of the call: an NPC going from 30000 to
    // 40000 hp is taken out but not added back, and the level's count drops by one.
    if (!row.level || !levels_.contains(*row.level) || !below_averaged_hp(row.stats[kHp], whole_[kHp]))
        return;
    LevelSums& s = levels_[*row.level];
    s.count += sign;
    for (int k = 0; k < kStatCount; ++k) {
        // One of the two members is 0 for a given stat, so both can be updated without asking
        // which is in use.
        s.sum[size_t(k)].whole += sign * row.stats[size_t(k)].whole;
        s.sum[size_t(k)].real += sign * row.stats[size_t(k)].real;
    }
}

std::optional<Values> Plan::values_of(const QVariant& id) const
{
    const auto it = rows_.constFind(key(id));
    return it == rows_.constEnd() ? std::nullopt : std::optional<Values>(it->shown);
}

void Plan::store(const QVariant& id, const Values& values)
{
    const auto it = rows_.find(key(id));
    if (it == rows_.end())
        return;  // no such row: nothing is written, no average changes
    // Must run before the stats are overwritten, since count subtracts what the row holds. With hp
    // 100 and 200 on one level the average is 150; storing 300 for the first makes the sum 300 -
    // 100 + 300 = 500, so the second NPC sees an average of 250.
    count(*it, -1);
    for (int k = 0; k < kStatCount; ++k) {
        Number& n = it->stats[size_t(k)];
        n = Number{};
        // The cast drops any fraction, so values must already be rounded as the column stores
        // them.
        if (whole_[size_t(k)])
            n.whole = __int128(values[size_t(k)]);
        else
            n.real = values[size_t(k)];
        it->shown[size_t(k)] = values[size_t(k)];
    }
    count(*it, 1);
}

}  // namespace stat_plan
