// The armour tint tool: colour texts, the picker, favourites, writing, loading and assigning tint sets.
#include "ColorBox.h"
#include "Forms.h"
#include "Lenient.h"
#include "ModuleFixture.h"
#include "OtherSession.h"
#include "RowsFreeAtBox.h"
#include "SharedDb.h"
#include "tintmaker.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// Names run slot by slot and red, green, blue within a slot: red1h, grn1h, blu1h, red2c and so on,
// 27 in all. add_tint() binds its numbers in this order, so a changed order would put colours into
// other slots.
const QStringList kColourColumns = [] {
    QStringList cols;
    for (const char* s : {"1h", "2c", "3a", "4b", "5g", "6l", "7f", "8x", "9x"})
        for (const char* c : {"red", "grn", "blu"})
            cols << QString(c) + s;
    return cols;
}();

struct TintTool : ModuleFixture {
    // The windows go first, and their deferred deletion is forced here, so none of them outlives
    // what the base fixture takes down.
    void TearDown() override
    {
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
    }

    // Helpers such as list() and slot_colours() read through t, which is null until this runs.
    // After forms::unload_all() it has to run again before t is used.
    tintmaker* open() { return t = forms::get<tintmaker>(); }

    // A tint set whose slot k has the colour (base + 3k, base + 3k + 1, base + 3k + 2).
    static void add_tint(int id, const QString& name, int base)
    {
        // Slot 2 of base 10 holds 16, 17, 18, counting slots from zero. The last part is base +
        // 26, so a base up to 229 keeps the parts within 0 to 255.
        QVariantList values{id, name};
        for (int i = 0; i < 27; ++i)
            values << base + i;
        // The 29 placeholders stand for the id, the name and 27 colour parts; they must match the
        // length of values.
        testdb::exec("INSERT INTO npc_types_tint (id,tint_set_name," + kColourColumns.join(',') + ") VALUES (" +
                         QStringList(29, "?").join(',') + ")",
                     values);
    }
    static QStringList tint_row(int id)
    {
        // Tests index this row by position: 0 is the id, 1 the name, and slot k starts at 2 + 3k.
        // A missing set gives an empty list.
        const auto rows = testdb::rows("SELECT * FROM npc_types_tint WHERE id=?", {id});
        return rows.isEmpty() ? QStringList() : rows.first();
    }
    // The statement returns the table name and then the checksum, hence value(1). Equal checksums
    // before and after a step stand for unchanged table contents.
    static QString checksum() { return testdb::rows("CHECKSUM TABLE npc_types_tint").first().value(1); }

    // Red sits in the lowest byte: colour(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121. QRgb has
    // red and blue the other way round, so picture pixels must be taken apart before they are
    // compared.
    static qint32 colour(int r, int g, int b) { return r | (g << 8) | (b << 16); }
    QStringList list() const
    {
        QStringList out;
        for (int r = 1; r <= t->tintgrid->RowCount(); ++r)
            out << t->tintgrid->CellText(r, 1) + " " + t->tintgrid->CellText(r, 2);
        return out;
    }
    // Grid rows count from 1, which leaves 0 free to mean that the id is not listed.
    int list_row_of(const QString& id) const
    {
        for (int r = 1; r <= t->tintgrid->RowCount(); ++r)
            if (t->tintgrid->CellText(r, 1) == id)
                return r;
        return 0;
    }
    QList<qint32> slot_colours() const
    {
        QList<qint32> out;
        for (ColorBox* b : t->armour_tint)
            out << b->color();
        return out;
    }

    // Set 4 "Guard" (colours 10..36) shown in the slots by LOAD TINT.
    void load_guard()
    {
        // The set must be stored before open(), because opening the window fills the list. The
        // press then makes its row the current one, which paste_Click() needs.
        add_tint(4, "Guard", 10);
        open();
        t->tintgrid->user_press(list_row_of("4"), 1);
        t->paste_Click();
        // A failed ASSERT leaves only this helper and the calling test goes on.
        ASSERT_EQ(t->tint_name->text(), "Guard");
    }
    // The stored set 4 as "name r,g,b r,g,b ..." for the first four slots.
    static QString guard()
    {
        const QStringList row = tint_row(4);
        if (row.isEmpty())
            return "gone";
        // Slot k is taken from position 2 + 3k, so k = 1 reads positions 5 to 7, "13,14,15" for a
        // freshly added set. Changes to slots 5 to 9 do not show in this text.
        QStringList out{row[1]};
        for (int k = 0; k < 4; ++k)
            out << row.mid(2 + 3 * k, 3).join(',');
        return out.join(' ');
    }

    tintmaker* t = nullptr;
};

void press(QWidget* w, QPoint at, Qt::MouseButton button)
{
    // sendEvent() handles the press before it returns, so the caller can check the result at once,
    // and the event may live on the stack.
    QMouseEvent e(QEvent::MouseButtonPress, at, w->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Drops data of the given type onto a box, as a drag from another widget ends there.
bool drop(QWidget* target, const QString& type)
{
    QMimeData mime;
    // The payload is deliberately unlike the colours under test: a favourite that took its colour
    // from these bytes would fail the check for the selected colour.
    mime.setData(type, "12345");
    QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A drag refused on entering never gets as far as a drop, so the drop event is sent only after
    // acceptance.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(3, 3), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

// ---- colour texts ----

TEST_F(TintTool, ColourTextShowsTwoHexDigitsAndPlainDecimals)
{
    open();
    const struct {
        qint32 colour;
        const char* text;
        int r, g, b;
    } cases[] = {
        {colour(255, 128, 0), "HEX:FF8000\r\nDEC:255,128,0", 255, 128, 0},
        {colour(10, 11, 12), "HEX:0A0B0C\r\nDEC:10,11,12", 10, 11, 12},
        {qint32(0xFF000000u) | colour(1, 2, 3), "HEX:010203\r\nDEC:1,2,3", 1, 2, 3},  // the top byte is ignored
    };
    for (const auto& c : cases) {
        t->color_text_display(c.colour);
        EXPECT_EQ(t->HEX_DEC_DISPLAY->text(), c.text);
        // The box keeps the value as passed, top byte included; the texts and the three parts in
        // Module1 leave that byte out.
        EXPECT_EQ(t->color_selected->color(), c.colour);
        EXPECT_EQ((QList<int>{Module1::color_red, Module1::color_green, Module1::color_blue}),
                  (QList<int>{c.r, c.g, c.b}));
    }
}

TEST_F(TintTool, Hex2DecReadsHexadecimalTextsOnly)
{
    const struct {
        const char* text;
        // Sixty-four bits are needed because "FFFFFFFF" is 4294967295, above the range of qint32.
        // The optional keeps an unreadable text apart from the empty one, which counts as 0.
        std::optional<qint64> value;
    } cases[] = {
        {"FF", 255},        {"ff", 255}, {"&Hff", 255}, {"&hFF", 255}, {"", 0},
        {"G1", std::nullopt}, {"-1", std::nullopt}, {"FFFFFFFF", 4294967295LL},
        {"123456789A", 0x3456789A},  // only the last eight digits count
        {"12 4", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tintmaker::HEX2DEC(c.text), c.value) << c.text;
}

// ---- picker, slots and favourites on screen ----

TEST_F(TintTool, PressOnThePickerTakesThePixelUnderThePointer)
{
    open();
    // The test reads the picture itself and takes the expected colours from it. The size is
    // asserted first because the press positions are used directly as pixel coordinates.
    const QImage picture("resources/tint_picker.png");
    ASSERT_EQ(picture.size(), QSize(256, 256));
    EXPECT_EQ(t->HEX_DEC_DISPLAY->text(), "");
    // Before any press the box is already red while the text is still empty.
    EXPECT_EQ(t->color_selected->color(), colour(255, 0, 0));
    const struct {
        QPoint at;
        Qt::MouseButton button;
    } presses[] = {{{10, 10}, Qt::LeftButton}, {{128, 128}, Qt::RightButton}, {{128, 20}, Qt::MiddleButton},
                   {{200, 90}, Qt::LeftButton}};
    // Four different colours show that the position matters; presses that all gave one colour
    // could not pass.
    QSet<qint32> seen;
    for (const auto& p : presses) {
        press(t->colorsp, p.at, p.button);
        const QRgb px = picture.pixel(p.at);
        EXPECT_EQ(t->color_selected->color(), colour(qRed(px), qGreen(px), qBlue(px))) << p.at.x() << "," << p.at.y();
        seen << t->color_selected->color();
    }
    EXPECT_EQ(seen.size(), 4);
    // The swatch in the top left corner is black, the middle of the hexagon white.
    press(t->colorsp, {10, 10}, Qt::LeftButton);
    EXPECT_EQ(t->HEX_DEC_DISPLAY->text(), "HEX:000000\r\nDEC:0,0,0");
    press(t->colorsp, {128, 128}, Qt::LeftButton);
    EXPECT_EQ(t->HEX_DEC_DISPLAY->text(), "HEX:FFFFFF\r\nDEC:255,255,255");
}

TEST_F(TintTool, SlotsAndFavouritesTakeTheSelectedColour)
{
    open();
    for (ColorBox* b : t->armour_tint)
        EXPECT_EQ(b->color(), 0xFFFFFF);
    t->color_text_display(colour(1, 2, 3));
    t->armour_tint_Click(4);
    EXPECT_EQ(t->armour_tint[4]->color(), colour(1, 2, 3));

    // A colour dragged from the selected box lands on the favourite; other drags are refused.
    EXPECT_TRUE(drop(t->mycolor[3], ColorBox::kMime));
    // The favourite has the selected box's colour, not the bytes carried by the drag.
    EXPECT_EQ(t->mycolor[3]->color(), colour(1, 2, 3));
    // Another selected colour is set first, so that a wrongly accepted drop would turn the white
    // favourite into 9,9,9.
    t->color_text_display(colour(9, 9, 9));
    EXPECT_FALSE(drop(t->mycolor[5], "text/plain"));
    EXPECT_EQ(t->mycolor[5]->color(), 0xFFFFFF);

    // A click on a favourite selects it.
    t->mycolor_Click(3);
    // The selected colour was 9,9,9 until this click, so 1,2,3 can only have come from the
    // favourite.
    EXPECT_EQ(t->color_selected->color(), colour(1, 2, 3));
    EXPECT_EQ(t->HEX_DEC_DISPLAY->text(), "HEX:010203\r\nDEC:1,2,3");
}

TEST_F(TintTool, FavouritesSaveAsNumbersAndLoadBack)
{
    open();
    // The list mixes white, a negative number, zero and small values, so both the sign and the
    // padding of the file format are exercised.
    const QList<qint32> colours{16777215, -1, 0, 255, colour(1, 2, 3), 65280, 7, 8, 9, 10, 11, 12};
    for (int k = 0; k < 12; ++k)
        t->mycolor[k]->setColor(colours[k]);
    t->save_colors_x_Click();
    const QByteArray bytes = dir.read("resources/mycolors.ini");
    // A number that is not negative has a space where the minus sign would stand, each number is
    // followed by a space, and lines end in CR LF. 197121 is colour(1, 2, 3).
    EXPECT_TRUE(bytes.startsWith(" 16777215 \r\n-1 \r\n 0 \r\n 255 \r\n 197121 \r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith(" 12 \r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 12);

    // A new window starts with white favourites, so the colours checked below must come from the
    // file and not from the window that saved them.
    forms::unload_all();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    open();
    for (ColorBox* b : t->mycolor)
        EXPECT_EQ(b->color(), 0xFFFFFF) << "favourites are not loaded at open";
    t->load_colors_x_Click();
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(t->mycolor[k]->color(), colours[k]) << k;
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(TintTool, FavouritesLoadChangesNothingUnlessAllTwelveRead)
{
    open();
    const struct {
        const char* content;  // nullptr: no file
        const char* says;
    } cases[] = {
        {nullptr, "cannot be read"},
        {" 1 \r\n 2 \r\n 3 \r\n", "holds 3 of the 12"},
        {" 1 \r\n 2 \r\n red \r\n 4 \r\n 5 \r\n 6 \r\n 7 \r\n 8 \r\n 9 \r\n 10 \r\n 11 \r\n 12 \r\n", "\"red\""},
        {" 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n 6 \r\n 7 \r\n 8 \r\n 9 \r\n 10 \r\n 11 \r\n 99999999999 \r\n", "colour 12"},
    };
    for (const auto& c : cases) {
        // The file is removed for each case, so the first one really runs without a file and no
        // case reads what an earlier one left.
        QFile::remove(dir.file("resources/mycolors.ini"));
        if (c.content)
            dir.write("resources/mycolors.ini", c.content);
        shown().clear();
        t->load_colors_x_Click();
        ASSERT_EQ(shown().size(), 1) << (c.content ? c.content : "no file");
        EXPECT_TRUE(shown()[0].contains(c.says)) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains("resources/mycolors.ini"));
        // Even the valid numbers ahead of a bad line are not applied: the load needs all twelve
        // before it changes a box. 99999999999 is a number, but too large for a 32-bit colour.
        for (ColorBox* b : t->mycolor)
            EXPECT_EQ(b->color(), 0xFFFFFF);
    }
}

// ---- the list of stored sets ----

TEST_F(TintTool, ListShowsTheStoredSetsAndAnEmptyTableLeavesIt)
{
    // The higher id is inserted first, so the list below shows the order of ids and not that of
    // insertion.
    add_tint(3, "Forest Green", 10);
    add_tint(1, "Qeynos Blue", 20);
    open();
    EXPECT_EQ(list(), (QStringList{"1 Qeynos Blue", "3 Forest Green"}));
    EXPECT_EQ(Module1::record_count, 2);
    testdb::exec("DELETE FROM npc_types_tint");
    t->load_tint_grid();
    EXPECT_EQ(list(), (QStringList{"1 Qeynos Blue", "3 Forest Green"}));
    // The count follows the query even though the rows on screen stay.
    EXPECT_EQ(Module1::record_count, 0);
}

// ---- writing and loading a set ----

TEST_F(TintTool, WrittenSetLoadsBackIntoAllNineSlots)
{
    open();
    QList<qint32> colours;
    for (int k = 0; k < 9; ++k) {
        // The 27 parts all differ, from 1,2,3 in the first slot to 81,82,83 in the last, so a
        // swapped slot or colour part shows up.
        colours << colour(10 * k + 1, 10 * k + 2, 10 * k + 3);
        t->armour_tint[k]->setColor(colours[k]);
    }
    t->tint_value->setText("7");
    t->tint_name->setText("Mine, \"quoted\"");
    const long long before = data::statements_sent();
    t->Command1_Click();
    EXPECT_LE(data::statements_sent() - before, 8) << "a write is a fixed few statements";
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    QStringList expected{"7", "Mine, \"quoted\""};
    for (int k = 0; k < 9; ++k)
        expected << QString::number(10 * k + 1) << QString::number(10 * k + 2) << QString::number(10 * k + 3);
    EXPECT_EQ(tint_row(7), expected);
    // tint_row() relies on the table's column order; here the last two slots are read by column
    // name.
    EXPECT_EQ(testdb::scalar("SELECT CONCAT(red8x,',',grn8x,',',blu8x,'/',red9x,',',grn9x,',',blu9x) "
                             "FROM npc_types_tint WHERE id=7"),
              "71,72,73/81,82,83");
    ASSERT_EQ(list(), QStringList{"7 Mine, \"quoted\""});

    // Slots, id and name are overwritten first, so the values checked after the load can only come
    // from the stored set.
    for (ColorBox* b : t->armour_tint)
        b->setColor(0xFFFFFF);
    t->tint_value->setText("99");
    t->tint_name->setText("other");
    t->color_text_display(colour(5, 5, 5));
    t->npc_id_s->setText("1234");
    t->tintgrid->user_press(1, 2);
    t->paste_Click();
    EXPECT_EQ(slot_colours(), colours);
    EXPECT_EQ(t->tint_value->text(), "7");
    EXPECT_EQ(t->tint_name->text(), "Mine, \"quoted\"");
    // The selected colour, its text and the NPC id stay.
    EXPECT_EQ(t->color_selected->color(), colour(5, 5, 5));
    EXPECT_EQ(t->HEX_DEC_DISPLAY->text(), "HEX:050505\r\nDEC:5,5,5");
    EXPECT_EQ(t->npc_id_s->text(), "1234");
}

TEST_F(TintTool, WritingAnExistingIdReplacesThatSetOnly)
{
    add_tint(1, "Old", 0);
    add_tint(2, "Neighbour", 100);
    // The neighbour's row is kept whole to show that the write touched one id only.
    const QStringList neighbour = tint_row(2);
    open();
    t->tint_value->setText("1");
    t->tint_name->setText("New");
    t->Command1_Click();
    QStringList expected{"1", "New"};
    for (int i = 0; i < 27; ++i)
        expected << "255";  // slots never given a colour are white
    EXPECT_EQ(tint_row(1), expected);
    EXPECT_EQ(tint_row(2), neighbour);
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types_tint"), "2");
    EXPECT_EQ(list(), (QStringList{"1 New", "2 Neighbour"}));
}

TEST_F(TintTool, RefusedWriteKeepsTheOldSetAndSaysWhy)
{
    add_tint(1, "Old", 0);
    const QStringList old = tint_row(1);
    open();
    t->tint_value->setText("1");
    t->tint_name->setText(QString::fromUtf8("Dragon \xF0\x9F\x90\x89 scale"));  // 4-byte character, 3-byte column
    t->armour_tint[0]->setColor(colour(9, 9, 9));
    t->Command1_Click();
    // Refused before sending: a lenient server would store "?" for the dragon.
    EXPECT_EQ(shown(), QStringList{QString::fromUtf8("\"tint_set_name\" cannot hold \"Dragon \xF0\x9F\x90\x89 scale\": its "
                                                     "character set utf8mb3 has no \"\xF0\x9F\x90\x89\" (U+1F409). "
                                                     "Nothing was written.")});
    EXPECT_EQ(tint_row(1), old);
    EXPECT_EQ(list(), QStringList{"1 Old"});
}

TEST_F(TintTool, TintIdThatIsNotAWholeNumberDeletesNothing)
{
    add_tint(1, "Old", 0);
    const QString before = checksum();
    open();
    // Counting starts after open(), which has already sent its own statements for the list.
    const long long sent = data::statements_sent();
    // 4294967296 is one above the largest unsigned 32-bit number. The other texts are empty, hold
    // letters, a fraction, a minus sign or a comma, or hide a no-break space.
    for (const char* id : {"", "abc", "1abc", "1.5", "-1", "4294967296", "1,000", "\u00A01"}) {
        shown().clear();
        t->tint_value->setText(id);
        t->Command1_Click();
        ASSERT_EQ(shown().size(), 1) << id;
        EXPECT_TRUE(shown()[0].contains("Nothing was written")) << id;
    }
    // This is the message for the last id of the loop. It names the no-break space because the
    // character cannot be told from an ordinary one on screen.
    EXPECT_EQ(shown()[0], "The tint id box (armortint_id) holds \"\u00A01\" (with a no-break space (U+00A0) in it), "
                          "which is not a number. Nothing was written.");
    EXPECT_LE(data::statements_sent() - sent, 1) << "only the columns' types are read, once";
    EXPECT_EQ(checksum(), before);
    // The largest id the column takes is accepted, and a number in exponent form.
    for (const char* id : {" 4294967295 ", "1e3"}) {
        shown().clear();
        t->tint_value->setText(id);
        t->Command1_Click();
        EXPECT_TRUE(shown().isEmpty()) << id;
    }
    // The name box was never filled, so both sets carry the name the window starts with. "1e3"
    // became id 1000, and the spaces around the largest id were ignored.
    EXPECT_EQ(testdb::scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM npc_types_tint WHERE tint_set_name='Custom TINT'"),
              "1000,4294967295");
}

// On a table without transactions the old set stays when the write is refused: by the server (a character its
// column's character set lacks, on a strict server) or, before anything is sent, by the column's type (a name
// longer than the column holds, which a lenient server would cut).
TEST_F(TintTool, ARefusedWriteKeepsTheOldSetOnATableWithoutTransactions)
{
    testdb::exec("ALTER TABLE npc_types_tint ENGINE=MyISAM");
    // A shared_ptr runs its deleter even for a null pointer, so the engine is put back at the end
    // of the test, also when an ASSERT leaves early. Without it later tests would run on a table
    // without transactions.
    const std::shared_ptr<void> back(nullptr, [](void*) { testdb::exec("ALTER TABLE npc_types_tint ENGINE=InnoDB"); });
    add_tint(1, "Old", 0);
    const QString before = checksum();
    open();
    t->tint_value->setText("1");
    t->armour_tint[0]->setColor(colour(9, 9, 9));
    t->tint_name->setText(QString::fromUtf8("Dragon \xF0\x9F\x90\x89 scale"));
    t->Command1_Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("tint_set_name")) << shown()[0].toStdString();
    EXPECT_EQ(checksum(), before);

    use_lenient_session(dir);
    // The editor's connection is opened again to pick up the lenient mode, and the empty mode is
    // asserted because the next refusal must come from the editor, not from a strict server.
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    shown().clear();
    // The euro sign takes three bytes in UTF-8, so 22000 of them make 66000 bytes, above the 65535
    // the column holds, although the number of characters is below it.
    t->tint_name->setText(QString(22000, QChar(0x20AC)));  // 66000 bytes
    t->Command1_Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith(QString::fromUtf8("\"tint_set_name\" cannot hold \"\u20AC\u20AC")))
        << shown()[0].left(80).toStdString();
    EXPECT_TRUE(shown()[0].endsWith("it holds at most 65535 bytes of text. Nothing was written."));
    EXPECT_EQ(checksum(), before);

    shown().clear();
    t->tint_name->setText("New");
    t->Command1_Click();
    EXPECT_TRUE(shown().isEmpty());
    // After two refusals an ordinary write still replaces the set, and slot 1 has the 9,9,9 chosen
    // before them.
    EXPECT_EQ(tint_row(1).mid(0, 5), (QStringList{"1", "New", "9", "9", "9"}));
    EXPECT_EQ(testdb::scalar("SELECT COUNT(*) FROM npc_types_tint"), "1");
}

TEST_F(TintTool, LoadTintNeedsACurrentRowAndAStoredSet)
{
    add_tint(1, "One", 0);
    add_tint(2, "Two", 50);
    open();
    const QList<qint32> white(9, 0xFFFFFF);
    const long long sent = data::statements_sent();
    // Without a current row nothing is sent and no message is shown.
    t->paste_Click();  // no current row in the list
    EXPECT_EQ(data::statements_sent(), sent);
    EXPECT_EQ(slot_colours(), white);
    EXPECT_TRUE(shown().isEmpty());

    // The list was read at open and still shows set 2, so the load meets a row that no longer
    // exists.
    testdb::exec("DELETE FROM npc_types_tint WHERE id=2");
    t->tintgrid->user_press(list_row_of("2"), 1);
    t->paste_Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Tint set 2")) << shown()[0].toStdString();
    EXPECT_EQ(slot_colours(), white);
    // The id and name boxes keep their starting values: a load that fails must not fill part of
    // the window.
    EXPECT_EQ(t->tint_value->text(), "1");
    EXPECT_EQ(t->tint_name->text(), "Custom TINT");
}

TEST_F(TintTool, LoadThenWriteWithNothingChangedLeavesTheTableAsItWas)
{
    add_tint(1, "Qeynos Guard Blue", 3);
    // The accented letter makes the name part of the check: it has to pass through the window and
    // back unchanged for the checksum to match.
    add_tint(4, QString::fromUtf8("Royal Gold \xC3\xA9"), 200);
    const QString before = checksum();
    open();
    t->tintgrid->user_press(list_row_of("4"), 1);
    t->paste_Click();
    t->Command1_Click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(checksum(), before);
}

// ---- another session's changes to a loaded set ----

// After LOAD TINT the write sends only what the user changed: another session's later change to the name or to a
// colour the user left stays. A change to a colour the user also changed, or a deleted set, refuses the write.
TEST_F(TintTool, WritingALoadedSetKeepsAnotherSessionsLaterChanges)
{
    const QString loaded = "Guard 10,11,12 13,14,15 16,17,18 19,20,21";
    const struct {
        const char* other;
        const char* stored;  // after the user's write of slot 1 = 1,2,3
        const char* says;    // empty: written silently
    } cases[] = {
        {"UPDATE npc_types_tint SET red3a=200, tint_set_name='Renamed' WHERE id=4",
         "Renamed 1,2,3 13,14,15 200,17,18 19,20,21", ""},
        {"UPDATE npc_types_tint SET grn1h=99 WHERE id=4", "Guard 10,99,12 13,14,15 16,17,18 19,20,21",
         "Another session changed grn1h of tint set 4 since it was loaded. Nothing was written. LOAD TINT to see the "
         "stored set."},
        {"DELETE FROM npc_types_tint WHERE id=4", "gone",
         "Tint set 4 is no longer in npc_types_tint: another session deleted it. Nothing was written."},
    };
    for (const auto& c : cases) {
        testdb::exec("DELETE FROM npc_types_tint");
        // A new window is needed for each case, since the old one still knows the set it loaded
        // before.
        forms::unload_all();
        load_guard();
        // Also stops the test when load_guard() failed, as its own ASSERT cannot.
        ASSERT_EQ(guard(), loaded);
        testdb::exec(c.other);
        t->armour_tint[0]->setColor(colour(1, 2, 3));
        shown().clear();
        t->Command1_Click();
        EXPECT_EQ(shown(), c.says[0] ? QStringList{c.says} : QStringList()) << c.other;
        EXPECT_EQ(guard(), c.stored) << c.other;
    }
}

// What a write sent becomes what the window knows: later writes go on working and still keep other sessions'
// changes; a write to another id replaces that set by id.
TEST_F(TintTool, WritesAfterALoadGoOnWorking)
{
    load_guard();
    t->armour_tint[0]->setColor(colour(1, 2, 3));
    t->Command1_Click();
    testdb::exec("UPDATE npc_types_tint SET blu4b=250 WHERE id=4");
    t->armour_tint[1]->setColor(colour(4, 5, 6));
    t->Command1_Click();
    // Slot 1 is changed a second time. The stored 1,2,3 must be compared with what the window last
    // wrote, not with the 10,11,12 it loaded, or its own write would look like another session's.
    t->armour_tint[0]->setColor(colour(7, 8, 9));
    t->tint_name->setText("Guard II");
    t->Command1_Click();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    // The 250 in slot 4 came from the other session and survives two later writes.
    EXPECT_EQ(guard(), "Guard II 7,8,9 4,5,6 16,17,18 19,20,250");
    const QString before = checksum();
    t->Command1_Click();
    EXPECT_EQ(checksum(), before);

    add_tint(5, "Other", 100);
    t->tint_value->setText("5");
    t->Command1_Click();
    EXPECT_EQ(tint_row(5).mid(0, 5), (QStringList{"5", "Guard II", "7", "8", "9"}));
    // Position 11 is the red of slot 4 (2 + 3 * 3). Set 5 held 109 there, so 19 shows that all
    // slots were written to the new id, not just the changed ones.
    EXPECT_EQ(tint_row(5)[11], "19") << "slot 4 as the boxes show it";
}

// A change that commits while the write waits for the set's row is seen by the write's locking read.
TEST_F(TintTool, AChangeCommittedWhileTheWriteWaitsIsSeen)
{
    load_guard();
    t->armour_tint[0]->setColor(colour(1, 2, 3));
    // The empty string means that the other session's change went through without an error.
    ASSERT_EQ(OtherSession::change_during({"UPDATE npc_types_tint SET red1h=99 WHERE id=4"},
                                          [&] { t->Command1_Click(); }),
              "");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Another session changed red1h of tint set 4")) << shown()[0].toStdString();
    EXPECT_EQ(guard(), "Guard 99,11,12 13,14,15 16,17,18 19,20,21");
}

// The refusal shows after the rollback: while it is up, another session changes the same row at once.
TEST_F(TintTool, NoRowIsHeldWhileTheRefusalIsShown)
{
    load_guard();
    // This conflicts with the user's change to slot 1 and so brings up the refusal.
    testdb::exec("UPDATE npc_types_tint SET red1h=99 WHERE id=4");
    t->armour_tint[0]->setColor(colour(1, 2, 3));
    // The box watcher must exist before the click, because its statement runs while the message is
    // up. It updates the very row the write had read.
    RowsFreeAtBox box({"UPDATE npc_types_tint SET grn9x=5 WHERE id=4"});
    t->Command1_Click();
    EXPECT_EQ(box.boxes.size(), 1);
    EXPECT_EQ(box.refused, QStringList{});
    // Position 27 is grn9x (2 + 3 * 8 + 1), so the update made during the message was really
    // stored.
    EXPECT_EQ(tint_row(4)[27], "5");
}

// Another session holding the set's row longer than the editor waits: the write gives up in about ten seconds and
// says so in words.
TEST_F(TintTool, ARowHeldByAnotherSessionStopsTheWriteInWords)
{
    load_guard();
    HeldRows holder({"UPDATE npc_types_tint SET grn9x=5 WHERE id=4"});
    t->armour_tint[0]->setColor(colour(1, 2, 3));
    const qint64 took = holder.ms_while_held([&] { t->Command1_Click(); });
    // The limit leaves some seconds above the expected wait of about ten, for slow machines.
    EXPECT_LT(took, 15000);
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Writing the tint set", {}, "Write it again")});
    EXPECT_EQ(guard(), "Guard 10,11,12 13,14,15 16,17,18 19,20,21");
}

// ---- giving an NPC the set ----

TEST_F(TintTool, AssignmentWritesOnlyTheNpcsTintId)
{
    testdb::exec("INSERT INTO npc_types (id, name, armortint_id, armortint_red, armortint_green, armortint_blue) "
                 "VALUES (2051, 'Guard', 1, 10, 20, 30), (2052, 'Other', 1, 0, 0, 0)");
    add_tint(1, "One", 0);
    const QString tints = checksum();
    const auto npc_row = [](int id) {
        return testdb::rows("SELECT * FROM npc_types WHERE id=?", {id}).first();
    };
    // Both rows are kept whole, so a change to any other column or to the other NPC is noticed.
    const QStringList other = npc_row(2052);
    QStringList guard = npc_row(2051);
    open();
    t->armour_tint[0]->setColor(colour(1, 1, 1));
    // Set 4 is not stored, and the assignment is still accepted. The NPC id box is not filled
    // here: the window starts with 2051 in it.
    t->tint_value->setText("4");
    t->Command2_Click();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(testdb::scalar("SELECT armortint_id FROM npc_types WHERE id=2051"), "4");
    // The number of columns before armortint_id is its zero-based position in a SELECT * row, so
    // the test does not depend on a fixed column number.
    const int col = testdb::rows("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema=DATABASE() "
                                 "AND table_name='npc_types' AND ordinal_position < (SELECT ordinal_position FROM "
                                 "information_schema.columns WHERE table_schema=DATABASE() AND table_name='npc_types' "
                                 "AND column_name='armortint_id')")
                        .first()
                        .first()
                        .toInt();
    guard[col] = "4";
    EXPECT_EQ(npc_row(2051), guard);
    EXPECT_EQ(npc_row(2052), other);
    EXPECT_EQ(checksum(), tints) << "the slots are not written";

    // Either box alone is enough to refuse: the pairs spoil the NPC id or the tint id while the
    // other one is valid.
    for (const auto& [npc, tint] : {std::pair{"abc", "4"}, {"2051", "x"}, {"", "4"}, {"2051.5", "4"}}) {
        shown().clear();
        t->npc_id_s->setText(npc);
        t->tint_value->setText(tint);
        t->Command2_Click();
        ASSERT_EQ(shown().size(), 1) << npc << " " << tint;
        EXPECT_TRUE(shown()[0].contains("Nothing was written"));
    }
    EXPECT_EQ(npc_row(2051), guard);
}

}  // namespace
