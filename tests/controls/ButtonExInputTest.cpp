/*
 * Drives ButtonEx with simulated mouse, keyboard, focus and drag input, and checks the signals it
 * raises together with the state it shows. Each test gets a new host window with one "&Go" button
 * on it. Hovering depends on order: the first move onto the button raises MouseEnter and starts a
 * poll, a later move makes it hot, and the poll notices when the cursor has left. Several tests
 * therefore wait for the poll instead of expecting an immediate change. Value and state are
 * checked separately, because a button can look pressed without its value having changed.
 */
#include "ButtonEx.h"
#include "ControlTestSupport.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kRedPx = 0xFFFF0000, kBluePx = 0xFF0000FF;

// The host owns the button, so btn is a plain pointer that becomes invalid together with the host.
class ButtonExInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = ctl::shown_host();
        // The "&" makes Alt+G the access key that the keyboard tests rely on.
        btn = new ButtonEx(ButtonExSettings{.Caption = "&Go"}, host.get());
        btn->move(20, 20);
        btn->show();
    }

    // Moves the cursor onto the button twice: the first move starts the poll, the second is hot.
    void hover()
    {
        ctl::move_cursor(btn, {10, 10});
        ctl::move_cursor(btn, {12, 10});
    }

    std::unique_ptr<QWidget> host;
    ButtonEx* btn = nullptr;
};

} // namespace

TEST_F(ButtonExInput, LeftClickRaisesClickOncePressedLookWhileHeld)
{
    QSignalSpy clicks(btn, &ButtonEx::Click), downs(btn, &ButtonEx::MouseDown);
    QTest::mousePress(btn, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Down);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseRelease(btn, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Up);
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 1);
    // Signal coordinates are in twips, 15 to a pixel. Argument 0 is the mouse button, 1 for left
    // and 2 for right, and argument 2 is x.
    EXPECT_FLOAT_EQ(downs[0][2].toFloat(), 150.0f); // 10 pixels in twips
}

TEST_F(ButtonExInput, RightPressChangesNeitherLookNorValue)
{
    QSignalSpy clicks(btn, &ButtonEx::Click), downs(btn, &ButtonEx::MouseDown);
    const int before = btn->CurrentState();
    QTest::mouseClick(btn, Qt::RightButton, {}, {10, 10});
    EXPECT_EQ(btn->CurrentState(), before);
    EXPECT_EQ(btn->Value(), 1);
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 2);
}

TEST_F(ButtonExInput, DoubleClickClicksOnce)
{
    QSignalSpy clicks(btn, &ButtonEx::Click);
    QTest::mouseClick(btn, Qt::LeftButton, {}, {10, 10});
    QTest::mouseDClick(btn, Qt::LeftButton, {}, {10, 10});
    // The release after the double-click must not raise a second Click, so only the first press
    // and release pair counts.
    QTest::mouseRelease(btn, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ButtonExInput, ReleaseOutsideRaisesMouseUpButNoClick)
{
    QSignalSpy clicks(btn, &ButtonEx::Click), ups(btn, &ButtonEx::MouseUp);
    QTest::mousePress(btn, Qt::LeftButton, {}, {10, 10});
    // The position is relative to the button, so x = 200 is well past its right edge and arrives
    // as 200 * 15 = 3000 twips. MouseUp still comes, but a Click needs the release to be over the
    // button.
    QTest::mouseRelease(btn, Qt::LeftButton, {}, {200, 10});
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_FLOAT_EQ(ups[0][2].toFloat(), 3000.0f);
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Up);
}

TEST_F(ButtonExInput, HoverStartsPollThenHotThenExitOnce)
{
    QSignalSpy enter(btn, &ButtonEx::MouseEnter), exit(btn, &ButtonEx::MouseExit);
    ctl::move_cursor(btn, {10, 10});
    EXPECT_TRUE(btn->isHoverPollRunning());
    EXPECT_NE(btn->CurrentState(), ButtonEx::Over); // first move only starts the poll
    EXPECT_EQ(enter.count(), 1);
    ctl::move_cursor(btn, {12, 10});
    // A further move inside the button must not raise MouseEnter again while the poll is running.
    ctl::move_cursor(btn, {14, 11});
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Over);
    EXPECT_EQ(enter.count(), 1);

    ctl::move_cursor(host.get(), {250, 150});
    EXPECT_TRUE(ctl::wait_for([&] { return exit.count() == 1; }));
    // Gives a poll that failed to stop the time to raise a second MouseExit.
    QTest::qWait(30);
    EXPECT_EQ(exit.count(), 1);
    EXPECT_FALSE(btn->isHoverPollRunning());
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Up);
    EXPECT_EQ(btn->LastHoverEvent(), "MouseExit");
}

TEST_F(ButtonExInput, DragBackOnRefusesFirstPressedRedraw)
{
    hover();
    QTest::mousePress(btn, Qt::LeftButton, {}, {10, 10});
    // Only the cursor is moved and no move event is sent to the button, so the exit has to be
    // found by the poll.
    QCursor::setPos(host->mapToGlobal(QPoint(250, 150))); // dragged off: the poll sees it
    ASSERT_TRUE(ctl::wait_for([&] { return btn->LastHoverEvent() == "MouseExit"; }));
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Up);
    // After an exit, the first move back only restarts the poll, even with the button held. The
    // pressed look returns with the second move.
    QTest::mouseMove(btn, {10, 10}); // back on, button held: starts the poll, raises MouseEnter
    EXPECT_EQ(btn->LastHoverEvent(), "MouseEnter");
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Up);
    QTest::mouseMove(btn, {11, 10});
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Down);
    QTest::mouseRelease(btn, Qt::LeftButton, {}, {11, 10});
}

TEST_F(ButtonExInput, PressAfterExitWithoutMoveStillShowsPressed)
{
    hover();
    ctl::move_cursor(host.get(), {250, 150});
    ASSERT_TRUE(ctl::wait_for([&] { return btn->LastHoverEvent() == "MouseExit"; }));
    // A new press shows Down at once, although the poll has stopped and no move came first. Only
    // dragging back with the button held has the delay.
    QTest::mousePress(btn, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Down);
    QTest::mouseRelease(btn, Qt::LeftButton, {}, {10, 10});
}

TEST_F(ButtonExInput, ToggleLatchesDownAndComesBackUp)
{
    // Style 1 is the toggle: Value goes to 0 while latched down and back to 1 with the next click.
    btn->setStyle(1);
    QTest::mouseClick(btn, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(btn->Value(), 0);
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Down);
    hover(); // hot moves keep it drawn down
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Down);
    QTest::mouseClick(btn, Qt::LeftButton, {}, {12, 10});
    EXPECT_EQ(btn->Value(), 1);
    // The cursor is still over the button, so either Up or Over is acceptable here.
    EXPECT_NE(btn->CurrentState(), ButtonEx::Down);
}

TEST_F(ButtonExInput, PushButtonValueZeroDrawsPressedUntilNextChange)
{
    btn->setValue(0);
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Down);
    // A push button does not latch. The pressed look set through its value lasts only until
    // something redraws it, here a change of size.
    btn->resize(90, 24);
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Up);
}

TEST_F(ButtonExInput, AccessKeyClicksWithoutPressedLook)
{
    host->activateWindow();
    // Shortcuts are only delivered to an active window, so without this wait the key press could
    // be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    QSignalSpy clicks(btn, &ButtonEx::Click);
    QTest::keyClick(host.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_NE(btn->CurrentState(), ButtonEx::Down);
}

TEST_F(ButtonExInput, KeysRaiseKeyDownPressAndUp)
{
    QSignalSpy down(btn, &ButtonEx::KeyDown), press(btn, &ButtonEx::KeyPress), up(btn, &ButtonEx::KeyUp);
    QTest::keyClick(btn, 'a');
    ASSERT_EQ(down.count(), 1);
    // KeyDown reports the key and KeyPress the character, so a lower-case "a" gives 65 in the
    // first and 97 in the second.
    EXPECT_EQ(down[0][0].toInt(), 65);
    ASSERT_EQ(press.count(), 1);
    EXPECT_EQ(press[0][0].toInt(), int('a'));
    EXPECT_EQ(up.count(), 1);
    QTest::keyClick(btn, Qt::Key_B, Qt::ShiftModifier); // Shift goes down first
    // Shift raises a KeyDown of its own, so the last one is read. Its second argument holds the
    // modifiers, 1 for Shift.
    EXPECT_EQ(down.last()[0].toInt(), 66);
    EXPECT_EQ(down.last()[1].toInt(), 1);
    QTest::keyClick(btn, Qt::Key_Return);
    EXPECT_EQ(down.last()[0].toInt(), 13);
}

TEST_F(ButtonExInput, FocusAndDefaultSetFocusOrDefault)
{
    btn->setDisplayAsDefault(true);
    EXPECT_TRUE(btn->FocusOrDefault());
    // A change of the ambient font must not clear the default mark.
    btn->AmbientChanged("Font");
    EXPECT_TRUE(btn->FocusOrDefault());
    btn->setDisplayAsDefault(false);
    EXPECT_FALSE(btn->FocusOrDefault());
    // The default mark is off by now, so only real focus can make this true.
    btn->setFocus();
    EXPECT_TRUE(ctl::wait_for([&] { return btn->FocusOrDefault(); }));
}

TEST_F(ButtonExInput, EnablingAHotButtonRedrawsItUp)
{
    hover();
    ASSERT_EQ(btn->CurrentState(), ButtonEx::Over);
    btn->setEnabled(false);
    EXPECT_FALSE(btn->Enabled());
    // The cursor has not left the button, yet enabling it drops the hot look until the next move.
    btn->setEnabled(true);
    EXPECT_TRUE(btn->Enabled());
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Up);
}

TEST_F(ButtonExInput, EnablingAnEnabledHotOrPressedButtonRedrawsItUp)
{
    // A flat button has no frame when Up, so the face colour at (0, 0) proves that it was redrawn
    // and not just given a new state. The call must do this even though the button is already
    // enabled.
    btn->setAppearance(0); // flat: a frame only when hot or pressed
    for (int state : {int(ButtonEx::Over), int(ButtonEx::Down)}) {
        btn->setValue(state);
        ASSERT_EQ(btn->CurrentState(), state);
        btn->setEnabled(true);
        EXPECT_EQ(btn->CurrentState(), ButtonEx::Up) << state;
        EXPECT_EQ(btn->surface().pixel(0, 0) & 0xFFFFFF, 0xF0F0F0u) << state; // no frame
    }
}

TEST_F(ButtonExInput, DisabledButtonIgnoresItsAccessKey)
{
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    QSignalSpy clicks(btn, &ButtonEx::Click);
    // The window is active and the key is the one that clicks an enabled button, so the missing
    // Click can only come from disabling it.
    btn->setEnabled(false);
    QTest::keyClick(host.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ButtonExInput, DisabledButtonTakesNoClicks)
{
    QSignalSpy clicks(btn, &ButtonEx::Click);
    btn->setEnabled(false);
    // Sent to the window so that Qt itself picks the receiving widget. With the button at (20,
    // 20), this is its point (10, 10).
    QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, {30, 30});
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ButtonExInput, SkinHolesTakeNoClicks)
{
    const QImage skin = ctl::picture(60, 20, kRedPx, QRect(0, 0, 10, 20), kBluePx);
    auto* skinned = new ButtonEx(ButtonExSettings{.Appearance = 2, .Caption = "", .SkinUp = skin}, host.get());
    skinned->move(100, 100);
    skinned->show();
    QSignalSpy clicks(skinned, &ButtonEx::Click);
    // The click goes through the window because the mask matters only while Qt looks for the
    // widget under the cursor. Point (105, 110) is (5, 10) on the skin, within the ten blue
    // columns.
    QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, {105, 110}); // a blue hole
    EXPECT_EQ(clicks.count(), 0);
    // Point (40, 10) on the skin is red. This click shows that the button does react, so the zero
    // above is due to the hole.
    QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, {140, 110});
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ButtonExInput, SizeChangeRedrawsUpAndRaisesResize)
{
    QSignalSpy resized(btn, &ButtonEx::Resize);
    btn->setValue(ButtonEx::Over);
    btn->resize(100, 30);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Up);
    // The surface must follow the new size, since all drawing goes through it.
    EXPECT_EQ(btn->surface().size(), QSize(100, 30));
}

TEST_F(ButtonExInput, DragEnterAndLeaveChangeTheState)
{
    // The spy stores signal arguments as variants, so the pointer type has to be registered before
    // the spy is used.
    qRegisterMetaType<const QMimeData*>();
    btn->setAcceptDrops(true); // a surface that takes drops reports them
    QSignalSpy over(btn, &ButtonEx::OLEDragOver);
    QMimeData data;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(btn, &enter);
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Over);
    QDragLeaveEvent leave;
    QApplication::sendEvent(btn, &leave);
    EXPECT_EQ(btn->CurrentState(), ButtonEx::Up);
    ASSERT_EQ(over.count(), 2);
    // Argument 6 tells the phases of a drag apart: 0 on entering and 1 on leaving. Leaving is
    // reported through the same signal, hence two entries.
    EXPECT_EQ(over[0][6].toInt(), 0);
    EXPECT_EQ(over[1][6].toInt(), 1);
}
