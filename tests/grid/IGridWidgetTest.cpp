// IGrid driven through the real widget with Qt's test events: the same notifications, in the same order,
// with the same state as the test entry points user_press / user_key / user_edit.
#include "GridRecorder.h"
#include "IGrid.h"
#include "QtPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

#include <memory>

using qv::GridEdit;
using qv::IGrid;

namespace {

// Builds the grid most of these tests start from: rows and columns count from 1 and each cell
// holds its own coordinates, so cell 2,3 reads "r2c3" and a misplaced value shows at once. Tests
// attach their recorder after this returns, which keeps the filling out of the log.
std::unique_ptr<IGrid> shownGrid(int rows, int cols, bool rowMode = false, bool multi = false)
{
    auto g = std::make_unique<IGrid>();
    g->setRowMode(rowMode);
    g->setMultiSelect(multi);
    for (int c = 1; c <= cols; ++c)
        g->AddCol(QString("c%1").arg(c), 60);
    g->setRowCount(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            g->setCellValue(r, c, QString("r%1c%2").arg(r).arg(c));
    g->resize(400, 300);
    g->show();
    // Keyboard events need a focused widget, and a widget gets focus only in the active window, so
    // activation comes before setFocus.
    QApplication::setActiveWindow(g.get());
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns the grid.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    g->setFocus();
    return g;
}

// Grid cells count from 1 and model indexes from 0, so cell 2,3 is index(1, 2). The point is in
// viewport coordinates, which is why the mouse events below go to viewport() and not to the grid
// itself.
QPoint cellCenter(IGrid& g, int row, int col)
{
    return g.visualRect(g.model()->index(row - 1, col - 1)).center();
}

// A user's double click as the platform delivers it: press, release, press, double click, release.
void doubleClick(IGrid& g, QPoint pos)
{
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, pos);
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, pos);
}

// Lists the selected cells row by row as "row,col", so two grids can be compared with one equality
// and a failure prints the cells that differ.
QStringList selection(IGrid& g)
{
    QStringList s;
    for (int r = 1; r <= g.RowCount(); ++r)
        for (int c = 1; c <= g.ColCount(); ++c)
            if (g.CellSelected(r, c))
                s << QString("%1,%2").arg(r).arg(c);
    return s;
}

} // namespace

// Two grids built alike get the same steps, one as Qt mouse events and one through user_press, and
// must agree after each step on log, selection and current cell. All four combinations of row mode
// and multi-select run, each on a new pair.
TEST(IGridWidget, MouseClicksMatchUserPress)
{
    struct Step {
        int row, col, button;
        Qt::KeyboardModifiers mods;
    };
    // The steps build on each other: the Ctrl and Shift presses act on the selection and current
    // cell left by the earlier ones, so reordering them changes what is covered. Button 2 is sent
    // as the right button, anything else as the left.
    const Step steps[] = {{2, 2, 1, Qt::NoModifier},   {3, 1, 2, Qt::NoModifier},
                          {1, 3, 1, Qt::ControlModifier}, {4, 2, 1, Qt::ShiftModifier},
                          {2, 3, 1, Qt::NoModifier}};
    for (bool rowMode : {false, true})
        for (bool multi : {false, true}) {
            auto real = shownGrid(5, 3, rowMode, multi);
            auto entry = shownGrid(5, 3, rowMode, multi);
            GridRecorder realLog(*real), entryLog(*entry);
            for (const Step& s : steps) {
                const Qt::MouseButton b = s.button == 2 ? Qt::RightButton : Qt::LeftButton;
                QTest::mouseClick(real->viewport(), b, s.mods, cellCenter(*real, s.row, s.col));
                entry->user_press(s.row, s.col, s.button, s.mods);
                // The logs are not cleared between steps, so one difference fails this check at
                // every later step too. The first failure reported is the one to read; the
                // streamed values give the mode and the cell.
                EXPECT_EQ(realLog.log, entryLog.log) << rowMode << multi << s.row << s.col;
                EXPECT_EQ(selection(*real), selection(*entry)) << rowMode << multi << s.row << s.col;
                EXPECT_EQ(real->CurRow(), entry->CurRow());
                EXPECT_EQ(real->CurCol(), entry->CurCol());
            }
        }
}

// A press in the empty area under the last row still notifies, with row 0 and the column under the
// pointer, while the current cell stays at 1,2, where the first click put it.
TEST(IGridWidget, PressBelowTheRowsReportsRowZeroAndMovesNothing)
{
    auto g = shownGrid(2, 3);
    GridRecorder rec(*g);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(*g, 1, 2));
    rec.log.clear();
    // 100 pixels under the centre of row 2 is past the last row yet inside the 300 pixel high
    // grid. The x position is kept, so the press still falls in column 2 and is logged as 0,2.
    QPoint below = cellCenter(*g, 2, 2) + QPoint(0, 100);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(rec.log, (QStringList{"cellmouse b=1 0,2 cur=1,2", "gridmouse cur=1,2"}));
    rec.log.clear();
    g->user_press(0, 2);
    EXPECT_EQ(rec.log, (QStringList{"cellmouse b=1 0,2 cur=1,2", "gridmouse cur=1,2"}));
}

// Moves are sent with no button held, so there is no press for them to extend into a drag.
TEST(IGridWidget, PlainMouseMovesRaiseNothing)
{
    auto g = shownGrid(3, 3);
    GridRecorder rec(*g);
    QTest::mouseMove(g->viewport(), cellCenter(*g, 1, 1));
    QTest::mouseMove(g->viewport(), cellCenter(*g, 3, 3));
    QTest::mouseMove(g->viewport(), cellCenter(*g, 2, 2));
    EXPECT_TRUE(rec.log.isEmpty());
    // a release alone raises nothing either
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, cellCenter(*g, 2, 2));
    EXPECT_TRUE(rec.log.isEmpty());
}

// The same pairing as for the mouse: each key goes to one grid as a Qt event and to the other
// through user_key, and the whole logs must match after each key.
TEST(IGridWidget, KeysMatchUserKey)
{
    auto real = shownGrid(4, 3);
    auto entry = shownGrid(4, 3);
    // Both grids start on 1,1 before the recorders exist, so the keys move from a known cell and
    // the first log entry comes from the first key.
    real->setCurCell(1, 1);
    entry->setCurCell(1, 1);
    GridRecorder realLog(*real), entryLog(*entry);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Up, Qt::NoModifier},   {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_End, Qt::ControlModifier}};
    for (auto [key, mods] : keys) {
        QTest::keyClick(real.get(), key, mods);
        entry->user_key(key, mods);
        EXPECT_EQ(realLog.log, entryLog.log) << key;
        EXPECT_EQ(real->CurRow(), entry->CurRow());
    }
    // Down was pressed on 1,1 and the entry says 2,1: the key notification comes after the move,
    // so a handler reads the new current cell.
    EXPECT_EQ(realLog.log.first(), "gridkey cur=2,1");
}

// Compares a whole edit made with mouse and keyboard against its entry point calls. user_edit
// stands for the edit alone, so the presses of the double click have to be made separately on the
// second grid.
TEST(IGridWidget, DoubleClickTypeAndEnterMatchesUserEdit)
{
    auto real = shownGrid(3, 3);
    auto entry = shownGrid(3, 3);
    GridRecorder realLog(*real), entryLog(*entry);

    doubleClick(*real, cellCenter(*real, 2, 3));
    auto* editor = real->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selecting the text first makes the typing replace "r2c3" instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, "typed");
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegates queue the commit that Enter asks for, so the event loop has to run
    // before the log and the cell can be checked.
    QApplication::processEvents();

    // the user's double click is two presses, then the edit
    entry->user_press(2, 3);
    entry->user_press(2, 3);
    entry->user_edit(2, 3, "typed");

    EXPECT_EQ(realLog.log, entryLog.log);
    // During the committing notification the cell still holds "r2c3" while the new text travels
    // beside it, so a handler can compare both. The cell has changed by the time committed is
    // raised.
    EXPECT_EQ(realLog.log.mid(realLog.log.size() - 3),
              (QStringList{"requested 2,3", "committing 2,3 new=typed cell=r2c3", "committed 2,3 cell=typed"}));
    EXPECT_EQ(real->CellText(2, 3), "typed");
}

// A printable key on the current cell opens the editor without a double click. The exact log after
// Escape shows the request and one key notification, with neither committing nor committed.
TEST(IGridWidget, TypingStartsAnEditAndEscapeCommitsNothing)
{
    auto g = shownGrid(2, 2);
    g->setCurCell(1, 2);
    GridRecorder rec(*g);
    QTest::keyClick(g.get(), Qt::Key_X);
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(rec.log.first(), "requested 1,2");
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(rec.log, (QStringList{"requested 1,2", "gridkey cur=1,2"}));
    EXPECT_EQ(g->CellText(1, 2), "r1c2");
}

// The handler receives the edit by reference, and setting cancel on it is how it refuses the text.
// The cell then keeps "r1c1" although Enter was pressed.
TEST(IGridWidget, CancelledCommitKeepsTheOldValue)
{
    auto g = shownGrid(2, 2);
    QObject::connect(g.get(), &IGrid::CellEditCommitting, [](int, int, GridEdit& e) { e.cancel = true; });
    doubleClick(*g, cellCenter(*g, 1, 1));
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("nope");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->CellText(1, 1), "r1c1");
}

// A combo column takes its choices from a list that is filled under a name and then tied to the
// column by that name. Choosing in the box goes through the same requested, committing, committed
// sequence as typing does.
TEST(IGridWidget, DropDownColumnEditsThroughItsList)
{
    auto g = shownGrid(2, 3);
    g->AddComboList("Equipped");
    g->AddComboItem("Equipped", "YES");
    g->AddComboItem("Equipped", "NO");
    g->setColCellType(3, IGrid::ComboCell);
    g->setColComboList(3, "Equipped");
    // Replaces the filler "r1c3", which is not in the list, so the box can open on the cell's own
    // value.
    g->setCellValue(1, 3, "YES");
    GridRecorder rec(*g);
    doubleClick(*g, cellCenter(*g, 1, 3));
    auto* box = g->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "YES");
    EXPECT_EQ(box->itemText(1), "NO");
    EXPECT_EQ(box->currentText(), "YES");
    // The box counts its items from 0, so index 1 is "NO". The cell takes it when Enter commits
    // the editor.
    box->setCurrentIndex(1);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->CellText(1, 3), "NO");
    EXPECT_EQ(rec.log.mid(rec.log.size() - 3),
              (QStringList{"requested 1,3", "committing 1,3 new=NO cell=YES", "committed 1,3 cell=NO"}));
}

// With editing off, a double click in row mode opens no editor and raises no edit request; it
// reports a row pick instead. The presses inside the double click still move the current row to 2.
TEST(IGridWidget, NotEditableDoubleClickPicksTheRow)
{
    auto g = shownGrid(3, 2, true);
    g->setEditable(false);
    GridRecorder rec(*g);
    doubleClick(*g, cellCenter(*g, 2, 1));
    EXPECT_EQ(g->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_TRUE(rec.log.contains("rowpick"));
    EXPECT_FALSE(rec.log.contains("requested 2,1"));
    EXPECT_EQ(g->CurRow(), 2);
}

// The handler runs while the commit is still under way and removes the very row being edited: the
// edit is in row 2 and one row is left. The grid must not touch the old cell afterwards, and no
// row is current, which reads as 0.
TEST(IGridWidget, CommittedHandlerMayRefillTheGrid)
{
    auto g = shownGrid(3, 2);
    QObject::connect(g.get(), &IGrid::CellEditCommitted, [&g](int, int) {
        g->Clear();
        g->setRowCount(1);
        g->setCellValue(1, 1, "refilled");
    });
    doubleClick(*g, cellCenter(*g, 2, 2));
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("v");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->CellText(1, 1), "refilled");
    EXPECT_EQ(g->CurRow(), 0);
}

TEST(IGridWidget, HeaderClickSortsWhenSwitchedOn)
{
    auto g = shownGrid(3, 2);
    // The three values tell number order from text order: as numbers they sort 9, 10, 100, as text
    // 10, 100, 9. Finding 9 first and 100 last therefore proves a numeric sort.
    g->setColTypeFlag(1, 1);
    g->setCellValue(1, 1, "10");
    g->setCellValue(2, 1, "9");
    g->setCellValue(3, 1, "100");
    // Ten pixels into the section keeps the click away from its edges, where a header takes a
    // press as the start of a resize. Section 0 is grid column 1.
    const QPoint header(g->horizontalHeader()->sectionViewportPosition(0) + 10, 5);
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(g->CellText(1, 1), "10"); // off by default
    g->setHeaderSort(true);
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(g->CellText(1, 1), "9");
    EXPECT_EQ(g->CellText(3, 1), "100");
}

// A caption wider than its column: the header shows its start, cut at the end, and its tooltip the whole caption.
TEST(IGridWidget, NarrowColumnCaptionIsCutAtItsEndAndWholeInItsTooltip)
{
    IGrid g;
    g.AddCol("see_improved_hide", 30);
    g.AddCol("id", 60);
    g.resize(300, 120);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QHeaderView* header = g.horizontalHeader();
    EXPECT_EQ(header->textElideMode(), Qt::ElideRight);
    EXPECT_EQ(header->sectionSize(0), 30);
    for (int c = 1; c <= 2; ++c)
        EXPECT_EQ(g.model()->headerData(c - 1, Qt::Horizontal, Qt::ToolTipRole).toString(), g.ColHeaderText(c));
    // What is drawn is the caption's start with an ellipsis, as a grid captioned with that start draws it.
    const QImage cut = header->viewport()->grab(QRect(0, 0, 30, header->height())).toImage();
    IGrid start;
    // The width left for text is the section less the header margin on both sides and 2 pixels
    // more; with a margin of 4 that is 30 - 8 - 2 = 20. The second grid's caption is cut to this
    // width beforehand, so its header can draw it whole.
    const int room = 30 - 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) - 2;
    start.AddCol(header->fontMetrics().elidedText("see_improved_hide", Qt::ElideRight, room), 30);
    start.resize(300, 120);
    start.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&start));
    // If not even the first letter fitted, both headers would show a bare ellipsis and the image
    // comparison would say nothing about which end was cut.
    ASSERT_TRUE(start.ColHeaderText(1).startsWith("s"));
    const QImage expected = start.horizontalHeader()->viewport()->grab(QRect(0, 0, 30, header->height())).toImage();
    const QRect text(0, 0, 27, cut.height());  // left of the section's edge line
    EXPECT_EQ(expected.copy(text), cut.copy(text));
}

// A cell counts as typed only when its text changed: an editor closed with the text the cell showed raises no
// commit, and a number shown shorter than it is (a float's binary value) keeps its exact value.
TEST(IGridWidget, AnEditorLeftWithTheShownTextCommitsNothing)
{
    // Row 1 gets three kinds of content: text, a number with more digits than the cell shows, and
    // no value. Each is opened and closed with Enter untouched.
    auto g = shownGrid(2, 3);
    g->setCellValue(1, 2, -1234.5678710937);
    g->setCellValue(1, 3, QVariant());
    GridRecorder rec(*g);
    for (int col = 1; col <= 3; ++col) {
        doubleClick(*g, cellCenter(*g, 1, col));
        // Qt deletes a closed editor later, so findChild could return the one from the previous
        // pass. The widget at the current index is the editor that is open now.
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // "commit" is part of both "committing" and "committed", so one search rules out both.
    EXPECT_FALSE(rec.log.join(' ').contains("commit")) << rec.log.join('\n').toStdString();
    EXPECT_EQ(g->CellValue(1, 1), QVariant("r1c1"));
    // Compared for exact equality on purpose: writing the shorter shown text back would change the
    // stored number, even if by very little.
    EXPECT_EQ(g->CellValue(1, 2).toDouble(), -1234.5678710937);
    EXPECT_TRUE(g->CellIsEmpty(1, 3));

    rec.log.clear();
    // An unchanged text still returns true: the edit was allowed, there was just nothing to
    // commit. The log therefore stops at the request.
    EXPECT_TRUE(g->user_edit(1, 1, "r1c1"));
    EXPECT_EQ(rec.log, QStringList{"requested 1,1"});
    EXPECT_TRUE(g->user_edit(1, 1, "r1c1 "));  // a blank more is a change
    EXPECT_EQ(rec.log.last(), "committed 1,1 cell=r1c1 ");
}

namespace {

// A window with a grid, a menu-bar entry, a button that takes no focus and a shortcut; each action records what
// the grid's cell 1,1 held when it ran.
struct GridWindow {
    QMainWindow window;
    IGrid* grid = new IGrid;
    QAction* save = nullptr;
    QPushButton* button = nullptr;
    // Its initializer uses the address of window, so window has to stay declared above it.
    QAction* shortcut = new QAction(&window);
    QStringList seen;

    GridWindow()
    {
        grid->AddCol("c1", 80);
        grid->setRowCount(2);
        grid->setCellValue(1, 1, "old");
        auto* surface = new QWidget;
        auto* layout = new QVBoxLayout(surface);
        layout->addWidget(grid);
        button = new QPushButton("Delete");
        // A button that took focus would take it from the editor, and Qt's delegates commit an
        // editor that loses focus. Without focus the editor is still open when the click arrives,
        // which is the case under test.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        window.setCentralWidget(surface);
        save = window.menuBar()->addAction("Save");
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        // A shortcut works only once its action belongs to a widget; being a child object of the
        // window is not enough.
        window.addAction(shortcut);
        for (QAction* a : {save, shortcut})
            QObject::connect(a, &QAction::triggered, [this, a] { seen << a->text() + "=" + grid->CellText(1, 1); });
        QObject::connect(button, &QPushButton::clicked, [this] { seen << "button=" + grid->CellText(1, 1); });
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Leaves the editor open with the text typed but not committed. Returns null when no editor
    // opened, which the callers assert on before they go on.
    QLineEdit* typeInto(const QString& text)
    {
        doubleClick(*grid, cellCenter(*grid, 1, 1));
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, text);
        }
        return editor;
    }
};

} // namespace

// An action started where the click or key leaves the cell editor open (a menu bar, a button that takes no
// focus, a shortcut) first commits the editor; a refused commit stops the action.
TEST(IGridWidget, ActionsCommitAnOpenEditorFirst)
{
    GridWindow w;
    // The action was made without a text, and its text is the label written to seen.
    w.shortcut->setText("Shortcut");
    // Clicks where the menu bar draws the entry instead of triggering the action, because the
    // mouse event itself must lead to the commit.
    const auto chooseSave = [&] {
        QTest::mouseClick(w.window.menuBar(), Qt::LeftButton, {}, w.window.menuBar()->actionGeometry(w.save).center());
    };
    ASSERT_NE(w.typeInto("menu"), nullptr);
    chooseSave();
    ASSERT_NE(w.typeInto("button"), nullptr);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QLineEdit* editor = w.typeInto("keys");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    // Each action saw the text typed just before it: "Save=menu" and not "Save=old" means the
    // commit was finished when the action ran.
    EXPECT_EQ(w.seen, (QStringList{"Save=menu", "button=button", "Shortcut=keys"}));
    EXPECT_EQ(w.grid->indexWidget(w.grid->currentIndex()), nullptr);

    // Connected after the first half so that those commits pass. It refuses the text "bad" alone,
    // and the cell must end on "keys", the last text accepted.
    QObject::connect(w.grid, &IGrid::CellEditCommitting, [](int, int, GridEdit& e) { e.cancel = e.text == "bad"; });
    w.seen.clear();
    ASSERT_NE(w.typeInto("bad"), nullptr);
    chooseSave();
    ASSERT_NE(w.typeInto("bad"), nullptr);
    QTest::mouseClick(w.button, Qt::LeftButton);
    editor = w.typeInto("bad");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(w.seen, QStringList{});
    EXPECT_EQ(w.grid->CellText(1, 1), "keys");
}

// The result says whether the caller may go on: true when no editor was open or the text was
// committed, false when a handler refused it. The editor is gone after either outcome.
TEST(IGridWidget, CommitOpenEditCommitsAsEnterWould)
{
    auto g = shownGrid(2, 2);
    EXPECT_TRUE(g->CommitOpenEdit());  // none open
    GridRecorder rec(*g);
    doubleClick(*g, cellCenter(*g, 2, 2));
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    EXPECT_TRUE(g->CommitOpenEdit());
    EXPECT_EQ(rec.log.last(), "committed 2,2 cell=typed");
    EXPECT_EQ(g->indexWidget(g->currentIndex()), nullptr);

    QObject::connect(g.get(), &IGrid::CellEditCommitting, [](int, int, GridEdit& e) { e.cancel = true; });
    doubleClick(*g, cellCenter(*g, 2, 1));
    editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText("refused");
    EXPECT_FALSE(g->CommitOpenEdit());
    EXPECT_EQ(g->CellText(2, 1), "r2c1");
    EXPECT_EQ(g->indexWidget(g->currentIndex()), nullptr);

    // a handler that refills the grid closes the editor itself
    auto refilled = shownGrid(2, 2);
    // The commit succeeds and its handler then removes the edited row 2. The call must still
    // return true, although neither the cell nor its editor exists any more.
    QObject::connect(refilled.get(), &IGrid::CellEditCommitted, [&refilled](int, int) {
        refilled->Clear();
        refilled->setRowCount(1);
    });
    doubleClick(*refilled, cellCenter(*refilled, 2, 2));
    editor = qobject_cast<QLineEdit*>(refilled->indexWidget(refilled->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText("v");
    EXPECT_TRUE(refilled->CommitOpenEdit());
    EXPECT_EQ(refilled->RowCount(), 1);
}
