/*
 * Opens, closes and unloads windows through the forms registry, which keeps at most one loaded
 * window of a type. The small window classes differ in what their close does, and shared counters
 * record loads, closes and deletions. Closing takes a window out of the registry at once, but its
 * memory goes only when deferred deletes run, so the tests trigger those by hand. Each test starts
 * with zeroed counters and ends by unloading what is left.
 */
#include "Forms.h"

#include "Window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

struct Counts {
    int loads = 0;
    int closes = 0;
    int deletes = 0;
};
// Global because the registry creates the windows itself, so a test has no way to hand them a
// counter.
Counts counts;

class ToolWindow : public QWidget {
public:
    ToolWindow() { ++counts.loads; }
    ~ToolWindow() override { ++counts.deletes; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++counts.closes;
        QWidget::closeEvent(e);
    }
};

// Counts nothing, so its load and close leave the totals to ToolWindow.
class OtherWindow : public QWidget {};

// Its close button only hides it.
class HidingWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override
    {
        hide();
        e->ignore();
    }
};

// Unloads everything from its own close, as the main window does.
class MainLikeWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override
    {
        forms::unload_all();
        e->accept();
    }
};

// Its load lets the event loop run after creating its controls, as the list editors' loads do; a second request
// for the window (a quick second menu click) comes in while it runs.
class EventLoopLoadWindow : public QWidget {
public:
    // The registry must know this window before its constructor returns, since the second request
    // arrives from inside do_events(). The label is created first, so that request finds a window
    // with its controls in place.
    EventLoopLoadWindow()
    {
        ++counts.loads;
        label = new QLabel(QStringLiteral("list"), this);
        // A zero timer fires only once events are processed, which puts the second request in the
        // middle of the load.
        QTimer::singleShot(0, [] {
            second_request = forms::show<EventLoopLoadWindow>();
            second_saw_label = second_request->label != nullptr;
        });
        ui::do_events();
    }
    QLabel* label = nullptr;
    // Static, so the results of the nested request can be read without going through a window that
    // may be deleted.
    static inline EventLoopLoadWindow* second_request = nullptr;
    static inline bool second_saw_label = false;
};

// deleteLater() waits for an event loop, and the tests run none at this level. Sending the posted
// DeferredDelete events, with nullptr for all receivers, carries the deletions out now.
void run_deferred_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class Forms : public ::testing::Test {
protected:
    void SetUp() override { counts = {}; }
    // The registry outlives a single test, so a window left loaded would be found by the next one.
    void TearDown() override
    {
        forms::unload_all();
        run_deferred_deletes();
    }
};

TEST_F(Forms, GetCreatesOnceAndHidden)
{
    EXPECT_FALSE(forms::loaded<ToolWindow>());
    ToolWindow* w = forms::get<ToolWindow>();
    EXPECT_TRUE(forms::loaded<ToolWindow>());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(forms::get<ToolWindow>(), w);
    EXPECT_EQ(counts.loads, 1);
    EXPECT_FALSE(forms::loaded<OtherWindow>());
}

TEST_F(Forms, RequestDuringALoadThatRunsTheEventLoopGetsTheWindowBeingLoaded)
{
    EventLoopLoadWindow* w = forms::get<EventLoopLoadWindow>();
    EXPECT_EQ(EventLoopLoadWindow::second_request, w);
    EXPECT_TRUE(EventLoopLoadWindow::second_saw_label);
    // Two requests but one load: the nested show() did not construct a second window.
    EXPECT_EQ(counts.loads, 1);
    EXPECT_EQ(forms::count(), 1);
    EXPECT_EQ(forms::get<EventLoopLoadWindow>(), w);
    w->close();  // closing deletes it and a new request loads a new one
    run_deferred_deletes();
    EXPECT_FALSE(forms::loaded<EventLoopLoadWindow>());
    EXPECT_NE(forms::get<EventLoopLoadWindow>(), nullptr);
    EXPECT_EQ(counts.loads, 2);
    EXPECT_EQ(forms::count(), 1);
}

TEST_F(Forms, ShowOpensWithoutLoadingAgain)
{
    ToolWindow* hidden = forms::get<ToolWindow>();
    ToolWindow* shown = forms::show<ToolWindow>();
    EXPECT_EQ(shown, hidden);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(forms::show<ToolWindow>(), hidden);
    EXPECT_EQ(counts.loads, 1);
}

TEST_F(Forms, ClosingDeletesAndDropsOutAtOnce)
{
    // QPointer becomes null when its object is destroyed, so it can be asked after the deletion
    // where a plain pointer would dangle.
    QPointer<ToolWindow> w = forms::show<ToolWindow>();
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(forms::loaded<ToolWindow>());  // before the deferred delete runs
    run_deferred_deletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(counts.deletes, 1);
    ToolWindow* again = forms::get<ToolWindow>();
    EXPECT_EQ(counts.loads, 2);
    // The new window does not inherit the visible state of the closed one.
    EXPECT_FALSE(again->isVisible());
}

TEST_F(Forms, DeletedWindowDropsOut)
{
    // Deleted directly, without a close, so the registry must notice the destruction itself.
    delete forms::get<ToolWindow>();
    EXPECT_FALSE(forms::loaded<ToolWindow>());
}

TEST_F(Forms, HidingWindowStaysLoaded)
{
    QPointer<HidingWindow> w = forms::show<HidingWindow>();
    w->close();
    // Running the deferred deletes shows that the ignored close scheduled none.
    run_deferred_deletes();
    ASSERT_FALSE(w.isNull());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(forms::loaded<HidingWindow>());
    EXPECT_EQ(forms::show<HidingWindow>(), w.data());
}

TEST_F(Forms, UnloadOneClosesAndDeletes)
{
    QPointer<ToolWindow> w = forms::show<ToolWindow>();
    forms::get<OtherWindow>();
    forms::unload<ToolWindow>();
    EXPECT_FALSE(forms::loaded<ToolWindow>());
    EXPECT_TRUE(forms::loaded<OtherWindow>());
    EXPECT_EQ(counts.closes, 1);
    run_deferred_deletes();
    EXPECT_TRUE(w.isNull());
    forms::unload<ToolWindow>();  // not loaded: nothing happens
}

TEST_F(Forms, UnloadAllClosesEveryWindowEvenHidingOnes)
{
    QPointer<ToolWindow> tool = forms::show<ToolWindow>();
    QPointer<HidingWindow> hiding = forms::show<HidingWindow>();
    // Only loaded, not shown: unloading must reach hidden windows too.
    QPointer<OtherWindow> other = forms::get<OtherWindow>();
    forms::unload_all();
    EXPECT_EQ(forms::count(), 0);
    // One close is counted although three windows go, because only ToolWindow counts.
    EXPECT_EQ(counts.closes, 1);
    run_deferred_deletes();
    EXPECT_TRUE(tool.isNull());
    EXPECT_TRUE(hiding.isNull());
    EXPECT_TRUE(other.isNull());
}

TEST_F(Forms, UnloadAllFromAWindowsOwnClose)
{
    QPointer<MainLikeWindow> main = forms::show<MainLikeWindow>();
    QPointer<ToolWindow> tool = forms::show<ToolWindow>();
    // unload_all() runs inside this window's closeEvent, so it meets a window that is already
    // closing. The single close counted below is the tool window's.
    main->close();
    EXPECT_EQ(forms::count(), 0);
    EXPECT_EQ(counts.closes, 1);
    run_deferred_deletes();
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(tool.isNull());
}

}  // namespace
