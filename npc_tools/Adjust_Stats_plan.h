#pragma once

#include "ColumnTypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// What the stat adjuster's GO will write, worked out before anything is sent. The NPCs go in grid order, and
// each one's averages count the NPCs adjusted before it with their new values, as if each were written before
// the next average is read: the averages of each level are read once, then kept up to date here.
namespace stat_plan {

constexpr int kStatCount = 16;

// An adjusted column: its position in the main grid and its name in npc_types.
struct Stat {
    int col;
    const char* name;
};
extern const std::array<Stat, kStatCount> kStats;

using Values = std::array<double, kStatCount>;

// A stat summed or held exactly: whole-number columns as integers, others as real numbers.
struct Number {
    __int128 whole = 0;
    long double real = 0;
};

// The NPCs of one level that its averages count (hp below 32000), summed.
struct LevelSums {
    qint64 count = 0;
    std::array<Number, kStatCount> sum{};
};

// An adjusted NPC's row as stored: its level and stats.
struct Stored {
    std::optional<qint64> level;
    std::array<Number, kStatCount> stats{};
    Values shown{};  // the stats as numbers, for the cells
};

class Plan {
public:
    // `whole[k]`: stat k's column holds whole numbers, so its sums are kept exactly.
    explicit Plan(const std::array<bool, kStatCount>& whole) : whole_(whole) {}

    // Reads the stored rows of the NPCs (ids as bound values, whole ones read in ascending order) on the shared
    // connection, a batch per statement, with locks (FOR UPDATE): read them before the levels' sums.
    void read_rows(const QVariantList& ids);
    // Reads the sums of the levels, a batch per statement.
    void read_levels(const QList<qint64>& levels);
    // The stored level of an NPC read by read_rows; none when it has no row or its level is no whole number.
    std::optional<qint64> level_of(const QVariant& id) const;
    // The averages of a level as the server gives them (each converted to an unsigned whole number);
    // none when no NPC of that level counts.
    std::optional<Values> averages(qint64 level) const;
    // Takes an NPC's new stats as stored: the sums of its stored level follow.
    void store(const QVariant& id, const Values& values);
    // The stats of an NPC's row as read or, after store(), as they will be stored; none when it has no row.
    std::optional<Values> values_of(const QVariant& id) const;

private:
    static QString key(const QVariant& id);
    Number number(const QString& text, int k) const;
    void count(const Stored& row, int sign);

    std::array<bool, kStatCount> whole_;
    QHash<qint64, LevelSums> levels_;
    QHash<QString, Stored> rows_;  // by id
};

}  // namespace stat_plan
