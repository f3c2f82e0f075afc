/*
 * Drives the NPC creation window through its own widgets and checks the npc_types rows and the
 * messages that come out. A test usually inserts example NPCs, opens the window from the main
 * window's action, fills it in and fires the create button, then reads the row back. The examples
 * matter because a new NPC takes the columns the window does not set from a lower-level NPC of the
 * same race, and a race without examples is refused. Choosing another level rewrites the hp and
 * damage boxes, so a test that types into them has to settle the level first.
 */
#include "Connection.h"
#include "Edit_NPC.h"
#include "Lenient.h"
#include "OtherSession.h"
#include "LiteBtnCtrl.h"
#include "SharedDb.h"
#include "npc_tools_fixture.h"

#include <QAction>

namespace {

// The race column stores these numbers while the window lists names, so a test inserts kBarbarian
// and chooses "Barbarian".
constexpr int kHuman = 1, kBarbarian = 2, kErudite = 3;

class NewNpc : public NpcToolsFixture {
protected:
    // The pointer is good until the window is unloaded; a test that unloads it has to call this
    // again.
    Edit_NPC* open()
    {
        w->NPC_Editing_Tool->trigger();
        return forms::get<Edit_NPC>();
    }
    static void choose(QListWidget* list, const QString& text)
    {
        // An exact match keeps "Human" from picking another entry that merely contains the word.
        const auto found = list->findItems(text, Qt::MatchExactly);
        // A failed assertion leaves this helper but not the test, which goes on with the earlier
        // selection.
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.first());
    }
    // Race, class and level chosen, the id typed; then "CREATE THIS NPC".
    void create(Edit_NPC* e, const QString& race, const QString& klass, int level, const QString& id = "2000")
    {
        choose(e->race_select, race);
        choose(e->class_select, klass);
        // Index 0 is level 1. Picking the index that is already current sends no change signal, so
        // texts typed into the hp and damage boxes beforehand survive; any other level replaces
        // them.
        e->Level_select->setCurrentIndex(level - 1);
        e->npcid->setText(id);
        // The signal is emitted directly, which works even while the button is hidden.
        emit e->LiteBtnCtrl1->Click();
    }
};

TEST_F(NewNpc, LoadChoosesTheSecondRaceAndClassAndProposesLevelOne)
{
    testdb::exec("INSERT INTO npc_spells (id, name) VALUES (7, 'Cleric list'), (8, 'Wizard list')");
    Edit_NPC* e = open();
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->windowTitle(), " ");
    EXPECT_FALSE(e->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(e->npcid->text(), "1000");
    EXPECT_EQ(e->race_select->count(), 360);
    // List rows count from 0 and the race table from 1, so row 1 goes with race_table[2].
    EXPECT_EQ(e->race_select->currentRow(), 1);
    EXPECT_EQ(e->race_text->text(), "I WANT A " + Module1::race_table[2][2]);
    EXPECT_EQ(e->class_select->count(), 37);
    EXPECT_EQ(e->class_text->text(), "CLASS: " + Module1::class_table[2][2]);
    EXPECT_EQ(e->Level_select->currentText(), "1");
    EXPECT_EQ(e->Level_select->count(), 75);
    EXPECT_EQ(e->texture->currentIndex(), -1);
    EXPECT_EQ(e->texture->count(), 9);
    EXPECT_EQ(e->gender_select->currentText(), "MALE");
    EXPECT_EQ(e->spells_select->currentText(), "NONE");
    // The entry NONE and the two lists inserted above.
    EXPECT_EQ(e->spells_select->count(), 3);
    // The create button is hidden at load; the search for an unused id brings it up.
    EXPECT_FALSE(e->LiteBtnCtrl1->isVisible());
    EXPECT_FALSE(e->isBOT->isEnabled());
    EXPECT_FALSE(e->Label1->isEnabled());
    EXPECT_EQ(e->isBOT->count(), 0);
    EXPECT_EQ(e->isBOT->currentText(), "");
    EXPECT_EQ(e->isBOT->placeholderText(), "") << "an empty box shows nothing while bots are off";
    // The picture of the second race, texture "a".
    const QImage expected = QImage("resources/images/" + Module1::race_table[2][1] + "a.jpg");
    // Without this check a missing file would give a null image, and two null images compare
    // equal.
    ASSERT_FALSE(expected.isNull());
    // Both sides are brought to one pixel format, since a trip through a pixmap can change it and
    // images of different formats do not compare equal.
    EXPECT_EQ(e->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(shown().isEmpty());
    // The old window has to be gone before the flag is changed, because the bot box is set up when
    // the window loads.
    forms::unload<Edit_NPC>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Module1::bots_enabled = true;
    e = open();
    EXPECT_TRUE(e->isBOT->isEnabled());
    EXPECT_TRUE(e->Label1->isEnabled());
    EXPECT_EQ(e->isBOT->currentText(), "NO");
    EXPECT_EQ(e->isBOT->count(), 2);
    // "EXIT" unloads the window; the next opening loads it afresh.
    emit e->LiteBtnCtrl2->Click();
    // No posted deletion is delivered first: the window counts as unloaded as soon as the click
    // returns.
    EXPECT_FALSE(forms::loaded<Edit_NPC>());
}

TEST_F(NewNpc, LevelProposals)
{
    Edit_NPC* e = open();
    const struct {
        int level;
        const char *hp, *max, *min;
    } cases[] = {{1, "21", " 3", " 1"}, {10, "357", " 30", " 10"}, {50, "4045", " 150", " 50"},
                 {75, "8170", " 225", " 75"}};
    // The damage proposals are the level and three times the level, so level 50 gives 50 and 150,
    // each with a leading space that the hp text lacks. The first case selects the index already
    // current and so checks what the load proposed.
    for (const auto& c : cases) {
        e->Level_select->setCurrentIndex(c.level - 1);
        EXPECT_EQ(e->hp_input->text(), c.hp) << c.level;
        EXPECT_EQ(e->max_input->text(), c.max) << c.level;
        EXPECT_EQ(e->min_input->text(), c.min) << c.level;
    }
}

TEST_F(NewNpc, TemplateIsTheHighestExampleBelowTheChosenLevel)
{
    // "Below" is strict: level 30 passes over this NPC and takes AC 200 from level 20, while level
    // 31 takes its 300.
    add_npc(501, "at30", 30, {{"race", kBarbarian}, {"AC", 300}});
    add_npc(502, "at20a", 20, {{"race", kBarbarian}, {"AC", 200}});
    // Two examples share level 20 with the same AC, so the test does not depend on which of them
    // is used.
    add_npc(503, "at20b", 20, {{"race", kBarbarian}, {"AC", 200}});
    // An AC of 999 in the new row would betray a template picked without regard to race.
    add_npc(504, "other race", 25, {{"race", kHuman}, {"AC", 999}});
    const struct {
        int level;
        const char* ac;  // 0: no template, the table's default
    } cases[] = {{30, "200"}, {31, "300"}, {1, "0"}};
    Edit_NPC* e = open();
    for (const auto& c : cases) {
        // The row of the previous case has to go, or the id would be refused as taken.
        testdb::exec("DELETE FROM npc_types WHERE id=2000");
        shown().clear();
        create(e, "Barbarian", "Warrior", c.level);
        EXPECT_EQ(shown(), QStringList{"Created NPC!"}) << c.level;
        // At level 1 no Barbarian is lower, yet the race has examples: the NPC is created all the
        // same and AC stays at the default.
        EXPECT_EQ(npc_value(2000, "AC"), c.ac) << c.level;
        EXPECT_EQ(npc_value(2000, "level"), QString::number(c.level));
        EXPECT_FALSE(e->LiteBtnCtrl1->isVisible());
        EXPECT_EQ(e->LiteBtnCtrl1->Caption(), "CREATE THIS NPC");
        EXPECT_EQ(e->LiteBtnCtrl2->Caption(), "EXIT");
    }
}

TEST_F(NewNpc, NewRowHoldsTheChoicesTheFixedValuesAndTheTemplatesOwnIncludingNulls)
{
    testdb::exec("INSERT INTO npc_spells (id, name) VALUES (7, 'Cleric list')");
    // An empty QVariant binds NULL. The template mixes NULLs, an empty string and unusual numbers
    // so that a column lost or converted on the way shows up.
    add_npc(501, "tmpl", 10,
            {{"race", kErudite}, {"lastname", "Old"}, {"trap_template", QVariant()}, {"charm_ac", QVariant()},
             {"special_abilities", QVariant()}, {"runspeed", 1.25}, {"merchant_id", 33}, {"isbot", 0},
             {"exp_mod", 150}, {"ammo_idfile", ""}, {"npc_faction_id", 79}});
    Edit_NPC* e = open();
    e->name_select->setText("Brand_New");
    e->gender_select->setCurrentIndex(2);
    e->texture->setCurrentIndex(3);
    e->spells_select->setCurrentText("Cleric list");
    e->npcid->setText("2000");
    choose(e->race_select, "Erudite");
    choose(e->class_select, "Cleric");
    // Level 12 comes before the hp and damage texts, which it would otherwise overwrite.
    e->Level_select->setCurrentIndex(11);
    e->hp_input->setText("1234");
    e->min_input->setText(" 4");
    e->max_input->setText("9");
    emit e->LiteBtnCtrl1->Click();
    ASSERT_EQ(shown(), QStringList{"Created NPC!"});
    const QList<QStringList> got =
        testdb::rows("SELECT id, name, lastname, level, race, class, hp, gender, npc_spells_id, mindmg, maxdmg, "
                     "loottable_id, bodytype, size, texture, isbot, merchant_id, trap_template, charm_ac, "
                     "special_abilities, runspeed, exp_mod, ammo_idfile, npc_faction_id FROM npc_types WHERE id=2000");
    // NULL reads back as "<NULL>" and the empty ammo_idfile as "", so the two cannot be confused.
    // The lastname "new" replaces the template's "Old", the spell list is stored by its id 7, and
    // the typed " 4" arrives as 4. The 33, 1.25, 150 and 79 are the template's.
    EXPECT_EQ(got, (QList<QStringList>{{"2000", "Brand_New", "new", "12", "3", "2", "1234", "2", "7", "4", "9", "75",
                                        "1", "6", "3", "0", "33", "<NULL>", "<NULL>", "<NULL>", "1.25", "150", "",
                                        "79"}}));
}

TEST_F(NewNpc, MerchantClassAndBotChoice)
{
    // Level 5 lies below the level 10 created in each case, which makes this NPC the template.
    add_npc(501, "tmpl", 5, {{"race", kHuman}, {"merchant_id", 33}, {"isbot", 0}});
    const struct {
        const char* klass;
        bool bots;
        const char* bot_choice;
        const char *merchant, *isbot;
    } cases[] = {{"Merchant", false, nullptr, "1000", "0"},
                 {"Warrior", false, nullptr, "33", "0"},
                 {"Warrior", true, "YES", "33", "1"},
                 {"Warrior", true, "NO", "33", "0"}};
    for (const auto& c : cases) {
        testdb::exec("DELETE FROM npc_types WHERE id=2000");
        // A fresh window is needed for each case, since the bot box is enabled or disabled at
        // load. The unloading and the delivery of its deletion therefore come before the flag is
        // set.
        forms::unload<Edit_NPC>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Module1::bots_enabled = c.bots;
        Edit_NPC* e = open();
        // A null choice leaves the box alone, as it has no entries while bots are off.
        if (c.bot_choice)
            e->isBOT->setCurrentText(c.bot_choice);
        create(e, "Human", c.klass, 10);
        EXPECT_EQ(npc_value(2000, "merchant_id"), c.merchant) << c.klass;
        EXPECT_EQ(npc_value(2000, "isbot"), c.isbot) << c.klass << c.bots;
    }
}

// A box whose value its column cannot hold, or a number box that does not hold a whole number wholly, refuses the
// creation by the box's name, on a lenient server too (it would store 0 for -5; "abc" reads as 0 HP, "1,500" as
// 1 HP).
TEST_F(NewNpc, BoxesTheirColumnsCannotHoldRefuseTheCreation)
{
    add_npc(501, "tmpl", 5, {{"race", kHuman}});
    use_lenient_session(dir);
    Edit_NPC* e = open();
    // The shared connection is opened again so that it takes up the lenient settings; the next
    // line makes sure that it did.
    ASSERT_TRUE(shared_db::reopen());
    // With an empty mode the server adjusts a bad value and stores it with a warning, so the
    // refusals below have to come from the editor's own checks.
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    e->Level_select->setCurrentIndex(9);  // the proposals now, not between a box's text and the creation
    const QString nothing = " Nothing was created.";
    // The cases keep pointers to boxes of the open window, so it has to stay loaded through the
    // whole loop.
    const struct {
        QLineEdit* box;
        QString text;
        QString message;  // empty: created, the box's column holding `stored`
        const char* column = nullptr;
        const char* stored = nullptr;
    } cases[] = {
        {e->hp_input, "abc", "The box HP holds \"abc\", which is not a number." + nothing},
        {e->hp_input, "", "The box HP holds \"\", which is not a number." + nothing},
        {e->hp_input, "1,500", "The box HP holds \"1,500\", which is not a number." + nothing},
        {e->hp_input, "12abc", "The box HP holds \"12abc\", which is not a number." + nothing},
        {e->hp_input, "1O0", "The box HP holds \"1O0\", which is not a number." + nothing},
        {e->hp_input, "\u00A0100",
         "The box HP holds \"\u00A0100\" (with a no-break space (U+00A0) in it), which is not a number." + nothing},
        {e->max_input, "7\u3000",
         "The box MAX DMG holds \"7\u3000\" (with an ideographic space (U+3000) in it), which is not a number." +
             nothing},
        {e->min_input, "2.5", "The box MIN DMG holds \"2.5\", which is not a whole number." + nothing},
        {e->npcid, "2000x", "The box id holds \"2000x\", which is not a number." + nothing},
        {e->min_input, "-5",
         "The box MIN DMG: \"mindmg\" cannot hold \"-5\": it holds whole numbers from 0 to 4294967295." + nothing},
        {e->max_input, "4294967296",
         "The box MAX DMG: \"maxdmg\" cannot hold \"4294967296\": it holds whole numbers from 0 to 4294967295." +
             nothing},
        {e->name_select, QString(65, 'n'),
         "The box NAMED: \"name\" cannot hold \"" + QString(65, 'n') + "\": it holds at most 64 characters." +
             nothing},
        {e->min_input, " 4294967295", "", "mindmg", "4294967295"},
        {e->hp_input, " 1500\t", "", "hp", "1500"},
        {e->hp_input, "1.5e3", "", "hp", "1500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        testdb::exec("DELETE FROM npc_types WHERE id=2000");
        // The boxes go back to values their columns accept before the one under test is filled, so
        // a message can only concern that box.
        e->name_select->setText("New_NPC");
        e->hp_input->setText("100");
        e->min_input->setText("1");
        e->max_input->setText("2");
        c.box->setText(c.text);
        shown().clear();
        // The helper writes the id box itself, so an id under test has to be passed in or it would
        // be replaced by 2000.
        create(e, "Human", "Warrior", 10, c.box == e->npcid ? c.text : "2000");
        if (c.message.isEmpty()) {
            EXPECT_EQ(shown(), QStringList{"Created NPC!"});
            // The number stored is compared, not the text typed: "1.5e3" has to arrive as 1500,
            // and the blank and tab around 1500 are dropped. 4294967295 is the largest unsigned
            // 32-bit value.
            EXPECT_EQ(npc_value(2000, c.column), c.stored);
        } else {
            EXPECT_EQ(shown(), QStringList{c.message});
            // The one row left is the template.
            EXPECT_EQ(npc_count(), "1");
            EXPECT_EQ(e->LiteBtnCtrl1->Caption(), "CREATE THIS NPC");
            EXPECT_EQ(e->LiteBtnCtrl2->Caption(), "EXIT");
        }
    }
}

TEST_F(NewNpc, RaceWithoutExamplesWritesNothing)
{
    add_npc(501, "tmpl", 5, {{"race", kHuman}});
    Edit_NPC* e = open();
    // Shown by hand, so that the check further down can tell whether a refusal leaves the button
    // in place for another try.
    e->LiteBtnCtrl1->show();
    create(e, "Erudite", "Warrior", 10);
    EXPECT_EQ(shown(),
              QStringList{"This RACE has NO examples in your DB- This utility uses DB examples to create NPCs!"});
    EXPECT_EQ(npc_count(), "1");
    EXPECT_TRUE(e->LiteBtnCtrl1->isVisible());
    EXPECT_EQ(e->LiteBtnCtrl1->Caption(), "CREATE THIS NPC");
    EXPECT_EQ(e->LiteBtnCtrl2->Caption(), "EXIT");
}

TEST_F(NewNpc, IdsThatCannotBeCreated)
{
    add_npc(501, "tmpl", 5, {{"race", kHuman}, {"AC", 7}});
    // The taken id has its own level and AC, so an overwrite by the template's values would be
    // visible.
    add_npc(2000, "existing", 40, {{"race", kHuman}, {"AC", 400}});
    Edit_NPC* e = open();
    // a character that cannot be seen is named wherever it stands
    const auto unseen = [](const QString& id, const char* named) {
        return "The box id holds \"" + id + "\" (with " + named + " in it), which is not a number. Nothing was created.";
    };
    // Built from their code points, because in a literal neither character could be told from a
    // blank or from nothing.
    const QString nbsp(QChar(0xA0)), zwsp(QChar(0x200B));
    // An empty box, 0 and "abc" all lead to the hint about the unused id, while an unseen
    // character is named, even in the middle of the digits. 3000000000 is a whole number but lies
    // above 2147483647, the top of a signed 32-bit value.
    const struct {
        QString id;
        QString message_start;
    } cases[] = {{"", "You need to click 'NEXT UNUSED id'"},  {"0", "You need to click 'NEXT UNUSED id'"},
                 {"abc", "You need to click 'NEXT UNUSED id'"}, {"1000.5", "The id \"1000.5\" is not a whole number"},
                 {"3000000000", "The id \"3000000000\" is not"},  {"2000", "NPC id 2000 is taken already"},
                 {nbsp + "2001", unseen(nbsp + "2001", "a no-break space (U+00A0)")},
                 {zwsp + "2001", unseen(zwsp + "2001", "a zero-width space (U+200B)")},
                 {"20" + zwsp + "01", unseen("20" + zwsp + "01", "a zero-width space (U+200B)")},
                 {"2001" + nbsp, unseen("2001" + nbsp, "a no-break space (U+00A0)")}};
    // The row count would miss a changed row; the checksum covers the contents of the whole table.
    const QString before = testdb::rows("CHECKSUM TABLE npc_types").first().value(1);
    for (const auto& c : cases) {
        shown().clear();
        create(e, "Human", "Warrior", 10, c.id);
        ASSERT_EQ(shown().size(), 1) << c.id.toStdString();
        EXPECT_TRUE(shown()[0].startsWith(c.message_start)) << shown()[0].toStdString();
        EXPECT_EQ(e->LiteBtnCtrl1->Caption(), "CREATE THIS NPC");
        EXPECT_EQ(e->LiteBtnCtrl2->Caption(), "EXIT");
    }
    EXPECT_EQ(npc_count(), "2");
    EXPECT_EQ(testdb::rows("SELECT name, level, AC FROM npc_types WHERE id=2000"),
              (QList<QStringList>{{"existing", "40", "400"}}));
    EXPECT_EQ(testdb::rows("CHECKSUM TABLE npc_types").first().value(1), before);
}

// Another session creating the same id and not yet done: the creation gives up after the editor's short wait and
// says so in words.
TEST_F(NewNpc, AnIdHeldByAnotherSessionIsSaidInWords)
{
    add_npc(501, "tmpl", 5, {{"race", kHuman}});
    Edit_NPC* e = open();
    // The other session has inserted the row but not committed it, so the id is locked without
    // being visible to ordinary reads.
    HeldRows holder({"INSERT INTO npc_types (id, name) VALUES (2000, 'pending')"});
    create(e, "Human", "Warrior", 10);
    // The other session is finished before the count, which then finds the template alone: neither
    // side's row 2000 was kept.
    holder.release();
    EXPECT_EQ(shown(), QStringList{shared_db::other_session_text("Creating the NPC", {}, "Create it again")});
    EXPECT_EQ(npc_count(), "1");
    EXPECT_EQ(e->LiteBtnCtrl1->Caption(), "CREATE THIS NPC");
    EXPECT_EQ(e->LiteBtnCtrl2->Caption(), "EXIT");
}

// Another session makes an NPC under the id while the creation runs: said in words, nothing created.
TEST_F(NewNpc, AnIdAnotherSessionTakesMeanwhileIsSaidInWords)
{
    add_npc(501, "tmpl", 5, {{"race", kHuman}});
    Edit_NPC* e = open();
    // The insert happens inside the creation, not ahead of it, so a check made at the start can
    // still find the id free. The empty string expected here belongs to the other session's
    // change, not to the creation.
    EXPECT_EQ(OtherSession::change_during({"INSERT INTO npc_types (id, name) VALUES (2000, 'theirs')"},
                                          [&] { create(e, "Human", "Warrior", 10); }),
              "");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("The NPC was not created: NPC id 2000 is taken, another session"))
        << shown()[0].toStdString();
    // The row under the id is the other session's, with its own name.
    EXPECT_EQ(testdb::rows("SELECT id, name FROM npc_types ORDER BY id"),
              (QList<QStringList>{{"501", "tmpl"}, {"2000", "theirs"}}));
    EXPECT_EQ(e->LiteBtnCtrl1->Caption(), "CREATE THIS NPC");
}

TEST_F(NewNpc, ARefusedValueLeavesNoRowAndRestoresTheCaptions)
{
    add_npc(501, "tmpl", 5, {{"race", kHuman}});
    Edit_NPC* e = open();
    e->LiteBtnCtrl1->show();
    // Level 10 is chosen now so that create, which picks it again, leaves the -5 in its box.
    e->Level_select->setCurrentIndex(9);
    e->min_input->setText("-5");  // mindmg is unsigned
    create(e, "Human", "Warrior", 10);
    EXPECT_EQ(npc_count(), "1");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("mindmg")) << shown()[0].toStdString();
    EXPECT_EQ(e->LiteBtnCtrl1->Caption(), "CREATE THIS NPC");
    EXPECT_EQ(e->LiteBtnCtrl2->Caption(), "EXIT");
    EXPECT_TRUE(e->LiteBtnCtrl1->isVisible());
    shown().clear();
    e->name_select->setText(QString(65, 'x'));  // longer than the column
    // The damage is made valid again, leaving the long name as the one thing to refuse.
    e->min_input->setText("5");
    create(e, "Human", "Warrior", 10);
    EXPECT_EQ(npc_count(), "1");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_FALSE(shown()[0].contains("Created NPC!"));
}

TEST_F(NewNpc, NextUnusedIdSearchesFromTheBoxUpToTheRangeEnd)
{
    add_npcs(1000, 1002);
    add_npc(1500, "x", 1);
    // The end of the range is set before the window opens.
    Module1::new_npc_id_end = 1600;
    Edit_NPC* e = open();
    const struct {
        const char* box;
        // The box is where the search starts, and a free start is its own answer, as with 1003.
        // The end counts as part of the range, so 1600 is found while 1601 empties the box. 1001.5
        // gives 1003 however it is rounded, since 1001 and 1002 are both taken.
        const char* found;
    } cases[] = {{"", "1003"}, {"0", "1003"}, {"1003", "1003"}, {"1500", "1501"}, {"1600", "1600"}, {"1601", ""},
                 {"1001.5", "1003"}};
    for (const auto& c : cases) {
        e->npcid->setText(c.box);
        // Hidden before each search, so that its being visible afterwards is the search's doing,
        // even where no id was found.
        e->LiteBtnCtrl1->hide();
        emit e->find_unused_id->Click();
        EXPECT_EQ(e->npcid->text(), c.found) << c.box;
        EXPECT_TRUE(e->LiteBtnCtrl1->isVisible()) << c.box;
    }
    EXPECT_TRUE(shown().isEmpty());
    // This number is too large for a 32-bit id and draws a message, unlike the range that merely
    // ran out above.
    e->npcid->setText("99999999999");
    emit e->find_unused_id->Click();
    EXPECT_EQ(shown().size(), 1);
}

TEST_F(NewNpc, ValuesFromTheDatabase)
{
    add_npc(501, "a", 12, {{"mindmg", 7}, {"maxdmg", 19}});
    Edit_NPC* e = open();
    e->Level_select->setCurrentIndex(11);
    emit e->Command2->clicked();
    EXPECT_EQ(e->min_input->text(), "7");
    EXPECT_EQ(e->max_input->text(), "19");
    // Level 13 has no NPC. Its proposals are 13 and 39, and "keep" is typed over the first, so the
    // failed lookup can be seen to leave both boxes alone.
    e->Level_select->setCurrentIndex(12);
    e->min_input->setText("keep");
    emit e->Command2->clicked();
    EXPECT_EQ(e->min_input->text(), "keep");
    EXPECT_EQ(e->max_input->text(), " 39");
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("No NPC of level 13")) << shown()[0].toStdString();
}

TEST_F(NewNpc, ClassCombosOfTheRace)
{
    add_npc(501, "a", 1, {{"race", kHuman}, {"class", 1}});
    add_npc(502, "b", 1, {{"race", kHuman}, {"class", 41}});
    // A class without a name is left out of the Human list; as the Barbarians' one class it leads
    // to the message that there are none.
    add_npc(503, "c", 1, {{"race", kHuman}, {"class", 99}});  // not in the class table
    add_npc(504, "d", 1, {{"race", kBarbarian}, {"class", 99}});
    Edit_NPC* e = open();
    choose(e->race_select, "Human");
    emit e->Command1->clicked();
    ASSERT_EQ(shown().size(), 1);
    QStringList lines = shown()[0].split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), "CLASSES IN YOUR DATABASE FOR THIS RACE");
    // The heading is taken off before the sort, which makes the comparison independent of the
    // order in which the classes are listed.
    lines.removeFirst();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"Merchant", "Warrior"}));
    shown().clear();
    choose(e->race_select, "Barbarian");
    emit e->Command1->clicked();
    EXPECT_EQ(shown(), QStringList{"No Classes found for this Race in your db!"});
}

TEST_F(NewNpc, SearchAndCreationSendAFewStatements)
{
    // 30000 ids in a row are taken, so a search asking for one id at a time would send thousands
    // of statements instead of the two allowed.
    add_npcs(1000, 30999);
    add_npc(501, "tmpl", 5, {{"race", kHuman}});
    testdb::exec("INSERT INTO npc_spells (id, name) VALUES (7, 'Cleric list')");
    Edit_NPC* e = open();
    long long before = data::statements_sent();
    emit e->find_unused_id->Click();
    EXPECT_EQ(e->npcid->text(), "31000");
    EXPECT_LE(data::statements_sent() - before, 2);
    e->spells_select->setCurrentText("Cleric list");
    choose(e->race_select, "Human");
    // The counter is a running total and is read again after the choices, so whatever they send is
    // not charged to the creation.
    before = data::statements_sent();
    emit e->LiteBtnCtrl1->Click();
    EXPECT_EQ(shown(), QStringList{"Created NPC!"});
    EXPECT_LE(data::statements_sent() - before, 6);
}

}  // namespace
