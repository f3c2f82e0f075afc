/*
 * Exercises the free functions of Module1 against a test database and a work directory: the
 * free-id search, the log writer, the file check, window opacity and the loader of the reference
 * tables. Database tests insert rows through testdb, call Module1 and compare its answer, in one
 * case also the number of statements sent. File tests go through the fixture's dir, where relative
 * names such as logfile.txt resolve. The loader tests then look into the global arrays it fills.
 */
#include "MessageBox.h"
#include "ModuleFixture.h"
#include "Module1.h"
#include "TestDb.h"
#include "Workdir.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Procedures : public ModuleFixture {};

// Ids run from 1 without gaps in each section, so a count above or below what the loader reads
// gives a section that is too long or too short.
QByteArray keys_file(int races, int bodytypes, int classes)
{
    QByteArray out = "RACES\r\n";
    for (int i = 1; i <= races; ++i)
        out += QByteArray::number(i) + ",Race" + QByteArray::number(i) + "\r\n";
    out += "BODYTYPES\r\n";
    for (int i = 1; i <= bodytypes; ++i)
        out += QByteArray::number(i) + ",Body" + QByteArray::number(i) + "\r\n";
    out += "CLASSES\r\n";
    for (int i = 1; i <= classes; ++i)
        out += QByteArray::number(i) + ",Class" + QByteArray::number(i) + "\r\n";
    return out;
}

}  // namespace

TEST_F(Procedures, FindFreeIdReturnsSmallestFreeIdWithFewStatements)
{
    const QString prefix = "SELECT id FROM lootdrop WHERE id=";
    EXPECT_EQ(Module1::find_free_id(prefix), 1);
    // Leaves 3 as the gap. The later inserts take 3 and 5 to 20000, which makes 20001 the next
    // answer.
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (1,'a'),(2,'b'),(4,'c')");
    EXPECT_EQ(Module1::find_free_id(prefix), 3);
    testdb::exec("INSERT INTO lootdrop (id, name) SELECT seq, CONCAT('x', seq) FROM seq_5_to_20000");
    testdb::exec("INSERT INTO lootdrop (id, name) VALUES (3,'d')");
    long long before = data::statements_sent();
    EXPECT_EQ(Module1::find_free_id(prefix), 20001);
    // Asking once per candidate id would take some 20000 statements here; the bound demands a
    // search that does not step through the ids.
    EXPECT_LE(data::statements_sent() - before, 3);
}

TEST_F(Procedures, FindFreeIdOnMerchantListsIgnoresRepeatedIds)
{
    // The distinct merchant ids are 1, 2 and 5, so 3 is free although 1 occurs twice.
    testdb::exec("INSERT INTO merchantlist (merchantid, slot, item) VALUES (1,1,1001),(1,2,1002),(2,1,1001),(5,1,1)");
    EXPECT_EQ(Module1::find_free_id("SELECT merchantid FROM merchantlist where merchantid="), 3);
}

TEST_F(Procedures, FindFreeIdLeavesFreshConnectionAndCallersSetGone)
{
    Module1::open_db_connection(Module1::db_rs, Module1::db_conn);
    auto callers = Module1::db_rs;
    callers->Open("SELECT 1", Module1::db_conn);
    Module1::find_free_id("SELECT id FROM npc_spells WHERE id=");
    // The search must put a new record set in db_rs instead of reusing the one the caller had
    // open.
    EXPECT_NE(Module1::db_rs, callers);
    EXPECT_FALSE(Module1::db_rs->is_open());
    EXPECT_TRUE(Module1::db_conn->is_open());
}

TEST_F(Procedures, WriteLogAppendsLinesInOrder)
{
    Module1::write_log("first");
    Module1::write_log("two\r\nlines");
    EXPECT_EQ(dir.read("logfile.txt"), "first\r\ntwo\r\nlines\r\n");
}

TEST_F(Procedures, FileExists)
{
    dir.write("a.bmp", "x");
    QDir(dir.path()).mkdir("folder");
    EXPECT_TRUE(Module1::file_exists("a.bmp"));
    EXPECT_FALSE(Module1::file_exists("folder"));
    EXPECT_FALSE(Module1::file_exists("missing.bmp"));
    EXPECT_FALSE(Module1::file_exists(""));
}

TEST_F(Procedures, WindowAlphaSetsOpacity)
{
    QWidget w;
    Module1::set_window_alpha(&w, 0);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 0.0);
    Module1::set_window_alpha(&w, 255);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
}

TEST_F(Procedures, ReferenceTablesLoadFixedCountsAndIgnoreTheRest)
{
    QByteArray keys = keys_file(635, 37, 45) + "trailing,items\r\n";
    // The quoted name holds a comma and must still arrive as one field.
    keys.replace("2,Race2", "2,\"Race, Two\"");
    dir.write("resources/keys.txt", keys);
    ASSERT_TRUE(Module1::load_reference_tables());
    EXPECT_EQ(Module1::race_table[2][2], "Race, Two");
    EXPECT_EQ(Module1::race_table[635][1], "635");
    EXPECT_TRUE(Module1::race_table[636][1].isEmpty());
    EXPECT_EQ(Module1::class_table[37][2], "Class37");
    EXPECT_EQ(Module1::bodytype_table[37][2], "Body37");
    EXPECT_EQ(Module1::class_table[1][2], "Class1");
    // The file has 45 classes but 37 are read, so row 38 stays empty.
    EXPECT_TRUE(Module1::class_table[38][1].isEmpty());
}

TEST_F(Procedures, ShortOrMissingKeysFileGivesMessageNamingIt)
{
    // Twenty classes fall short of the 37 needed. This failure and the absent file below give one
    // message each.
    dir.write("resources/keys.txt", keys_file(635, 37, 20));
    EXPECT_FALSE(Module1::load_reference_tables());
    QFile::remove(dir.file("resources/keys.txt"));
    EXPECT_FALSE(Module1::load_reference_tables());
    ASSERT_EQ(ui::script::shown().size(), 2);
    EXPECT_TRUE(ui::script::shown()[0].contains("resources/keys.txt"));
}

TEST_F(Procedures, ShippedKeysFileLoads)
{
    EXPECT_TRUE(Module1::load_reference_tables());
    EXPECT_FALSE(Module1::race_table[635][2].isEmpty());
}
