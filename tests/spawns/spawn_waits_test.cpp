// The spawn group editor while another session holds its rows or tables: what the window shows meanwhile, how
// long it waits, and what its refusal shows.
#include "OtherSession.h"
#include "WhileWaiting.h"
#include "Working.h"
#include "spawn_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

namespace {

class SpawnWaits : public SpawnFixture {
protected:
    void TearDown() override
    {
        for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
            exec(QString("ALTER TABLE %1 ENGINE=InnoDB").arg(t));
        SpawnFixture::TearDown();
    }
};

// While Save waits for a member another session holds, the window shows that it works: the busy cursor and
// " - WORKING..." in its title, both gone once the save has ended.
TEST_F(SpawnWaits, WhileSaveWaitsTheWindowSaysItWorks)
{
    Spawn_Editor* e = show_group_10();
    const QString title = e->windowTitle();
    e->spawnentry_grid->user_edit(1, 3, "70");
    shown().clear();
    const ShownWhileWaiting seen = shown_while_waiting(
        {"UPDATE spawnentry SET chance = chance WHERE spawngroupID = 10 AND npcID = 1234"},
        [&] { return e->windowTitle(); }, [&] { e->save->trigger(); });
    EXPECT_TRUE(seen.waited);
    EXPECT_EQ(seen.cursor, int(Qt::WaitCursor));
    EXPECT_EQ(seen.caption, title + ui::Working::kTitleSuffix);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(e->windowTitle(), title);
    EXPECT_EQ(shown(), QStringList{"DONE!"});  // the other session let the row go
}

// On tables without transactions a script's LOCK TABLES ... READ (a dump) is waited for as long as another
// session's rows, about 10 s, and said the same way; nothing is written.
TEST_F(SpawnWaits, ATableAnotherSessionLocksIsWaitedForBrieflyOnEveryEngine)
{
    for (const char* t : {"spawngroup", "spawnentry", "spawn2"})
        exec(QString("ALTER TABLE %1 ENGINE=MyISAM").arg(t));
    Spawn_Editor* e = show_group_10();
    e->spawnentry_grid->user_edit(1, 3, "70");
    const QString before = checksums();
    shown().clear();
    HeldRows dump({"LOCK TABLES spawnentry READ"});
    const qint64 ms = dump.ms_while_held([&] { e->save->trigger(); });
    EXPECT_EQ(dump.failure(), "");
    EXPECT_GE(ms, (Module1::kLockWaitSeconds - 1) * 1000);
    EXPECT_LT(ms, (Module1::kLockWaitSeconds + 5) * 1000);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Save stopped: another session (another copy of the editor or a script) holds "
                                      "some of the same rows"))
        << shown()[0].toStdString();
    EXPECT_EQ(checksums(), before);
}

// A save refused because another session changed the group shows the stored rows before its message says so:
// while the message is open, the grid holds the other session's name.
TEST_F(SpawnWaits, ARefusalShowsTheStoredRowsBeforeItsMessage)
{
    Spawn_Editor* e = show_group_10();
    e->spawngroup_grid->user_edit(1, 3, "4");
    exec("UPDATE spawngroup SET name = 'renamed_camp' WHERE id = 10");
    QStringList boxes, names_at_box;
    ui::script::end();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->text();
        names_at_box << e->spawngroup_grid->CellText(1, 2);
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(5);
    e->save->trigger();
    poll.stop();
    ui::script::begin();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("The window now shows what is stored")) << boxes[0].toStdString();
    EXPECT_EQ(names_at_box, QStringList{"renamed_camp"});
}

}  // namespace
