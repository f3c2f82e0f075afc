// Start-up window, main window load and program end, references window.
#include "ButtonEx.h"
#include "Forms.h"
#include "MainWindowFixture.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "Program.h"
#include "Splash.h"
#include "TestDb.h"
#include "ThemePlayer.h"
#include "Workdir.h"
#include "references.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kConnectFailed = "MYSQL Connection FAILED! -  Check DB.INI OR MyODBC Drivers not installed\r\n"
                               "The database server refused the user name or the password: check user= and "
                               "password= in db.ini.";
// Comes after the connection message when the server refuses the login, and alone when a later
// step fails.
const QString kStartFailed = "Error in Connecting to the Database - Did you register all the files?";
// Also part of an expected log line, so its exact spelling and spacing count.
const QString kVersionQuery = "SELECT value FROM variables WHERE varname='DBVersion'";

// A short decodable tune, made once with sox.
QByteArray tune_bytes()
{
    // The static makes sox run once per test process. If sox is missing or writes nothing, the
    // result is empty, and SetUp turns that into a clear failure.
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.mp3");
        QProcess::execute("sox", {"-n", "-r", "22050", "-c", "1", path, "synth", "2", "sine", "440"});
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// deleteLater() waits for an event loop to come round. Tests that run none must push these
// deletions through before they check that a window is gone or start the next one.
void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs act inside the event loop, set up as the program sets it up; true when that ends the program.
bool ends_program(const std::function<void()>& act)
{
    const bool quit_on_last = QApplication::quitOnLastWindowClosed();
    // Keeps Qt from leaving the loop just because the last window closed. Only an explicit end by
    // the program counts.
    QApplication::setQuitOnLastWindowClosed(false);
    // The fallback for a program that goes on running: after 1.5 seconds it leaves the loop with
    // code 1. The program's own end gives 0, so the exit code tells the two apart.
    QTimer still_running;
    still_running.setSingleShot(true);
    QObject::connect(&still_running, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    still_running.start(1500);
    // Queued, not called directly, because an exit requested before exec() has started would have
    // no effect and the loop would run until the timer.
    QTimer::singleShot(0, act);
    const bool ended = QCoreApplication::exec() == 0;
    QApplication::setQuitOnLastWindowClosed(quit_on_last);
    return ended;
}

// Gives a test a fresh database with a version row and a working folder whose game folder holds a
// playable tune. Tests then spoil one of these and call start().
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::reset_state();
        ui::script::begin();
        testdb::reset();
        testdb::exec("INSERT INTO variables (varname, value, information) VALUES ('DBVersion', '9.9-test', '')");
        QDir(dir.path()).mkpath("game");
        ASSERT_FALSE(tune_bytes().isEmpty()) << "sox could not make the tune";
        dir.write("game/deaththeme.mp3", tune_bytes());
    }
    void TearDown() override
    {
        // Windows go first, and their pending deletions are carried out, while the module state
        // and the message script they may use are still there.
        forms::unload_all();
        flush_deletes();
        Module1::reset_state();
        ui::script::end();
        // One failure case renames npc_types away. Putting it back only when the renamed table
        // exists keeps the statement from failing after the other tests, and the next test finds
        // its table again.
        if (testdb::scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                           "AND table_name = 'npc_types_away'") == "1")
            testdb::exec("RENAME TABLE npc_types_away TO npc_types");
    }

    // Loading the window runs the whole start sequence, so files and tables must be arranged
    // before this call. The window is loaded but not shown.
    Splash* start() { return forms::get<Splash>(); }
    QStringList log() const
    {
        // The last line break leaves one empty piece, which is dropped. Only one goes:
        // "qglobal\r\n\r\n" becomes "qglobal" and "", so a blank entry at the end of the log stays
        // visible.
        QStringList lines = QString::fromUtf8(dir.read("logfile.txt")).split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // The tune's path as the log shows it: the configured folder, the backslash the settings add, the file name.
    QString tune_path() const { return dir.path() + "/game\\deaththeme.mp3"; }
    // What the window lists before the outcome of the connection. The password has no place in it.
    QString listing() const
    {
        return "Connecting to Mysql Database using:\r\nDatabase:" + testdb::name() + "\r\nUser:" + testdb::user() +
               "\r\nIP:" + testdb::host() + "\r\n";
    }
    // The eleven entries of a good start, in order. Tests of other outcomes cut this list short or
    // add to it, so a new log step belongs here at its proper position.
    QStringList success_log() const
    {
        return {"creating log entry",
                "Completed getting user info",
                "credential output to screen ok",
                "Call to ODBC open connection completed",
                "Open RS with sql: " + kVersionQuery,
                "Recordset version returned: 9.9-test",
                "Starting music: " + tune_path(),
                "Started music: " + tune_path(),
                "Splash returned no error-connection pass/ok",
                "Checking for DB Compatability",
                "Checking for DB Compatability-PASS"};
    }

    Workdir dir;
};

TEST_F(StartUp, SuccessfulStartListsLogsAndEnablesGo)
{
    // The log is compared whole below, so this line must be gone: a start begins a new log.
    dir.write("logfile.txt", "a line of the last run\r\n");
    testdb::exec("INSERT INTO npc_types (id, name, level) VALUES (1, 'a_gnoll', 5)");
    Splash* s = start();
    EXPECT_EQ(log(), success_log());
    EXPECT_EQ(s->scrolls->text(), listing() + "Connection Success!\r\nYour database appears to be compatible!");
    EXPECT_FALSE(s->scrolls->text().contains(testdb::password()));
    EXPECT_TRUE(s->GO->isEnabled());
    EXPECT_TRUE(ui::script::shown().isEmpty());
    ASSERT_TRUE(Module1::theme_player);
    EXPECT_TRUE(Module1::theme_player->playing());
    EXPECT_TRUE(s->version->text().startsWith("Version 10.01.03"));
    // The skin stays drawn when the button takes the focus.
    QFocusEvent focus(QEvent::FocusIn);
    // The event is sent straight to the button, so the test depends neither on a shown window nor
    // on the window system granting the focus.
    QCoreApplication::sendEvent(s->GO, &focus);
    EXPECT_GT(s->GO->surface().pixelColor(s->GO->width() / 2, s->GO->height() / 2).alpha(), 0);
}

TEST_F(StartUp, EmptyNpcTableAndTuneBesideTheProgramPass)
{
    // No game folder: the tune is looked for in the working folder.
    dir.write("db.ini", QString("host=%1\r\nuser=%2\r\npassword=%3\r\ndatabase=%4\r\n")
                            .arg(testdb::host(), testdb::user(), testdb::password(), testdb::name())
                            .toUtf8());
    // The copy that SetUp put into the game folder is still there. The bare file name in the log
    // shows that this one was played.
    dir.write("deaththeme.mp3", tune_bytes());
    Splash* s = start();
    EXPECT_TRUE(s->GO->isEnabled());
    EXPECT_TRUE(log().contains("Started music: deaththeme.mp3"));
}

// A folder written with backslashes, as on the game's own machines: the log keeps them, the file is still found.
TEST_F(StartUp, TunePathIsLoggedAsConfiguredAndOpenedWithSlashes)
{
    dir.write("db.ini", QString("host=%1\r\nuser=%2\r\npassword=%3\r\ndatabase=%4\r\neverquest_folder=eq\\music\r\n")
                            .arg(testdb::host(), testdb::user(), testdb::password(), testdb::name())
                            .toUtf8());
    QDir(dir.path()).mkpath("eq/music");
    dir.write("eq/music/deaththeme.mp3", tune_bytes());
    Splash* s = start();
    EXPECT_TRUE(s->GO->isEnabled());
    // The configured folder is eq\music; one backslash and the file name are added. Logged is
    // eq\music\deaththeme.mp3, while the file on disk is eq/music/deaththeme.mp3.
    EXPECT_TRUE(log().contains("Starting music: eq\\music\\deaththeme.mp3"));
    EXPECT_TRUE(log().contains("Started music: eq\\music\\deaththeme.mp3"));
}

TEST_F(StartUp, WrongPasswordShowsBothMessagesAndKeepsGoDisabled)
{
    dir.write_db_ini("not-the-password");
    Splash* s = start();
    // The order counts: first the reason the server gave, then the general message of the start-up
    // window.
    EXPECT_EQ(ui::script::shown(), QStringList({kConnectFailed, kStartFailed}));
    EXPECT_EQ(s->scrolls->text(), listing() + "Connection FAIL!\r\n");
    EXPECT_FALSE(s->GO->isEnabled());
    // No version query and no music follow. The "completed" entry only says that the call came
    // back, not that the connection stands.
    EXPECT_EQ(log(), QStringList({"creating log entry", "Completed getting user info", "credential output to screen ok",
                                  "Call to ODBC open connection completed",
                                  "Splash returned an error-connection fail"}));
    // A click on the disabled button opens nothing; closing the window ends the program.
    s->show();
    // The window has to be shown for a real click; the event then reaches a disabled button, which
    // ignores it.
    QTest::mouseClick(s->GO, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(forms::loaded<NPC_EDIT>());
    EXPECT_TRUE(ends_program([s] { s->close(); }));
}

TEST_F(StartUp, UnusableSettingsEndTheProgramBeforeTheFailurePath)
{
    QFile::remove(dir.file("db.ini"));
    // The end of the program arrives here as an exception, so the test goes on and can look at
    // what was left behind.
    EXPECT_THROW(start(), ui::ProgramEnded);
    EXPECT_EQ(ui::script::shown(), QStringList({"DB.INI Invalid or Missing"}));
    // Reading the settings comes right after the first entry, so nothing else is logged, and the
    // failure entry is missing as well.
    EXPECT_EQ(log(), QStringList({"creating log entry"}));
    EXPECT_FALSE(forms::loaded<Splash>());
}

// One way to break a start. The arrange step runs after SetUp and before the window loads. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores and
// must be unique.
struct FailureCase {
    const char* name;
    std::function<void(Workdir&)> arrange;
    QString last_step;  // the last log entry before the failure entry ("%TUNE" = the tune's path)
};

class StartFailures : public StartUp, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailures, TakeTheFailurePath)
{
    GetParam().arrange(dir);
    Splash* s = start();
    // One message only: the connection itself succeeded, so the message about a refused login must
    // not appear.
    EXPECT_EQ(ui::script::shown(), QStringList({kStartFailed}));
    EXPECT_TRUE(s->scrolls->text().endsWith("Connection FAIL!\r\n"));
    EXPECT_FALSE(s->scrolls->text().contains("compatible"));
    EXPECT_FALSE(s->GO->isEnabled());
    QStringList entries = log();
    // Guards the index of the last entry but one below.
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries.last(), "Splash returned an error-connection fail");
    // The tune's path lies in a temporary folder that is known only while the test runs, so the
    // cases carry a placeholder.
    EXPECT_EQ(entries[entries.size() - 2], QString(GetParam().last_step).replace("%TUNE", tune_path()));
}

// The last step shows how far a start came. A missing and an undecodable tune both stop after
// "Starting music", so "Started music" is logged only once playing has begun; without npc_types
// the music has started and the compatibility check is what fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailures,
    ::testing::Values(
        FailureCase{"NoDbVersionRow", [](Workdir&) { testdb::exec("DELETE FROM variables"); },
                    "Open RS with sql: " + kVersionQuery},
        FailureCase{"MissingTune", [](Workdir& d) { QFile::remove(d.file("game/deaththeme.mp3")); },
                    "Starting music: %TUNE"},
        FailureCase{"UndecodableTune", [](Workdir& d) { d.write("game/deaththeme.mp3", QByteArray(4096, 'x')); },
                    "Starting music: %TUNE"},
        FailureCase{"NoGameFolderAndNoTuneBesideTheProgram",
                    [](Workdir& d) {
                        // The settings stand on one line, parted by commas. That the start gets as
                        // far as the music shows they were read and the connection worked.
                        d.write("db.ini", QString("host=%1,user=%2,password=%3,database=%4\r\n")
                                              .arg(testdb::host(), testdb::user(), testdb::password(), testdb::name())
                                              .toUtf8());
                    },
                    "Starting music: deaththeme.mp3"},
        FailureCase{"NoNpcTable", [](Workdir&) { testdb::exec("RENAME TABLE npc_types TO npc_types_away"); },
                    "Checking for DB Compatability"}),
    [](const auto& info) { return std::string(info.param.name); });

// Puts npc_types back as it was after a test changed its columns.
class SchemaCheck : public StartUp {
protected:
    void SetUp() override
    {
        StartUp::SetUp();
        // The statement answers with one row: the table's name, then the text that creates it.
        // That second value is kept for TearDown.
        create_ = testdb::rows("SHOW CREATE TABLE npc_types").value(0).value(1);
        ASSERT_FALSE(create_.isEmpty());
    }
    void TearDown() override
    {
        // The changed table has to go before the stored statement can create it again. Only the
        // structure comes back, not the rows.
        testdb::exec("DROP TABLE IF EXISTS npc_types");
        testdb::exec(create_);
        StartUp::TearDown();
    }
    QString create_;
};

TEST_F(SchemaCheck, MissingAndMiscasedColumnsEndTheProgramWithTheirNames)
{
    // MR is renamed to mr, which the server treats as the same name. The check must compare case
    // too, so MR is reported along with the two dropped columns.
    testdb::exec("ALTER TABLE npc_types DROP COLUMN qglobal, DROP COLUMN hp, CHANGE MR mr INT NOT NULL DEFAULT 0");
    EXPECT_THROW(start(), ui::ProgramEnded);
    const QString message =
        "FATAL ERROR! The Following Field(s) are NOT FOUND in your database\r\nhp\r\nMR\r\nqglobal\r\n";
    EXPECT_EQ(ui::script::shown(), QStringList({message}));
    // The first ten entries run up to the start of the compatibility check; the eleventh, its
    // pass, is replaced by the failure.
    QStringList expected = success_log().mid(0, 10);
    // The message is logged with its line breaks, so it spreads over several entries. It ends in a
    // break and the log adds its own, which leaves the empty entry at the end.
    expected << "Checking for DB Compatability-FAIL-Missing these FIELDS"
             << "FATAL ERROR! The Following Field(s) are NOT FOUND in your database"
             << "hp" << "MR" << "qglobal" << "";
    EXPECT_EQ(log(), expected);
    EXPECT_FALSE(forms::loaded<Splash>());
}

TEST_F(StartUp, GoStopsTheTuneAndHandsOverToTheMainWindow)
{
    Splash* s = start();
    s->show();
    // Becomes null when the window is destroyed, whereas the plain pointer would dangle.
    QPointer<Splash> splash(s);
    // False is the wanted answer: the start-up window goes away, yet the program must keep running
    // for the main window.
    EXPECT_FALSE(ends_program(
        [s] { QTest::mouseClick(s->GO, Qt::LeftButton, {}, QPoint(s->GO->width() / 2, s->GO->height() / 2)); }));
    flush_deletes();
    EXPECT_TRUE(splash.isNull());
    EXPECT_FALSE(Module1::theme_player);
    EXPECT_TRUE(Module1::bots_enabled);
    ASSERT_TRUE(forms::loaded<NPC_EDIT>());
    EXPECT_TRUE(forms::get<NPC_EDIT>()->isVisible());
    // Both windows write to the same log. The main window's two entries fall between the request
    // to load it and the note that this is done.
    QStringList expected = success_log();
    expected << "Splash request to load MAIN program started"
             << "MAIN program started init LOAD-RACE-CLASS-BODY"
             << "MAIN program init LOAD-RACE-CLASS-BODY-ok"
             << "Splash request to load MAIN program done. Splash unloaded ok";
    EXPECT_EQ(log(), expected);
}

TEST_F(StartUp, TheWindowIsDraggedByItsSurface)
{
    Splash* s = start();
    s->show();
    const QPoint before = s->pos();
    // A point near the lower left corner. The check below makes sure no control lies there, since
    // a control would take the press and the window would not be dragged.
    const QPoint surface(5, s->height() - 5);
    ASSERT_EQ(s->childAt(surface), nullptr);
    QTest::mousePress(s, Qt::LeftButton, {}, surface);
    // A move during a drag names no button as its cause but carries the left one as held down. The
    // global position is worked out before the window moves, so it lies 30 and 20 pixels from the
    // press.
    QMouseEvent move(QEvent::MouseMove, QPointF(surface + QPoint(30, 20)), s->mapToGlobal(QPointF(surface + QPoint(30, 20))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s, &move);
    QTest::mouseRelease(s, Qt::LeftButton, {}, surface + QPoint(30, 20));
    EXPECT_EQ(s->pos(), before + QPoint(30, 20));
}

// ---- the main window right after its load, and the program's end ----

using MainWindowLoad = MainWindowFixture;

TEST_F(MainWindowLoad, GridsControlsAndIdRangeAreReady)
{
    EXPECT_EQ(w->windowTitle(), "NPC EDITOR");
    EXPECT_EQ(w->NPCGRID->ColCount(), 80);
    EXPECT_EQ(w->lootid->ColCount(), 5);
    EXPECT_EQ(w->lootstuff->ColCount(), 8);
    // Row counts are not negative, so a sum of 0 means that all three grids are empty.
    EXPECT_EQ(w->NPCGRID->RowCount() + w->lootid->RowCount() + w->lootstuff->RowCount(), 0);
    // Grid columns count from 1 and the caption list from 0, hence the c - 1.
    for (int c = 1; c <= 80; ++c)
        EXPECT_EQ(w->NPCGRID->ColHeaderText(c), npc_grid_captions()[c - 1]);
    EXPECT_EQ(w->NPCGRID->ColHeaderText(43), "_INT");
    EXPECT_EQ(w->NPCGRID->ColHeaderText(69), "Corrup");
    EXPECT_EQ(w->NPCGRID->ColHeaderText(70), "PhR");
    EXPECT_EQ(w->NPCGRID->ColHeaderText(80), "raid_target");
    EXPECT_EQ(w->NPCGRID->ColTypeFlag(2), 0);
    EXPECT_EQ(w->NPCGRID->ColTypeFlag(3), 0);
    EXPECT_EQ(w->NPCGRID->ColTypeFlag(4), 1);
    // The column stores only the name of its list; the choices are looked up under that name, so
    // both must agree.
    EXPECT_EQ(w->lootstuff->ColComboList(3), "Equipped");
    EXPECT_EQ(w->lootstuff->ComboItems("Equipped"), QStringList({"YES", "NO"}));
    EXPECT_EQ(w->lootid->ColHeaderText(5), "%Chance");
    EXPECT_EQ(w->help->text(), "TIP");
    EXPECT_EQ(w->npcnum->text(), "0 npc loaded");
    EXPECT_EQ(w->curr_NPC->text(), "NPC SELECTED");
    EXPECT_EQ(w->zone_text->text(), "OASIS");
    EXPECT_EQ(w->npc_txt->text(), "ALL");
    EXPECT_EQ(w->mincash->text(), "0");
    EXPECT_EQ(w->maxcash->text(), "0");
    EXPECT_EQ(Module1::new_npc_id_start, 1000);
    EXPECT_EQ(Module1::new_npc_id_end, 99000);
    EXPECT_FALSE(Module1::race_table[1][2].isEmpty());
    EXPECT_FALSE(Module1::class_table[37][1].isEmpty());
}

TEST_F(MainWindowLoad, QuitAndCloseUnloadEveryWindow)
{
    for (bool by_quit : {true, false}) {
        // Loaded anew in both rounds, because the round before has unloaded every window.
        w = forms::show<NPC_EDIT>();
        forms::show<references>();
        forms::get<references>()->output->setPlainText("1 Warrior\r\n");
        forms::get<references>()->done->click();  // hidden windows are unloaded too
        ASSERT_EQ(forms::count(), 2);
        // A lambda cannot capture a member by name, so it gets a local copy of the pointer.
        NPC_EDIT* main_window = w;
        EXPECT_TRUE(ends_program([main_window, by_quit] {
            if (by_quit)
                main_window->quitx->trigger();
            else
                main_window->close();
        })) << (by_quit ? "Quit" : "close");
        EXPECT_EQ(forms::count(), 0) << (by_quit ? "Quit" : "close");
        EXPECT_FALSE(forms::loaded<references>());
        EXPECT_FALSE(forms::loaded<NPC_EDIT>());
        flush_deletes();
    }
}

// Uses no fixture, because the key file has to be missing before the main window loads.
TEST(MainWindowWithoutKeys, EndsTheProgramWithoutClaimingTheLoadWentWell)
{
    Module1::reset_state();
    ui::script::begin();
    {
        Workdir dir;
        QFile::remove(dir.file("resources/keys.txt"));
        EXPECT_THROW(forms::get<NPC_EDIT>(), ui::ProgramEnded);
        EXPECT_FALSE(forms::loaded<NPC_EDIT>());
        ASSERT_EQ(ui::script::shown().size(), 1);
        EXPECT_TRUE(ui::script::shown()[0].contains("resources/keys.txt"));
        // The log stops at the opening entry; the "-ok" entry must not follow a load that failed.
        EXPECT_EQ(QString::fromUtf8(dir.read("logfile.txt")), "MAIN program started init LOAD-RACE-CLASS-BODY\r\n");
    }
    flush_deletes();
    ui::script::end();
    Module1::reset_state();
}

// ---- references ----

class References : public ::testing::Test {
protected:
    // Loaded windows outlive a single test, so they are removed here; otherwise the next test
    // would find the old list.
    void TearDown() override
    {
        forms::unload_all();
        flush_deletes();
    }
};

TEST_F(References, DoneHidesAndKeepsTheListUntilTheNextCallerReplacesIt)
{
    references* r = forms::show<references>();
    r->output->setPlainText("1 Warrior\r\n2 Cleric\r\n");
    r->done->click();
    EXPECT_FALSE(r->isVisible());
    ASSERT_TRUE(forms::loaded<references>());
    // The text box keeps line breaks in its own form, so \r\n comes back as \n.
    EXPECT_EQ(forms::get<references>()->output->toPlainText(), "1 Warrior\n2 Cleric\n");
    forms::get<references>()->output->setPlainText("0 Male\r\n");
    forms::show<references>();
    EXPECT_EQ(r->output->toPlainText(), "0 Male\n");
}

TEST_F(References, WritingWhileUnloadedLoadsItHidden)
{
    forms::get<references>()->output->setPlainText("Sizes\r\n");
    ASSERT_TRUE(forms::loaded<references>());
    // forms::get loads without showing. A caller can fill the list first and show it afterwards,
    // and the text stays.
    EXPECT_FALSE(forms::get<references>()->isVisible());
    EXPECT_TRUE(forms::show<references>()->isVisible());
    EXPECT_EQ(forms::get<references>()->output->toPlainText(), "Sizes\n");
}

TEST_F(References, ClosedByItsFrameItComesBackTopMostAndTranslucent)
{
    references* r = forms::show<references>();
    r->output->setPlainText("gone");
    // Closing by the frame unloads the window, unlike "Done", which only hides it. The old pointer
    // is then dead and has to be fetched again.
    r->close();
    flush_deletes();
    EXPECT_FALSE(forms::loaded<references>());
    r = forms::show<references>();
    EXPECT_TRUE(r->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // 220 of 255 is about 0.863. The margin allows for the opacity being kept in coarser steps.
    EXPECT_NEAR(r->windowOpacity(), 220 / 255.0, 0.01);
    EXPECT_TRUE(r->output->toPlainText().isEmpty());
    EXPECT_EQ(r->windowTitle(), "References");
}

// The list shows yellow on black in the design's heavy font; "Done" hides the same window, which comes back where
// the user left it, still top-most and translucent, without loading again.
TEST_F(References, ShowsTheListInItsDesignLookAndDoneKeepsTheWindowAsItWas)
{
    references* r = forms::show<references>();
    r->output->setPlainText("1 Warrior\r\n2 Cleric\r\n");
    const QFont f = r->output->font();
    EXPECT_EQ(f.family(), "Arial Black");
    EXPECT_NEAR(f.pointSizeF(), 8.25, 0.01);
    EXPECT_EQ(f.weight(), QFont::Black);
    const QImage text = r->output->viewport()->grab().toImage();
    // Counts pixels by loose limits, because smoothed letter edges mix both colours. More than 20
    // must be yellow and more than half of the area black.
    int yellow = 0, black = 0;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x) {
            const QRgb p = text.pixel(x, y);
            yellow += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80;
            black += qGray(p) < 10;
        }
    EXPECT_GT(yellow, 20);
    EXPECT_GT(black, text.width() * text.height() / 2);
    r->move(123, 77);
    // Read back after the move, since the window system may place the window a little differently
    // from what was asked.
    const QPoint at = r->pos();
    r->done->click();
    EXPECT_FALSE(r->isVisible());
    // The same pointer means that the window was shown again and not loaded a second time.
    EXPECT_EQ(forms::show<references>(), r);
    EXPECT_EQ(r->pos(), at);
    EXPECT_TRUE(r->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_NEAR(r->windowOpacity(), 220 / 255.0, 0.01);
    EXPECT_EQ(r->output->toPlainText(), "1 Warrior\n2 Cleric\n");
}

}  // namespace
