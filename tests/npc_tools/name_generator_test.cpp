// The name generator: drawing names from the name lists, pasting into the NPC grid, hiding and closing.
#include "Forms.h"
#include "MainWindowFixture.h"
#include "Name_Generator.h"
#include "Random.h"
#include "User_Tool.h"

#include <QFile>
#include <cmath>

namespace {

// A list: its marker, then count names "<prefix>1" ... "<prefix><count>".
QByteArray name_list(const QString& marker, const QString& prefix, int count)
{
    // Every third name ends in a comma and the others in a line break, so a list of four reads
    // Art1, Art2 and Art3 on lines and Art4 behind the comma. The counts used here, 1000 and 998,
    // are not multiples of three, so the text ends in a line break and the next marker starts a
    // line of its own.
    QByteArray out = marker.toUtf8() + "\r\n";
    for (int i = 1; i <= count; ++i)
        out += (prefix + QString::number(i)).toUtf8() + (i % 3 == 0 ? "," : "\r\n");
    return out;
}

struct NameGenerator : MainWindowFixture {
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The lambda reads the seed member when a draw asks for it, so a test changes the next
        // draw by assigning seed.
        Name_Generator::clock_seed = [this] { return seed; };
        // Latin stands after the Arthurian list and is followed by a sentinel at item 1001.
        dir.write("resources/ns", name_list("_Arthurian", "Art", 1000) + "_latin\r\n" +
                                      name_list("_Latin", "Lat", 1000) + "SENTINEL\r\n" +
                                      name_list("_Viking", "Vik", 998));
        g = forms::show<Name_Generator>();
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture and has to be cleared before the fixture is
        // destroyed.
        Name_Generator::clock_seed = nullptr;
        MainWindowFixture::TearDown();
    }
    QStringList names() const
    {
        QStringList out;
        for (int r = 1; r <= g->namegrid->RowCount(); ++r)
            out << g->namegrid->CellText(r, 1);
        return out;
    }
    // The names a draw with the given seed picks: floor(r * 1000) + 1 of the list, 20 times.
    static QStringList expected(quint32 s, const QString& prefix)
    {
        // This reseeds the generator the window uses too, which does not disturb later draws
        // because each of them seeds again. A random value of 0.25 picks floor(250) + 1, the name
        // ending in 251.
        qv_random::seed(s);
        QStringList out;
        for (int i = 0; i < 20; ++i)
            out << prefix + QString::number(int(std::floor(qv_random::rnd() * 1000)) + 1);
        return out;
    }

    quint32 seed = 42;
    Name_Generator* g = nullptr;
};

TEST_F(NameGenerator, WindowStartsEmptyWithItsTenLists)
{
    EXPECT_EQ(g->windowTitle(), "NPC NAME GENERATOR");
    EXPECT_EQ(g->namegrid->RowCount(), 0);
    EXPECT_EQ(g->namegrid->ColHeaderText(1), "Name");
    EXPECT_EQ(g->namegrid->ColWidth(1), 105);
    EXPECT_EQ(g->generatex->title(), "Generate Names");
    QStringList entries;
    for (QAction* a : g->generatex->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{"Arthurian", "Black Speech", "Khuzdul", "Latin", "Midnight", "Quenya", "Sandarin",
                                    "Valarin", "Viking", "Baram"}));
}

TEST_F(NameGenerator, DrawTakesTwentyNamesOfTheChosenListOnly)
{
    g->Latin->trigger();
    EXPECT_EQ(names(), expected(42, "Lat"));
    EXPECT_EQ(g->namegrid->RowHeight(), 22);
    EXPECT_TRUE(shown().isEmpty());
    // Each draw reseeds from the clock: another time, another draw.
    seed = 7;
    g->Arthurian->trigger();
    EXPECT_EQ(names(), expected(7, "Art"));
    // Shows that the two seeds differ within one list, so the change seen above is not just the
    // other prefix.
    EXPECT_NE(expected(7, "Art"), expected(42, "Art"));
}

TEST_F(NameGenerator, DrawReachesEveryNameOfTheListAndNothingAfterIt)
{
    QSet<QString> seen;
    // The member itself is the loop counter, which gives each pass its own seed. 600 draws of 20
    // names make 12000 picks from 1000 names, enough to reach both ends, and the fixed seeds make
    // the result repeatable.
    for (seed = 1; seed <= 600; ++seed) {
        g->get_names("_Latin");
        for (const QString& n : names())
            seen << n;
    }
    EXPECT_TRUE(seen.contains("Lat1"));
    // A marker search that ignored case would stop at "_latin"; "_Latin" would then be item 1 and
    // Lat1000 item 1001, out of reach.
    EXPECT_TRUE(seen.contains("Lat1000"));
    EXPECT_FALSE(seen.contains("SENTINEL"));
    for (const QString& n : seen)
        EXPECT_TRUE(n.startsWith("Lat")) << n.toStdString();
}

TEST_F(NameGenerator, ListThatCannotBeReadLeavesTheGridAsItWas)
{
    // A good draw comes first, so that the grid holds twenty names which a failed one could lose.
    g->Latin->trigger();
    const QStringList before = names();
    const struct {
        const char* marker;
        const char* says;
    } cases[] = {
        {"_Viking", "holds 998 names"},  // too short
        {"_Baram", "has no list \"_Baram\""},
    };
    for (const auto& c : cases) {
        shown().clear();
        g->get_names(c.marker);
        ASSERT_EQ(shown().size(), 1) << c.marker;
        EXPECT_TRUE(shown()[0].contains(c.says)) << shown()[0].toStdString();
        EXPECT_TRUE(shown()[0].contains("resources/ns"));
        EXPECT_EQ(names(), before);
    }
    // The file goes while the window is open: the message below shows that a draw reads it again
    // and does not rely on an earlier reading.
    QFile::remove(dir.file("resources/ns"));
    shown().clear();
    g->Latin->trigger();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("resources/ns cannot be read")) << shown()[0].toStdString();
    EXPECT_EQ(names(), before);
}

TEST_F(NameGenerator, PasteWritesTheChosenNameIntoTheGridOnly)
{
    testdb::exec("INSERT INTO npc_types (id, name, level) VALUES (1, 'a_gnoll', 5), (2, 'a_bat', 1)");
    w->npc_txt->setText("a_");
    w->zone_text->setText("ALL");
    w->search_Click();
    ASSERT_EQ(w->NPCGRID->RowCount(), 2);
    const auto table = [] { return testdb::rows("SELECT id, name FROM npc_types ORDER BY id"); };
    const auto stored = table();
    g->Latin->trigger();
    const QStringList drawn = names();

    // Without a current row in either grid nothing changes.
    w->NPCGRID->setCurCell(0, 0);
    // A name is chosen but no NPC; the second attempt below turns this round, with an NPC chosen
    // but no name.
    g->namegrid->user_press(3, 1);
    g->PASTE_TO_NPC_Click();
    EXPECT_EQ((QStringList{w->NPCGRID->CellText(1, 2), w->NPCGRID->CellText(2, 2)}),
              (QStringList{"a_bat", "a_gnoll"}));
    // The current cell is in column 4, yet the paste further down goes to the name in column 2.
    w->NPCGRID->setCurCell(2, 4);
    g->namegrid->setCurCell(0, 0);
    g->PASTE_TO_NPC_Click();
    EXPECT_EQ(w->NPCGRID->CellText(2, 2), "a_gnoll");

    g->namegrid->user_press(3, 1);
    g->PASTE_TO_NPC_Click();
    // Grid rows count from 1 and the string list from 0, so row 3 is drawn[2].
    EXPECT_EQ(w->NPCGRID->CellText(2, 2), drawn[2]);
    EXPECT_EQ(w->NPCGRID->CellText(1, 2), "a_bat");
    EXPECT_EQ(table(), stored) << "the database is untouched";
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(NameGenerator, DoneKeepsTheNamesAndTheFrameCloseDropsThem)
{
    g->Quenya->trigger();  // a list the file lacks: a message, nothing drawn
    g->Latin->trigger();
    const QStringList drawn = names();
    g->done_Click();
    EXPECT_TRUE(forms::loaded<Name_Generator>());
    EXPECT_FALSE(g->isVisible());
    // Reopened by the user tools and by the main window's column button: the same names.
    forms::show<User_Tool>()->name_me_Click();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(names(), drawn);
    g->done_Click();
    // The button reaches the generator through this hook, called with the current cell in the name
    // column.
    w->open_name_generator = [] { forms::show<Name_Generator>(); };
    w->NPCGRID->setRowCount(1);
    w->NPCGRID->setCurCell(1, 2);
    w->ButtonEx1_Click();
    EXPECT_EQ(forms::get<Name_Generator>(), g);
    EXPECT_EQ(names(), drawn);

    g->close();
    // Closing leaves the deletion as a posted event, which has to be delivered here because no
    // event loop runs between these lines.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(forms::loaded<Name_Generator>());
    EXPECT_EQ(forms::show<Name_Generator>()->namegrid->RowCount(), 0);
}

}  // namespace
