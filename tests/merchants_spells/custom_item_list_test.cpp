#include "merchant_fixture.h"

#include "Custom_item_list.h"
#include "CrLfTextBox.h"

namespace {

class PasteList : public MerchantFixture {};

TEST_F(PasteList, LinesEndedByALineBreakGoIntoTheBuffer)
{
    const struct {
        const char* text;
        QStringList names;
        QStringList ids;
        bool refused;
    } cases[] = {
        {"Sword\t1001\r\nShield\t1002\r\n", {"Sword", "Shield"}, {"1001", "1002"}, false},
        {"Sword\t1001\nShield\t1002\n", {"Sword", "Shield"}, {"1001", "1002"}, false},
        {"Sword\t1001\r\nShield\t1002", {"Sword"}, {"1001"}, false},
        {"Sword\t1001", {}, {}, false},
        {"", {}, {}, false},
        {"x\t12abc\r\ny\tabc\r\nz\t 12\r\nw\t7\textra\r\n", {"x", "y", "z", "w"}, {"12", "0", "12", "7"}, false},
        {"a\t1\r\nb\t2\r\nc\r\nd\t4\r\ne\t5\r\n", {"a", "b", "", "", ""}, {"1", "2", "", "", ""}, true},
        {"a\t1\r\n\r\n", {"a", ""}, {"1", ""}, true},
    };
    Merchant_Editor* e = open();
    for (const auto& c : cases) {
        fill(e->buffer, {{"Old", "1"}});
        e->buffer->setVisible(false);
        e->Buffer_toggle->setText("Show Buffer");
        shown().clear();
        auto* paste = forms::show<Custom_item_list>();
        paste->customlist->setText(c.text);
        paste->ok->click();
        EXPECT_EQ(column(e->buffer, 1), QStringList{"Old"} + c.names) << c.text;
        EXPECT_EQ(column(e->buffer, 2), QStringList{"1"} + c.ids) << c.text;
        if (c.refused) {
            EXPECT_EQ(shown(), QStringList{"Error - Format is itemname <tab> itemid - Please Copy/Paste from a text file"});
            EXPECT_TRUE(forms::loaded<Custom_item_list>());
            EXPECT_TRUE(e->buffer->isHidden());
            EXPECT_EQ(e->Buffer_toggle->text(), "Show Buffer");
            EXPECT_EQ(paste->customlist->text(), QString(c.text));
        } else {
            EXPECT_TRUE(shown().isEmpty());
            EXPECT_FALSE(forms::loaded<Custom_item_list>()) << c.text;
            EXPECT_FALSE(e->buffer->isHidden());
            EXPECT_EQ(e->Buffer_toggle->text(), "Hide Buffer");
        }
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
    EXPECT_EQ(e->buffer->RowCount(), 0);
}

// The editor's menu opens the window; pasting into a closed editor opens it, and its repair runs.
TEST_F(PasteList, PastingIntoAClosedEditorOpensIt)
{
    npc(10, "Anna", 41, 0);
    open()->paste_list->trigger();
    ASSERT_TRUE(forms::loaded<Custom_item_list>());
    forms::unload<Merchant_Editor>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
