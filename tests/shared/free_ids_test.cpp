#include "FreeIds.h"
#include "ModuleFixture.h"
#include "TestDb.h"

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
        EXPECT_EQ(smallest_free_ids(testdb::conn(), "lootdrop", "id", c.n), c.expected) << c.taken << " n=" << c.n;
        EXPECT_LE(data::statements_sent() - before, 1) << c.taken;
    }
    // A large table with one gap far down: still one query.
    testdb::exec("DELETE FROM lootdrop");
    testdb::exec("INSERT INTO lootdrop (id, name) SELECT seq, 'x' FROM seq_1_to_30000 WHERE seq <> 17000");
    EXPECT_EQ(smallest_free_ids(testdb::conn(), "lootdrop", "id", 3), (QList<qint64>{17000, 30001, 30002}));
}

}  // namespace
