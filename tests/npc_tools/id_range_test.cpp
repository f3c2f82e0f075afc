/*
 * Tests the dialog that sets the id range for new NPCs and counts the free ids in it. Accept
 * stores both boxes in Module1::new_npc_id_start and new_npc_id_end and writes the same range into
 * the copier's r1 box, whereas counting changes neither. Closing or leaving the dialog hides it,
 * so its boxes and captions survive until it is made again. The helpers take() and count() fill
 * the boxes and press one of the two buttons.
 */
#include "Connection.h"
#include "LiteBtnCtrl.h"
#include "npc_range.h"
#include "npc_tools_fixture.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

class IdRange : public NpcToolsFixture {
protected:
    npc_range* dialog() { return forms::get<npc_range>(); }
    void take(const QString& minn, const QString& maxx)
    {
        dialog()->minn->setText(minn);
        dialog()->maxx->setText(maxx);
        emit dialog()->accept->Click();
    }
    // Earlier messages are cleared first, so the returned text belongs to this count; it is empty
    // if the click showed nothing.
    QString count(const QString& minn, const QString& maxx)
    {
        dialog()->minn->setText(minn);
        dialog()->maxx->setText(maxx);
        shown().clear();
        emit dialog()->LiteBtnCtrl1->Click();
        return shown().value(0);
    }
    static QString found(int n)
    {
        return "Found a total of " + QString::number(n) + " empty npcids in this range!";
    }
};

TEST_F(IdRange, MenuEntryShowsTheDialogModalUntilItHides)
{
    bool was_modal = false;
    // trigger() does not return while the modal dialog is open, so the check is queued beforehand
    // and runs inside the dialog's own event loop. Pressing goback there ends that loop; without
    // it the test would hang.
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        was_modal = m == forms::get<npc_range>();
        emit forms::get<npc_range>()->goback->Click();
    });
    w->avail_npcids->trigger();
    EXPECT_TRUE(was_modal);
    EXPECT_TRUE(forms::loaded<npc_range>());  // hidden, kept
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(dialog()->windowTitle(), "Use Range of npcids for NEW NPC's");
}

TEST_F(IdRange, AcceptTakesTheRangeIntoTheCopierCreatedHidden)
{
    ASSERT_FALSE(forms::loaded<Copy_NPC>());
    dialog()->show();
    // The boxes are accepted as the dialog offers them, so the expected 1000-1999 is its starting
    // content.
    emit dialog()->accept->Click();
    EXPECT_EQ(Module1::new_npc_id_start, 1000);
    EXPECT_EQ(Module1::new_npc_id_end, 1999);
    ASSERT_TRUE(forms::loaded<Copy_NPC>());
    EXPECT_FALSE(copier()->isVisible());
    EXPECT_EQ(copier()->r1->text(), "1000-1999");
    EXPECT_FALSE(dialog()->isVisible());
    // Closing by the frame only hides it too, with its boxes kept.
    dialog()->minn->setText("1234");
    dialog()->show();
    dialog()->close();
    EXPECT_TRUE(forms::loaded<npc_range>());
    EXPECT_EQ(dialog()->minn->text(), "1234");
}

// The boxes are read whole (an empty box as 0); the order of the two is not checked.
TEST_F(IdRange, BoxesAreReadWholeAndNotChecked)
{
    const struct {
        const char *minn, *maxx;
        qint32 start, end;
        const char* r1;
    } cases[] = {{" 1e3 ", "1999\t", 1000, 1999, "1000-1999"},
                 {"", "5", 0, 5, "0-5"},
                 {"2000", "1000", 2000, 1000, "2000-1000"}};
    for (const auto& c : cases) {
        take(c.minn, c.maxx);
        EXPECT_EQ(Module1::new_npc_id_start, c.start) << c.minn;
        EXPECT_EQ(Module1::new_npc_id_end, c.end) << c.maxx;
        EXPECT_EQ(copier()->r1->text(), c.r1);
    }
    EXPECT_TRUE(shown().isEmpty());
    // A bad box refuses both values, so the range stays at 2000-1000 from the last good case
    // above. This also holds when Starting is fine and only Ending is bad.
    const struct {
        const char *minn, *maxx;
        const char* says;
    } refused[] = {{"1000.5", "1999", "The box Starting holds \"1000.5\", which is not a whole number."},
                   {"1000", "5x", "The box Ending holds \"5x\", which is not a number."}};
    for (const auto& c : refused) {
        shown().clear();
        take(c.minn, c.maxx);
        EXPECT_EQ(shown(), QStringList{QString(c.says) + " Nothing was changed."});
        EXPECT_EQ(Module1::new_npc_id_start, 2000);
        EXPECT_EQ(copier()->r1->text(), "2000-1000");
    }
}

TEST_F(IdRange, NumbersBeyond32BitsChangeNothing)
{
    take("1000", "1999");
    dialog()->show();
    // The first pair breaks the upper 32-bit limit in Starting, the second lies one below the
    // lower limit, -2147483648, in Ending. Both boxes must therefore be checked before either is
    // stored.
    for (const auto& [minn, maxx] : {std::pair{"3000000000", "1999"}, std::pair{"1000", "-2147483649"}}) {
        shown().clear();
        take(minn, maxx);
        EXPECT_EQ(shown().size(), 1) << minn << " " << maxx;
        EXPECT_EQ(Module1::new_npc_id_start, 1000);
        EXPECT_EQ(Module1::new_npc_id_end, 1999);
        EXPECT_EQ(copier()->r1->text(), "1000-1999");
        // After a refusal the dialog stays open so that the numbers can be corrected.
        EXPECT_TRUE(dialog()->isVisible());
        EXPECT_EQ(count(minn, maxx).contains("too large"), true);
    }
}

TEST_F(IdRange, CountsTheFreeIdsOfTheBoxesRange)
{
    add_npc(1000, "a", 1);
    add_npc(1002, "b", 1);
    // 999-1003 spans five ids, of which 1000 and 1002 are taken, so 3 are free. A reversed range
    // has none, and -2 to 2 gives 4 because 0 is left out. Unlike Accept, counting takes a
    // fraction such as 1000.5.
    const struct {
        const char *minn, *maxx;
        int free;
    } cases[] = {{"1000", "1002", 1}, {"1002", "1000", 0}, {"1000.5", "1002", 2}, {"999", "1003", 3},
                 {"-2", "2", 4} /* 0 is never free */};
    for (const auto& c : cases)
        EXPECT_EQ(count(c.minn, c.maxx), found(c.free)) << c.minn << "-" << c.maxx;
    // Counting neither stores the range nor writes the copier's box.
    EXPECT_EQ(Module1::new_npc_id_start, 1000);
    EXPECT_EQ(Module1::new_npc_id_end, 99000);
    EXPECT_FALSE(forms::loaded<Copy_NPC>());
}

TEST_F(IdRange, CountingLeavesItsButtonReadingEvaluateUntilTheDialogIsMadeAgain)
{
    EXPECT_EQ(dialog()->LiteBtnCtrl1->Caption(), "Evaluate First");
    count("1000", "1001");
    EXPECT_EQ(dialog()->LiteBtnCtrl1->Caption(), "Evaluate");
    // Hiding keeps the same object, so the changed caption is still there when the dialog is shown
    // again.
    dialog()->hide();
    dialog()->show();
    EXPECT_EQ(dialog()->LiteBtnCtrl1->Caption(), "Evaluate");
    // No override cursor may remain after a count, or the whole application would keep showing it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(IdRange, CountingSendsOneStatementForTheRange)
{
    // Ids 1000 to 1499 are taken, half of the 1000 ids counted, so 500 are free. One statement has
    // to be enough however many ids the range spans.
    add_npcs(1000, 1499);
    const long long before = data::statements_sent();
    EXPECT_EQ(count("1000", "1999"), found(500));
    EXPECT_LE(data::statements_sent() - before, 1);
}

}  // namespace
