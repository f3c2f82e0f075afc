/*
 * Exercises the ui helpers on real widgets: opacity, staying on top, dragging by the surface, the
 * wait cursor, path separators and posted work. Qt needs a live QApplication before a QWidget is
 * built, so one must exist when these tests run. The drag tests send hand-made mouse events to a
 * shared fixture and compare the window's position with the one noted after it was shown.
 */
#include "Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(Window, OpacityFollowsAlphaAndIsClamped)
{
    QWidget w;
    const std::pair<int, double> cases[] = {{255, 1.0}, {240, 240 / 255.0}, {220, 220 / 255.0},
                                            {0, 0.0}, {300, 1.0}, {-5, 0.0}};
    for (const auto& [alpha, opacity] : cases) {
        ui::set_opacity(&w, alpha);
        // The tolerance is just over one alpha step (1/255 = 0.0039), so an opacity rounded to
        // eight bits still passes.
        EXPECT_NEAR(w.windowOpacity(), opacity, 0.004) << alpha;
    }
}

TEST(Window, TopMostKeepsPlaceSizeAndVisibility)
{
    QWidget shown;
    shown.setGeometry(120, 130, 300, 200);
    shown.show();
    const QRect before = shown.geometry();
    // Changing window flags makes Qt hide a widget, so a visible window has to be shown again in
    // its old place; the hidden one below must not appear as a side effect.
    ui::set_top_most(&shown);
    EXPECT_TRUE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.geometry(), before);

    QWidget hidden;
    ui::set_top_most(&hidden);
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(hidden.isVisible());
}

// sendEvent delivers at once and straight to `target`, without looking for the widget under the
// point. `held` is the button state after the event, hence NoButton for a release.
void send_mouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons held)
{
    const QPoint global = target->mapToGlobal(local);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(local), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

class SurfaceDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 300, 200);
        button = new QPushButton("GO", &window);
        button->setGeometry(10, 10, 80, 30);
        ui::enable_surface_drag(&window);
        window.show();
        start = window.pos();
    }

    QWidget window;
    QPushButton* button = nullptr;
    QPoint start;
};

TEST_F(SurfaceDrag, LeftButtonOnTheSurfaceMovesTheWindow)
{
    send_mouse(&window, QEvent::MouseButtonPress, {150, 150}, Qt::LeftButton);
    // The window has not moved yet, so the global point shifts by (180 - 150, 170 - 150) = (30,
    // 20), the distance expected below.
    send_mouse(&window, QEvent::MouseMove, {180, 170}, Qt::LeftButton);
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
    send_mouse(&window, QEvent::MouseButtonRelease, {180, 170}, Qt::NoButton);
    const QPoint after = window.pos();
    send_mouse(&window, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_EQ(window.pos(), after);
}

TEST_F(SurfaceDrag, PressOnAControlDoesNotDrag)
{
    send_mouse(button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    // The button sits at (10, 10), so its (5, 5) is this same point in the window.
    send_mouse(&window, QEvent::MouseButtonPress, {15, 15}, Qt::LeftButton);  // as if passed up
    send_mouse(&window, QEvent::MouseMove, {60, 60}, Qt::LeftButton);
    EXPECT_EQ(window.pos(), start);
}

TEST_F(SurfaceDrag, RightButtonDoesNotDrag)
{
    // Built by hand because send_mouse names the left button for a press.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 150), QPointF(window.mapToGlobal(QPoint(150, 150))),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    send_mouse(&window, QEvent::MouseMove, {190, 190}, Qt::RightButton);
    EXPECT_EQ(window.pos(), start);
}

TEST(Window, HourglassIsRestoredOnEveryPath)
{
    {
        ui::HourglassGuard guard;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        ui::HourglassGuard guard;
        // Unwinding destroys the guard before the handler is entered.
        throw std::runtime_error("failed work");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Window, LocalPathTurnsBackslashes)
{
    EXPECT_EQ(ui::local_path("resources\\images\\1.bmp"), "resources/images/1.bmp");
    EXPECT_EQ(ui::local_path("C:\\EQ\\deaththeme.mp3"), "C:/EQ/deaththeme.mp3");
    EXPECT_EQ(ui::local_path("plain/path"), "plain/path");
}

TEST(Window, DoEventsRunsPostedWork)
{
    bool ran = false;
    // Queued, so `ran` stays false until events are processed.
    QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
    ui::do_events();
    EXPECT_TRUE(ran);
}

}  // namespace
