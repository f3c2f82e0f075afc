#include "Forms.h"
#include "OtherSession.h"
#include "Random_Field.h"
#include "RowsFreeAtBox.h"
#include "add_sub_field.h"
#include "listed_npcs_fixture.h"

#include <chrono>

namespace {

const char* kDone = "Done for Entire Dataset!";

// Another session changes NPCs the bulk tools list, after the grid was read: the tools compute from what is
// stored, never from the older cells.
struct BulkRace : ListedNpcsFixture {
    void SetUp() override
    {
        ListedNpcsFixture::SetUp();
        add_npc(1, "a_rat", {{"hp", 2}});
        add_npc(2, "a_bat", {{"hp", 4}});
        add_npc(3, "a_cat", {{"hp", 1157}});
        select(1, "hp");
    }
    void add(const QString& operand)
    {
        add_sub_field* t = forms::get<add_sub_field>();
        t->opt[0]->setChecked(true);
        t->arg->setText(operand);
        shown().clear();
        t->Command1_Click();
    }
    void append(const QString& lo, const QString& hi)
    {
        Random_Field* t = forms::get<Random_Field>();
        t->minn->setText(lo);
        t->maxx->setText(hi);
        t->chnce->setText("100");
        t->opt[0]->setChecked(true);
        shown().clear();
        t->accept_Click();
    }
    QStringList hp_stored() const
    {
        QStringList out;
        for (const QStringList& r : testdb::rows("SELECT hp FROM npc_types ORDER BY id"))
            out << r[0];
        return out;
    }
    QStringList hp_cells() const { return {cell(1, "hp"), cell(2, "hp"), cell(3, "hp")}; }
};

// The other session doubles NPCs 1 and 3 (2 -> 4, 1157 -> 2314), committed before the press or while the press
// waits for its rows; adding 1 (ADD 1, or Append with the range 1 to 1) then gives 5, 5 and 2315.
TEST_F(BulkRace, TheToolsComputeFromTheStoredValue)
{
    const char* doubling = "UPDATE npc_types SET hp = hp * 2 WHERE id IN (1, 3)";
    for (const bool randomiser : {false, true}) {
        for (const bool while_pressed : {false, true}) {
            SCOPED_TRACE(std::string(randomiser ? "Append" : "ADD") + (while_pressed ? ", while pressed" : ""));
            testdb::exec("UPDATE npc_types SET hp = CASE id WHEN 1 THEN 2 WHEN 2 THEN 4 ELSE 1157 END");
            for (int r = 1; r <= 3; ++r)
                w->NPCGRID->setCellValue(r, col("hp"), r == 1 ? 2 : r == 2 ? 4 : 1157);
            ASSERT_EQ(OtherSession::change_before_or_during(while_pressed, {doubling},
                                                            [&] { randomiser ? append("1", "1") : add("1"); }),
                      "");
            EXPECT_EQ(shown(), QStringList{kDone});
            EXPECT_EQ(hp_stored(), (QStringList{"5", "5", "2315"}));
            EXPECT_EQ(hp_cells(), hp_stored());
        }
    }
}

// A value that does not fit is found from the stored value (250 + 50 in a tinyint, the cell showing 5), and the
// refusal is shown once the rows are free again: another session updates them while the box is up.
TEST_F(BulkRace, ARefusalFromTheStoredValueIsShownWithNoRowHeld)
{
    testdb::exec("UPDATE npc_types SET level = 5");
    for (int r = 1; r <= 3; ++r)
        w->NPCGRID->setCellValue(r, col("level"), 5);
    testdb::exec("UPDATE npc_types SET level = 250 WHERE id = 2");
    select(1, "level");
    const QString before = testdb::rows("CHECKSUM TABLE npc_types").first().value(1);
    RowsFreeAtBox box({"UPDATE npc_types SET level = level WHERE id IN (1, 2, 3)"});
    forms::get<add_sub_field>()->arg->setText("50");
    forms::get<add_sub_field>()->Command1_Click();
    EXPECT_EQ(box.boxes, QStringList{"Row 2 (NPC 2): \"level\" cannot hold \"300\": it holds whole numbers from 0 to 255. "
                                     "Nothing was changed."});
    EXPECT_EQ(box.refused, QStringList{});
    EXPECT_EQ(testdb::rows("CHECKSUM TABLE npc_types").first().value(1), before);
    EXPECT_EQ(cell(2, "level"), "5");
}

// Another session holds a listed NPC's row longer than the editor waits: the tool gives up after about 10 s,
// says so in words, and changes nothing.
TEST_F(BulkRace, ALockHeldLongerThanTheWaitChangesNothing)
{
    HeldRows holder({"SELECT hp FROM npc_types WHERE id = 2 FOR UPDATE"});
    const qint64 took = holder.ms_while_held([&] { add("1"); });
    ASSERT_TRUE(holder.failure().isEmpty()) << holder.failure().toStdString();
    EXPECT_LT(took, 14000);
    EXPECT_EQ(shown(), QStringList{"Field Stats stopped: another session (another copy of the editor or a script) "
                                   "holds some of the same rows and has not finished its change. Run it again once "
                                   "that session has finished. Nothing was saved."});
    EXPECT_EQ(hp_stored(), (QStringList{"2", "4", "1157"}));
    EXPECT_EQ(hp_cells(), hp_stored());
}

}  // namespace
