// Column tips, race pictures, the column action button's lists and "Show Class List".
#include "search_fixture.h"

#include "ButtonEx.h"
#include "references.h"

#include <QImage>

// Works on a one-row grid, so row 1 is the only row the tests address. Cells start empty and keep
// what set() put there, so a later tip in the same test also sees the earlier values.
class TipsTest : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        w->NPCGRID->setRowCount(1);
    }
    void set(int col, const QVariant& value) { w->NPCGRID->setCellValue(1, col, value); }
    // Seeds the label with "old tip" before asking for the tip. An empty result therefore proves
    // that the call cleared the label, and "old tip" proves that it never touched it.
    QString tip(int col)
    {
        w->help->setText("old tip");
        w->decode_columns_for_help(1, col);
        return w->help->text();
    }
    // Both sides of a picture comparison are brought to RGB32, because images with the same look
    // can differ in pixel format and then count as unequal.
    static QImage picture(const QString& path)
    {
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }
    QImage shown_picture() const { return w->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
    // Asks whether the window is loaded first, because forms::get would load it and so change the
    // very thing some tests count. Not loaded reads as an empty string.
    QString reference_text() const
    {
        return forms::loaded<references>() ? forms::get<references>()->output->toPlainText() : QString();
    }
};

TEST_F(TipsTest, TipsByColumn)
{
    set(5, 12);
    set(6, 1);
    set(7, 3);
    set(9, 1);
    set(16, 0);
    set(17, 0);
    // Columns 1, 3 and 5 take their tip from the race id in column 5. A zero in 16 or 17, and
    // columns 8 and 30, must give an empty tip, not leave the old one.
    const struct {
        int col;
        QString tip;
    } cases[] = {
        {1, "Race: Gnome"}, {3, "Race: Gnome"}, {5, "Race: Gnome"}, {6, "Class: Warrior"},
        {7, "Body Type: Undead"}, {9, "Female"}, {16, ""}, {17, ""}, {8, ""}, {30, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tip(c.col), c.tip) << c.col;
}

TEST_F(TipsTest, RacesBeyondRow512AreFound)
{
    set(5, 600);
    EXPECT_EQ(tip(5), "Race: Young Skeleton");
    set(5, 635);
    EXPECT_EQ(tip(2), "Race: Young Cockatrice");
}

TEST_F(TipsTest, UnknownIdsKeepThePicture)
{
    set(5, 12);
    set(9, 1);
    // Puts a known picture up first. The assertion stops the test if that fails, since the
    // comparison at its end would then say nothing.
    tip(5);
    const QImage before = shown_picture();
    ASSERT_EQ(before, picture("resources/images/12b.jpg"));
    set(5, 9999);
    // The failure texts have no space after the colon, unlike "Race: Gnome". The comparison is
    // exact, so the two forms must stay distinct.
    EXPECT_EQ(tip(4), "Race:Unknown");
    set(6, 99);
    EXPECT_EQ(tip(6), "Class:Unknown");
    set(7, 999);
    EXPECT_EQ(tip(7), "Body Type:Unknown");
    EXPECT_EQ(shown_picture(), before);
}

TEST_F(TipsTest, EmptyClassAndBodyTypeMatchEmptyRows)
{
    // Nothing was set in columns 6 and 7. An empty cell matches an entry with an empty name, so
    // the tip stops after "Class: " and is not "Class:Unknown".
    EXPECT_EQ(tip(6), "Class: ");
    EXPECT_EQ(tip(7), "Body Type: ");
}

TEST_F(TipsTest, GenderAndSize)
{
    // The text "x" must not be read as the number 0, which would give "Male".
    const struct {
        QVariant gender;
        QString tip;
    } genders[] = {{0, "Male"}, {1, "Female"}, {2, "Monster"}, {3, ""}, {QString("x"), ""}};
    for (const auto& g : genders) {
        set(9, g.gender);
        EXPECT_EQ(tip(9), g.tip) << g.gender.toString().toStdString();
    }
    // Both sides of the limits are tried: 4 is still dwarf and 4.5 human, 7 is human and 7.1 super
    // human. 19.5 lies above the super human range and below giant, so its tip is empty.
    const struct {
        double size;
        QString tip;
    } sizes[] = {{0, "dwarf sized"}, {4, "dwarf sized"}, {4.5, "human sized"}, {7, "human sized"},
                 {7.1, "super human sized"}, {19, "super human sized"}, {19.5, ""}, {20, "giant sized"},
                 {250, "giant sized"}};
    for (const auto& s : sizes) {
        set(12, s.size);
        EXPECT_EQ(tip(12), s.tip) << s.size;
    }
}

TEST_F(TipsTest, MerchantAndSpellList)
{
    // List 8 exists with a NULL name and gives an empty tip, while id 9 has no row and gives the
    // error text. The two must not be mixed up.
    testdb::exec("INSERT INTO npc_spells (id, name) VALUES (7, 'Shaman Spells'), (8, NULL)");
    set(16, 1000);
    EXPECT_EQ(tip(16), "A Merchant!");
    set(16, QString("abc"));
    EXPECT_EQ(tip(16), "");
    const struct {
        QVariant cell;
        QString tip;
    } cases[] = {{7, "Shaman Spells"}, {9, "Error:Bad Spell List!"}, {8, ""}};
    for (const auto& c : cases) {
        set(17, c.cell);
        EXPECT_EQ(tip(17), c.tip);
    }
    set(17, 0);
    // A zero means no spell list and has to be answered without asking the database, so the
    // statement counter may not move.
    const long long before = data::statements_sent();
    EXPECT_EQ(tip(17), "");
    EXPECT_EQ(data::statements_sent(), before);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(TipsTest, NoRowsNoTip)
{
    w->NPCGRID->setRowCount(0);
    // With no rows the call returns before it writes to the label.
    EXPECT_EQ(tip(5), "old tip");
}

TEST_F(TipsTest, PicturesByRaceGenderAndTexture)
{
    // The race decides what picks the letter. Race 12 with gender 1 and texture 5 gives b, from
    // the gender; race 75 with gender 0 and texture 3 gives d, the fourth letter counted from
    // texture 0. Texture 10 of race 75 has no picture and falls back to vuzarorev.bmp.
    const struct {
        int race, gender, texture;
        QString file;
    } cases[] = {
        {12, 1, 5, "images/12b.jpg"},  {5, 2, 0, "vuzarorev.bmp"},   {75, 0, 3, "images/75d.jpg"},
        {128, 1, 0, "images/128b.jpg"}, {330, 0, 4, "images/330a.jpg"}, {13, 1, 0, "images/13a.jpg"},
        {13, 0, 5, "vuzarorev.bmp"},    {75, 0, 10, "vuzarorev.bmp"},   {0, 0, 0, "vuzarorev.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.race));
        set(5, c.race);
        set(9, c.gender);
        set(10, c.texture);
        w->decode_columns_for_help(1, 30);  // no tip, the picture still follows
        EXPECT_EQ(shown_picture(), picture("resources/" + c.file));
    }
}

TEST_F(TipsTest, ListsOfTheColumnButton)
{
    const struct {
        int col;
        QString starts;
    } cases[] = {
        {9, "Gender ID's and Gender\n0   Male\n1   Female\n2   Monster\n"},
        {12, "Size Info\n4 dwarf sized\n6 human sized\n8 super human sized\n20+ giant sized\n"},
        {7, "Body Type ID's and Body Type\n0  Unknown\n1  Humanoid\n"},
    };
    for (const auto& c : cases) {
        // Emptied because a class tip left in the label can make the click open the class list;
        // here only the column may decide.
        w->help->setText("");
        w->NPCGRID->setCurCell(1, c.col);
        w->ButtonEx1_Click();
        ASSERT_TRUE(forms::loaded<references>());
        EXPECT_TRUE(forms::get<references>()->isVisible());
        EXPECT_TRUE(reference_text().startsWith(c.starts)) << reference_text().left(80).toStdString();
    }
}

TEST_F(TipsTest, ClassListFromTheTipAndFromTheMenu)
{
    set(6, 99);
    tip(6);  // "Class:Unknown" still opens the class list
    w->NPCGRID->setCurCell(1, 6);
    w->ButtonEx1_Click();
    const QString list = reference_text();
    EXPECT_TRUE(list.startsWith("Class ID's and Class\n1\tWarrior\n")) << list.left(60).toStdString();
    // The count pins the length of the list, so a lost or added row shows even when the first
    // lines still match.
    EXPECT_EQ(list.count('\n'), 38);
    // Overwritten so that the last comparison proves the menu wrote the list again and did not
    // just leave it standing.
    forms::get<references>()->output->setPlainText("other");
    ASSERT_TRUE(w->class_listx->isEnabled());
    w->class_listx->trigger();
    EXPECT_EQ(reference_text(), list);
}

// Columns without an action: the click shows no list, opens no tool window, says nothing and keeps the tip,
// while every tool window's opener is there; the same click on the gender column does show its list.
TEST_F(TipsTest, ColumnsWithoutAnActionShowNothing)
{
    QStringList opened;
    w->open_stat_adjuster = [&] { opened << "stats"; };
    w->open_name_generator = [&] { opened << "names"; };
    w->open_race_picture_browser = [&] { opened << "races"; };
    w->open_merchant_editor = [&] { opened << "merchant"; };
    w->open_spell_list_overview = [&] { opened << "spells"; };
    for (int col : {0, 3, 11, 13, 15, 18, 25, 40}) {
        w->help->setText("Faction: none");
        // Grid rows and columns count from 1, so column 0 goes with row 0 and stands for no cell
        // at all.
        w->NPCGRID->setCurCell(col == 0 ? 0 : 1, col);
        w->ButtonEx1_Click();
        EXPECT_EQ(w->help->text(), "Faction: none") << col;
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(",").toStdString();
    EXPECT_TRUE(shown().isEmpty());
    // Only the main window is loaded, so the references window was not even created hidden.
    EXPECT_EQ(forms::count(), 1);
    w->NPCGRID->setCurCell(1, 9);
    w->ButtonEx1_Click();
    EXPECT_TRUE(reference_text().contains("Female"));
    EXPECT_TRUE(opened.isEmpty());
}

// The button is on only where its click shows a list now: the other columns' tool windows are not
// part of the program yet. A press decides it, and so does a key move, since the click acts on the
// grid's current column.
TEST_F(TipsTest, ColumnButtonIsOnOnlyWhereItShowsSomething)
{
    set(5, 1);
    set(6, 1);
    // The order of the cases matters because they share one tip label. Column 6 leaves a class
    // tip, which column 1 then relies on; columns 2 to 5 replace it, so the second press on column
    // 1 expects the button off.
    const struct {
        int col;
        bool on;
    } cases[] = {{7, true},  {9, true},   {12, true},  {6, true},   {1, true},  // column 1 keeps the class tip
                 {2, false}, {3, false},  {4, false},  {5, false},  {1, false}, // now a race tip
                 {8, false}, {10, false}, {16, false}, {17, false}, {25, false}};
    for (const auto& c : cases) {
        w->NPCGRID->setCurCell(1, c.col);
        w->NPCGRID_CellMouseEvent(1, 1, c.col);
        EXPECT_EQ(w->ButtonEx1->isEnabled(), c.on) << "press on column " << c.col;
    }
    // A key move onto column 1 after a class tip: the click there shows the class list.
    w->NPCGRID->setCurCell(1, 6);
    w->NPCGRID_CellMouseEvent(1, 1, 6);
    w->NPCGRID->setCurCell(1, 1);
    w->NPCGRID_GridKeyEvent();
    EXPECT_FALSE(w->ButtonEx1->isEnabled());  // the key move renewed the tip: "Race: ..."
    w->NPCGRID->setCurCell(1, 12);
    w->NPCGRID_GridKeyEvent();
    EXPECT_TRUE(w->ButtonEx1->isEnabled());
}

// Black "+" on the red and blue button cannot be read: those two get white.
TEST_F(TipsTest, ColumnButtonCaptionIsReadableOnItsColour)
{
    // White and black have equal colour parts, so these values hold whichever order OleColor
    // stores red and blue in.
    const struct {
        int col;
        OleColor fore;
    } cases[] = {{4, 0xFFFFFFu}, {6, 0xFFFFFFu}, {1, 0x000000u}, {2, 0x000000u}, {16, 0x000000u}, {8, 0xFFFFFFu}};
    for (const auto& c : cases) {
        w->NPCGRID_CellMouseEvent(1, 0, c.col);
        EXPECT_EQ(w->ButtonEx1->ForeColor(), c.fore) << "column " << c.col;
    }
}
