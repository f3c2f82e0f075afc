/*
 * Checks, character by character, the text the item stats window composes for rows inserted into a
 * live test database. A test stores a row with add_item, calls show(id), then reads the title and
 * description labels of the same window, which forms::get hands out. That window holds state
 * across calls: what it read from the reference files at load stays until it is unloaded, so the
 * files must be in dir first. TearDown unloads it and runs the SQL that undoes table changes, so
 * the next test starts afresh.
 */
#include "Connection.h"
#include "Forms.h"
#include "Item_Stats.h"
#include "ModuleFixture.h"
#include "reference_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>

namespace {

class ItemStats : public ModuleFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first. The reference files must be written before a test first
        // calls sheet(), because the window reads some of them while loading.
        ModuleFixture::SetUp();
        write_reference_files(dir);
    }
    void TearDown() override
    {
        forms::unload_all();
        // deleteLater waits for an event loop and these tests run none, so the deferred deletions
        // are delivered by hand before the tables are restored.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& sql : undo_)
            testdb::exec(sql);
        ModuleFixture::TearDown();
    }
    // Prepending makes TearDown run the newest statement first. A test that registers an ALTER
    // back to NOT NULL and then a DELETE gets the DELETE first, so the ALTER meets no row that
    // still holds NULL.
    void undo_after(const QString& sql) { undo_.prepend(sql); }

    // An item row: id, name and the given columns; the others keep their defaults.
    static void add_item(int id, const QString& name, const QList<std::pair<QString, QVariant>>& values = {})
    {
        // Column names are pasted into the statement while values are bound, with one mark per
        // value: {{"ac", 5}} gives INSERT INTO items (id, Name, ac) VALUES (?, ?, ?). A default
        // QVariant() is bound as NULL, which the NULL tests use.
        QString cols = "id, Name", marks = "?, ?";
        QVariantList params{id, name};
        for (const auto& [col, v] : values) {
            cols += ", " + col;
            marks += ", ?";
            params << v;
        }
        testdb::exec("INSERT INTO items (" + cols + ") VALUES (" + marks + ")", params);
    }
    Item_Stats* sheet() { return forms::get<Item_Stats>(); }
    qint16 show(qint32 id)
    {
        // The window reports the kind through this reference. It starts at 0, so a call that
        // leaves it alone also returns 0, the value containers have.
        qint16 kind = 0;
        sheet()->show_stats(id, kind);
        return kind;
    }
    QString text() { return sheet()->itemdescr->text(); }
    QString title() { return sheet()->ITSname->text(); }

    // A plain item that always shows.
    void expect_good_item_after_failure()
    {
        // nodrop 1 is what reads as TRADEABLE ITEM; the column default of 0 reads as NO TRADE.
        add_item(9000, "plain ring", {{"itemtype", 11}, {"nodrop", 1}});
        EXPECT_EQ(show(9000), 3);
        EXPECT_EQ(title(), "plain ring    --  9000");
        EXPECT_TRUE(text().startsWith("MAGIC ITEM:NO     TRADEABLE ITEM \r\nLore:NO\r\nSlot: none\r\n"))
            << text().toStdString();
        // The row is removed so that a loop can call this helper again with the same id.
        testdb::exec("DELETE FROM items WHERE id=9000");
    }

private:
    QStringList undo_;
};

TEST_F(ItemStats, ContainerLayout)
{
    // The class mask 3 has bits 0 and 1 set and prints as "C1 C0 ", highest bit first, while the
    // race mask 65535 collapses to ALL. A loregroup of -1 reads as Lore:YES.
    add_item(4001, "Large Bag", {{"itemclass", 1}, {"itemtype", 20}, {"weight", 30}, {"bagwr", 50},
                                 {"bagslots", 8}, {"bagsize", 0}, {"classes", 3}, {"races", 65535},
                                 {"price", 1500}, {"deity", 0}, {"magic", 1}, {"nodrop", 0}, {"loregroup", -1}});
    // Loading the window here keeps whatever it may send while loading out of the count below.
    sheet();
    const long long before = data::statements_sent();
    EXPECT_EQ(show(4001), 0);
    EXPECT_EQ(data::statements_sent() - before, 2);  // its kind, then its row
    EXPECT_EQ(title(), "Large Bag    --  4001");
    EXPECT_EQ(text(), "MAGIC ITEM:YES     NO TRADE \r\n"
                      "Lore:YES\r\n"
                      "WT: 30 Weight Reduction:  50%\r\n"
                      "Bag Slots:  8  Size Capacity: \r\n"
                      "Class: C1 C0 \r\n"
                      "Race: ALL\r\n"
                      "Price(cp): 1500\r\n"
                      "Deity: ALL ALLOWED\r\n");
    // What the label shows has one line per line.
    EXPECT_EQ(sheet()->itemdescr->QLabel::text().count('\n'), 8);
    EXPECT_FALSE(sheet()->itemdescr->QLabel::text().contains('\r'));
    // show_stats only fills the window; making it visible is left to the caller.
    EXPECT_FALSE(sheet()->isVisible());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ItemStats, WeaponWithEveryOptionalLine)
{
    // The mask is 32768 + 16 + 4 + 2 = 32790. Four bits are set but the expected Slot line has
    // three names, so a bit does not always add a name of its own.
    const qint32 slot_mask = (1 << 15) | (1 << 4) | (1 << 2) | (1 << 1);
    // The values cover both sides of several choices. proclevel 0 becomes "All Levels" while
    // clicklevel 46 is printed as a number; deity 65537 is 65536 + 1 and gives two names; a
    // negative astr is printed although a negative ac is not. augslot2type keeps its default, so
    // the slot lines go from 1 to 3.
    add_item(5001, "Blade of Tests",
             {{"itemtype", 0},       {"ac", 5},           {"damage", 12},        {"delay", 30},
              {"elemdmgamt", 10},    {"elemdmgtype", 2},  {"banedmgamt", 7},     {"banedmgbody", 5},
              {"banedmgraceamt", 9}, {"banedmgrace", 12}, {"proceffect", 1},     {"proclevel", 0},
              {"clickeffect", 3},    {"clicklevel", 46},  {"worneffect", 0},     {"wornlevel", 20},
              {"focuseffect", 2},    {"focuslevel", 10},  {"scrolleffect", 5},   {"adex", 1},
              {"acha", 2},           {"astr", -5},        {"aint", 4},           {"awis", 5},
              {"aagi", 6},           {"hp", 250},         {"cr", 1},             {"dr", 2},
              {"fr", 3},             {"mr", 4},           {"pr", 5},             {"haste", 30},
              {"manaregen", 2},      {"regen", 3},        {"attack", 15},        {"reclevel", 40},
              {"reqlevel", 45},      {"weight", 55},      {"size", 2},           {"classes", 65535},
              {"races", 2},          {"augslot1type", 7}, {"augslot3type", 20},  {"price", 1234},
              {"deity", 65537},      {"slots", slot_mask},    {"nodrop", 1},         {"loregroup", 1}});
    // The order of the lines is fixed by the window, not by the order of the columns in the
    // insert. Spaces count too, such as the one that opens the stat, HP and resist lines and the
    // one that ends "R1 ".
    const QString expected = "MAGIC ITEM:NO     TRADEABLE ITEM \r\n"
                             "Lore:EPIC\r\n"
                             "Slot: Fingers,Ears,S2\r\n"
                             "AC: 5\r\n"
                             "Skill: ,  Atk Delay: 30\r\n"
                             "DMG: 12\r\n"
                             "Elem Dmg:10   vs. Fire\r\n"
                             "Bane Dmg:7   vs. Second\r\n"
                             "Bane Dmg: 9  vs. Race 12b\r\n"
                             "Proc Effect :First  -- Req Level: All Levels\r\n"
                             "Click Effect :Three  -- Req Level: 46\r\n"
                             "Worn Effect :Zero Effect  -- Req Level: 20\r\n"
                             "Focus Effect :Uknown Effect  -- Req Level: 10\r\n"
                             "A Scroll:\r\n"
                             " DEX: 1 CHA: 2 STR: -5 INT: 4 WIS: 5 AGI: 6\r\n"
                             " HP: 250\r\n"
                             " SV COLD: 1 SV DISEASE: 2 SV FIRE: 3 SV MAGIC: 4 SV POISON: 5\r\n"
                             "Haste :30%\r\n"
                             "Mana Regeneration :2\r\n"
                             "Regeneration :3\r\n"
                             "Attack: +15\r\n"
                             "Recommended level of 40\r\n"
                             "Required level of 45\r\n"
                             "WT: 55 Size: MEDIUM\r\n"
                             "Class: ALL\r\n"
                             "Race: R1 \r\n"
                             "Slot 1, type 7: Empty\r\n"
                             "Slot 3, type 20: Empty\r\n"
                             "Price(cp): 1234\r\n"
                             "Deity: VEESHAN AGNOSTIC \r\n";
    EXPECT_EQ(show(5001), 2);
    EXPECT_EQ(text(), expected);
    EXPECT_EQ(title(), "Blade of Tests    --  5001");
    // A second call leaves the same text, not doubled lists.
    show(5001);
    EXPECT_EQ(text(), expected);
}

TEST_F(ItemStats, ScrollAndAllZeroItem)
{
    // itemtype 20 without itemclass 1 is a scroll, whose layout has no Slot line. deity 131071 is
    // 2^17 - 1, seventeen bits all set, and prints ALL; a deity of 0 prints ALL ALLOWED instead.
    add_item(6001, "Spell: Test", {{"itemtype", 20}, {"weight", 1}, {"size", 0}, {"price", 5},
                                   {"deity", 131071}, {"loregroup", 5}, {"nodrop", 1}});
    EXPECT_EQ(show(6001), 4);
    EXPECT_EQ(text(), "MAGIC ITEM:NO     TRADEABLE ITEM \r\n"
                      "\r\n"
                      "WT: 1 Size: TINY\r\n"
                      "Class: \r\n"
                      "Race: \r\n"
                      "\r\n"
                      "Price(cp): 5\r\n"
                      "Deity: ALL\r\n");
    // Changing the stored row and calling again shows that the row is read anew each time. The
    // click line goes between the blank line and the weight.
    testdb::exec("UPDATE items SET clickeffect=1, clicklevel=0 WHERE id=6001");
    show(6001);
    EXPECT_TRUE(text().contains("\r\n\r\nClick Effect :First  -- Req Level: All Levels\r\nWT: 1")) << text().toStdString();

    // Stats, hp, mana and resists all 0 leave no lines; a negative ac shows none either.
    add_item(6002, "Plain Thing", {{"itemtype", 11}, {"ac", -5}});
    // Columns left out of the insert take their defaults, which here read as NO TRADE, Lore:NO,
    // TINY and ALL ALLOWED.
    EXPECT_EQ(show(6002), 3);
    EXPECT_EQ(text(), "MAGIC ITEM:NO     NO TRADE \r\n"
                      "Lore:NO\r\n"
                      "Slot: none\r\n"
                      "WT: 0 Size: TINY\r\n"
                      "Class: \r\n"
                      "Race: \r\n"
                      "Price(cp): 0\r\n"
                      "Deity: ALL ALLOWED\r\n");
}

TEST_F(ItemStats, KindByTypeAndClass)
{
    // itemclass 1 decides before itemtype is considered: type 20 is kind 0 with class 1 but kind 4
    // with class 0, and type 0 is kind 0 here although the class 0 blade above is kind 2.
    const struct {
        int itemclass, itemtype;
        qint16 kind;
    } cases[] = {{1, 20, 0}, {0, 20, 4}, {0, 6, 3}, {0, 9, 3}, {0, 11, 3}, {0, 27, 2},
                 {0, 45, 2}, {0, 8, 1},  {0, 10, 1}, {1, 0, 0}, {0, 5, 2}};
    int id = 7000;
    for (const auto& c : cases) {
        add_item(++id, "thing", {{"itemclass", c.itemclass}, {"itemtype", c.itemtype}});
        EXPECT_EQ(show(id), c.kind) << c.itemclass << "/" << c.itemtype;
        // Kinds 1 to 3 carry a Slot line even when no slot bit is set; containers (0) and scrolls
        // (4) have none.
        const bool equipment = c.kind >= 1 && c.kind <= 3;
        EXPECT_EQ(text().contains("Slot: none"), equipment) << c.itemtype;
    }
}

TEST_F(ItemStats, BaneLineRunsOnWhenTheBodyTypeHasNoName)
{
    // Body type 7 adds neither a name nor a line end, so the race bane text continues on the same
    // line. The hp value puts a known line after the bane text, which pins down where it ends.
    add_item(7100, "odd bane", {{"itemtype", 11}, {"banedmgamt", 3}, {"banedmgbody", 7}, {"hp", 10},
                                {"banedmgraceamt", 4}, {"banedmgrace", 500}});
    show(7100);
    EXPECT_TRUE(text().contains("Slot: none\r\nBane Dmg:3   vs. Bane Dmg: 4  vs. Unknown?\r\n HP: 10\r\n"))
        << text().toStdString();
    // Body type 99 does get a fallback name and a line end, and a race amount of 0 drops the race
    // part altogether.
    testdb::exec("UPDATE items SET banedmgbody=99, banedmgraceamt=0 WHERE id=7100");
    show(7100);
    EXPECT_TRUE(text().contains("Bane Dmg:3   vs. Monster?\r\n HP: 10\r\n")) << text().toStdString();
}

// NULL in a column shown as the database gives it adds nothing and meets no condition.
TEST_F(ItemStats, NullInShownColumnsCountsAsNothing)
{
    // The columns normally refuse NULL, so the constraint is lifted first. An ALTER outlives the
    // test unless it is undone, hence the two undo statements.
    testdb::exec("ALTER TABLE items MODIFY magic int(11) NULL DEFAULT 0, MODIFY nodrop int(11) NULL DEFAULT 0, MODIFY weight int(11) NULL DEFAULT 0");
    undo_after("ALTER TABLE items MODIFY magic int(11) NOT NULL DEFAULT 0, MODIFY nodrop int(11) NOT NULL DEFAULT 0, "
               "MODIFY weight int(11) NOT NULL DEFAULT 0");
    undo_after("DELETE FROM items");
    // A NULL nodrop reads as TRADEABLE although a nodrop of 0 reads as NO TRADE, so NULL is not
    // simply taken as 0.
    add_item(7200, "ghost", {{"itemtype", 11}, {"magic", QVariant()}, {"nodrop", QVariant()}, {"weight", QVariant()}});
    show(7200);
    EXPECT_TRUE(text().startsWith("MAGIC ITEM:NO     TRADEABLE ITEM \r\n")) << text().toStdString();
    EXPECT_TRUE(text().contains("\r\nWT:  Size: TINY\r\n")) << text().toStdString();
    EXPECT_TRUE(shown().isEmpty());
}

// Whatever goes wrong, the sheet is emptied, says which item and why, and no message box stops the user;
// the next good item shows normally.
TEST_F(ItemStats, FailuresEmptyTheSheetAndSayWhy)
{
    add_item(8001, "Good Sword", {{"itemtype", 1}, {"damage", 5}, {"delay", 20}});
    // 40000 lies above 32767, the largest signed 16-bit value.
    add_item(8002, "Strange Proc", {{"itemtype", 1}, {"proceffect", 40000}});
    // The click effect makes this item need a name from spells.txt; without it, a broken file
    // would not matter to the call.
    add_item(8003, "Spelled", {{"itemtype", 1}, {"clickeffect", 1}});
    testdb::exec("ALTER TABLE items MODIFY classes int(11) NULL DEFAULT 0, MODIFY damage int(11) NULL DEFAULT 0");
    undo_after("ALTER TABLE items MODIFY classes int(11) NOT NULL DEFAULT 0, MODIFY damage int(11) NOT NULL DEFAULT 0");
    undo_after("DELETE FROM items");
    // Unlike magic, nodrop and weight, a NULL in classes or damage makes the whole call fail.
    add_item(8004, "No Classes", {{"classes", QVariant()}});
    add_item(8005, "No Damage", {{"damage", QVariant()}});

    // before, when set, damages a reference file between the good call and the failing one. The
    // window stays loaded throughout, so these rows also show that spells.txt is read during the
    // call and not just at load.
    const struct {
        qint32 id;
        std::function<void()> before;
        const char* reason;
    } cases[] = {
        {0, {}, "no item has this id"},
        {777, {}, "no item has this id"},
        {8002, {}, "proceffect 40000 is not a 16-bit spell id"},
        {8004, {}, "NULL in classes"},
        {8005, {}, "NULL in damage"},
        {8003, [this] { QFile::remove(dir.file("resources/spells.txt")); }, "resources/spells.txt is missing"},
        {8003, [this] { dir.write("resources/spells.txt", "x^y\r\n"); }, "resources/spells.txt line 1 is malformed"},
    };
    for (const auto& c : cases) {
        // Filling the sheet with a good item first means the empty text checked below proves the
        // failing call cleared it.
        show(8001);
        ASSERT_EQ(title(), "Good Sword    --  8001");
        if (c.before)
            c.before();
        show(c.id);
        EXPECT_EQ(title(), QString("Item %1: %2").arg(c.id).arg(c.reason)) << c.id;
        EXPECT_EQ(text(), "") << c.id;
        // The files are repaired before the good item is shown, and the next round needs them
        // whole too.
        write_reference_files(dir);
        expect_good_item_after_failure();
    }
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
}

TEST_F(ItemStats, FailingQueryAndConnectionEmptyTheSheet)
{
    add_item(8001, "Good Sword", {{"itemtype", 1}});
    show(8001);
    // Renaming a column the window reads makes the server itself refuse the query, so the title
    // must carry the server's text with the column's name.
    testdb::exec("ALTER TABLE items CHANGE itemclass itemclass_gone int(11) NOT NULL DEFAULT 0");
    // IF EXISTS lets this undo pass when the test has already renamed the column back, as it does
    // below.
    undo_after("ALTER TABLE items CHANGE COLUMN IF EXISTS itemclass_gone itemclass int(11) NOT NULL DEFAULT 0");
    show(8001);
    EXPECT_TRUE(title().startsWith("Item 8001: ")) << title().toStdString();
    EXPECT_TRUE(title().contains("itemclass")) << title().toStdString();
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(shown().isEmpty());
    testdb::exec("ALTER TABLE items CHANGE itemclass_gone itemclass int(11) NOT NULL DEFAULT 0");
    expect_good_item_after_failure();

    // A connection that does not open is reported by the connection itself, once per call.
    Module1::db_password = "wrong";
    // The wrong password takes effect on this call with nothing done in between. The box comes
    // from the connection and the title from the window, so both are checked.
    show(8001);
    EXPECT_EQ(title(), "Item 8001: no connection to the database");
    EXPECT_EQ(text(), "");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("MYSQL Connection FAILED!"));
}

// A reference file that cannot be read at load is named on every call, until the window loads again.
TEST_F(ItemStats, ShortFileAtLoadIsNamedUntilTheNextLoad)
{
    add_item(8001, "Good Sword", {{"itemtype", 1}});
    // The short file has to be in place before the first show, since that call loads the window.
    dir.write("resources/classes.txt", "Warrior,Cleric\r\n");
    for (int i = 0; i < 2; ++i) {
        show(8001);
        EXPECT_EQ(title(), "Item 8001: resources/classes.txt is short");
        EXPECT_EQ(text(), "");
    }
    // Repairing the file does not help a window already loaded, because it keeps the outcome of
    // its own load.
    write_reference_files(dir);
    show(8001);
    EXPECT_EQ(title(), "Item 8001: resources/classes.txt is short");
    // Closing it by its close mark unloads it; the next call loads it again, hidden, and reads the files.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers the release at once, so the window is already unloaded on the next line.
    // The deferred deletion is then flushed so the old window is gone before a new one is made.
    QCoreApplication::sendEvent(sheet()->Image1, &release);
    EXPECT_FALSE(forms::loaded<Item_Stats>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    show(8001);
    EXPECT_EQ(title(), "Good Sword    --  8001");
    EXPECT_FALSE(sheet()->isVisible());
    EXPECT_TRUE(shown().isEmpty());
}

}  // namespace
