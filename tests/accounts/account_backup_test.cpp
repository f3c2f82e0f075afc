/*
 * Drives the backup window through its two buttons against a real test database and compares the
 * message boxes, the status line, the files on disk and the table rows. The fixture gives the
 * tests a program folder, two accounts, a guild and a guild rank. A typical test backs up, damages
 * rows or files, restores, and checks what came back. Tests that rename tables, add users or
 * change character sets register the reverse statements, which run at teardown before the base
 * fixture cleans up.
 */
#include "ButtonEx.h"
#include "Forms.h"
#include "ModuleFixture.h"
#include "NPC_EDIT.h"
#include "Wiring.h"
#include "account_backup.h"

#include "Connection.h"
#include "OtherSession.h"
#include "SharedDb.h"


#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QPixmap>

namespace {

// The program folder of these tests: a name with an apostrophe, a blank and a non-ASCII letter.
const QString kProgram = QString::fromUtf8("Bob's Qué dir");

// Holds the window under test and the folder its files go to. Tables are chosen by their position
// in the window's list, so 0 is account, 8 is guilds and 9 is petitions.
class AccountBackup : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        program = dir.file(kProgram);
        QDir().mkpath(program);
        // Set before backup_folder is called, since that path is built from it. The lambda reads
        // the member at each call.
        account_backup::program_folder = [this] { return program; };
        folder = account_backup::backup_folder();
        // After C++ and SQL unescaping, the first ban_reason holds double quotes, a comma, a
        // backslash and a line feed, the characters that can break a quoted, comma-separated file.
        // Each nullable column is NULL in one row and filled in the other, so a NULL that came
        // back as an empty text would show.
        testdb::exec("INSERT INTO account (id, name, password, lsaccount_id, suspendeduntil, ban_reason) VALUES "
                     "(1, 'alice', 'secret', NULL, '2024-02-29 13:45:00', 'said \"no\", then left\\\\\\nfor good'), "
                     "(2, 'bob', 'pw', 7, NULL, NULL)");
        testdb::exec("INSERT INTO guilds (id, name, motd) VALUES (3, 'Knights', 'a,b\\r\\nc')");
        testdb::exec("INSERT INTO guild_ranks (guild_id, `rank`, title) VALUES (3, 1, 'Leader')");
        b = forms::show<account_backup>();
    }
    void TearDown() override
    {
        // Runs first, while the tables may still have their changed names; the base teardown then
        // meets the usual schema.
        for (const QString& sql : undo_)
            testdb::exec(sql);
        account_backup::program_folder = nullptr;
        forms::unload_all();
        // No event loop runs between tests, so windows waiting in deleteLater are destroyed here,
        // before the base fixture goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
    }
    // Prepending makes the statements run last in, first out. A test that renames guilds away and
    // then creates a view called guilds gets the view dropped first, which frees the name for the
    // rename back.
    void undo_after(const QString& sql) { undo_.prepend(sql); }
    void backup() { emit b->ButtonEx1->Click(); }
    void restore() { emit b->ButtonEx2->Click(); }
    // Sets all the flags, not just the listed ones, so an earlier selection does not linger. An
    // empty list clears the whole selection.
    void select_only(std::initializer_list<int> tables)
    {
        for (int i = 0; i < account_backup::kTables; ++i)
            b->table_selected[i] = std::find(tables.begin(), tables.end(), i) != tables.end();
    }
    QStringList files() const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // A missing file and an empty one both give an empty array; tests that care about the
    // difference use files() or QFile::exists.
    QByteArray file(const QString& table) const
    {
        QFile f(folder + table + ".txt");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Makes the folder too, so a test can plant an old file before any backup has run.
    void write_file(const QString& table, const QByteArray& content) const
    {
        QDir().mkpath(folder);
        QFile f(folder + table + ".txt");
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }
    static QList<QStringList> accounts()
    {
        return testdb::rows("SELECT id, name, password, lsaccount_id, suspendeduntil, ban_reason FROM account ORDER BY id");
    }
    static QList<QStringList> guilds() { return testdb::rows("SELECT id, name, motd FROM guilds ORDER BY id"); }

    QString program;
    QString folder;
    account_backup* b = nullptr;

private:
    QStringList undo_;
};

// The harness's server must let the editor's user write and read files anywhere, or every backup test fails
// for a reason far from its own.
TEST_F(AccountBackup, TestServerSetsNoFileLimitAndGrantsFile)
{
    const QString priv = testdb::scalar("SELECT IFNULL(@@secure_file_priv, '<NULL>')");
    EXPECT_TRUE(priv == "<NULL>" || priv.isEmpty()) << "secure_file_priv = " << priv.toStdString();
    // Held by the user the editor connects as (the tests' own), not merely by some account of the server.
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM information_schema.user_privileges WHERE privilege_type = 'FILE' "
                             "AND grantee = CONCAT('''', SUBSTRING_INDEX(CURRENT_USER(), '@', 1), '''@''', "
                             "SUBSTRING_INDEX(CURRENT_USER(), '@', -1), '''')"),
              "1");
}

TEST_F(AccountBackup, OpensWithEveryTableSelected)
{
    EXPECT_EQ(b->windowTitle(), "Account Backup Tool");
    EXPECT_TRUE(b->windowFlags() & Qt::WindowStaysOnTopHint);
    QStringList names;
    for (QLabel* l : b->Label1)
        names << l->text();
    // The order matters as well as the names: the other tests pick tables by these positions, and
    // several count on account coming before guild_ranks and guild_ranks before guilds.
    EXPECT_EQ(names, (QStringList{"account", "character_", "inventory", "character_backup", "faction_values",
                                  "guild_members", "guild_ranks", "guild_relations", "guilds", "petitions",
                                  "player_corpses", "player_corpses_backup", "sharedbank", "zone_flags"}));
    for (int i = 0; i < account_backup::kTables; ++i) {
        EXPECT_TRUE(b->table_selected[i]);
        EXPECT_FALSE(b->used[i]->pixmap().isNull());
    }
    EXPECT_EQ(b->ButtonEx1->Caption(), "BACKUP");
    EXPECT_EQ(b->ButtonEx2->Caption(), "RESTORE");
    EXPECT_EQ(b->out->text(), ">Status Idle");
}

TEST_F(AccountBackup, BackupFolderHasOnlyForwardSlashes)
{
    account_backup::program_folder = [] { return QStringLiteral("C:\\games\\eq"); };
    EXPECT_EQ(account_backup::backup_folder(), "C:/games/eq/resources/My_Accounts/");
}

TEST_F(AccountBackup, TwoClicksGiveBackSelectionAndPicture)
{
    const QImage on = QImage(QString("resources/c_on.bmp"));
    const QImage off = QImage(QString("resources/c_off.bmp"));
    // Two pictures that failed to load would be equal null images, and the comparisons below would
    // then prove nothing.
    ASSERT_NE(on, off);
    b->used_Click(4);
    EXPECT_FALSE(b->table_selected[4]);
    // QImage treats images of different pixel formats as unequal, and a pixmap may change the
    // format, so its image is converted back first.
    EXPECT_EQ(b->used[4]->pixmap().toImage().convertToFormat(off.format()), off);
    b->used_Click(4);
    EXPECT_TRUE(b->table_selected[4]);
    EXPECT_EQ(b->used[4]->pixmap().toImage().convertToFormat(on.format()), on);
    // Without its picture the image goes empty, and the selection still flips.
    QFile::remove("resources/c_off.bmp");
    b->used_Click(4);
    EXPECT_FALSE(b->table_selected[4]);
    EXPECT_TRUE(b->used[4]->pixmap().isNull());
}

TEST_F(AccountBackup, NothingSelectedSendsNothing)
{
    select_only({});
    // An unchanged statement count shows that neither button reached the server, although both
    // report success.
    const long long before = data::statements_sent();
    backup();
    EXPECT_EQ(b->out->text(), "Tables Backed up ok!");
    restore();
    EXPECT_EQ(b->out->text(), "Tables Restored ok!");
    EXPECT_EQ(data::statements_sent(), before);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(AccountBackup, RoundTripBringsRowsBackByKey)
{
    const auto saved_accounts = accounts();
    const auto saved_guilds = guilds();
    backup();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(b->out->text(), "Tables Backed up ok!");
    EXPECT_EQ(files().size(), 14) << files().join(",").toStdString();
    // The backup holds account passwords, so the folder must not be readable by the group, nor
    // readable or enterable by others. The group's execute bit is left out of the mask.
    EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);

    // One row is changed, one deleted and one added, and guilds is emptied. The restore must
    // overwrite the first, bring back the second and keep the third, which a restore that cleared
    // the table beforehand would lose.
    testdb::exec("UPDATE account SET password='changed', ban_reason='x', lsaccount_id=3 WHERE id=1");
    testdb::exec("DELETE FROM account WHERE id=2");
    testdb::exec("INSERT INTO account (id, name) VALUES (9, 'newcomer')");
    testdb::exec("DELETE FROM guilds");
    restore();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(b->out->text(), "Tables Restored ok!");
    auto want = saved_accounts;
    want << QStringList{"9", "newcomer", "", "<NULL>", "<NULL>", "<NULL>"};
    EXPECT_EQ(accounts(), want);
    EXPECT_EQ(guilds(), saved_guilds);
}

TEST_F(AccountBackup, BackupReplacesAnExistingFile)
{
    select_only({0});
    write_file("account", "old backup\n");
    backup();
    EXPECT_EQ(b->out->text(), "Tables Backed up ok!");
    EXPECT_TRUE(file("account").contains("\"alice\"")) << file("account").toStdString();
    // The exact list also shows that no temporary file stays beside the new one.
    EXPECT_EQ(files(), QStringList{"account.txt"});
}

TEST_F(AccountBackup, RefusedExportKeepsTheOldFile)
{
    // The end of the database name keeps users of different test databases apart and the name
    // short: 10 characters plus at most 12.
    const QString user = "qv_nofile_" + testdb::name().right(12);
    testdb::exec(QString("CREATE USER '%1'@'%' IDENTIFIED BY 'nofile-pass'").arg(user));
    undo_after(QString("DROP USER '%1'@'%'").arg(user));
    // FILE is a global privilege and cannot come from a grant on one database. This user can
    // therefore read the tables but is refused the export, which is the failure wanted here.
    testdb::exec(QString("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`.* TO '%2'@'%'").arg(testdb::name(), user));
    dir.write("db.ini", QString("host=%1\r\nuser=%2\r\npassword=nofile-pass\r\ndatabase=%3\r\neverquest_folder=%4\r\n")
                            .arg(testdb::host(), user, testdb::name(), dir.path())
                            .toUtf8());
    // The new settings take effect with this read, so it must come after the file is written and
    // before the click.
    Module1::read_db_ini();
    write_file("account", "old backup\n");
    backup();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("table account")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].contains("denied")) << shown()[0].toStdString();
    EXPECT_EQ(b->out->text(), ">Status Idle");
    EXPECT_EQ(file("account"), "old backup\n");
    EXPECT_EQ(files(), QStringList{"account.txt"});
}

// Game databases mix character sets: the files hold the columns' bytes, and a restore gives them back
// unchanged whatever the database's default character set.
TEST_F(AccountBackup, NonAsciiTextRoundTripsByteForByteAcrossCharacterSets)
{
    const QString db_charset = testdb::scalar("SELECT @@character_set_database");
    undo_after(QString("ALTER DATABASE `%1` CHARACTER SET %2").arg(testdb::name(), db_charset));
    // Converting a table's character set can also change its column types, so converting back
    // might not give the old definition. An empty copy made beforehand takes its place at
    // teardown: guilds is dropped, the copy renamed, and last the database's character set put
    // back.
    testdb::exec("CREATE TABLE guilds_as_made LIKE guilds");
    undo_after("RENAME TABLE guilds_as_made TO guilds");
    undo_after("DROP TABLE guilds");
    const struct {
        const char* database;
        const char* table;
        QString text;
    } cases[] = {
        {"latin1", "utf8mb4", QString::fromUtf8("Zoë € Ærø")},
        {"utf8mb4", "latin1", QString::fromUtf8("Zoë € Ærø ñ")},
    };
    select_only({8});
    for (const auto& c : cases) {
        testdb::exec(QString("ALTER DATABASE `%1` CHARACTER SET %2").arg(testdb::name(), c.database));
        testdb::exec(QString("ALTER TABLE guilds CONVERT TO CHARACTER SET %1").arg(c.table));
        testdb::exec("UPDATE guilds SET name = ?, motd = ?", {c.text, c.text + "\r\nline, \"two\""});
        // HEX shows the stored bytes. Plain text would be converted for the connection, which
        // could hide a difference.
        const auto bytes = [] { return testdb::rows("SELECT id, HEX(name), HEX(motd) FROM guilds ORDER BY id"); };
        const auto before = bytes();
        shown().clear();
        backup();
        testdb::exec("UPDATE guilds SET name = 'x', motd = 'y'");
        restore();
        EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
        EXPECT_EQ(b->out->text(), "Tables Restored ok!");
        EXPECT_EQ(bytes(), before) << c.database << " database, " << c.table << " table";
        EXPECT_EQ(testdb::scalar("SELECT name FROM guilds"), c.text);
    }
}

// A backup is one set of files from one time: when a table fails, no old file is replaced and no new file stays.
TEST_F(AccountBackup, AnExportRefusedAtTheNinthTableKeepsEveryOldFile)
{
    // This run makes the folder and all 14 files. Their contents are then swapped for marker
    // texts, so a single replaced file would show up in the comparison at the end.
    backup();
    ASSERT_EQ(files().size(), 14);
    QHash<QString, QByteArray> old;
    for (const QString& t : account_backup::account_tables()) {
        write_file(t, ("old " + t + "\n").toUtf8());
        old.insert(t, file(t));
    }
    // guilds, the ninth, becomes a view whose table is gone: the server refuses to read it.
    testdb::exec("RENAME TABLE guilds TO guilds_away");
    undo_after("RENAME TABLE guilds_away TO guilds");
    // The view still exists by name, so guilds does not count as a missing table. The failure
    // comes when it is read, after the eight tables before it have been exported.
    testdb::exec("CREATE TABLE qv_gone (a int)");
    testdb::exec("CREATE VIEW guilds AS SELECT a FROM qv_gone");
    undo_after("DROP VIEW guilds");
    testdb::exec("DROP TABLE qv_gone");
    // A marker text, so the idle status checked below must have been set by this run.
    b->out->setText("before");
    shown().clear();
    backup();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("The backup of table guilds failed:")) << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].endsWith("No backup file was replaced: every old file was left as it was."));
    EXPECT_EQ(b->out->text(), ">Status Idle");
    EXPECT_EQ(files().size(), 14) << files().join(",").toStdString();
    for (const QString& t : account_backup::account_tables())
        EXPECT_EQ(file(t), old.value(t)) << t.toStdString();
}

// When a new file cannot take the old one's place, the message names the files already replaced; no new file
// is left behind.
TEST_F(AccountBackup, AReplacementThatFailsNamesTheFilesAlreadyReplaced)
{
    // Replacement follows the table order: account succeeds, guilds meets the folder in its way,
    // and petitions is not reached and keeps its old content.
    select_only({0, 8, 9});
    write_file("petitions", "old petitions\n");
    QDir().mkpath(folder + "guilds.txt/inside");  // a folder where guilds' file would go
    backup();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Every table was written, but " + folder + "guilds.txt could not be replaced"))
        << shown()[0].toStdString();
    EXPECT_TRUE(shown()[0].endsWith("Files already replaced by this backup: account.txt. The others were left as "
                                    "they were."))
        << shown()[0].toStdString();
    EXPECT_EQ(b->out->text(), ">Status Idle");
    EXPECT_TRUE(file("account").contains("\"alice\""));
    EXPECT_EQ(file("petitions"), "old petitions\n");
    // files() lists plain files, so the guilds.txt folder does not appear, while a leftover new
    // file would.
    EXPECT_EQ(files(), (QStringList{"account.txt", "petitions.txt"}));
}

// A table this account may not read at all is not simply "not in the database".
TEST_F(AccountBackup, MissingAndUnreadableTablesAreToldApart)
{
    const QString user = "qv_partial_" + testdb::name().right(12);
    testdb::exec(QString("CREATE USER '%1'@'%' IDENTIFIED BY 'partial-pass'").arg(user));
    undo_after(QString("DROP USER '%1'@'%'").arg(user));
    testdb::exec(QString("GRANT FILE ON *.* TO '%1'@'%'").arg(user));
    // The server gives an account without rights on a table the same refusal whether or not the
    // table exists, so character_ can only be reported as one or the other. The grants must come
    // before the rename below, because a grant on a table that does not exist is refused.
    for (const QString& t : account_backup::account_tables())
        if (t != "character_")
            testdb::exec(QString("GRANT SELECT, INSERT, DELETE ON `%1`.`%2` TO '%3'@'%'").arg(testdb::name(), t, user));
    testdb::exec("RENAME TABLE player_corpses TO player_corpses_away");
    undo_after("RENAME TABLE player_corpses_away TO player_corpses");
    dir.write("db.ini", QString("host=%1\r\nuser=%2\r\npassword=partial-pass\r\ndatabase=%3\r\neverquest_folder=%4\r\n")
                            .arg(testdb::host(), user, testdb::name(), dir.path())
                            .toUtf8());
    Module1::read_db_ini();
    for (int round = 0; round < 2; ++round) {
        // Restore passes over tables that have no file. Empty files for all of them make the
        // second round reach the same check as the backup.
        if (round == 1)
            for (const QString& t : account_backup::account_tables())
                write_file(t, "");
        shown().clear();
        round == 0 ? backup() : restore();
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown()[0].contains("missing or not readable by this account: character_."))
            << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains("not in the database: player_corpses.")) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].endsWith("Unselect them and try again. Nothing was done."));
        EXPECT_EQ(b->out->text(), ">Status Idle");
    }
}

TEST_F(AccountBackup, AFolderThatCannotBeMadeLeavesTheStatusIdle)
{
    // A directory cannot be made under a plain file, so mkpath fails, and the unchanged count
    // below shows that this happens before any statement is sent.
    QFile blocker(program + "/resources");  // a file where the folder would be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    b->out->setText("Tables Backed up ok!");
    const long long before = data::statements_sent();
    backup();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("could not be made")) << shown()[0].toStdString();
    EXPECT_EQ(b->out->text(), ">Status Idle");
    EXPECT_EQ(data::statements_sent(), before);
}

TEST_F(AccountBackup, RestoreSkipsTablesWithoutAFile)
{
    backup();
    QFile::remove(folder + "guilds.txt");
    QFile::remove(folder + "inventory.txt");
    testdb::exec("UPDATE account SET password='changed' WHERE id=1");
    testdb::exec("UPDATE guilds SET motd='changed'");
    restore();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(b->out->text(), "Tables Restored ok!");
    EXPECT_EQ(testdb::scalar("SELECT password FROM account WHERE id=1"), "secret");
    // The changed motd stays because guilds had no file, while account, whose file was kept, got
    // its old password back.
    EXPECT_EQ(testdb::scalar("SELECT motd FROM guilds"), "changed");
}

TEST_F(AccountBackup, RestoreWithoutAnyFileSaysMakeABackupFirst)
{
    // A file for an unselected table does not count: guilds has one, but the two selected tables
    // have none.
    write_file("guilds", "\"3\",\"Other\"\n");
    select_only({0, 1});
    b->out->setText("before");
    const long long before = data::statements_sent();
    restore();
    EXPECT_EQ(shown(), QStringList{"Error! - Make sure you make a Backup first!"});
    EXPECT_EQ(b->out->text(), ">Status Idle");
    EXPECT_EQ(data::statements_sent(), before);
}

TEST_F(AccountBackup, MissingTablesAreNamedAndNothingIsDone)
{
    backup();
    const QByteArray account_file = file("account");
    for (const char* t : {"character_", "player_corpses"}) {
        testdb::exec(QString("RENAME TABLE %1 TO %1_away").arg(t));
        undo_after(QString("RENAME TABLE %1_away TO %1").arg(t));
    }
    testdb::exec("UPDATE account SET password='changed' WHERE id=1");
    // With this file gone, a backup that did any work would make it again. The 13 files below are
    // the 14 of the first backup less this one.
    QFile::remove(folder + "guilds.txt");
    for (int round = 0; round < 2; ++round) {
        shown().clear();
        // Round 0 tries the backup and round 1 the restore; both must name the two tables and
        // leave files and rows alone.
        round == 0 ? backup() : restore();
        ASSERT_EQ(shown().size(), 1);
        EXPECT_TRUE(shown()[0].contains("character_, player_corpses")) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains("Unselect them")) << shown()[0].toStdString();
        EXPECT_EQ(b->out->text(), ">Status Idle");
    }
    EXPECT_EQ(file("account"), account_file);
    EXPECT_FALSE(QFile::exists(folder + "guilds.txt"));
    EXPECT_EQ(files().size(), 13);
    EXPECT_EQ(testdb::scalar("SELECT password FROM account WHERE id=1"), "changed");
}

TEST_F(AccountBackup, RestoreStopsAtTheTableThatFailsAndSaysWhy)
{
    backup();
    // The bad value sits in the seventh table. The restore goes in list order, so account, the
    // first, is already back, and guilds, the ninth, is never reached.
    write_file("guild_ranks", "\"three\",\"1\",\"Leader\"\n");  // guild_id is a number
    testdb::exec("UPDATE account SET password='changed' WHERE id=1");
    testdb::exec("UPDATE guilds SET motd='changed'");
    restore();
    ASSERT_EQ(shown().size(), 1);
    const QStringList lines = shown()[0].split("\r\n");
    ASSERT_EQ(lines.size(), 2) << shown()[0].toStdString();
    EXPECT_EQ(lines[0], "Error! - Make sure you make a Backup first!");
    EXPECT_TRUE(lines[1].startsWith("guild_ranks: ")) << lines[1].toStdString();
    EXPECT_EQ(b->out->text(), ">Status Idle");
    EXPECT_EQ(testdb::scalar("SELECT password FROM account WHERE id=1"), "secret");  // before guild_ranks
    EXPECT_EQ(testdb::scalar("SELECT motd FROM guilds"), "changed");               // after it
}

// Rows another session holds past the wait: RESTORE gives up at that table after about 10 s and says in words
// which tables were restored.
TEST_F(AccountBackup, RestoreMeetingRowsHeldByAnotherSessionSaysWhatWasRestored)
{
    select_only({0, 8});  // account, guilds
    backup();
    testdb::exec("UPDATE account SET password='changed' WHERE id=1");
    HeldRows holder({"UPDATE guilds SET motd='held' WHERE id=3"});
    const qint64 took = holder.ms_while_held([&] { restore(); });
    // The bound leaves room above the ten seconds but stays well below InnoDB's default lock wait
    // of 50 seconds, so a restore that used the server's default would fail here.
    EXPECT_LT(took, 20000);
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("RESTORE", "Restored: account. Not restored: guilds.",
                                                                 "Run it again")});
    EXPECT_EQ(b->out->text(), ">Status Idle");
    EXPECT_EQ(testdb::scalar("SELECT password FROM account WHERE id=1"), "secret");
}

// The server resolves a relative path from its own data folder, the editor from its working folder: the same
// text names two places, as when the server runs elsewhere.
TEST_F(AccountBackup, ExportTheEditorCannotSeeIsNeverReportedAsDone)
{
    const QString data_dir = testdb::scalar("SELECT @@datadir");
    const QString relative = "qv_elsewhere_" + testdb::name().right(12);
    // The folder is made on the server's side, so the server has somewhere to write and the
    // editor's own view is what differs.
    ASSERT_TRUE(QDir().mkpath(data_dir + "/" + relative + "/resources/My_Accounts"));
    // A failed ASSERT returns from the test at once; the destructor still removes the folder then.
    struct Cleanup {
        QString path;
        ~Cleanup() { QDir(path).removeRecursively(); }
    } cleanup{data_dir + "/" + relative};
    // Captured by value, because the function stays set until teardown, after the local string is
    // gone.
    account_backup::program_folder = [relative] { return relative; };
    select_only({0});
    backup();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("does not see the backup folder")) << shown()[0].toStdString();
    EXPECT_NE(b->out->text(), "Tables Backed up ok!");
    EXPECT_FALSE(QFile::exists(relative + "/resources/My_Accounts/account.txt"));
}

TEST_F(AccountBackup, MenuEntryStaysOffAndOpensTheWindowWhenOn)
{
    // The fixture has already opened the window. It must be gone first, or the checks for a loaded
    // form would pass or fail because of that one.
    forms::unload_all();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Set before the main window is created and cleared right after, so that windows made by later
    // tests are not wired by it.
    NPC_EDIT::wire_tools = wire_accounts;
    NPC_EDIT* w = forms::get<NPC_EDIT>();
    NPC_EDIT::wire_tools = nullptr;
    EXPECT_FALSE(w->Backup_ACCOUNTS->isEnabled());
    // Triggering a disabled QAction does nothing, so no window may appear until the entry is
    // enabled.
    w->Backup_ACCOUNTS->trigger();
    EXPECT_FALSE(forms::loaded<account_backup>());
    w->Backup_ACCOUNTS->setEnabled(true);
    w->Backup_ACCOUNTS->trigger();
    ASSERT_TRUE(forms::loaded<account_backup>());
    EXPECT_TRUE(forms::get<account_backup>()->isVisible());
    forms::unload_all();
    EXPECT_FALSE(forms::loaded<account_backup>());
}

}  // namespace
