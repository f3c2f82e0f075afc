/*
 * Drives the paste window of the merchant editor: text goes into its box, a button is clicked, and
 * the editor's buffer grid, the messages and the state of both windows are compared. An accepted
 * list is appended to the buffer, shows it and closes the paste window. A refused one brings a
 * single message and leaves the paste window open with its text. The last test closes the editor
 * first, so that a paste has to load it again.
 */
#include "merchant_fixture.h"

#include "Custom_item_list.h"
#include "CrLfTextBox.h"

namespace {

class PasteList : public MerchantFixture {};

const QString kNoTab = "Error - Format is itemname <tab> itemid - Please Copy/Paste from a text file";

// The refusal of a pasted line whose id is not a whole number.
QString bad_id(int line, const QString& shown, const QString& id, const char* what = "not a number")
{
    // The number is filled in first and the three texts together in one step, so a percent sign
    // inside a pasted text is not taken for another placeholder.
    return QString("The item id of line %1, %2, holds %3, which is %4. Nothing from the list was added to the "
                   "buffer.")
        .arg(line)
        .arg(shown, id, what);
}

TEST_F(PasteList, LinesEndedByALineBreakGoIntoTheBuffer)
{
    const QString zwsp = QString(QChar(0x200B));  // the text box keeps it (a no-break space becomes a space)
    // Only lines ended by a break are read, so the Shield line without one is left out. Blanks
    // around an id are dropped, a third field is ignored, and 1e3 counts as 1000. Where the third
    // of five lines has no tab, the buffer still gains five rows: a and b are filled and the other
    // three stay empty.
    const struct {
        QString text;
        QStringList names;
        QStringList ids;
        QString refused;  // the message; empty: none
    } cases[] = {
        {"Sword\t1001\r\nShield\t1002\r\n", {"Sword", "Shield"}, {"1001", "1002"}, {}},
        {"Sword\t1001\nShield\t1002\n", {"Sword", "Shield"}, {"1001", "1002"}, {}},
        {"Sword\t1001\r\nShield\t1002", {"Sword"}, {"1001"}, {}},
        {"Sword\t1001", {}, {}, {}},
        {"", {}, {}, {}},
        {"z\t 12\r\nw\t7\textra\r\nv\t1e3 \r\n", {"z", "w", "v"}, {"12", "7", "1000"}, {}},
        {"a\t1\r\nb\t2\r\nc\r\nd\t4\r\ne\t5\r\n", {"a", "b", "", "", ""}, {"1", "2", "", "", ""}, kNoTab},
        {"a\t1\r\n\r\n", {"a", ""}, {"1", ""}, kNoTab},
        // ids read whole: a line whose id is no whole number keeps the whole paste out of the buffer
        {"item 2000\t2,000\r\n", {}, {}, bad_id(1, "\"item 2000<tab>2,000\"", "\"2,000\"")},
        {"a\t1\r\nitem 13\t13abc\r\n", {}, {}, bad_id(2, "\"item 13<tab>13abc\"", "\"13abc\"")},
        {"a\t2.5\r\n", {}, {}, bad_id(1, "\"a<tab>2.5\"", "\"2.5\"", "not a whole number")},
        {"a\t\r\n", {}, {}, bad_id(1, "\"a<tab>\"", "\"\"")},
        {"a\t" + zwsp + "12\r\n", {}, {},
         bad_id(1, "\"a<tab>" + zwsp + "12\" (with a zero-width space (U+200B) in it)",
                "\"" + zwsp + "12\" (with a zero-width space (U+200B) in it)")},
        {"a\tx\r\nb\r\n", {}, {}, bad_id(1, "\"a<tab>x\"", "\"x\"")},
        // a line without a tab ends the reading: what follows it is not read
        {"a\t1\r\nb\r\nc\tx\r\n", {"a", "", ""}, {"1", "", ""}, kNoTab},
    };
    Merchant_Editor* e = open();
    for (const auto& c : cases) {
        const std::string what = c.text.toStdString();
        // The row already there shows that a paste adds below it and replaces nothing.
        fill(e->buffer, {{"Old", "1"}});
        // Starts with the buffer hidden and its button set to match, so the checks can tell a
        // paste that reveals the buffer from one that leaves it alone.
        e->buffer->setVisible(false);
        e->Buffer_toggle->setText("Show Buffer");
        shown().clear();
        auto* paste = forms::show<Custom_item_list>();
        paste->customlist->setText(c.text);
        paste->ok->click();
        EXPECT_EQ(column(e->buffer, 1), QStringList{"Old"} + c.names) << what;
        EXPECT_EQ(column(e->buffer, 2), QStringList{"1"} + c.ids) << what;
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(shown(), QStringList{c.refused}) << what;
            EXPECT_TRUE(forms::loaded<Custom_item_list>());
            EXPECT_TRUE(e->buffer->isHidden());
            EXPECT_EQ(e->Buffer_toggle->text(), "Show Buffer");
            EXPECT_EQ(paste->customlist->text(), c.text);
        } else {
            EXPECT_TRUE(shown().isEmpty()) << what;
            EXPECT_FALSE(forms::loaded<Custom_item_list>()) << what;
            EXPECT_FALSE(e->buffer->isHidden());
            EXPECT_EQ(e->Buffer_toggle->text(), "Hide Buffer");
        }
        // A refused paste leaves the window loaded; without this the next case would get that same
        // window.
        forms::unload<Custom_item_list>();
    }
}

TEST_F(PasteList, ClearListAndNevermindWriteNothing)
{
    Merchant_Editor* e = open();
    auto* paste = forms::show<Custom_item_list>();
    paste->customlist->setText("Sword\t1001\r\n");
    paste->Command1->click();
    EXPECT_EQ(paste->customlist->text(), "");
    paste->customlist->setText("Sword\t1001\r\n");
    paste->Command2->click();
    EXPECT_FALSE(forms::loaded<Custom_item_list>());
    // Neither button may pass the text on, although it was a valid line both times.
    EXPECT_EQ(e->buffer->RowCount(), 0);
}

// The editor's menu opens the window; pasting into a closed editor opens it, and its repair runs.
TEST_F(PasteList, PastingIntoAClosedEditorOpensIt)
{
    npc(10, "Anna", 41, 0);
    open()->paste_list->trigger();
    ASSERT_TRUE(forms::loaded<Custom_item_list>());
    forms::unload<Merchant_Editor>();
    // Carries out the editor's deletion now, so the paste below really meets a closed editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Clears the merchant id behind the editor's back. Only the repair that runs when the editor
    // loads again can make it nonzero, which the last check looks for.
    testdb::exec("UPDATE npc_types SET merchant_id=0");
    auto* paste = forms::get<Custom_item_list>();
    paste->customlist->setText("Sword\t1001\r\n");
    paste->ok->click();
    ASSERT_TRUE(forms::loaded<Merchant_Editor>());
    Merchant_Editor* e = forms::get<Merchant_Editor>();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(column(e->buffer, 1), QStringList{"Sword"});
    EXPECT_NE(testdb::scalar("SELECT merchant_id FROM npc_types WHERE id=10"), "0");
}

}  // namespace
