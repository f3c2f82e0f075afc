// The user tools: reference texts, the hit point table, the EXP multiplier and the name generator's opener.
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "MainWindowFixture.h"
#include "Name_Generator.h"
#include "User_Tool.h"
#include "references.h"

#include <QFile>

namespace {

// Fixture for tests that start with the User Tools window showing. The button handlers write their
// text into one references window, so the helpers read that window rather than `u`, and the
// multiplier tests compare the rule_values rows before and after a press.
struct UserTools : MainWindowFixture {
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        u = forms::show<User_Tool>();
    }
    // The references window's lines (its box shows CR LF as line breaks).
    static QStringList lines()
    {
        const QString text = forms::get<references>()->output->toPlainText();
        // EXPECT, not ASSERT: a fatal assertion returns without a value, so it does not compile in
        // a function that returns a list. The split then drops empty parts, so the final line
        // break adds no extra entry and blank lines are not counted.
        EXPECT_TRUE(text.endsWith('\n')) << "every line ends with a line break";
        return text.split('\n', Qt::SkipEmptyParts);
    }
    static double font_size() { return forms::get<references>()->output->font().pointSizeF(); }
    static void add_rule(int ruleset, const QString& name, const QString& value)
    {
        testdb::exec("INSERT INTO rule_values (ruleset_id, rule_name, rule_value) VALUES (?, ?, ?)",
                     {ruleset, name, value});
    }
    static QStringList rules()
    {
        // One string per row, such as "0 Character:MaxLevel 65". The query sorts by ruleset and
        // then by name, so tests can compare the whole table without depending on insertion order.
        QStringList out;
        for (const QStringList& r :
             testdb::rows("SELECT ruleset_id, rule_name, rule_value FROM rule_values ORDER BY ruleset_id, rule_name"))
            out << r.join(' ');
        return out;
    }

    User_Tool* u = nullptr;
};

TEST_F(UserTools, ButtonsCarryTheirCaptions)
{
    EXPECT_EQ(u->windowTitle(), "User Tools");
    EXPECT_TRUE(u->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QStringList captions;
    // The order here must match the expected captions below, as the two lists are compared
    // position by position.
    for (LiteBtnCtrl* b : {u->Races_Help, u->Class_Help, u->Gender_Help, u->Size_Help, u->Attacks_Help, u->HP_Help,
                           u->Body_Help, u->modify_exp, u->name_me})
        captions << b->Caption();
    EXPECT_EQ(captions, (QStringList{"RACES", "CLASSES", "GENDER", "SIZE", "SPECIAL ATTACKS", "HP CALCULATION",
                                     "BODY TYPES", "EXP MODIFIER", "NAME GENERATOR"}));
}

TEST_F(UserTools, ReferenceTextsReplaceTheReferencesWindowText)
{
    const struct {
        void (User_Tool::*click)();
        // Counts the heading too: 430 is one heading plus 429 races. Where `first` has as many
        // entries as `count`, as for gender, size and attacks, the whole text is checked.
        int count;
        QStringList first;
        QString last;
    } cases[] = {
        {&User_Tool::Races_Help_Click, 430, {"Race ID's and Race", "1\tHuman", "2\tBarbarian"}, "429\tAncient Kerran"},
        {&User_Tool::Class_Help_Click, 38, {"Class ID's and Class", "1\tWarrior"}, ""},
        {&User_Tool::Gender_Help_Click, 4, {"Gender ID's and Gender", "0   Male", "1   Female", "2   Monster"}, ""},
        {&User_Tool::Size_Help_Click,
         5,
         {"Size Info", "4 dwarf sized", "6 human sized", "8 super human sized", "20+ giant sized"},
         ""},
        {&User_Tool::Attacks_Help_Click,
         11,
         {"Special Attacks", "E Enrage", "F Flurry", "R Rampage", "S Summon", "T Triple Attack", "Q Quadruple Attack",
          "U Unslowable", "M Unmezzable", "C Uncharmable", "N Unstunable"},
         ""},
    };
    for (const auto& c : cases) {
        (u->*c.click)();
        ASSERT_TRUE(forms::get<references>()->isVisible());
        const QStringList got = lines();
        // The window is not cleared between cases, so this also proves replacement: classes
        // appended to the races would give 468 lines, not 38.
        EXPECT_EQ(got.size(), c.count) << c.first[0].toStdString();
        EXPECT_EQ(got.mid(0, c.first.size()), c.first);
        if (!c.last.isEmpty()) {
            EXPECT_EQ(got.last(), c.last) << "the race list stops at row 429 of 635";
        }
    }
    // The class list is the one the main window's aid shows.
    u->Class_Help_Click();
    // Taken as a copy before the next click, which writes to the same window.
    const QString from_tools = forms::get<references>()->output->toPlainText();
    w->class_listx_Click();
    EXPECT_EQ(forms::get<references>()->output->toPlainText(), from_tools);
}

TEST_F(UserTools, HitPointTableHoldsSeventyLevelsAndItsFontSticks)
{
    // Must come before the first HP_Help_Click, which changes the font to 8.
    EXPECT_DOUBLE_EQ(forms::get<references>()->output->font().pointSizeF(), 8.25);
    u->HP_Help_Click();
    u->HP_Help_Click();  // replaced, not appended
    const QStringList got = lines();
    // Two heading lines plus 70 levels, so level n sits at index n + 1: level 10 at 11, level 70
    // at 71. Fatal on a mismatch, because the indexing below would otherwise run past the end.
    ASSERT_EQ(got.size(), 72);
    EXPECT_EQ(got[0], "NORMAL:BOSS  NORMAL2:BOSS2");
    EXPECT_EQ(got[1], "LVL\tHP\tHP\tHP\tHP");
    EXPECT_EQ(got[2], "@1\t21\t30\t32\t30");
    EXPECT_EQ(got[11], "@10\t357\t810\t462\t900");
    EXPECT_EQ(got[71], "@70\t7233\t8490\t10904\t21633");
    EXPECT_DOUBLE_EQ(font_size(), 8);

    u->Gender_Help_Click();
    EXPECT_DOUBLE_EQ(font_size(), 8) << "later texts keep the small font";
    forms::get<references>()->done->click();
    u->Size_Help_Click();
    EXPECT_DOUBLE_EQ(font_size(), 8) << "hiding keeps it too";
    // Closing by the frame unloads the window; the next one has the design size again.
    forms::get<references>()->close();
    // A deferred delete normally waits for the event loop, which does not run here. Delivering it
    // now destroys the closed window, so the next click has to build a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    u->Size_Help_Click();
    EXPECT_DOUBLE_EQ(font_size(), 8.25);
}

TEST_F(UserTools, BodyTypesShowOneLinePerItemOfTheFile)
{
    // Three lines give four items: a comma splits the second line, while quotes keep the comma in
    // "3, Undead". Leading blanks go, but the two spaces inside "0  Unknown" stay.
    dir.write("resources/body_types.txt", " 0  Unknown\r\n1 Humanoid, 2 Lycanthrope\r\n\"3, Undead\"\r\n");
    u->Body_Help_Click();
    EXPECT_EQ(lines(), (QStringList{"Body Type ID's and Body Type", "0  Unknown", "1 Humanoid", "2 Lycanthrope",
                                    "3, Undead"}));
    EXPECT_TRUE(shown().isEmpty());

    QFile::remove(dir.file("resources/body_types.txt"));
    // Puts a known text in the window first, so the last check can tell a failed load that leaves
    // it alone from one that clears it or writes its heading.
    u->Gender_Help_Click();
    u->Body_Help_Click();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("resources/body_types.txt")) << shown()[0].toStdString();
    EXPECT_EQ(lines().first(), "Gender ID's and Gender") << "the last list stays";
}

// The answer must be a number wholly; 0 and an empty answer (also what Cancel gives) end silently.
TEST_F(UserTools, ExpModifierWritesTheAnswerIntoEveryRulesetWhenItIsWhollyANumber)
{
    const QString refused = "The answer to \"New value?\" holds \"%1\", which is not a number. Nothing was changed.";
    const struct {
        const char* answer;
        const char* written;  // nullptr: nothing written
        QString says = {};    // said after the question; empty: nothing more
    } cases[] = {
        {"0", nullptr}, {"", nullptr}, {"abc", nullptr, refused.arg("abc")}, {"2x", nullptr, refused.arg("2x")},
        {" 0.25 per kill", nullptr, refused.arg(" 0.25 per kill")},
        {"1.5", "1.5"}, {" 2 ", "2"}, {"-3", "-3"},
        // the text the message shows is what is stored, not the number
        {"123456789012345678901", "1.23456789012346E+20"}, {"-0.000001", "-1E-06"},
    };
    for (const auto& c : cases) {
        // An accepted answer changes the rows, so each case starts again from 0.65 in both
        // rulesets. The MaxLevel row is there to show that other rules are not touched.
        testdb::reset();
        add_rule(0, "Character:ExpMultiplier", "0.65");
        add_rule(1, "Character:ExpMultiplier", "0.65");
        add_rule(0, "Character:MaxLevel", "65");
        shown().clear();
        // Set before the click, because the handler asks its question and uses the answer within
        // that one call.
        ui::script::answer_input(c.answer);
        u->modify_exp_Click();
        QStringList said{"Current EXP Modifier=0.65", "New value?\nCancel=NO SAVE"};
        // Without an accepted answer both rulesets must still hold the starting 0.65.
        const QString value = c.written ? c.written : "0.65";
        if (c.written)
            said << QString("Completed! - EXP Modifier Changed To:") + c.written;
        if (!c.says.isEmpty())
            said << c.says;
        EXPECT_EQ(shown(), said) << c.answer;
        EXPECT_EQ(rules(), (QStringList{"0 Character:ExpMultiplier " + value, "0 Character:MaxLevel 65",
                                        "1 Character:ExpMultiplier " + value}))
            << c.answer;
    }
}

TEST_F(UserTools, ExpModifierWithoutItsRuleSaysSoBeforeAsking)
{
    add_rule(0, "Character:MaxLevel", "65");
    ui::script::answer_input("2");
    u->modify_exp_Click();
    // A single message shows the question never came up: the prompt's text is recorded in shown()
    // as well, as the previous test's expected list shows.
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Character:ExpMultiplier")) << shown()[0].toStdString();
    EXPECT_EQ(rules(), QStringList{"0 Character:MaxLevel 65"});
}

TEST_F(UserTools, NameGeneratorButtonOpensTheGenerator)
{
    // Without this check, a generator that was already open would let the test pass whatever the
    // button did.
    EXPECT_FALSE(forms::loaded<Name_Generator>());
    u->name_me_Click();
    ASSERT_TRUE(forms::loaded<Name_Generator>());
    EXPECT_TRUE(forms::get<Name_Generator>()->isVisible());
}

}  // namespace
