// The race picture browser and the weapon and shield viewer.
#include "ClickLabel.h"
#include "ButtonEx.h"
#include "Forms.h"
#include "MainWindowFixture.h"
#include "Weapon_Shield_View.h"
#include "race_form_view.h"

#include <QDir>
#include <QFile>

namespace {

// ---- race picture browser ----

struct RaceBrowser : MainWindowFixture {
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The browser opens after the main window is set up, and each test starts from its freshly
        // loaded list.
        r = forms::show<race_form_view>();
    }
    QStringList race_names() const
    {
        QStringList out;
        for (int row = 1; row <= r->races_list->RowCount(); ++row)
            out << r->races_list->CellText(row, 2);
        return out;
    }
    int row_of(int race) const
    {
        for (int row = 1; row <= r->races_list->RowCount(); ++row)
            if (r->races_list->CellNumber(row, 1) == race)
                return row;
        // Rows count from 1, so 0 means that the race is not listed.
        return 0;
    }
    QList<int> shown_pictures() const
    {
        QList<int> out;
        // isHidden reads the slot's own flag and does not depend on whether the window around it
        // is on screen.
        for (int k = 0; k < 9; ++k)
            if (!r->Imagex[k]->isHidden())
                out << k;
        return out;
    }
    race_form_view* r = nullptr;
};

TEST_F(RaceBrowser, ListsEveryRaceWithItsIdAsANumber)
{
    EXPECT_EQ(r->windowTitle(), "RACES");
    EXPECT_NEAR(r->windowOpacity(), 240 / 255.0, 0.01);
    EXPECT_TRUE(r->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_EQ(r->races_list->RowCount(), 635);
    EXPECT_TRUE(r->races_list->CellIsNumber(1, 1));
    EXPECT_EQ(r->races_list->CellText(54, 1) + " " + r->races_list->CellText(54, 2), "54 Orc");
    EXPECT_EQ(r->fltr->text(), "orc");
    EXPECT_EQ(shown_pictures(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "the logo shows at load";
}

TEST_F(RaceBrowser, FilterNarrowsByNameIgnoringCaseAndResetBringsAllBack)
{
    QStringList orcs;
    for (int k = 1; k <= 635; ++k)
        if (Module1::race_table[k][2].contains("orc", Qt::CaseInsensitive))
            orcs << Module1::race_table[k][2];
    // A fixed count keeps the comparison below from passing with two empty lists.
    ASSERT_EQ(orcs.size(), 5);
    for (const char* text : {"orc", "ORC", "oRc"}) {
        // A filter works on the rows still listed, so each spelling needs the full list back
        // first.
        r->Command2_Click();
        r->fltr->setText(text);
        r->filter_Click();
        EXPECT_EQ(race_names(), orcs) << text;
    }
    r->fltr->setText("Greater");
    r->filter_Click();
    EXPECT_EQ(race_names(), QStringList{"Greater Orc"}) << "filters narrow";
    r->fltr->setText("");
    r->filter_Click();
    EXPECT_EQ(race_names(), QStringList{"Greater Orc"}) << "an empty text removes nothing";
    r->Command2_Click();
    EXPECT_EQ(r->races_list->RowCount(), 635);
}

TEST_F(RaceBrowser, PressOnARowShowsThePicturesThatExist)
{
    const int row = row_of(200);
    ASSERT_GT(row, 0);
    QDir images(dir.file("resources/images"));
    // The letter gives the slot: a is slot 0 and c is slot 2. The file for e exists but cannot be
    // read as a picture, so slot 4 has to stay hidden.
    for (const char* name : {"200a.jpg", "200c.jpg"})
        ASSERT_TRUE(QFile::copy(images.filePath("13a.jpg"), images.filePath(name)));
    dir.write("resources/images/200e.jpg", "not a picture");
    // Both mouse buttons have to give the same result.
    for (int press = 0; press < 2; ++press) {
        r->races_list->user_press(row, 2, press == 0 ? qv::IGrid::LeftButton : qv::IGrid::RightButton);
        EXPECT_EQ(shown_pictures(), (QList<int>{0, 2}));
    }
    // A press below the rows names no race and changes nothing.
    r->races_list->user_press(0, 1);
    EXPECT_EQ(shown_pictures(), (QList<int>{0, 2}));
    // A race with a picture per gender.
    r->races_list->user_press(row_of(1), 1);
    EXPECT_EQ(shown_pictures(), (QList<int>{0, 1}));
    EXPECT_FALSE(r->Imagex[0]->pixmap().isNull());
}

TEST_F(RaceBrowser, DoneDestroysTheWindowAndTheNextOneStartsAnew)
{
    r->fltr->setText("orc");
    r->filter_Click();
    r->Command1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<race_form_view>());
    // The new window lists all 635 races, so the filter died with the old one.
    EXPECT_EQ(forms::show<race_form_view>()->races_list->RowCount(), 635);
}

// ---- weapon and shield viewer ----

struct WeaponViewer : ModuleFixture {
    void TearDown() override
    {
        // The windows go before the base fixture takes down what they were opened on.
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
    }
    // The picture folder holding count pictures named weapon_0000.jpg, ... in list order.
    void make_folder(int count)
    {
        QDir folder(dir.file("resources/Weapon_Images"));
        // One real picture is read into memory before the folder is wiped, to be written back
        // under each new name.
        const QByteArray picture = read(folder.filePath("weapon_1.jpg"));
        ASSERT_FALSE(picture.isEmpty());
        folder.removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        // Padding to four digits makes name order equal number order: weapon_0009 comes before
        // weapon_0010.
        for (int i = 0; i < count; ++i)
            dir.write(QString("resources/Weapon_Images/weapon_%1.jpg").arg(i, 4, 10, QChar('0')), picture);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    Weapon_Shield_View* open() { return v = forms::show<Weapon_Shield_View>(); }
    // The list entries shown in slots 0 to 14 ("-" for an empty slot).
    QStringList page() const
    {
        QStringList out;
        for (int k = 0; k < 15; ++k) {
            const bool shows = !v->Imagex[k]->isHidden();
            // A slot without a picture carries the text ">", so picture and label are checked
            // against each other on every page read.
            EXPECT_EQ(v->nm[k]->text() == ">", !shows) << k;
            // Skips the seven characters of "weapon_" and takes four digits: weapon_0013.jpg gives
            // 0013.
            out << (shows ? v->nm[k]->text().mid(7, 4) : QString("-"));
        }
        return out;
    }
    static QStringList entries(int first, int last, int empty_before = 0, int empty_after = 0)
    {
        // entries(0, 13, 1) is one dash followed by 0000 to 0013, fifteen slots in all.
        QStringList out(empty_before, "-");
        for (int i = first; i <= last; ++i)
            out << QString("%1").arg(i, 4, 10, QChar('0'));
        return out + QStringList(empty_after, "-");
    }
    Weapon_Shield_View* v = nullptr;
};

TEST_F(WeaponViewer, FirstPageOfAnInstallationStartsAtThe501stPicture)
{
    const QStringList names =
        QDir("resources/Weapon_Images").entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The first page shows indexes 500 to 514, which takes at least 515 files.
    ASSERT_GT(names.size(), 514);
    open();
    EXPECT_EQ(v->windowTitle(), "Weapon and Shield Viewer");
    EXPECT_EQ(v->File1->count(), names.size());
    EXPECT_EQ(v->current_indx, 500);
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(v->nm[k]->text(), names[500 + k]);
    EXPECT_EQ(v->idnum->text(), "0");
}

TEST_F(WeaponViewer, ShortListStartsOverAndPagesByFourteen)
{
    make_folder(30);
    open();
    // Slot k shows entry current_indx + k, so a start of -1 leaves slot 0 empty and puts entry 0
    // in slot 1.
    EXPECT_EQ(v->current_indx, -1);
    EXPECT_EQ(page(), entries(0, 13, 1));
    v->Next_Page_Click();
    // A page moves the start by 14 while showing 15, so -1 becomes 13 and the last picture of one
    // page opens the next.
    EXPECT_EQ(page(), entries(13, 27));
    v->Next_Page_Click();  // 27 to 29, then nothing
    EXPECT_EQ(page(), entries(27, 29, 0, 12));
    // The start would be 27 + 14 = 41, beyond the last entry 29.
    v->Next_Page_Click();  // past the end: over again from the start
    EXPECT_EQ(v->current_indx, -1);
    EXPECT_EQ(page(), entries(0, 13, 1));
}

TEST_F(WeaponViewer, ClickOnANamePagesFromIt)
{
    make_folder(100);
    open();
    v->File1_Click(39);
    EXPECT_EQ(page(), entries(39, 53));
    v->Next_Page_Click();
    EXPECT_EQ(page(), entries(53, 67));
    v->File1->setCurrentRow(90);
    // The signal is emitted this time, to show that a click in the list reaches the same paging as
    // the direct call.
    emit v->File1->itemClicked(v->File1->item(90));
    EXPECT_EQ(page(), entries(90, 99, 0, 5));
}

TEST_F(WeaponViewer, EmptyFolderShowsNothingOnAnyPage)
{
    make_folder(0);
    open();
    EXPECT_EQ(v->File1->count(), 0);
    // Index -1 and all the others are out of range here, and paging on must cope with that too.
    EXPECT_EQ(page(), QStringList(15, "-"));
    v->Next_Page_Click();
    EXPECT_EQ(page(), QStringList(15, "-"));
}

TEST_F(WeaponViewer, ListHasNoCapOfFourThousandNames)
{
    make_folder(4200);
    open();
    EXPECT_EQ(v->File1->count(), 4200);
    v->File1_Click(4190);
    EXPECT_EQ(page(), entries(4190, 4199, 0, 5));
    // A full page from beyond the four thousandth name, where the one before ran out after ten
    // entries.
    v->File1_Click(4095);
    EXPECT_EQ(page(), entries(4095, 4109));
}

TEST_F(WeaponViewer, FileThatIsNotAPictureLeavesItsSlotEmpty)
{
    make_folder(20);
    dir.write("resources/Weapon_Images/weapon_0003.jpg", "not a picture");
    dir.write("resources/Weapon_Images/weapon_0004.txt", "notes");
    open();
    v->File1_Click(0);
    // The list runs ... weapon_0004.jpg, weapon_0004.txt, weapon_0005.jpg ...
    EXPECT_EQ(page(), entries(0, 2) + QStringList({"-", "0004", "-"}) + entries(5, 13));
    // The page shows the digits alone, which the .jpg and the .txt share; the full name tells
    // which of them has the picture.
    EXPECT_EQ(v->nm[4]->text(), "weapon_0004.jpg");
}

TEST_F(WeaponViewer, ClickOnAPictureGivesItsModelNumber)
{
    QDir folder(dir.file("resources/Weapon_Images"));
    const QByteArray picture = read(folder.filePath("weapon_1.jpg"));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    for (const char* name : {"shield_5.jpg", "weapon_123.jpg", "weapon_7.JPG", "Weapon_9.jpg"})
        dir.write(QString("resources/Weapon_Images/") + name, picture);
    open();
    v->File1_Click(0);
    // The lower-case "shield_", "weapon_" and ".jpg" are cut off, and case counts: "weapon_7.JPG"
    // keeps its ending and "Weapon_9.jpg" its beginning. The list itself sorts without regard to
    // case.
    const QStringList numbers{"5", "123", "7.JPG", "Weapon_9"};
    for (int k = 0; k < 4; ++k) {
        v->Imagex_Click(k);
        EXPECT_EQ(v->idnum->text(), numbers[k]) << v->nm[k]->text().toStdString();
    }
    // An empty slot is not clickable.
    v->Imagex_Click(6);
    EXPECT_EQ(v->idnum->text(), "Weapon_9");
}

// The long note about the grid's fields is a line of its own across the window, clear of the pictures' names.
TEST_F(WeaponViewer, TheFieldNoteHasAFullWidthLineOfItsOwn)
{
    open();
    // The layout has to settle before positions and sizes are read.
    v->adjustSize();
    QCoreApplication::processEvents();
    // Positions are mapped to the window, since a widget's own position is relative to its parent
    // and could not be compared across parents.
    const QRect note(v->nm[17]->mapTo(v, QPoint(0, 0)), v->nm[17]->size());
    EXPECT_GE(note.width(), v->width() * 9 / 10) << "as wide as the window";
    EXPECT_LE(note.height(), 2 * v->nm[17]->fontMetrics().lineSpacing() + 4) << "two lines at most";
    for (QWidget* other : std::initializer_list<QWidget*>{v->idnum, v->nm[15], v->Next_Page, v->done, v->nm[14],
                                                           v->nm[12], v->File1})
        EXPECT_FALSE(note.intersects(QRect(other->mapTo(v, QPoint(0, 0)), other->size())))
            << other->metaObject()->className();
}

}  // namespace
