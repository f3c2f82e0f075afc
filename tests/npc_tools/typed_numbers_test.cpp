// Typed numbers that decide what the NPC tools write, on a lenient server: the same texts through a value box,
// a count, an id range, the range dialog and a prompt. A text that is not wholly a number (or a fraction where a
// whole number is needed) is refused naming the box, with nothing written.
#include "ButtonEx.h"
#include "Edit_NPC.h"
#include "Lenient.h"
#include "LiteBtnCtrl.h"
#include "SharedDb.h"
#include "User_Tool.h"
#include "npc_range.h"
#include "npc_tools_fixture.h"

#include <QAction>
#include <QRegularExpression>
#include <functional>

namespace {

class TypedNumbers : public NpcToolsFixture {
protected:
    // One box: how the text gets in and pressed, what the box's text decides as stored, and how it refuses.
    struct Box {
        const char* name;
        QString where;    // the box as a refusal names it
        QString nothing;  // what a refusal ends with
        bool whole;
        std::function<void()> prepare;
        std::function<QStringList(const QString&)> press;  // the messages the press showed
        std::function<QString()> decided;                  // what the box's number became
        std::function<QString(double)> expected;           // `decided` for an accepted number
        QString empty_says;                                // an empty box: its message, if any
        QString empty_decides;                             // an empty box: `decided`, when it changes it
    };

    static QString everything()
    {
        QString out;
        for (const QStringList& row : testdb::rows("CHECKSUM TABLE npc_types, rule_values"))
            out += row.join(' ') + "; ";
        return out + QString("range %1-%2").arg(Module1::new_npc_id_start).arg(Module1::new_npc_id_end);
    }
    static QString copies()
    {
        return testdb::scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM npc_types WHERE lastname='Copy'");
    }

    void list_source()
    {
        testdb::exec("DELETE FROM npc_types WHERE lastname='Copy'");
        search("src");
        select_row(1);
    }
    QStringList new_npc(const QString& hp)
    {
        Edit_NPC* e = forms::get<Edit_NPC>();
        e->race_select->setCurrentItem(e->race_select->findItems("Human", Qt::MatchExactly).value(0));
        e->class_select->setCurrentItem(e->class_select->findItems("Warrior", Qt::MatchExactly).value(0));
        e->Level_select->setCurrentIndex(9);
        e->npcid->setText("2000");
        e->hp_input->setText(hp);
        shown().clear();
        emit e->LiteBtnCtrl1->Click();
        return shown().filter(QRegularExpression("^(?!Created NPC!$)"));
    }
    QStringList copy(const QString& count, const QString& range)
    {
        copier()->copy_num->setText(count);
        copier()->r1->setText(range);
        shown().clear();
        emit copier()->GO->Click();
        return shown();
    }
    QStringList exp_modifier(const QString& answer)
    {
        shown().clear();
        ui::script::answer_input(answer);
        forms::show<User_Tool>()->modify_exp_Click();
        return shown().mid(2).filter(QRegularExpression("^(?!Completed!)"));
    }
    QStringList take_range(const QString& start)
    {
        npc_range* d = forms::get<npc_range>();
        d->minn->setText(start);
        d->maxx->setText("1999");
        shown().clear();
        emit d->accept->Click();
        return shown();
    }

    QList<Box> boxes()
    {
        const auto number = [](double v) { return QString::number(v); };
        return {
            {"value", "The box HP", " Nothing was created.", true,
             [] { testdb::exec("DELETE FROM npc_types WHERE id=2000"); },
             [this](const QString& t) { return new_npc(t); }, [] { return npc_value(2000, "hp"); }, number,
             "The box HP holds \"\", which is not a number. Nothing was created."},
            {"count", "The box How Many Copies", " Nothing was copied.", true, [this] { list_source(); },
             [this](const QString& t) { return copy(t, "1000-1001"); }, copies,
             [](double) { return QString("1000,1001"); }},
            {"id range", "The box Single or Range", " Valid format: 1000 or 1000-1999. Nothing was changed.", true,
             [this] { list_source(); }, [this](const QString& t) { return copy("1", t); }, copies, number,
             "The range is empty: type one NPC id or two joined by \"-\". Valid format: 1000 or 1000-1999. Nothing "
             "was changed."},
            {"range dialog", "The box Starting", " Nothing was changed.", true,
             [] { Module1::new_npc_id_start = 1000; },
             [this](const QString& t) { return take_range(t); },
             [] { return QString::number(Module1::new_npc_id_start); }, number, "", "0"},
            {"prompt", "The answer to \"New value?\"", " Nothing was changed.", false,
             [] {
                 testdb::exec("DELETE FROM rule_values");
                 testdb::exec("INSERT INTO rule_values (ruleset_id, rule_name, rule_value) VALUES "
                              "(0, 'Character:ExpMultiplier', '0.65')");
             },
             [this](const QString& t) { return exp_modifier(t); },
             [] { return testdb::scalar("SELECT rule_value FROM rule_values"); }, number},
        };
    }
};

TEST_F(TypedNumbers, OneReadingForEveryKindOfBox)
{
    add_npc(501, "src", 5, {{"race", 1}});
    use_lenient_session(dir);
    w->NPC_Editing_Tool->trigger();
    ASSERT_TRUE(shared_db::reopen());
    ASSERT_EQ(testdb::session_mode(Module1::db_conn), "");
    const QString nbsp = "\u00A0500";
    const struct {
        QString text;
        QString refusal;  // "not a number", "not a whole number" (where a whole one is needed) or empty: accepted
        double value = 0;
    } texts[] = {
        {"1,500", "\"1,500\", which is not a number"},
        {"12abc", "\"12abc\", which is not a number"},
        {"2 000", "\"2 000\", which is not a number"},
        {"1'500", "\"1'500\", which is not a number"},
        {nbsp, "\"" + nbsp + "\" (with a no-break space (U+00A0) in it), which is not a number"},
        {"2.5", "\"2.5\", which is not a whole number", 2.5},
        {"1e3", "", 1000},
        {" 500 ", "", 500},
    };
    for (const Box& box : boxes()) {
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(box.name) + " \"" + t.text.toStdString() + "\"");
            box.prepare();
            const QString before = everything();
            const QStringList said = box.press(t.text);
            if (!t.refusal.isEmpty() && (box.whole || !t.refusal.endsWith("whole number"))) {
                EXPECT_EQ(said, QStringList{box.where + " holds " + t.refusal + "." + box.nothing});
                EXPECT_EQ(everything(), before);
            } else {
                EXPECT_EQ(said, QStringList{});
                EXPECT_EQ(box.decided(), box.expected(t.value));
            }
        }
        SCOPED_TRACE(std::string(box.name) + " empty");
        box.prepare();
        const QString before = everything();
        EXPECT_EQ(box.press(""), box.empty_says.isEmpty() ? QStringList{} : QStringList{box.empty_says});
        if (box.empty_decides.isEmpty())
            EXPECT_EQ(everything(), before);
        else
            EXPECT_EQ(box.decided(), box.empty_decides);
    }
}

}  // namespace
