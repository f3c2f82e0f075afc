/*
 * Tests the filter that takes rows off the main grid by a condition on one column. The rows that
 * meet the condition are removed and the others stay. After its work the filter updates the count
 * and closes, but with an empty grid or an unknown column it stays open. Fields can be typed or
 * picked from labels, and a label's text may differ from the column it stands for.
 */
#include "ButtonEx.h"
#include "Forms.h"
#include "filter.h"
#include "listed_npcs_fixture.h"

#include <QMouseEvent>

namespace {

struct ListFilter : ListedNpcsFixture {
    filter* tool() { return forms::get<filter>(); }
    void accept(const QString& field, const QString& op, const QString& value)
    {
        filter* f = tool();
        f->field->setText(field);
        f->condition->setCurrentText(op);
        f->field2->setText(value);
        shown().clear();
        f->accept_Click();
        // Delivers the pending deletion so that loaded() tells the truth afterwards. The pointer f
        // must not be used after this line, as a finished filter is gone by then.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The grid, one row per NPC: its id and the column's text.
    QStringList listed(const QString& caption) const
    {
        QStringList out;
        for (int r = 1; r <= w->NPCGRID->RowCount(); ++r)
            out << cell(r, caption);
        return out;
    }
    // The labels are not buttons, so a click is sent as a press and a release. The release reports
    // no button held, as a real one does.
    static void click(QWidget* label)
    {
        const QPointF at(3, 3);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, at, label->mapToGlobal(at), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(label, &e);
        }
    }
};

struct FilterCase {
    const char* field;
    const char* op;
    const char* value;
    QVariantList cells;     // the column's cells, one NPC each (invalid: NULL)
    QStringList remaining;  // the column's cells left
};

TEST_F(ListFilter, RemovesTheRowsThatMeetTheCondition)
{
    // Numbers are read from the start of the text, so "10abc" counts as 10 and removes 10 and 5.
    // LIKE looks for the text anywhere and ignores case. Equality compares texts: "60" matches
    // both the number and the text 60, but "60.0" matches neither. In each lastname case one blank
    // cell stays, out of a NULL and an empty one.
    const FilterCase cases[] = {
        {"hp", ">", "15", {10, 20, 20, 5}, {"10", "5"}},
        {"hp", "<=", "10abc", {10, 20, 11, 5}, {"20", "11"}},
        {"hp", ">=", "", {-1, 0, 3}, {"-1"}},
        {"name", "LIKE", "skel", {"a_skeleton", "A_Skeleton_Guard", "a_rat"}, {"a_rat"}},
        {"name", "NOT LIKE", "skel", {"a_skeleton", "A_Skeleton_Guard", "a_rat"}, {"a_skeleton", "A_Skeleton_Guard"}},
        {"race", "=", "60", {60, QString("60"), 61}, {"61"}},
        {"race", "=", "60.0", {60, 61}, {"60", "61"}},
        {"lastname", "<>", "Rat", {QVariant(), QString(""), "Rat", "Bat"}, {"", "Rat"}},
        {"lastname", ">", "-1", {QVariant(), QString("")}, {""}},
        {"hp", "<", "100", {1, 2, 3}, {}},
    };
    for (const auto& c : cases) {
        // Rows left over from the previous case would otherwise be counted with this one's.
        w->NPCGRID->Clear();
        for (const QVariant& v : c.cells)
            add_grid_row({{"id", 1}, {c.field, v}});
        accept(c.field, c.op, c.value);
        EXPECT_EQ(listed(c.field), c.remaining) << c.field << " " << c.op << " " << c.value;
        EXPECT_EQ(w->npcnum->text(), QString::number(c.remaining.size()) + " npc loaded");
        EXPECT_FALSE(forms::loaded<filter>()) << "the filter closes after its work";
        EXPECT_TRUE(shown().isEmpty());
    }
}

TEST_F(ListFilter, NothingToFilterLeavesTheWindowOpen)
{
    accept("hp", ">", "15");  // empty grid
    EXPECT_TRUE(forms::loaded<filter>());
    EXPECT_TRUE(shown().isEmpty());

    add_npc(1, "a_rat", {{"hp", 20}});
    // Names must match exactly: case and a trailing blank matter, and "npcspecialattks" is just a
    // label's text. The row's hp of 20 is above 15, so it would vanish if one of these were taken
    // for hp.
    for (const char* field : {"HP", "hp ", "npcspecialattks"}) {
        accept(field, ">", "15");
        ASSERT_EQ(shown().size(), 1) << field;
        EXPECT_TRUE(shown()[0].contains(field));
        EXPECT_EQ(w->NPCGRID->RowCount(), 1);
        EXPECT_TRUE(forms::loaded<filter>());
    }
}

TEST_F(ListFilter, QuickPicksNameColumns)
{
    filter* f = tool();
    EXPECT_EQ(f->condition->currentText(), ">");
    const std::pair<int, const char*> picks[] = {{1, "hp"}, {3, "name"}, {8, "special_abilities"}, {12, "AC"},
                                                 {15, "loottable_id"}};
    for (const auto& [index, column] : picks) {
        click(f->filtertypes[index]);
        EXPECT_EQ(f->field->text(), column);
        // ColIndex gives 0 for a caption the grid lacks, so this proves that the picked name can
        // really be filtered on.
        EXPECT_NE(w->NPCGRID->ColIndex(column), 0);
        EXPECT_EQ(f->field2->text(), "15");
        EXPECT_EQ(f->condition->currentText(), ">");
    }
    EXPECT_EQ(f->filtertypes[8]->text(), "npcspecialattks");
    EXPECT_EQ(f->filtertypes[12]->text(), "ac");
    // This pick also sets the operator and the value, whereas the picks above leave ">" and 15 in
    // place.
    click(f->filtertypes[0]);
    EXPECT_EQ(f->field->text(), "version");
    EXPECT_EQ(f->field2->text(), "1");
    EXPECT_EQ(f->condition->currentText(), "=");
}

TEST_F(ListFilter, OpensFromTheMenuAndTheButton)
{
    w->Add_Remove_NPC_From_List->trigger();
    ASSERT_TRUE(forms::loaded<filter>());
    EXPECT_TRUE(tool()->isVisible());
    EXPECT_TRUE(tool()->windowFlags() & Qt::WindowStaysOnTopHint);
    // The first window has to be really gone before the button is tried, or the last check would
    // pass without the button doing anything.
    forms::unload<filter>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w->filter_list->isEnabled());
    emit w->filter_list->Click();
    EXPECT_TRUE(forms::loaded<filter>());
}

}  // namespace
