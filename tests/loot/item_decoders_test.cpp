/*
 * Checks the loot decoders step by step: integer masks become fixed-width bit strings, and those
 * strings become class, race, deity and slot text. Names come from reference text files that the
 * fixture writes and loads anew for each test, so a test can alter files or tables without
 * touching the next. Spell and race lookups read their files when called, which lets the failure
 * test swap files between calls. The last test needs neither folder nor tables: it checks how
 * search statements are built and when an extra condition is refused.
 */
#include "ItemDecoders.h"
#include "ItemSearchQuery.h"
#include "Workdir.h"
#include "reference_files.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace item_decode;

namespace {

struct Decoders : ::testing::Test {
    void SetUp() override
    {
        // The files must exist before load_all reads them; a missing or short one makes it throw.
        write_reference_files(dir);
        names = load_all();
    }
    Workdir dir{false};
    NameTables names;
};

TEST_F(Decoders, BitStringsHighestBitFirst)
{
    // Only the low bits up to the width are kept, padded with zeros on the left: 65536 + 3 at
    // width 16 loses bit 16 and reads like 3.
    const struct {
        qint32 value;
        qint16 width;
        const char* bits;
    } cases[] = {{5, 4, "0101"}, {5, 0, ""}, {3, 16, "0000000000000011"}, {65536 + 3, 16, "0000000000000011"},
                 {-1, 17, "11111111111111111"}, {131071, 22, "0000011111111111111111"}};
    for (const auto& c : cases)
        EXPECT_EQ(dec_2_bin(c.value, c.width), c.bits) << c.value << "/" << c.width;
}

TEST_F(Decoders, ClassRaceAndDeityNames)
{
    // Bit 15 comes first in the string, so 3 lists C1 before C0, each followed by a space. Higher
    // bits are cut before decoding, so 65536 | 32768 leaves only C15.
    const struct {
        qint32 mask;
        const char* classes;
        const char* races;
    } masks[] = {{3, "C1 C0 ", "R1 R0 "}, {65535, "ALL", "ALL"}, {0, "", ""}, {65536 | 32768, "C15 ", "R15 "},
                 {(1 << 20) | 65535, "ALL", "ALL"}};
    for (const auto& m : masks) {
        EXPECT_EQ(class_decode(dec_2_bin(m.mask, 16), names), m.classes) << m.mask;
        EXPECT_EQ(race_decode(dec_2_bin(m.mask, 16), names), m.races) << m.mask;
    }
    // Deities use 17 bits, so all set is 131071, and a zero mask has its own text, unlike classes
    // and races. 65537 sets bits 16 and 0, which print in that order.
    const std::pair<qint32, const char*> deities[] = {
        {131071, "ALL"}, {0, "ALL ALLOWED"}, {65537, "VEESHAN AGNOSTIC "}, {(1 << 6) | (1 << 3), "INNY CAZIC "}};
    for (const auto& [mask, text] : deities)
        EXPECT_EQ(deity_decode(dec_2_bin(mask, 17)), text) << mask;
}

TEST_F(Decoders, SlotsMergePairsOnceHighBitFirst)
{
    // A pair prints once, at the place of its higher set bit: bits 4 and 1 give Ears ahead of S2,
    // and bit 15 alone is enough for Fingers.
    const std::pair<qint32, const char*> cases[] = {
        {(1 << 15) | (1 << 4) | (1 << 2) | (1 << 1), "Fingers,Ears,S2"},
        {(1 << 16) | (1 << 15) | (1 << 10) | (1 << 9), "Fingers,Wrists"},
        {1 << 21, "S21"},
        {0, ""},
    };
    for (const auto& [mask, text] : cases)
        EXPECT_EQ(slots_decode(dec_2_bin(mask, 22), names), text) << mask;

    // Only the exact names merge.
    names.slot_names[2] = "left ear";
    // A name's index is its bit plus one: entry 5 belongs to bit 4, entry 2 to bit 1.
    names.slot_names[5] = "RIGHT EAR";
    EXPECT_EQ(slots_decode(dec_2_bin((1 << 4) | (1 << 1), 22), names), "RIGHT EAR,left ear");
    EXPECT_EQ(itemtype_decode(0), "");
}

TEST_F(Decoders, EffectNamesFirstLineWinsUnknownOtherwise)
{
    const QHash<qint16, QString> spells = read_spell_names({3, 2, 99, 0});
    EXPECT_EQ(decode_clickeffect(3, spells), "Three");
    EXPECT_EQ(decode_proceffect(2, spells), "Uknown Effect");   // empty name
    EXPECT_EQ(decode_worneffect(99, spells), "Uknown Effect");  // no line
    EXPECT_EQ(decode_focuseffect(0, spells), "Zero Effect");
    EXPECT_EQ(decode_scrolleffect(1, spells), "Uknown Effect");  // not asked for: nothing carried over
    EXPECT_TRUE(read_spell_names({}).isEmpty());
}

TEST_F(Decoders, BaneNamesLastMatchWins)
{
    EXPECT_EQ(bane_body_name(5, names), "Second");
    EXPECT_EQ(bane_body_name(3, names), "Body 3");
    EXPECT_EQ(bane_body_name(99, names), "Monster?");
    EXPECT_EQ(bane_body_name(7, names), "");
    EXPECT_EQ(bane_race_name(12), "Race 12b");
    EXPECT_EQ(bane_race_name(360), "Race 360");
    EXPECT_EQ(bane_race_name(500), "Unknown?");  // pair 361 is not read
}

TEST_F(Decoders, MissingShortOrMalformedFilesAreNamed)
{
    auto failure = [](auto&& call) {
        try {
            call();
        } catch (const ReferenceError& e) {
            return e.text();
        }
        return QString("no failure");
    };
    dir.write("resources/spells.txt", "1^First\r\nabc^Broken\r\n7^Seven\r\n");
    EXPECT_EQ(failure([] { read_spell_names({1}); }), "no failure");  // found before the bad line
    EXPECT_EQ(failure([] { read_spell_names({7}); }), "resources/spells.txt line 2 is malformed");
    dir.write("resources/spells.txt", "1\r\n");
    EXPECT_EQ(failure([] { read_spell_names({1}); }), "resources/spells.txt line 1 is malformed");
    QFile::remove(dir.file("resources/spells.txt"));
    EXPECT_EQ(failure([] { read_spell_names({1}); }), "resources/spells.txt is missing");

    dir.write("resources/all_races.txt", "1,Human\r\n");
    EXPECT_EQ(failure([] { bane_race_name(1); }), "resources/all_races.txt is short");

    const std::pair<const char*, const char*> loads[] = {
        {"resources/classes.txt", "resources/classes.txt is short"},
        {"resources/races.txt", "resources/races.txt is short"},
        {"resources/slots_ref.txt", "resources/slots_ref.txt is short"},
        {"resources/body_types.txt", "resources/body_types.txt is short"},
    };
    for (const auto& [file, message] : loads) {
        // Restores the full set first, so that the file under test is the only bad one.
        write_reference_files(dir);
        dir.write(file, "One,Two\r\nThree\r\n");
        EXPECT_EQ(failure([] { load_all(); }), message);
        QFile::remove(dir.file(file));
        EXPECT_EQ(failure([] { load_all(); }), QString(file) + " is missing");
    }
}

TEST(ItemSearchStatement, ExtraConditionStaysOneConditionOfOneStatement)
{
    // The flag says whether the condition passes. The two backslash cases are refused whether \'
    // is read as an escaped quote or as the end of the string.
    const std::pair<const char*, bool> cases[] = {
        {"and HP>200", true},
        {"", true},
        {"and name like '%;%'", true},
        {"and name = \"a;b\"", true},
        {"and `we;ird` = 1", true},
        {"and name = 'it''s;'", true},
        {"and 1=1; DELETE FROM items", false},
        {"and hp>1;", false},
        {"and name='a\\'; DELETE FROM items; -- '", false},
        {"and name='a\\'' ; DROP TABLE items; '", false},
        {"/* ' */ ; DELETE FROM items /* ' */", false},
        {"/*! ' */ ; DELETE FROM items; -- '", false},
        {"and hp>1 # '\n; DELETE FROM items", false},
        {"and hp>1 -- ;", false},
    };
    for (const auto& [condition, allowed] : cases)
        EXPECT_EQ(item_search::condition_refusal(condition).isEmpty(), allowed) << condition;

    // The search text travels as a bound value wrapped in percent signs, with its underscore left
    // as a LIKE wildcard; the condition is appended to the SQL unchanged.
    const item_search::Statement by_name = item_search::by_name("Dag_ger", "and hp>200");
    EXPECT_EQ(by_name.sql, "SELECT id, name FROM items WHERE name LIKE ? and hp>200");
    EXPECT_EQ(by_name.params, QVariantList{"%Dag_ger%"});
    const item_search::Statement by_id = item_search::by_id("1001", "");
    EXPECT_EQ(by_id.sql, "SELECT id, name FROM items WHERE id = ?");
    EXPECT_EQ(by_id.params, QVariantList{"1001"});
    EXPECT_TRUE(item_search::by_id("1", "; DROP TABLE items").refused());
    EXPECT_TRUE(item_search::by_id("1", "; DROP TABLE items").sql.isEmpty());
}

}  // namespace
