/*
 * Drives the open editor window's grids and buttons directly and reads the result back from the
 * widgets; no test here saves. SetUp opens the window after the base fixture has loaded the main
 * window. Where the item grid and the buffer behave alike, one loop runs the same steps on both,
 * each paired with its own button.
 */
#include "merchant_fixture.h"

#include <QScrollArea>

namespace {

class MerchantEdit : public MerchantFixture {
protected:
    void SetUp() override
    {
        MerchantFixture::SetUp();
        open();
    }
    QList<QWidget*> buffer_part() const { return {e->buffer, e->LiteBtnCtrl7, e->LiteBtnCtrl3, e->LiteBtnCtrl2}; }
    // isHidden tells whether the widget itself was hidden, so the answer does not depend on its
    // parents being on screen. The flags come in buffer_part order: the grid, then its three
    // buttons.
    QList<bool> shown_state() const
    {
        QList<bool> out;
        for (QWidget* w : buffer_part())
            out << !w->isHidden();
        return out;
    }
};

TEST_F(MerchantEdit, BufferToggleShowsAndHidesTheBufferWithItsButtons)
{
    EXPECT_EQ(shown_state(), (QList<bool>{false, true, true, true}));
    EXPECT_EQ(e->Buffer_toggle->text(), "Show Buffer");
    e->Buffer_toggle->click();
    EXPECT_EQ(shown_state(), (QList<bool>{true, true, true, true}));
    EXPECT_EQ(e->Buffer_toggle->text(), "Hide Buffer");
    e->Buffer_toggle->click();
    EXPECT_EQ(shown_state(), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(e->Buffer_toggle->text(), "Show Buffer");
    // The toggle goes by its caption: with a text that is neither of the two it sets, a click
    // shows nothing.
    e->Buffer_toggle->setText("Other");
    e->Buffer_toggle->click();
    EXPECT_EQ(shown_state(), (QList<bool>{false, false, false, false}));
}

TEST_F(MerchantEdit, RemoveItemsTakesTheSelectedRowsOfEitherGrid)
{
    const std::pair<qv::IGrid*, LiteBtnCtrl*> grids[] = {{e->items_grid, e->removerow}, {e->buffer, e->LiteBtnCtrl3}};
    for (const auto& [grid, button] : grids) {
        fill(grid, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}});
        select(grid, {});
        emit button->Click();
        EXPECT_EQ(column(grid, 1), (QStringList{"a", "b", "c", "d", "e"}));
        // Both rows must go by their old numbers. Taking row 2 first moves "e" up to row 4, so a
        // second removal by number would take "e" and leave "d".
        select(grid, {2, 4});
        emit button->Click();
        EXPECT_EQ(column(grid, 1), (QStringList{"a", "c", "e"}));
    }
}

TEST_F(MerchantEdit, TransfersSkipNamesTheTargetHolds)
{
    fill(e->buffer, {{"Sword", "5"}});
    fill(e->items_grid, {{"Sword", "6", "1", "3"}, {"Shield", "7", "2", "3"}, {"Shield", "8", "3", "3"}});
    // Matching is by name, not id: Sword 6 is skipped because the buffer has Sword 5. The second
    // Shield meets the first, just added, so 7 goes in and 8 does not.
    select(e->items_grid, {1, 2, 3});
    emit e->LiteBtnCtrl1->Click();  // Add to Buffer
    EXPECT_EQ(column(e->buffer, 1), (QStringList{"Sword", "Shield"}));
    EXPECT_EQ(column(e->buffer, 2), (QStringList{"5", "7"}));

    fill(e->items_grid, {{"Cloak", "9", "1", "3"}});
    select(e->buffer, {1, 2});
    emit e->LiteBtnCtrl2->Click();  // Add to Merchant
    EXPECT_EQ(column(e->items_grid, 1), (QStringList{"Cloak", "Sword", "Shield"}));
    EXPECT_EQ(column(e->items_grid, 2), (QStringList{"9", "5", "7"}));
    EXPECT_EQ(column(e->items_grid, 3), (QStringList{"1", "", ""}));
}

TEST_F(MerchantEdit, GridsEmptyOnRightPressAndOnX)
{
    const std::pair<qv::IGrid*, LiteBtnCtrl*> grids[] = {{e->items_grid, e->LiteBtnCtrl6}, {e->buffer, e->LiteBtnCtrl7}};
    for (const auto& [grid, x] : grids) {
        fill(grid, {{"a", "1"}, {"b", "2"}});
        grid->user_key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(grid->SelectedRows(), (QVector<int>{1, 2}));
        grid->user_press(2, 1, qv::IGrid::LeftButton);
        EXPECT_EQ(grid->RowCount(), 2);
        // A right press on one row empties the whole grid; the left press before it must not.
        grid->user_press(2, 1, qv::IGrid::RightButton);
        EXPECT_EQ(grid->RowCount(), 0);
        fill(grid, {{"a", "1"}});
        emit x->Click();
        EXPECT_EQ(grid->RowCount(), 0);
    }
}

TEST_F(MerchantEdit, ExpandShowsThePanelAndShrinkHidesIt)
{
    const QWidget* canvas = e->findChild<QScrollArea*>()->widget();
    EXPECT_EQ(e->height_twips(), 10950);
    // The panel's button lies below the canvas edge at first; the extra 1170 twips, 78 pixels at
    // 96 dpi, bring it into view.
    EXPECT_GT(e->LiteBtnCtrl4->geometry().top(), canvas->height());
    emit e->LiteBtnCtrl5->Click();
    EXPECT_EQ(e->height_twips(), 12120);
    EXPECT_EQ(e->LiteBtnCtrl5->Caption(), "Shrink");
    EXPECT_LT(e->LiteBtnCtrl4->geometry().bottom(), canvas->height());
    EXPECT_LT(e->percent->geometry().bottom(), canvas->height());
    emit e->LiteBtnCtrl5->Click();
    EXPECT_EQ(e->height_twips(), 10950);
    EXPECT_EQ(e->LiteBtnCtrl5->Caption(), "Expand");
}

TEST_F(MerchantEdit, DoubleClickOnTheZoneSetsAll)
{
    e->zonename->setText("qeynos");
    int clicks = 0;
    QObject::connect(e->zonename, &ZoneLabel::Click, [&] { ++clicks; });
    // Qt sends the second press of a double click as MouseButtonDblClick, so Click is counted
    // once.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease})
        mouse(e->zonename, t);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(e->zonename->text(), "ALL");
    EXPECT_EQ(e->zonename->toolTip(), "Dbl Click = \"ALL\"");
}

TEST_F(MerchantEdit, QuitAndGoBackCloseTheWindow)
{
    e->quit->trigger();
    EXPECT_FALSE(forms::loaded<Merchant_Editor>());
    // The first close leaves e pointing at the unloaded window, so a new one is needed.
    open();
    emit e->ButtonEx1->Click();
    EXPECT_FALSE(forms::loaded<Merchant_Editor>());
}

}  // namespace
