#include "FreeIds.h"
#include "ModuleFixture.h"
#include "TestDb.h"

#include "DbError.h"

#include <gtest/gtest.h>

namespace {

class FreeIds : public ModuleFixture {};

TEST_F(FreeIds, SmallestFreeIdsFromGapsInOneQuery)
{
    struct Case {
        const char* taken;  // ids already in the table
        int n;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {"", 3, {1, 2, 3}},
        {"1,2,4", 3, {3, 5, 6}},
        {"2,3,7", 4, {1, 4, 5, 6}},
        {"1,2,3,4,5", 1, {6}},
        {"3", 0, {}},
        {"1,3,5,7", 2, {2, 4}},
    };
    for (const Case& c : cases) {
        testdb::exec("DELETE FROM lootdrop");
        for (const QString& id : QString(c.taken).split(',', Qt::SkipEmptyParts))
            testdb::exec("INSERT INTO lootdrop (id, name) VALUES (?, 'x')", {id.toInt()});
        const long long before = data::statements_sent();
        EXPECT_EQ(smallest_free_ids(testdb::conn(), IdKind{"lootdrop", "id", {}}, c.n), c.expected) << c.taken << " n=" << c.n;
        EXPECT_LE(data::statements_sent() - before, 1) << c.taken;
    }
    // A large table with one gap far down: still one query.
    testdb::exec("DELETE FROM lootdrop");
    testdb::exec("INSERT INTO lootdrop (id, name) SELECT seq, 'x' FROM seq_1_to_30000 WHERE seq <> 17000");
    EXPECT_EQ(smallest_free_ids(testdb::conn(), IdKind{"lootdrop", "id", {}}, 3), (QList<qint64>{17000, 30001, 30002}));
}

// Each column that points at a kind of row, left pointing at ids 1 and 3 (2 and 4 hold rows of the kind's own
// table in the range cases): the search skips them, in one statement, from 1 and within a range.
TEST_F(FreeIds, IdsThatAnyTablePointsAtAreNotFree)
{
    const struct {
        const char* prefix;  // the kind, as its callers name it
        const char* dangling;  // a row pointing at id ?
    } cases[] = {
        {"SELECT id FROM loottable WHERE id=", "INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (?, 9)"},
        {"SELECT id FROM loottable WHERE id=", "INSERT INTO npc_types (id, name, loottable_id) VALUES (? + 600, 'n', ?)"},
        {"SELECT id FROM lootdrop WHERE id=", "INSERT INTO lootdrop_entries (lootdrop_id, item_id) VALUES (?, 1002)"},
        {"SELECT id FROM lootdrop WHERE id=", "INSERT INTO loottable_entries (loottable_id, lootdrop_id) VALUES (41, ?)"},
        {"SELECT id FROM npc_spells WHERE id=",
         "INSERT INTO npc_spells_entries (id, npc_spells_id, spellid) VALUES (? + 50, ?, 9)"},
        {"SELECT id FROM npc_spells WHERE id=", "INSERT INTO npc_types (id, name, npc_spells_id) VALUES (? + 600, 'n', ?)"},
        {"SELECT id FROM npc_spells WHERE id=", "INSERT INTO npc_spells (id, name, parent_list) VALUES (? + 70, 'c', ?)"},
        {"SELECT id FROM spawngroup WHERE id=", "INSERT INTO spawnentry (spawngroupID, npcID) VALUES (?, 600)"},
        {"SELECT id FROM spawngroup WHERE id=", "INSERT INTO spawn2 (id, spawngroupID) VALUES (? + 90, ?)"},
        {"SELECT merchantid FROM merchantlist where merchantid=",
         "INSERT INTO npc_types (id, name, merchant_id) VALUES (? + 600, 'n', ?)"},
        {"SELECT id FROM npc_types WHERE id=", "INSERT INTO spawnentry (spawngroupID, npcID) VALUES (5, ?)"},
    };
    for (const auto& c : cases) {
        testdb::reset();
        const QString dangling = c.dangling;
        for (int id : {1, 3})
            testdb::exec(dangling, QVariantList(dangling.count('?'), id));
        const long long before = data::statements_sent();
        EXPECT_EQ(Module1::find_free_id(c.prefix), 2) << c.dangling;
        EXPECT_LE(data::statements_sent() - before, 1) << c.dangling;

        // The kind's own rows at 2 and 4: from 1 to 4 nothing is free, up to 5 only 5.
        const IdKind kind = id_kinds::of(QString(c.prefix).section(' ', 3, 3), QString(c.prefix).section(' ', 1, 1));
        const QString name = kind.table == "merchantlist" ? "" : ", name";
        for (int id : {2, 4})
            testdb::exec(QStringLiteral("INSERT INTO `%1` (`%2`%3) VALUES (?%4)")
                             .arg(kind.table, kind.column, name, name.isEmpty() ? "" : ", CONCAT('own', ?)"),
                         QVariantList(name.isEmpty() ? 1 : 2, id));
        for (auto [to, first, count] : {std::tuple{4, -1, 0}, {5, 5, 1}, {6, 5, 2}}) {
            const long long at = data::statements_sent();
            const auto found = Module1::find_free_ids(c.prefix, 1, to, Module1::FreeIdsWanted::First);
            EXPECT_EQ(found.first.value_or(-1), first) << c.dangling << " to " << to;
            EXPECT_EQ(Module1::find_free_ids(c.prefix, 1, to, Module1::FreeIdsWanted::Count).count, count)
                << c.dangling << " to " << to;
            EXPECT_EQ(data::statements_sent() - at, 2) << c.dangling;
        }
        EXPECT_EQ(smallest_free_ids(Module1::db_conn, kind, 3), (QList<qint64>{5, 6, 7})) << c.dangling;
    }
}

// A search over a large database stays one statement, whatever the number of rows that point at the kind.
TEST_F(FreeIds, OneStatementOverManyReferences)
{
    testdb::exec("INSERT INTO npc_types (id, name, loottable_id) SELECT seq, 'n', seq FROM seq_1_to_20000");
    testdb::exec("INSERT INTO loottable_entries (loottable_id, lootdrop_id) SELECT seq, 1 FROM seq_20001_to_30000");
    testdb::exec("INSERT INTO loottable (id, name) SELECT seq, 'x' FROM seq_30001_to_30010");
    const long long before = data::statements_sent();
    EXPECT_EQ(Module1::find_free_id("SELECT id FROM loottable WHERE id="), 30011);
    EXPECT_LE(data::statements_sent() - before, 1);
}

struct Outcome {
    std::optional<qint64> made;
    std::optional<qint64> taken_id;  // Taken thrown with it
    bool rethrown = false;
    bool operator==(const Outcome&) const = default;
};

// An action whose first `taken` tries are refused (a duplicate key, or `other` refusal); the first free id that
// searches find is 1, 2, 3, ..., or from search number `frozen` on (0: never) always 1.
Outcome retried(int taken, int frozen, bool duplicate)
{
    int searches = 0, tries = 0;
    Outcome out;
    try {
        const std::optional<qint64> made = free_ids::make_with_free_id(
            [&] {
                ++searches;
                return std::optional<qint64>(frozen && searches >= frozen ? 1 : searches);
            },
            [&](qint64) {
                if (tries++ < taken) {
                    if (duplicate)
                        throw data::DbError("Duplicate entry '5' for key 'PRIMARY'", "23000", 1062);
                    throw data::DbError("Data too long", "22001", 1406);
                }
            });
        out.made = made;
    } catch (const free_ids::Taken& t) {
        out.taken_id = t.id;
    } catch (const data::DbError&) {
        out.rethrown = true;
    }
    return out;
}

// The retries of an action whose id another session takes: the next free id each time, up to kTries ids; a
// duplicate of another key (the id still free) and other refusals go to the caller as they are.
TEST(MakeWithFreeId, TriesTheNextFreeIdAFewTimesThenSaysTaken)
{
    const struct {
        int taken, frozen;
        bool duplicate;
        Outcome expected;
    } cases[] = {
        {0, 0, true, {1, {}, false}},
        {1, 0, true, {2, {}, false}},
        {free_ids::kTries - 1, 0, true, {free_ids::kTries, {}, false}},
        {free_ids::kTries, 0, true, {{}, free_ids::kTries, false}},
        {1, 1, true, {{}, {}, true}},  // another key: the id is still free
        {1, 0, false, {{}, {}, true}},
    };
    for (const auto& c : cases) {
        const Outcome got = retried(c.taken, c.frozen, c.duplicate);
        EXPECT_EQ(got.made, c.expected.made) << c.taken << " " << c.frozen << " " << c.duplicate;
        EXPECT_EQ(got.taken_id, c.expected.taken_id) << c.taken << " " << c.frozen << " " << c.duplicate;
        EXPECT_EQ(got.rethrown, c.expected.rethrown) << c.taken << " " << c.frozen << " " << c.duplicate;
    }
    // No free id: nothing made.
    EXPECT_EQ(free_ids::make_with_free_id([] { return std::optional<qint64>(); }, [](qint64) { FAIL(); }), std::nullopt);
}

}  // namespace
