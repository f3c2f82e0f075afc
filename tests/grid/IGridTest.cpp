// IGrid: operations, values, current row, selection and the notification sequences of the test entry points.
#include "GridRecorder.h"
#include "IGrid.h"
#include "QtPrint.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

using qv::GridEdit;
using qv::IGrid;

namespace {

// Columns are added before rows, and each cell gets a text that names its own place, such as
// "r2c3". After rows move, a test can thus read where a row came from. The headers are "c1", "c2"
// and so on.
void fill(IGrid& g, int rows, int cols)
{
    for (int c = 1; c <= cols; ++c)
        g.AddCol(QString("c%1").arg(c), 50);
    g.setRowCount(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            g.setCellValue(r, c, QString("r%1c%2").arg(r).arg(c));
}

} // namespace

TEST(IGrid, ColumnsHeadersWidthsAndSettings)
{
    IGrid g;
    EXPECT_EQ(g.ColCount(), 0);
    // AddCol returns the number of the new column, counted from 1.
    EXPECT_EQ(g.AddCol("id", 70), 1);
    EXPECT_EQ(g.AddCol("name", 135, 3), 2);
    EXPECT_EQ(g.AddCol("_INT"), 3);
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.ColHeaderText(1), "id");
    EXPECT_EQ(g.ColHeaderText(3), "_INT");
    EXPECT_EQ(g.ColHeaderText(4), "");
    EXPECT_EQ(g.ColWidth(2), 135);
    // columnWidth() belongs to the Qt view and counts from 0, so its column 1 is the grid's column
    // 2. The model's section 2 below is column 3 in the same way.
    EXPECT_EQ(g.columnWidth(1), 135);
    EXPECT_EQ(g.ColFlag(2), 3);
    EXPECT_EQ(g.ColIndex("name"), 2);
    EXPECT_EQ(g.ColIndex("Name"), 0); // exact, case-sensitive
    EXPECT_EQ(g.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "_INT");

    g.setColTypeFlag(1, 1);
    g.setColCellType(3, IGrid::ComboCell);
    g.setColComboList(3, "Equipped");
    EXPECT_EQ(g.ColTypeFlag(1), 1);
    EXPECT_EQ(g.ColTypeFlag(2), 0);
    EXPECT_EQ(g.ColCellType(3), 1);
    EXPECT_EQ(g.ColComboList(3), "Equipped");
    g.setColHeaderText(2, "nm");
    EXPECT_EQ(g.ColHeaderText(2), "nm");
}

TEST(IGrid, NamedDropDownLists)
{
    IGrid g;
    EXPECT_TRUE(g.ComboLists().isEmpty());
    g.AddComboList("Equipped");
    g.AddComboItem("Equipped", "YES");
    g.AddComboItem("Equipped", "NO");
    // Adding a list under a name in use must not empty it, so the two items are still expected
    // below.
    g.AddComboList("Equipped"); // again: no effect
    EXPECT_EQ(g.ComboLists(), QStringList{"Equipped"});
    EXPECT_TRUE(g.HasComboList("Equipped"));
    EXPECT_FALSE(g.HasComboList("equipped"));
    EXPECT_EQ(g.ComboItems("Equipped"), (QStringList{"YES", "NO"}));
    EXPECT_TRUE(g.ComboItems("none").isEmpty());
}

TEST(IGrid, RowCountGrowsShrinksAndEmpties)
{
    IGrid g;
    fill(g, 3, 2);
    g.setRowCount(5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.CellText(3, 2), "r3c2");
    EXPECT_TRUE(g.CellIsEmpty(4, 1));
    EXPECT_FALSE(g.CellValue(5, 2).isValid());
    g.setRowCount(2);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.CellText(2, 1), "r2c1");
    // Rows 3 and 4 are cut off and then created again, which would bring back "r3c2" if shrinking
    // only lowered the count.
    g.setRowCount(4); // regrown rows are empty, not the old ones
    EXPECT_TRUE(g.CellIsEmpty(3, 2));
    g.setRowCount(0);
    EXPECT_EQ(g.RowCount(), 0);
    // Dropping to zero rows keeps the columns, so the grid can be filled again without setting
    // them up.
    EXPECT_EQ(g.ColCount(), 2);
}

TEST(IGrid, AddRowAppendsAndInserts)
{
    IGrid g;
    fill(g, 3, 2);
    EXPECT_EQ(g.AddRow(), 4);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_TRUE(g.CellIsEmpty(4, 1));
    // Inserting at 2 pushes the old row 2 to 3 and the old row 3 to 4, while row 1 stays. The
    // result is the number of the new row.
    EXPECT_EQ(g.AddRow(2), 2);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_TRUE(g.CellIsEmpty(2, 1));
    EXPECT_EQ(g.CellText(1, 1), "r1c1");
    EXPECT_EQ(g.CellText(3, 1), "r2c1");
    EXPECT_EQ(g.CellText(4, 1), "r3c1");
    EXPECT_EQ(g.AddRow(6), 6); // RowCount + 1 appends
    EXPECT_EQ(g.RowCount(), 6);
}

TEST(IGrid, RemoveRowAndClear)
{
    IGrid g;
    fill(g, 4, 2);
    g.RemoveRow(2);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.CellText(2, 1), "r3c1");
    EXPECT_EQ(g.CellText(3, 2), "r4c2");
    // Rows 0 and 9 do not exist, so both calls are ignored and the count stays at 3.
    g.RemoveRow(0);
    g.RemoveRow(9);
    EXPECT_EQ(g.RowCount(), 3);
    g.Clear();
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.ColCount(), 2);
    EXPECT_EQ(g.ColHeaderText(2), "c2");
    g.setRowCount(1); // usable after Clear
    g.setCellValue(1, 1, "x");
    EXPECT_EQ(g.CellText(1, 1), "x");
}

TEST(IGrid, CellValuesEmptyTextAndNumbers)
{
    IGrid g;
    g.AddCol("a");
    g.AddCol("b");
    g.setRowCount(1);

    EXPECT_FALSE(g.CellValue(1, 1).isValid()); // empty
    // An empty text and an empty cell both show nothing, but they differ in type: this one reads
    // back as a QString and CellIsEmpty is false.
    g.setCellValue(1, 1, QString("")); // an empty text is a text, not empty
    EXPECT_EQ(g.CellValue(1, 1).typeId(), QMetaType::QString);
    EXPECT_FALSE(g.CellIsEmpty(1, 1));
    g.setCellValue(1, 1, QVariant());
    EXPECT_TRUE(g.CellIsEmpty(1, 1));
    // This variant is valid yet null, so a check with isValid() alone would take it for a text and
    // leave the cell filled.
    g.setCellValue(1, 1, QVariant(QMetaType(QMetaType::QString))); // a null from a recordset
    EXPECT_TRUE(g.CellIsEmpty(1, 1));

    g.setCellValue(1, 1, 1.0);
    EXPECT_EQ(g.CellValue(1, 1).typeId(), QMetaType::Double);
    EXPECT_EQ(g.CellText(1, 1), "1"); // not 1.0
    EXPECT_TRUE(g.CellIsNumber(1, 1));
    g.setCellValue(1, 1, 2.5);
    EXPECT_EQ(g.CellText(1, 1), "2.5");
    g.setCellValue(1, 1, -3.0);
    EXPECT_EQ(g.CellText(1, 1), "-3");
    // As a double this sum is 0.30000000000000004. The shown text is rounded to "0.3".
    g.setCellValue(1, 1, 0.1 + 0.2);
    EXPECT_EQ(g.CellText(1, 1), "0.3");
    // An int comes back as a LongLong, so callers that look at the type must expect the wide one.
    // The value 9000000000 below needs more than 32 bits.
    g.setCellValue(1, 1, 42);
    EXPECT_EQ(g.CellValue(1, 1).typeId(), QMetaType::LongLong);
    EXPECT_EQ(g.CellValue(1, 1).toLongLong(), 42);
    g.setCellValue(1, 1, qlonglong(9000000000LL));
    EXPECT_EQ(g.CellText(1, 1), "9000000000");

    g.setCellValue(1, 2, "12"); // a text stays a text
    EXPECT_EQ(g.CellValue(1, 2).typeId(), QMetaType::QString);
    EXPECT_FALSE(g.CellIsNumber(1, 2));
    // CellNumber reads a number from the start of a text, skips a leading space and stops at the
    // first character that does not fit. " 2.75x" gives 2.75, and "abc" gives 0.
    EXPECT_DOUBLE_EQ(g.CellNumber(1, 2), 12.0);
    g.setCellValue(1, 2, "12abc");
    EXPECT_DOUBLE_EQ(g.CellNumber(1, 2), 12.0);
    g.setCellValue(1, 2, " 2.75x");
    EXPECT_DOUBLE_EQ(g.CellNumber(1, 2), 2.75);
    g.setCellValue(1, 2, "abc");
    EXPECT_DOUBLE_EQ(g.CellNumber(1, 2), 0.0);
    g.setCellValue(1, 2, true);
    EXPECT_EQ(g.CellText(1, 2), "True");
}

TEST(IGrid, NumberTextAsTheOriginalShowedIt)
{
    // Fifteen digits are still written out in full, and 1e15 is the first power of ten to use an
    // exponent. At the small end 0.0001 stays plain while 0.00001 becomes "1E-05". Negative zero
    // loses its sign.
    EXPECT_EQ(IGrid::NumberText(1.0), "1");
    EXPECT_EQ(IGrid::NumberText(0.0), "0");
    EXPECT_EQ(IGrid::NumberText(-0.0), "0");
    EXPECT_EQ(IGrid::NumberText(100.0), "100");
    EXPECT_EQ(IGrid::NumberText(1.25), "1.25");
    EXPECT_EQ(IGrid::NumberText(-7.5), "-7.5");
    EXPECT_EQ(IGrid::NumberText(123456789012345.0), "123456789012345");
    EXPECT_EQ(IGrid::NumberText(1e15), "1E+15");
    EXPECT_EQ(IGrid::NumberText(0.00001), "1E-05");
    EXPECT_EQ(IGrid::NumberText(0.0001), "0.0001");
}

TEST(IGrid, LongAndNonLatinTextsRoundTrip)
{
    IGrid g;
    g.AddCol("a");
    g.setRowCount(3);
    const QString longText = "a_very_long_npc_name_that_does_not_fit_inline";
    // The first letter lies outside Latin-1, so this short text cannot be kept in the one-byte
    // form that "zé" uses below.
    const QString greek = QString::fromUtf8("Ωmega");
    g.setCellValue(1, 1, longText);
    g.setCellValue(2, 1, greek);
    g.setCellValue(3, 1, "exactly13char"); // 13: the longest inline text
    EXPECT_EQ(g.CellText(1, 1), longText);
    EXPECT_EQ(g.CellText(2, 1), greek);
    EXPECT_EQ(g.CellText(3, 1), "exactly13char");
    // Row 1 gives up its long text just before row 3 takes one. Reading both back afterwards shows
    // that a reused slot does not leak into the other cell.
    g.setCellValue(1, 1, "short"); // pooled slot released
    g.setCellValue(3, 1, longText + "2");
    EXPECT_EQ(g.CellText(1, 1), "short");
    EXPECT_EQ(g.CellText(3, 1), longText + "2");
    // Row 3 moves up to 2, and its long text must move with the cell.
    g.RemoveRow(2);
    EXPECT_EQ(g.CellText(2, 1), longText + "2");
    g.setCellValue(1, 1, QString::fromUtf8("zé")); // Latin-1 inline
    EXPECT_EQ(g.CellText(1, 1), QString::fromUtf8("zé"));
}

TEST(IGrid, OutsideTheGridReadsEmptyAndWritesNothing)
{
    IGrid g;
    fill(g, 2, 2);
    EXPECT_FALSE(g.CellValue(0, 1).isValid());
    EXPECT_FALSE(g.CellValue(3, 1).isValid());
    EXPECT_FALSE(g.CellValue(1, 3).isValid());
    EXPECT_EQ(g.CellText(0, 0), "");
    // Writing outside the grid must not add rows to make the cell exist, so the count is still 2
    // afterwards.
    g.setCellValue(3, 1, "x");
    g.setCellValue(0, 1, "x");
    EXPECT_EQ(g.RowCount(), 2);
}

TEST(IGrid, CellSettingIsKeptPerCell)
{
    IGrid g;
    fill(g, 2, 2);
    EXPECT_EQ(g.CellSetting(1, 1), 0);
    g.setCellSetting(1, 1, 7);
    // The setting is stored apart from the value, so a new value must not reset it.
    g.setCellValue(1, 1, "other");
    EXPECT_EQ(g.CellSetting(1, 1), 7);
    g.setCellSetting(1, 1, 0);
    EXPECT_EQ(g.CellSetting(1, 1), 0);
    g.setCellSetting(2, 2, 3);
    // The new first row pushes row 2 down, and the setting 3 is then found in row 3.
    g.AddRow(1);
    EXPECT_EQ(g.CellSetting(3, 2), 3);
}

TEST(IGrid, NumberColumnsCompareAndSortAsNumbers)
{
    IGrid g;
    g.AddCol("level", 48);
    g.AddCol("name", 100);
    g.setColTypeFlag(1, 1);
    g.setRowCount(5);
    const char* levels[] = {"10", "9", "", "100", "2"};
    const char* names[] = {"b", "B", "a", "c", "10"};
    for (int r = 1; r <= 5; ++r) {
        // A blank level is stored as an invalid variant, which makes an empty cell and not an
        // empty text. The other levels stay texts, so only the type flag of the column makes them
        // compare as numbers.
        g.setCellValue(r, 1, QString(levels[r - 1]).isEmpty() ? QVariant() : QVariant(QString(levels[r - 1])));
        g.setCellValue(r, 2, names[r - 1]);
    }
    // Row 2 holds "9" and row 1 holds "10". Compared as texts the result would be the other way
    // round, since "9" comes after "1".
    EXPECT_LT(g.CompareCells(2, 1, 1), 0); // "9" < "10" in a number column
    EXPECT_GT(g.CompareCells(1, 2, 2), 0); // "b" > "B" only by exact case after case-insensitive tie
    g.setCurCell(4, 2); // the row holding 100
    g.Sort(1);
    // The empty cell sorts before every number when the order is ascending.
    EXPECT_EQ(g.CellText(1, 1), "");
    EXPECT_EQ(g.CellText(2, 1), "2");
    EXPECT_EQ(g.CellText(3, 1), "9");
    EXPECT_EQ(g.CellText(4, 1), "10");
    EXPECT_EQ(g.CellText(5, 1), "100");
    EXPECT_EQ(g.CurRow(), 5); // the current row follows its row
    EXPECT_EQ(g.CellText(5, 2), "c");
    g.Sort(1, false);
    EXPECT_EQ(g.CellText(1, 1), "100");

    // numbers compare as numbers in any column, and before texts
    IGrid h;
    // This column has no type flag, so the order here comes from the kinds of the values
    // themselves.
    h.AddCol("x");
    h.setRowCount(3);
    h.setCellValue(1, 1, "abc");
    h.setCellValue(2, 1, 10.0);
    h.setCellValue(3, 1, 9);
    h.Sort(1);
    EXPECT_EQ(h.CellText(1, 1), "9");
    EXPECT_EQ(h.CellText(2, 1), "10");
    EXPECT_EQ(h.CellText(3, 1), "abc");
}

TEST(IGrid, CurrentCellAndRowChanges)
{
    IGrid g;
    fill(g, 5, 3);
    EXPECT_EQ(g.CurRow(), 0);
    EXPECT_EQ(g.CurCol(), 0);
    g.setCurCell(3, 2);
    EXPECT_EQ(g.CurRow(), 3);
    EXPECT_EQ(g.CurCol(), 2);
    // The current row is tied to its contents, not to its number. It goes from 3 to 4 with the
    // insert and back to 3 when row 1 is removed.
    g.AddRow(1); // a row inserted above moves the current row down
    EXPECT_EQ(g.CurRow(), 4);
    g.RemoveRow(1); // removed above: it moves up
    EXPECT_EQ(g.CurRow(), 3);
    g.RemoveRow(5); // below: unchanged
    EXPECT_EQ(g.CurRow(), 3);
    // Once the current row is gone, both the row and the column become 0, and nothing stays
    // selected.
    g.RemoveRow(3); // the current row itself: no current row
    EXPECT_EQ(g.CurRow(), 0);
    EXPECT_EQ(g.CurCol(), 0);
    EXPECT_TRUE(g.SelectedRows().isEmpty());

    // With no current column, setting the row alone picks column 1.
    g.setCurRow(2);
    EXPECT_EQ(g.CurRow(), 2);
    EXPECT_EQ(g.CurCol(), 1);
    g.setCurCol(3);
    EXPECT_EQ(g.CurCol(), 3);
    g.setRowCount(1); // shrinking past it
    EXPECT_EQ(g.CurRow(), 0);
    g.setCurCell(1, 1);
    g.Clear();
    EXPECT_EQ(g.CurRow(), 0);
    // Clear() has left no rows, so the cell (9, 9) does not exist and the call leaves the current
    // row at 0.
    g.setCurCell(9, 9);
    EXPECT_EQ(g.CurRow(), 0);
}

TEST(IGrid, RemovingTheSelectedCurrentRowSelectsNoNeighbour)
{
    for (bool rowMode : {false, true}) {
        IGrid g;
        g.setRowMode(rowMode);
        fill(g, 4, 2);
        g.user_press(2, 2);
        ASSERT_EQ(g.CurRow(), 2);
        ASSERT_TRUE(g.CellSelected(2, 2));
        // A Qt item view moves its current index to a neighbour when the current row is removed.
        // The grid must not let that through, or a caller would act on a row the user never chose.
        g.RemoveRow(2);
        EXPECT_EQ(g.CurRow(), 0);
        EXPECT_TRUE(g.SelectedRows().isEmpty()) << rowMode;
        // a repeated removal of "the current row" hits nothing
        g.RemoveRow(g.CurRow());
        // With no current row, CurRow() is 0 and RemoveRow(0) does nothing, so three rows remain.
        // Had a neighbour become current, the second call would have deleted it.
        EXPECT_EQ(g.RowCount(), 3);
    }
}

TEST(IGrid, SelectionCellsRowsAndMultiRows)
{
    IGrid g;
    fill(g, 4, 3);
    g.setCellSelected(2, 2, true);
    EXPECT_TRUE(g.CellSelected(2, 2));
    EXPECT_FALSE(g.CellSelected(2, 1));
    g.setCellSelected(3, 1, true); // single selection: replaces
    EXPECT_FALSE(g.CellSelected(2, 2));
    EXPECT_TRUE(g.CellSelected(3, 1));
    g.setCellSelected(3, 1, false);
    EXPECT_FALSE(g.CellSelected(3, 1));

    IGrid m;
    m.setRowMode(true);
    m.setMultiSelect(true);
    fill(m, 5, 3);
    EXPECT_TRUE(m.RowMode());
    EXPECT_TRUE(m.MultiSelect());
    // In row mode the column passed here serves only to name a cell. The whole row becomes
    // selected, and with multiple selection on, row 4 joins row 2 and does not replace it.
    m.setCellSelected(2, 1, true);
    m.setCellSelected(4, 1, true);
    EXPECT_TRUE(m.CellSelected(2, 3)); // every cell of a selected row
    EXPECT_TRUE(m.CellSelected(4, 2));
    EXPECT_FALSE(m.CellSelected(3, 1));
    EXPECT_EQ(m.SelectedRows(), (QVector<int>{2, 4}));
    m.SelectAllRows();
    EXPECT_EQ(m.SelectedRows(), (QVector<int>{1, 2, 3, 4, 5}));
    m.ClearSelection();
    EXPECT_TRUE(m.SelectedRows().isEmpty());

    // presses: plain replaces, Ctrl adds, Shift extends
    m.user_press(1, 2);
    m.user_press(3, 2, IGrid::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(m.SelectedRows(), (QVector<int>{1, 3}));
    // The range runs from row 3, the last one pressed, to row 5. Row 1 stays selected from before.
    m.user_press(5, 1, IGrid::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(m.SelectedRows(), (QVector<int>{1, 3, 4, 5}));
    m.user_press(2, 2);
    EXPECT_EQ(m.SelectedRows(), (QVector<int>{2}));
}

TEST(IGrid, UserEditRunsRequestedCommittingCommitted)
{
    IGrid g;
    fill(g, 2, 3);
    GridRecorder rec(g);
    EXPECT_TRUE(g.user_edit(2, 3, "new"));
    // The old text "r2c3" is still in the cell while the edit is being committed, and the new text
    // is there once it is committed. Handlers may rely on that order.
    EXPECT_EQ(rec.log, (QStringList{"requested 2,3", "committing 2,3 new=new cell=r2c3", "committed 2,3 cell=new"}));
    EXPECT_EQ(g.CellValue(2, 3).typeId(), QMetaType::QString);
    EXPECT_EQ(g.CurRow(), 2);
    EXPECT_EQ(g.CurCol(), 3);
}

TEST(IGrid, EditStoresTheTypedTextEvenInANumberColumn)
{
    IGrid g;
    g.AddCol("level");
    g.setColTypeFlag(1, 1);
    g.setRowCount(1);
    g.setCellValue(1, 1, 5.0);
    // The typed "07" must not be turned into the number 7, although the cell held a number and the
    // column is flagged as numeric.
    g.user_edit(1, 1, "07");
    EXPECT_EQ(g.CellValue(1, 1), QVariant(QString("07")));
}

TEST(IGrid, CommittingHandlerMayCancelOrChangeTheText)
{
    IGrid g;
    fill(g, 1, 2);
    GridRecorder rec(g);
    // The edit is passed by reference, so changes made here reach the grid. The recorder connected
    // first and therefore logs the text before this handler alters or cancels it.
    auto conn = QObject::connect(&g, &IGrid::CellEditCommitting, [](int, int c, GridEdit& e) {
        if (c == 1)
            e.cancel = true;
        else
            e.text = e.text.toUpper();
    });
    EXPECT_FALSE(g.user_edit(1, 1, "x"));
    EXPECT_EQ(g.CellText(1, 1), "r1c1");
    // A cancelled edit ends after "committing": there is no "committed" line and the cell keeps
    // "r1c1".
    EXPECT_EQ(rec.log, (QStringList{"requested 1,1", "committing 1,1 new=x cell=r1c1"}));
    rec.log.clear();
    EXPECT_TRUE(g.user_edit(1, 2, "abc"));
    EXPECT_EQ(g.CellText(1, 2), "ABC");
    EXPECT_EQ(rec.log.last(), "committed 1,2 cell=ABC");
    QObject::disconnect(conn);
}

TEST(IGrid, NotEditableGridTakesNoEdit)
{
    IGrid g;
    fill(g, 1, 2);
    GridRecorder rec(g);
    g.setEditable(false);
    EXPECT_FALSE(g.Editable());
    EXPECT_FALSE(g.user_edit(1, 1, "x"));
    EXPECT_EQ(g.CellText(1, 1), "r1c1");
    // The refusal comes before any notification, so not even "requested" is logged.
    EXPECT_TRUE(rec.log.isEmpty());
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
    // a press handler that switches editing per column, as the spell list editor does
    QObject::connect(&g, &IGrid::CellMouseEvent, [&g](int, int, int c) { g.setEditable(c >= 2); });
    // The press runs the handler before the edit begins, so the column pressed decides whether the
    // edit is taken: column 2 turns editing on and column 1 turns it off again.
    g.user_press(1, 2);
    EXPECT_TRUE(g.user_edit(1, 2, "y"));
    g.user_press(1, 1);
    EXPECT_FALSE(g.user_edit(1, 1, "y"));
}

TEST(IGrid, PressMovesTheCurrentCellThenNotifies)
{
    IGrid g;
    fill(g, 3, 3);
    GridRecorder rec(g);
    g.user_press(2, 3);
    // The log shows cur=2,3 in both lines, so the current cell has already moved when the first
    // handler runs. The cell signal comes before the general one.
    EXPECT_EQ(rec.log, (QStringList{"cellmouse b=1 2,3 cur=2,3", "gridmouse cur=2,3"}));
    EXPECT_TRUE(g.CellSelected(2, 3));
    rec.log.clear();
    g.user_press(1, 2, IGrid::RightButton);
    EXPECT_EQ(rec.log, (QStringList{"cellmouse b=2 1,2 cur=1,2", "gridmouse cur=1,2"}));
    rec.log.clear();
    // A press below the last row still notifies, with row 0 but the real column. Handlers must
    // check for row 0 before they use it.
    g.user_press(7, 2); // below the rows: row 0, nothing moves
    EXPECT_EQ(rec.log, (QStringList{"cellmouse b=1 0,2 cur=1,2", "gridmouse cur=1,2"}));
}

TEST(IGrid, RowModePressSelectsTheWholeRow)
{
    IGrid g;
    g.setRowMode(true);
    fill(g, 3, 3);
    g.user_press(2, 2);
    EXPECT_TRUE(g.CellSelected(2, 1));
    EXPECT_TRUE(g.CellSelected(2, 3));
    EXPECT_EQ(g.CurRow(), 2);
    g.user_press(3, 1);
    // Without multiple selection, pressing row 3 clears every cell of row 2 and not just the one
    // that was pressed.
    EXPECT_FALSE(g.CellSelected(2, 1));
    EXPECT_EQ(g.SelectedRows(), (QVector<int>{3}));
}

TEST(IGrid, KeyMovesTheCurrentCellThenNotifies)
{
    IGrid g;
    fill(g, 3, 3);
    g.setCurCell(1, 2);
    GridRecorder rec(g);
    g.user_key(Qt::Key_Down);
    EXPECT_EQ(rec.log, (QStringList{"gridkey cur=2,2"}));
    rec.log.clear();
    g.user_key(Qt::Key_Right);
    EXPECT_EQ(rec.log, (QStringList{"gridkey cur=2,3"}));
    rec.log.clear();
    g.user_key(Qt::Key_Return);
    // Return moves nothing here. The gesture is reported first and the general key signal follows,
    // as with the select-all keys below.
    EXPECT_EQ(rec.log, (QStringList{"rowpick", "gridkey cur=2,3"}));
    rec.log.clear();
    g.user_key(Qt::Key_A, Qt::ControlModifier);
    // the Ctrl key is pressed first: a key press of its own
    EXPECT_EQ(rec.log, (QStringList{"gridkey cur=2,3", "selectall", "gridkey cur=2,3"}));
}

TEST(IGrid, SelectAllGestureHandlerSelectsEveryRow)
{
    IGrid g;
    g.setRowMode(true);
    // Multiple selection must be on for the handler below. With single selection each
    // setCellSelected call would replace the one before, and only row 4 would remain.
    g.setMultiSelect(true);
    fill(g, 4, 2);
    QObject::connect(&g, &IGrid::SelectAllGesture, [&g] {
        for (int r = 1; r <= g.RowCount(); ++r)
            g.setCellSelected(r, 1, true);
    });
    g.user_key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g.SelectedRows(), (QVector<int>{1, 2, 3, 4}));
}

TEST(IGrid, RightPressHandlerMayEmptyTheGrid)
{
    IGrid g;
    fill(g, 3, 2);
    QObject::connect(&g, &IGrid::CellMouseEvent, [&g](int b, int, int) {
        if (b == IGrid::RightButton)
            g.Clear();
    });
    // The handler empties the grid in the middle of the press. The grid must cope with the pressed
    // row being gone when the signal returns, and it ends with no rows and no current row.
    g.user_press(2, 1, IGrid::RightButton);
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_EQ(g.CurRow(), 0);
}

TEST(IGrid, RedrawVisibleRowHeight)
{
    IGrid g;
    fill(g, 2, 2);
    EXPECT_TRUE(g.Redraw());
    g.setRedraw(false);
    EXPECT_FALSE(g.Redraw());
    // With Redraw off the data still changes at once, both in the cell and in the Qt model.
    g.setCellValue(1, 1, "during");
    EXPECT_EQ(g.CellText(1, 1), "during");
    EXPECT_EQ(g.model()->data(g.model()->index(0, 0), Qt::DisplayRole).toString(), "during");
    g.setRedraw(true);
    EXPECT_TRUE(g.Redraw());

    EXPECT_TRUE(g.Visible());
    g.setVisible(false);
    EXPECT_FALSE(g.Visible());
    g.setVisible(true);
    EXPECT_TRUE(g.Visible());
    // hide() comes from QWidget and not from the grid's own setter, yet Visible() must follow it
    // too.
    g.hide();
    EXPECT_FALSE(g.Visible());

    g.setRowHeight(15);
    EXPECT_EQ(g.RowHeight(), 15);
    // rowHeight() counts rows from 0, so this is the grid's first row.
    EXPECT_EQ(g.rowHeight(0), 15);
}

TEST(IGrid, AddColAfterRowsWidensThem)
{
    IGrid g;
    fill(g, 2, 1);
    // The rows already exist, so each needs an empty cell for the new column without losing what
    // it holds.
    g.AddCol("late");
    EXPECT_EQ(g.ColCount(), 2);
    EXPECT_EQ(g.CellText(2, 1), "r2c1");
    EXPECT_TRUE(g.CellIsEmpty(2, 2));
    g.setCellValue(2, 2, "x");
    EXPECT_EQ(g.CellText(2, 2), "x");
}

// The longest text is "80000", well within the 13 characters a cell holds inline, so no cell needs
// storage of its own. The limit is 1,280,000 bytes for the cells plus 65,536 for the row table,
// 1,345,536 in all.
TEST(IGrid, MemoryIsCompact)
{
    IGrid g;
    for (int c = 1; c <= 80; ++c)
        g.AddCol(QString::number(c));
    g.setRowCount(1000);
    for (int r = 1; r <= 1000; ++r)
        for (int c = 1; c <= 80; ++c)
            g.setCellValue(r, c, QString::number(r * c));
    // 16 bytes a cell plus the row table
    EXPECT_LT(g.MemoryBytes(), 1000 * 80 * 16 + 64 * 1024);
}

TEST(IGrid, RemoveRowsInOneGoMatchesRemovingOneByOne)
{
    for (bool rowMode : {false, true}) {
        IGrid a, b;
        for (IGrid* g : {&a, &b}) {
            g->setRowMode(rowMode);
            g->setMultiSelect(true);
            fill(*g, 30, 3);
            g->setCellSelected(2, 1, true);
            g->setCellSelected(6, 2, true);
            g->setCellSelected(7, 2, true);
            g->setCellSelected(8, 2, true);
            g->setCellSelected(20, 3, true);
            g->setCurCell(12, 3);
        }
        // The list is unsorted, names row 7 twice and contains 0 and 99, which do not exist. Seven
        // real rows remain, 3, 5, 7, 9, 10, 11 and 25, so 30 rows become 23. Of the selected rows,
        // 7 disappears, 6 becomes 4, 8 becomes 5 and 20 becomes 14.
        const QVector<int> gone{3, 7, 5, 9, 11, 10, 25, 7, 0, 99};
        b.RemoveRows(gone);
        QVector<int> sorted = gone;
        std::sort(sorted.begin(), sorted.end());
        // A second RemoveRow(7) would delete the row that had just moved up into that place, so
        // the repeated number must go first.
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        // Going from the highest row down keeps the lower numbers valid, as a removal shifts only
        // the rows below it.
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
            a.RemoveRow(*it);
        ASSERT_EQ(a.RowCount(), 23);
        ASSERT_EQ(b.RowCount(), 23);
        for (int r = 1; r <= 23; ++r)
            for (int c = 1; c <= 3; ++c) {
                EXPECT_EQ(a.CellText(r, c), b.CellText(r, c));
                EXPECT_EQ(a.CellSelected(r, c), b.CellSelected(r, c)) << r << "," << c;
            }
        EXPECT_EQ(a.CurRow(), b.CurRow());
        EXPECT_EQ(b.CurRow(), 6); // 12 less the six rows removed above it
        EXPECT_EQ(b.CurCol(), 3);

        // CurRow() is read before the call, so the list is 6, 1, 2, 3, 4, 5 and contains the
        // current row. Removing it in a batch must leave no current row, as a single removal does.
        b.RemoveRows({b.CurRow(), 1, 2, 3, 4, 5});
        EXPECT_EQ(b.CurRow(), 0);
    }
}

TEST(IGridUtf8, TextsGivenAsUtf8ReadBackAsTheSameTexts)
{
    IGrid g;
    g.AddCol("a");
    g.setRowCount(1);
    // The texts cover an empty one, a short one, one of exactly 13 characters, a longer one, one
    // with a Latin-1 letter outside ASCII and one outside Latin-1.
    const QString cases[] = {"", "rat", "exactly13char", "a_much_longer_name_than_fits", QString::fromUtf8("Ærendil"),
                             QString::fromUtf8("日本")};
    for (const QString& t : cases) {
        // Bytes and characters differ in number: "Ærendil" has 7 characters in 8 bytes, and "日本"
        // has 2 in 6. A length taken from the bytes would be wrong for both.
        const QByteArray utf8 = t.toUtf8();
        g.setCellValue(1, 1, 5);  // a number before: the text replaces it
        g.setCellUtf8(1, 1, utf8);
        EXPECT_EQ(g.CellValue(1, 1), QVariant(t)) << t.toStdString();
        // This also holds for the empty text, which must replace the 5 and stay a text, not clear
        // the cell.
        EXPECT_FALSE(g.CellIsEmpty(1, 1));
        EXPECT_FALSE(g.CellIsNumber(1, 1));
    }
}
