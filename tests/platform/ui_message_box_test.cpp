/*
 * Asks questions through message and input boxes, in two ways. In script mode no dialog appears:
 * texts are recorded and answers come from queues, or from defaults when nothing is queued. With
 * the script off, real modal dialogs open, and a timer set beforehand answers them from inside
 * their own event loop.
 */
#include "MessageBox.h"
#include "Program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Script mode is global, so it is ended after each test; the real dialog tests depend on finding
// it off.
class Scripted : public ::testing::Test {
protected:
    void SetUp() override { ui::script::begin(); }
    void TearDown() override { ui::script::end(); }
};

TEST_F(Scripted, RecordsEveryTextInOrder)
{
    ui::msg_box("first");
    ui::input_box("Name?", "Quorvane", "x");
    ui::msg_box("second", ui::Buttons::YesNo);
    EXPECT_EQ(ui::script::shown(), QStringList({"first", "Name?", "second"}));
    EXPECT_EQ(ui::script::last(), "second");
}

TEST_F(Scripted, DefaultAnswersWithNoneQueued)
{
    EXPECT_EQ(ui::msg_box("a"), ui::Answer::Ok);
    EXPECT_EQ(ui::msg_box("b", ui::Buttons::OkCancel), ui::Answer::Ok);
    EXPECT_EQ(ui::msg_box("c", ui::Buttons::YesNo), ui::Answer::Yes);
    EXPECT_EQ(ui::msg_box("d", ui::Buttons::YesNoCancel), ui::Answer::Yes);
    EXPECT_EQ(ui::input_box("p", "t", "default text"), "default text");
    EXPECT_EQ(ui::input_box("p"), "");
}

TEST_F(Scripted, QueuedAnswersAreTakenInOrder)
{
    // Button answers and typed texts are queued apart: the calls below alternate between the two
    // kinds, yet each takes the next answer of its own kind. The fifth question finds nothing
    // queued and gets the default Yes.
    ui::script::answer(ui::Answer::No);
    ui::script::answer(ui::Answer::Cancel);
    ui::script::answer_input("typed");
    ui::script::answer_input("");
    EXPECT_EQ(ui::msg_box("q1", ui::Buttons::YesNo), ui::Answer::No);
    EXPECT_EQ(ui::input_box("p1", "t", "d"), "typed");
    EXPECT_EQ(ui::msg_box("q2", ui::Buttons::YesNoCancel), ui::Answer::Cancel);
    EXPECT_EQ(ui::input_box("p2", "t", "d"), "");  // a cancelled input
    EXPECT_EQ(ui::msg_box("q3", ui::Buttons::YesNo), ui::Answer::Yes);
}

TEST_F(Scripted, BeginStartsAFreshRecord)
{
    ui::msg_box("old");
    // If begin() kept this queued No, the last question would return it instead of the default
    // Yes.
    ui::script::answer(ui::Answer::No);
    ui::script::begin();
    EXPECT_TRUE(ui::script::shown().isEmpty());
    EXPECT_EQ(ui::script::last(), "");
    EXPECT_EQ(ui::msg_box("new", ui::Buttons::YesNo), ui::Answer::Yes);
}

TEST_F(Scripted, EndProgramThrowsInTests)
{
    EXPECT_THROW(ui::end_program(), ui::ProgramEnded);
}

// Real dialogs: the box is answered by a timer once it shows.
void when_dialog_shows(std::function<void(QWidget*)> act)
{
    // The action is copied into the timer's lambda, as this function has returned by the time it
    // runs.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

TEST(RealDialogs, MessageBoxShowsTextAndCaption)
{
    ASSERT_FALSE(ui::script::active());
    QString title, text;
    // Capturing locals by reference works because msg_box() does not return until the dialog is
    // closed, while they still exist.
    when_dialog_shows([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        // The click also closes the box; without it msg_box() would go on waiting.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ui::msg_box("Delete it?", ui::Buttons::YesNo), ui::Answer::No);
    EXPECT_EQ(title, "Quorvane");
    EXPECT_EQ(text, "Delete it?");
}

TEST(RealDialogs, InputBoxGivesTypedTextOrEmptyOnCancel)
{
    when_dialog_shows([](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textValue(), "start");
        dlg->setTextValue("changed");
        dlg->accept();
    });
    EXPECT_EQ(ui::input_box("Value?", "Title", "start"), "changed");

    // Rejecting gives an empty text, not the starting text "start".
    when_dialog_shows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui::input_box("Value?", "Title", "start"), "");
}

}  // namespace
