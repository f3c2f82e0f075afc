#include "LootDistributionPlan.h"

#include <gtest/gtest.h>

using namespace loot_plan;

namespace {

TEST(LootPlan, ItemIdsFromTheListLines)
{
    const struct {
        const char* text;
        QVector<double> ids;
    } cases[] = {
        {"1001,Rusty Dagger\r\n1002,Cap\r\n", {1001, 1002}},  // as the finder writes it
        {"1001,a\r\n1002,b", {1001, 1002}},
        {"7", {7}},                                           // no comma: the whole line
        {" 12 ,x\r\n1e3,y\r\n+5,z", {12, 1000, 5}},           // the server's blanks around a whole number
        {"1,a\r\n\r\n", {1, 0}},                                  // only the last empty line is dropped
        {"0,stop\r\n,no id", {0, 0}},
        {"", {}},
    };
    for (const auto& c : cases) {
        QString refusal = "unset";
        EXPECT_EQ(read_item_ids(c.text, refusal), c.ids) << c.text;
        EXPECT_EQ(refusal, "") << c.text;
    }
    EXPECT_EQ(distinct_loottables({5, 0, 5, 7, 0, 3, 7}), (QVector<qint32>{5, 7, 3}));
}

// A line whose id is not wholly a whole number is named, and no id is read.
TEST(LootPlan, ItemIdsThatAreNotWholeNumbersAreRefused)
{
    const struct {
        const char* text;
        const char* refusal;
    } cases[] = {
        {"1001,a\r\n12abc,x", "Line 2 of the item list holds \"12abc\", which is not a number."},
        {"abc,not a number", "Line 1 of the item list holds \"abc\", which is not a number."},
        {"1001,a\r\n2.5,z", "Line 2 of the item list holds \"2.5\", which is not a whole number."},
        {"\u00A0500,x", "Line 1 of the item list holds \"\u00A0500\" (with a no-break space (U+00A0) in it), which is "
                        "not a number."},
    };
    for (const auto& c : cases) {
        QString refusal;
        EXPECT_TRUE(read_item_ids(QString::fromUtf8(c.text), refusal).isEmpty()) << c.text;
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
    }
}

TEST(LootPlan, GroupsTakeTheItemsInTurn)
{
    const QVector<double> a_to_e{1, 2, 3, 4, 5};
    const struct {
        QVector<double> items;
        int per;
        int tables;
        QVector<QVector<double>> groups;
        int chance;
    } cases[] = {
        {a_to_e, 3, 3, {{1, 2, 3}, {4, 5, 1}, {2, 3, 4}}, 33},
        {{1, 2}, 5, 2, {{1, 2}, {2, 1}}, 50},  // each item once per lootdrop
        {{1}, 3, 1, {{1}}, 100},
        {a_to_e, 0, 2, {{}, {}}, 100},          // named, linked, empty lootdrops
        {a_to_e, -3, 2, {{}, {}}, 100},
        {{1, 0, 3, 4}, 3, 3, {{1, 3}}, 33},      // a 0 later in a group: written without it, then the run ends
        {{1, 2, 0, 4}, 2, 3, {{1, 2}}, 50},      // the next group starts with 0: nothing of it
        {{0, 2}, 2, 3, {}, 0},
    };
    for (const auto& c : cases) {
        int cursor = 0;
        QVector<qint32> tables;
        for (int t = 0; t < c.tables; ++t)
            tables << 40 + t;
        const QVector<Drop> drops = plan(tables, c.items, c.per, 500, cursor);
        ASSERT_EQ(drops.size(), c.groups.size()) << c.per;
        for (int i = 0; i < drops.size(); ++i) {
            EXPECT_EQ(drops[i].items, c.groups[i]) << c.per << " group " << i;
            EXPECT_EQ(drops[i].loottable, 40 + i);
            EXPECT_EQ(drops[i].lootdrop_id, 500 + i);
            EXPECT_EQ(drops[i].chance, c.chance);
        }
    }
}

TEST(LootPlan, LinesOfTheItemsAndTheIdText)
{
    int cursor = 0;
    const QVector<Drop> drops = plan({40, 41}, {1, 2, 3, 4, 5}, 3, 1, cursor);
    EXPECT_EQ(drops[1].lines, (QVector<int>{4, 5, 1}));
    EXPECT_EQ(cursor, 2);
    cursor = 4;
    EXPECT_EQ(id_text(take_next(3, {1, 2, 3, 4, 5}, cursor)), "4,5,1,");
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(id_text(take_next(0, {1, 2}, cursor)), "");
    EXPECT_EQ(id_text(take_next(-1, {1, 2}, cursor)), "");
}

}  // namespace
