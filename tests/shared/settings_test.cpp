/*
 * Checks how Module1 reads db.ini into its global settings and builds an ODBC connection string
 * from them. Tables of file texts are written to the work directory one after another, read with
 * read_db_ini and compared with the settings or with the messages ui::script has collected.
 * Because the settings outlive a reading, reset_state comes before each table case; one test
 * leaves it out between readings to show which values survive.
 */
#include "MessageBox.h"
#include "Module1.h"
#include "Program.h"
#include "Workdir.h"

#include <gtest/gtest.h>

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::reset_state();
        ui::script::begin();
    }
    void TearDown() override { ui::script::end(); }
    Workdir dir{false};
};

// The fields after ini are the expected settings, and an empty one means the setting stays empty.
// The database has no field because each case uses d.
struct IniCase {
    const char* name;
    const char* ini;
    const char* host;
    const char* user;
    const char* password;
    const char* folder;
};

const IniCase kAccepted[] = {
    {"plain", "host=h\r\nuser=u\r\npassword=p\r\ndatabase=d\r\neverquest_folder=C:\\EQ\r\n", "h", "u", "p", "C:\\EQ\\"},
    {"last host wins", "host=a\nhost=b\npassword=p\ndatabase=d\n", "b", "", "p", ""},
    {"one line", "host=h,user=u,password=p,database=d", "h", "u", "p", ""},
    {"comma cuts password", "host=h\npassword=se,cret\ndatabase=d\n", "h", "", "se", ""},
    {"quoted keeps comma", "host=h\n\"password=se,cret\"\ndatabase=d\n", "h", "", "se,cret", ""},
    {"blanks before item", "   host=h\n\tpassword=p\ndatabase=d\n", "h", "", "p", ""},
    {"folder with backslash", "host=h\npassword=p\ndatabase=d\neverquest_folder=C:\\EQ\\\n", "h", "", "p",
     "C:\\EQ\\\\"},
    {"comments ignored", "# my server\nhost=h\nfoo=bar\npassword=p\ndatabase=d\n", "h", "", "p", ""},
};

const char* const kRejected[] = {
    "Host=h\npassword=p\ndatabase=d\n",   // capital key
    "host =h\npassword=p\ndatabase=d\n",  // blank before equals
    "host=\npassword=p\ndatabase=d\n",    // empty host
    "host=h\ndatabase=d\n",               // no password
    "host=h\npassword=p\n",               // no database
};

}  // namespace

TEST_F(Settings, AcceptedFiles)
{
    for (const IniCase& c : kAccepted) {
        SCOPED_TRACE(c.name);
        Module1::reset_state();
        dir.write("db.ini", c.ini);
        Module1::read_db_ini();
        EXPECT_EQ(Module1::db_host, c.host);
        EXPECT_EQ(Module1::db_user, c.user);
        EXPECT_EQ(Module1::db_password, c.password);
        EXPECT_EQ(Module1::db_name, "d");
        EXPECT_EQ(Module1::game_folder, c.folder);
    }
    EXPECT_TRUE(ui::script::shown().isEmpty());
}

TEST_F(Settings, RejectedFilesEndTheProgram)
{
    for (const char* ini : kRejected) {
        SCOPED_TRACE(ini);
        Module1::reset_state();
        // Messages pile up across cases, and the check below expects exactly one.
        ui::script::shown().clear();
        dir.write("db.ini", ini);
        EXPECT_THROW(Module1::read_db_ini(), ui::ProgramEnded);
        EXPECT_EQ(ui::script::shown(), QStringList{"DB.INI Invalid or Missing"});
    }
}

TEST_F(Settings, MissingFileEndsFirstReadingButKeepsEarlierValuesLater)
{
    EXPECT_THROW(Module1::read_db_ini(), ui::ProgramEnded);
    dir.write("db.ini", "host=h\npassword=p\ndatabase=d\nuser=u\n");
    Module1::read_db_ini();
    QFile::remove(dir.file("db.ini"));
    ui::script::shown().clear();
    Module1::read_db_ini();
    // A file with just a host would end the program after reset_state; here the password and
    // database from the earlier reading still count, so it is accepted and changes the host alone.
    dir.write("db.ini", "host=other\n");
    Module1::read_db_ini();
    EXPECT_EQ(Module1::db_host, "other");
    EXPECT_EQ(Module1::db_user, "u");
    EXPECT_EQ(Module1::db_password, "p");
    EXPECT_TRUE(ui::script::shown().isEmpty());
}

TEST_F(Settings, ConnectionStringHasTheFixedShapeAndBracesSeparators)
{
    Module1::db_host = "127.0.0.1";
    Module1::db_name = "peq";
    Module1::db_user = "eq";
    Module1::db_password = "pw";
    EXPECT_EQ(Module1::connection_string(),
              "DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;DATABASE=peq;UID=eq;PWD=pw;OPTION=18475");
    // A semicolon separates the attributes of a connection string. Without braces this password
    // would end at x and add a second DATABASE attribute.
    Module1::db_password = "x;DATABASE=mysql";
    EXPECT_EQ(Module1::connection_string(),
              "DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;DATABASE=peq;UID=eq;PWD={x;DATABASE=mysql};OPTION=18475");
}
