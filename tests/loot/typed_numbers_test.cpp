/*
 * Feeds eight typed texts to four input boxes of the loot tools and compares the message shown and
 * the stored rows with tables of expectations. Every pass starts from fresh(), which rebuilds the
 * database rows and refills the boxes, so just the box under test differs from a working input. A
 * refused text is checked by an unchanged checksum of the four loot tables, an accepted one by a
 * query for the value the run stored. A second test does the same for an empty box, whose reading
 * differs from box to box.
 */
#include "Lenient.h"
#include "LiteBtnCtrl.h"
#include "SharedDb.h"
#include "loot_tool.h"
#include "loot_tool_fixture.h"

#include <cmath>
#include <functional>

namespace {

// Every box of the loot tools whose number decides what is written reads the whole text as one number, with
// only the server's blanks around it, on a lenient server too; anything else is refused, naming the box, with
// nothing written.
class TypedNumbers : public LootToolFixture {
protected:
    // The lenient session comes after the base set-up. Without strict mode the server may turn a
    // text like 12abc into 12 with a mere warning, so a refusal seen here has to come from the
    // tool.
    void SetUp() override
    {
        LootToolFixture::SetUp();
        use_lenient_session(dir);
    }
    // Must run before the box under test is filled, as it overwrites three of the four boxes with
    // working values.
    void fresh()
    {
        testdb::reset();
        // 500 and 1000 exist as lootdrops because " 500 " and "1e3" are read as those ids, and the
        // link is made only to an existing row. As 1000 is the highest id seeded here, the queries
        // for ids above 1000 find just what the run created.
        testdb::exec("INSERT INTO lootdrop (id, name) VALUES (100, 'old'), (500, 'five hundred'), (1000, 'thousand')");
        testdb::exec("INSERT INTO loottable (id, name, mincash, maxcash) VALUES (40, 'a', 10, 100)");
        list_npcs({40});
        t->ids->setText("1001,a\r\n1002,b\r\n1003,c\r\n1004,d\r\n1005,e\r\n1006,f\r\n");
        t->Text1->setText("5");
        t->Text3->setText("50");
        t->SF->setText("2");
        // Cleared last, so that messages raised while the list is filled do not count as the
        // tool's answer.
        shown().clear();
    }
    // One text for all four tables, built from the table name and checksum in each result row.
    // Equal texts before and after a press mean that no row was added, removed or altered.
    static QString checksums()
    {
        QStringList out;
        for (const QStringList& r : rows("CHECKSUM TABLE loottable, loottable_entries, lootdrop, lootdrop_entries"))
            out << r.join(u':');
        return out.join(u' ');
    }
};

TEST_F(TypedNumbers, EachBoxReadsTheWholeTextOrRefusesIt)
{
    // NaN marks a text that is no number. It compares unequal even to itself, so the loop has to
    // ask std::isnan and cannot use ==.
    const double kNotANumber = std::nan("");
    const struct {
        QString typed;
        QString quoted;  // as a refusal quotes it
        double value;    // NaN: not a number
    } texts[] = {
        {"1,500", "\"1,500\"", kNotANumber},
        {"12abc", "\"12abc\"", kNotANumber},
        {"2 000", "\"2 000\"", kNotANumber},
        {"1'500", "\"1'500\"", kNotANumber},
        {QString::fromUtf8("\u00A0500"), QString::fromUtf8("\"\u00A0500\" (with a no-break space (U+00A0) in it)"),
         kNotANumber},
        {"2.5", "\"2.5\"", 2.5},
        {"1e3", "\"1e3\"", 1000},
        {" 500 ", "\" 500 \"", 500},
    };
    loot_tool* id_tool = forms::get<loot_tool>();
    const struct {
        const char* box;
        QLineEdit* edit;
        std::function<void()> press;
        // True where a fraction is refused too: 2.5 is turned down as a lootdrop id or an item
        // count, but is taken as a chance or a factor.
        bool whole;
        const char* nothing;  // the sentence after a refusal
        const char* done;     // the message of a run
        const char* stored;   // what the run stored
        // Turns the number read into the text the stored query should return. With a mincash of
        // 10, the factor 2.5 gives "25"; for the item count, 500 and 1000 both give "5".
        std::function<QString(double)> want;
    } boxes[] = {
        {"The box LOOTDROP ID", id_tool->Loot_id, [&] { emit id_tool->accept->Click(); }, true,
         "Nothing was changed.", "DONE!", "SELECT lootdrop_id FROM loottable_entries WHERE probability = 99",
         [](double v) { return QString::number(v); }},
        {"The items per NPC box (2)", t->Text1, [&] { emit t->ButtonEx2->Click(); }, true, "Nothing was changed.",
         "Completed!", "SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id > 1000",
         [](double v) { return QString::number(std::min(v, 5.0)); }},
        {"The chance box (3)", t->Text3, [&] { emit t->ButtonEx2->Click(); }, false, "Nothing was changed.",
         "Completed!", "SELECT probability FROM loottable_entries WHERE lootdrop_id > 1000",
         [](double v) { return QString::number(v); }},
        {"The scale factor box", t->SF, [&] { emit t->LiteBtnCtrl8->Click(); }, false, "No coin was changed.",
         "Completed!", "SELECT mincash FROM loottable WHERE id = 40", [](double v) { return QString::number(10 * v); }},
    };
    for (const auto& b : boxes) {
        for (const auto& c : texts) {
            SCOPED_TRACE(std::string(b.box) + " <- " + c.typed.toStdString());
            // Needed in every pass, since an accepted text writes links, items or coins that would
            // change the next pass's counts.
            fresh();
            const QString before = checksums();
            b.edit->setText(c.typed);
            b.press();
            // The isnan guard keeps NaN from counting as a fraction, since NaN also differs from
            // its own floor.
            const bool fraction = !std::isnan(c.value) && c.value != std::floor(c.value);
            if (std::isnan(c.value) || (b.whole && fraction)) {
                // The third argument is empty for a text that is no number and "whole " for a
                // fraction: 2.5 in the lootdrop box gives "which is not a whole number."
                EXPECT_EQ(shown(), QStringList{QString("%1 holds %2, which is not a %3number. %4")
                                                   .arg(b.box, c.quoted, std::isnan(c.value) ? "" : "whole ", b.nothing)});
                EXPECT_EQ(checksums(), before);
                continue;
            }
            EXPECT_EQ(shown(), QStringList{b.done});
            EXPECT_EQ(testdb::scalar(b.stored), b.want(c.value));
        }
    }
    // An empty session mode on the reopened connection proves that the passes ran without strict
    // mode; otherwise the server itself could have refused the bad texts.
    ASSERT_TRUE(shared_db::reopen());  // as the tools connect
    EXPECT_EQ(testdb::session_mode(Module1::db_conn), "");
}

// An empty box keeps what the tools did with it: lootdrop 0, which has no row; lootdrops without items; links
// of chance 0; no factor.
TEST_F(TypedNumbers, AnEmptyBoxKeepsItsReading)
{
    loot_tool* id_tool = forms::get<loot_tool>();
    const struct {
        QLineEdit* edit;
        std::function<void()> press;
        const char* message;
        const char* stored;  // nullptr: nothing changes
        const char* want;
    } cases[] = {
        {id_tool->Loot_id, [&] { emit id_tool->accept->Click(); },
         "Lootdrop 0 does not exist (there is no lootdrop row with that id): nothing was linked.", nullptr, nullptr},
        {t->Text1, [&] { emit t->ButtonEx2->Click(); }, "Completed!",
         "SELECT COUNT(*) FROM lootdrop_entries WHERE lootdrop_id > 1000", "0"},
        {t->Text3, [&] { emit t->ButtonEx2->Click(); }, "Completed!",
         "SELECT probability FROM loottable_entries WHERE lootdrop_id > 1000", "0"},
        {t->SF, [&] { emit t->LiteBtnCtrl8->Click(); },
         "The scale factor box holds \"\", which is not a number. No coin was changed.", nullptr, nullptr},
    };
    // Where no query is given, the case expects a refusal, and the checksum taken after fresh()
    // must still hold. The box is emptied after fresh(), which would fill it again.
    for (const auto& c : cases) {
        fresh();
        const QString before = checksums();
        c.edit->setText("");
        c.press();
        EXPECT_EQ(shown(), QStringList{c.message});
        if (c.stored)
            EXPECT_EQ(testdb::scalar(c.stored), c.want) << c.stored;
        else
            EXPECT_EQ(checksums(), before) << c.message;
    }
}

}  // namespace
