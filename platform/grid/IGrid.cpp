/*
 * Turns a QTableView into a grid addressed by 1-based rows and columns, with 0 meaning none, on
 * top of GridModel and its cell store. Values set by the program go straight to the store; a
 * user's edit runs from the delegate's editor through GridModel::setData to commitEdit, where
 * handlers can change or refuse it. An application-wide filter uses the list of live grids to
 * commit open editors before a press or shortcut acts. Handlers may change or even destroy the
 * grid, so several methods check again after emitting. The user_ methods replay a user's edits,
 * presses and keys from code.
 */
#include "IGrid.h"

#include "GridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "numbers.h"

namespace qv {

namespace grid_detail {
// CellStore declares this function and calls it for the text of a double, so cells and
// IGrid::NumberText write a number the same way.
QString numberText(double v) { return text::number_text(v); }
} // namespace grid_detail

using grid_detail::Kind;

// Editor of the cells: a line edit, or a drop-down list for ComboCell columns.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(IGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The column's cell type is looked up when the editor opens, so a changed type or list takes
    // effect at the next edit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        const int col = index.column() + 1;
        if (grid_->ColCellType(col) == IGrid::ComboCell) {
            auto* box = new QComboBox(parent);
            box->addItems(grid_->ComboItems(grid_->ColComboList(col)));
            return box;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            const int i = box->findText(index.data(Qt::EditRole).toString());
            // A value missing from the list leaves the first item selected, and committing then
            // stores that item.
            box->setCurrentIndex(i >= 0 ? i : 0);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // The model's answer is not used here; a refusal reaches CommitOpenEdit through
            // commitRefused_ instead.
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    IGrid* grid_;
};

namespace {
int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return IGrid::RightButton;
    case Qt::MiddleButton: return IGrid::MiddleButton;
    // Buttons other than right and middle, such as the side buttons, are reported as the left one.
    default: return IGrid::LeftButton;
    }
}

// Column captions too long for their column are cut at their end ("see_impr…"), not clipped at both sides.
class GridHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        // The text is shortened in the style option alone, so the model keeps the whole caption
        // for its tooltip. The room is the section less a margin on both sides and 2 pixels: 64
        // wide with a margin of 4 leaves 54.
        option->text = fontMetrics().elidedText(option->text, Qt::ElideRight,
                                                sectionSize(logicalIndex) - 2 * margin - 2);
    }
};

// The grids that exist, for the commit of an open editor before an action.
QList<IGrid*>& liveGrids()
{
    static QList<IGrid*> grids;
    return grids;
}

// Watches the whole program for the gestures that start an action without taking the focus from an open cell
// editor (a press on a menu bar or a button that takes no focus, a shortcut) and commits the editor first.
class OpenEditCommitter : public QObject {
public:
    // Runs for each new grid but installs one filter per application object. The filter is a child
    // of qApp and dies with it; the QPointer then turns null, so a later application gets its own.
    static void install()
    {
        static QPointer<OpenEditCommitter> committer;
        if (!committer && qApp) {
            committer = new OpenEditCommitter(qApp);
            qApp->installEventFilter(committer);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (auto* w = qobject_cast<QWidget*>(watched)) {
                const QPointer<QWidget> target(w);
                // The pressed widget is passed as the exception, so a press inside the editing
                // grid, or in the editor itself, is left to the view's own handling.
                const bool stored = IGrid::CommitOpenEdits(w->window(), w);
                return !stored || !target; // a refused commit, or a commit that closed the target, ends the press
            }
            return false;
        // A shortcut has no pressed widget to spare, so the focused grid's editor is committed
        // too. A refusal returns true, which swallows the shortcut before its action runs.
        case QEvent::Shortcut:
            if (QWidget* focus = QApplication::focusWidget())
                return !IGrid::CommitOpenEdits(focus->window());
            return false;
        default: return false;
        }
    }

private:
    using QObject::QObject;
};

} // namespace

IGrid::IGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    liveGrids().push_back(this);
    OpenEditCommitter::install();
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    // The model must be set before the selection is used: setModel creates the selection model
    // that the methods below call without a null check.
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Qt's own sorting stays off, because GridModel does not implement sort(); header clicks reach
    // Sort through the connection below.
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(20);
    // A header created by hand is not clickable by default, and without this sectionClicked would
    // not fire.
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    applySelectionMode();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!headerSort_)
            return;
        const int col = section + 1;
        // The first click on a column sorts upwards and the next one flips. Sort records the
        // column and direction itself, so a click after Sort(3, true) from code sorts column 3
        // downwards.
        const bool asc = (sortCol_ == col) ? !sortAscending_ : true;
        Sort(col, asc);
    });
}

// CommitOpenEdits walks this list and would otherwise reach a destroyed grid.
IGrid::~IGrid() { liveGrids().removeOne(this); }

// ---- design settings --------------------------------------------------------------------------------

bool IGrid::RowMode() const { return rowMode_; }
void IGrid::setRowMode(bool on)
{
    rowMode_ = on;
    applySelectionMode();
}
bool IGrid::MultiSelect() const { return multiSelect_; }
void IGrid::setMultiSelect(bool on)
{
    multiSelect_ = on;
    applySelectionMode();
}
bool IGrid::HeaderSort() const { return headerSort_; }
void IGrid::setHeaderSort(bool on) { headerSort_ = on; }

// Both switches are applied together, so their setters can be called in any order.
void IGrid::applySelectionMode()
{
    setSelectionBehavior(rowMode_ ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(multiSelect_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// ---- columns ----------------------------------------------------------------------------------------

int IGrid::AddCol(const QString& header, int width, int flag)
{
    GridColumn col;
    col.header = header;
    col.width = width;
    col.flag = flag;
    model_->addColumn(col);
    const int c = model_->columnCount();
    // The width can be applied once the model has announced the column; before that the header has
    // no such section.
    setColumnWidth(c - 1, width);
    return c;
}

int IGrid::ColCount() const { return model_->columnCount(); }

QString IGrid::ColHeaderText(int col) const
{
    return col >= 1 && col <= ColCount() ? model_->columns[col - 1].header : QString();
}

void IGrid::setColHeaderText(int col, const QString& text)
{
    if (col >= 1 && col <= ColCount())
        model_->setColumnHeader(col - 1, text);
}

// Compares captions exactly, case included, and returns the first match when several columns share
// one.
int IGrid::ColIndex(const QString& header) const
{
    for (int c = 0; c < model_->columns.size(); ++c)
        if (model_->columns[c].header == header)
            return c + 1;
    return 0;
}

// Returns the width kept in the column record, not the header's present section size.
int IGrid::ColWidth(int col) const
{
    return col >= 1 && col <= ColCount() ? model_->columns[col - 1].width : 0;
}

void IGrid::setColWidth(int col, int width)
{
    if (col < 1 || col > ColCount())
        return;
    model_->columns[col - 1].width = width;
    setColumnWidth(col - 1, width);
}

int IGrid::ColFlag(int col) const
{
    return col >= 1 && col <= ColCount() ? model_->columns[col - 1].flag : 0;
}

int IGrid::ColTypeFlag(int col) const
{
    return col >= 1 && col <= ColCount() ? model_->columns[col - 1].typeFlag : 0;
}

void IGrid::setColTypeFlag(int col, int flag)
{
    if (col >= 1 && col <= ColCount())
        model_->columns[col - 1].typeFlag = flag;
}

int IGrid::ColCellType(int col) const
{
    return col >= 1 && col <= ColCount() ? model_->columns[col - 1].cellType : 0;
}

void IGrid::setColCellType(int col, int type)
{
    if (col >= 1 && col <= ColCount())
        model_->columns[col - 1].cellType = type;
}

QString IGrid::ColComboList(int col) const
{
    return col >= 1 && col <= ColCount() ? model_->columns[col - 1].comboList : QString();
}

void IGrid::setColComboList(int col, const QString& listName)
{
    if (col >= 1 && col <= ColCount())
        model_->columns[col - 1].comboList = listName;
}

// ---- drop-down lists --------------------------------------------------------------------------------

QStringList IGrid::ComboLists() const
{
    QStringList names;
    for (const auto& l : model_->combos)
        names << l.name;
    return names;
}

bool IGrid::HasComboList(const QString& name) const
{
    for (const auto& l : model_->combos)
        if (l.name == name)
            return true;
    return false;
}

void IGrid::AddComboList(const QString& name)
{
    if (!HasComboList(name))
        model_->combos.push_back({name, {}});
}

// Creates the list when it is missing, so AddComboList need not come first. Items are appended as
// given, duplicates included.
void IGrid::AddComboItem(const QString& listName, const QString& item)
{
    AddComboList(listName);
    for (auto& l : model_->combos)
        if (l.name == listName) {
            l.items << item;
            return;
        }
}

QStringList IGrid::ComboItems(const QString& listName) const
{
    for (const auto& l : model_->combos)
        if (l.name == listName)
            return l.items;
    return {};
}

// ---- rows -------------------------------------------------------------------------------------------

int IGrid::RowCount() const { return model_->rowCount(); }

void IGrid::dropCurrentIfRemoved(int firstRow, int lastRow)
{
    // Called before rows firstRow..lastRow (1-based) go: the current cell must not slide onto a neighbour.
    const int cur = CurRow();
    // NoUpdate leaves the selection as it is. Without a current cell CurRow is 0, which lies
    // outside any 1-based range.
    if (cur >= firstRow && cur <= lastRow)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void IGrid::setRowCount(int n)
{
    n = std::max(0, n);
    const int rows = RowCount();
    // Zero, or a negative count raised to zero, takes the Clear path, which also gives back the
    // store's memory. Otherwise rows are added or cut at the end and the remaining ones keep their
    // values.
    if (n == 0) {
        Clear();
    } else if (n > rows) {
        model_->insertEmptyRows(rows, n - rows);
    } else if (n < rows) {
        dropCurrentIfRemoved(n + 1, rows);
        model_->removeRowsAt(n, rows - n);
    }
}

int IGrid::AddRow(int pos)
{
    const int rows = RowCount();
    // Position 0, a negative one or one past the end appends. With 5 rows, 0, 6 and 9 all return
    // 6, while 2 pushes the old row 2 down.
    if (pos <= 0 || pos > rows + 1)
        pos = rows + 1;
    model_->insertEmptyRows(pos - 1, 1);
    return pos;
}

void IGrid::RemoveRow(int row)
{
    if (row < 1 || row > RowCount())
        return;
    dropCurrentIfRemoved(row, row);
    model_->removeRowsAt(row - 1, 1);
}

void IGrid::RemoveRows(const QVector<int>& rows)
{
    const int n = RowCount();
    std::vector<char> remove(n, 0);
    int count = 0;
    // Rows out of range and repeated ones are dropped here, so `count` is the true number of rows
    // to go and can decide between the two paths.
    for (int r : rows)
        if (r >= 1 && r <= n && !remove[r - 1]) {
            remove[r - 1] = 1;
            ++count;
        }
    if (count == 0)
        return;
    if (count <= 4) { // few: the ordinary path keeps the scroll position
        // Runs from the bottom up, so removing a row does not shift the numbers of those still to
        // be removed.
        for (int r = n; r >= 1; --r)
            if (remove[r - 1])
                RemoveRow(r);
        return;
    }
    // new position (0-based) of each kept row
    std::vector<int> newRow(n, -1);
    // With 8 rows and 1, 2, 4, 5 and 6 marked (0-based), newRow becomes 0, -1, -1, 1, -1, -1, -1,
    // 2.
    for (int r = 0, next = 0; r < n; ++r)
        if (!remove[r])
            newRow[r] = next++;
    // Current cell, selection and scroll position are read before the removal, as the model reset
    // wipes them in the view.
    const QModelIndex cur = currentIndex();
    const int curRow = cur.isValid() ? newRow[cur.row()] : -1;
    const int curCol = cur.isValid() ? cur.column() : -1;
    struct Box { int top, bottom, left, right; }; // plain numbers: the selection's indexes die in the reset
    std::vector<Box> before;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        before.push_back({range.top(), range.bottom(), range.left(), range.right()});
    const int scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;

    model_->removeRowsWhere(remove);

    QItemSelection after;
    for (const Box& range : before) {
        int runStart = -1, runEnd = -1;
        auto flush = [&] {
            if (runStart >= 0)
                after.select(model_->index(runStart, range.left), model_->index(runEnd, range.right));
            runStart = runEnd = -1;
        };
        // Splits an old range into runs of kept rows in new positions; a removed row ends the run.
        // If rows 0-3 were selected and 1 and 2 go, row 0 gives the run 0-0 and row 3 the run 1-1.
        // The flush after the loop stores the last run.
        for (int r = range.top; r <= range.bottom; ++r) {
            const int nr = newRow[r];
            if (nr < 0) {
                flush();
            } else if (runStart >= 0 && nr == runEnd + 1) {
                runEnd = nr;
            } else {
                flush();
                runStart = runEnd = nr;
            }
        }
        flush();
    }
    // If the current row was removed, no current cell is set. NoUpdate keeps this step from
    // touching the selection, which is added next.
    if (curRow >= 0)
        selectionModel()->setCurrentIndex(model_->index(curRow, curCol), QItemSelectionModel::NoUpdate);
    if (!after.isEmpty())
        selectionModel()->select(after, QItemSelectionModel::Select);
    if (verticalScrollBar())
        verticalScrollBar()->setValue(scroll);
}

void IGrid::Clear()
{
    // The current cell and selection are dropped while their rows still exist. Columns and
    // drop-down lists stay.
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    model_->clearRows();
}

int IGrid::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void IGrid::setRowHeight(int pixels)
{
    pixels = std::max(1, pixels);
    // The minimum goes down with small heights, so that 5 pixels is not held at 8: a height of 5
    // sets a minimum of 5, a height of 20 a minimum of 8.
    verticalHeader()->setMinimumSectionSize(std::min(pixels, 8));
    verticalHeader()->setDefaultSectionSize(pixels);
}

// ---- cells ------------------------------------------------------------------------------------------

QVariant IGrid::CellValue(int row, int col) const
{
    // The invalid QVariant returned here is also what an empty cell gives, so callers that must
    // tell them apart need to check the bounds themselves.
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return {};
    return model_->store.value(row - 1, col - 1);
}

void IGrid::setCellValue(int row, int col, const QVariant& value)
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return;
    // Writes by the program skip commitEdit: no handler is asked, no edit signal is emitted and
    // Editable is not consulted.
    model_->store.setValue(row - 1, col - 1, value);
    model_->cellChanged(row - 1, col - 1);
}

void IGrid::setCellUtf8(int row, int col, QByteArrayView utf8)
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return;
    // Short ASCII values go into the cell without a QString being made, which pays off when
    // filling from fetched UTF-8 bytes.
    model_->store.setUtf8(row - 1, col - 1, utf8.data(), utf8.size());
    model_->cellChanged(row - 1, col - 1);
}

QString IGrid::CellText(int row, int col) const
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return {};
    return model_->store.text(row - 1, col - 1);
}

double IGrid::CellNumber(int row, int col) const
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return 0.0;
    return model_->store.number(row - 1, col - 1);
}

bool IGrid::CellIsNumber(int row, int col) const
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return false;
    return model_->store.isNumber(row - 1, col - 1);
}

bool IGrid::CellIsEmpty(int row, int col) const
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return true;
    // A cell holding a text of length 0 is not empty by this test, although CellText returns an
    // empty string for both.
    return model_->store.kind(row - 1, col - 1) == Kind::Empty;
}

int IGrid::CellSetting(int row, int col) const
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return 0;
    return model_->store.setting(row - 1, col - 1);
}

void IGrid::setCellSetting(int row, int col, int value)
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return;
    // The setting is one byte in the cell, so values are clamped instead of wrapping: 300 becomes
    // 255 and -1 becomes 0. The view is not notified, as the model's data() does not use the
    // setting.
    model_->store.setSetting(row - 1, col - 1, std::clamp(value, 0, 255));
}

// ---- current cell and selection ---------------------------------------------------------------------

int IGrid::CurRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int IGrid::CurCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void IGrid::setCurCell(int row, int col)
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount()) {
        // A position outside the grid is the way to have no current cell. Both calls use NoUpdate,
        // so moving the current cell from code leaves the selection alone.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(row - 1, col - 1), QItemSelectionModel::NoUpdate);
}

void IGrid::setCurRow(int row)
{
    // Falls back to column 1 when there is no current cell. setCurCol has no such default and does
    // nothing without a current row.
    const int col = CurCol() > 0 ? CurCol() : 1;
    setCurCell(row, col);
}

void IGrid::setCurCol(int col)
{
    if (CurRow() > 0)
        setCurCell(CurRow(), col);
}

bool IGrid::CellSelected(int row, int col) const
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return false;
    return selectionModel()->isSelected(model_->index(row - 1, col - 1));
}

void IGrid::setCellSelected(int row, int col, bool selected)
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return;
    // Without MultiSelect a new selection replaces the old one, because the selection model does
    // not enforce the view's single-selection mode on calls from code. In RowMode the whole row is
    // selected or deselected.
    QItemSelectionModel::SelectionFlags f =
        selected ? (multiSelect_ ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect)
                 : QItemSelectionModel::Deselect;
    if (rowMode_)
        f |= QItemSelectionModel::Rows;
    selectionModel()->select(model_->index(row - 1, col - 1), f);
}

QVector<int> IGrid::SelectedRows() const
{
    QVector<int> rows;
    const QItemSelection sel = selectionModel()->selection();
    for (const QItemSelectionRange& r : sel)
        for (int i = r.top(); i <= r.bottom(); ++i)
            rows.push_back(i + 1);
    // One row can appear in several ranges, for instance when separate cells of it are selected,
    // so the list is sorted and made unique. A row counts as soon as one of its cells is selected.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void IGrid::SelectAllRows()
{
    if (RowCount() == 0 || ColCount() == 0)
        return;
    // Works on the selection model directly, so all rows are selected even when MultiSelect is
    // off.
    QItemSelection all(model_->index(0, 0), model_->index(RowCount() - 1, ColCount() - 1));
    selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

void IGrid::ClearSelection() { selectionModel()->clearSelection(); }

// ---- switches ---------------------------------------------------------------------------------------

bool IGrid::Editable() const { return editable_; }
void IGrid::setEditable(bool on) { editable_ = on; }

bool IGrid::Redraw() const { return redraw_; }

void IGrid::setRedraw(bool on)
{
    // Calls do not nest: after two calls with false, a single true switches drawing on again.
    if (on == redraw_)
        return;
    redraw_ = on;
    if (!on) {
        viewport()->setUpdatesEnabled(false);
        model_->setNotify(false);
    } else {
        // The model reports its collected changes while the viewport is still blocked, and drawing
        // is enabled after that, so the refresh ends in one repaint.
        model_->setNotify(true);
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
    }
}

bool IGrid::Visible() const { return visible_; }

void IGrid::setVisible(bool on)
{
    // Remembers what was asked for, so Visible() can be true while a hidden parent keeps the grid
    // off the screen.
    visible_ = on;
    QTableView::setVisible(on);
}

// ---- sorting ----------------------------------------------------------------------------------------

int IGrid::CompareCells(int row1, int row2, int col) const
{
    if (col < 1 || col > ColCount() || row1 < 1 || row2 < 1 || row1 > RowCount() || row2 > RowCount())
        return 0;
    const auto& s = model_->store;
    const int r1 = row1 - 1, r2 = row2 - 1, c = col - 1;
    const bool numericCol = ColTypeFlag(col) == 1;
    // Ranks come first: empty cells 0, numbers 1, other texts 2, and values are compared within a
    // rank. In a column with type flag 1 the texts "9" and "10" are numbers, so 9 comes first;
    // elsewhere they compare as text and "10" comes first.
    auto rank = [&](int r, double* num) {
        if (s.kind(r, c) == Kind::Empty)
            return 0;
        return s.numericValue(r, c, numericCol, num) ? 1 : 2;
    };
    double n1 = 0, n2 = 0;
    const int k1 = rank(r1, &n1), k2 = rank(r2, &n2);
    if (k1 != k2)
        return k1 < k2 ? -1 : 1;
    if (k1 == 0)
        return 0;
    if (k1 == 1)
        return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
    const QString t1 = s.text(r1, c), t2 = s.text(r2, c);
    int cmp = QString::compare(t1, t2, Qt::CaseInsensitive);
    // Texts that differ just in case, such as "Rat" and "rat", are compared again with case, so
    // different texts do not count as equal.
    if (cmp == 0)
        cmp = QString::compare(t1, t2, Qt::CaseSensitive);
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

void IGrid::Sort(int col, bool ascending)
{
    if (col < 1 || col > ColCount() || RowCount() < 2)
        return;
    std::vector<int> order(RowCount());
    std::iota(order.begin(), order.end(), 0);
    // Just the row numbers are sorted, while the store keeps its old order for CompareCells to
    // read. Equal rows keep their order in both directions, because descending tests for cmp > 0
    // instead of reversing the result. Empty cells come first ascending and last descending.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int cmp = CompareCells(a + 1, b + 1, col);
        return ascending ? cmp < 0 : cmp > 0;
    });
    // Recorded after the early return above, so a call that sorts nothing does not change which
    // way the next header click goes.
    sortCol_ = col;
    sortAscending_ = ascending;
    model_->sortRows(order);
}

QString IGrid::NumberText(double value) { return grid_detail::numberText(value); }

// ---- notifications ----------------------------------------------------------------------------------

bool IGrid::commitEdit(int row, int col, const QString& text)
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return false;
    if (text == model_->store.text(row - 1, col - 1))
        return true; // left as shown: nothing typed, the stored value stays as it is
    GridEdit edit;
    edit.text = text;
    // Handlers see the text before it is stored and may replace edit.text or set edit.cancel; both
    // are read after they return.
    emit CellEditCommitting(row, col, edit);
    if (edit.cancel) {
        // The flag carries the refusal past the delegate, which drops the return value, to
        // CommitOpenEdit.
        commitRefused_ = true;
        return false;
    }
    if (row > RowCount() || col > ColCount()) // a handler changed the grid
        return false;
    // A number committed as the text it shows keeps its exact value (a float shown with fewer digits).
    auto& store = model_->store;
    // Unchanged input has already returned above, so this matters when a handler puts the shown
    // text back. Any other input is stored as text even if it looks like a number: typing 25 over
    // an integer leaves the text "25", which CellNumber still reads as 25.
    if (!(store.isNumber(row - 1, col - 1) && edit.text == store.text(row - 1, col - 1)))
        store.setText(row - 1, col - 1, edit.text);
    model_->cellChanged(row - 1, col - 1);
    emit CellEditCommitted(row, col);
    return true;
}

bool IGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Blocks the requests to open an editor while the grid is not editable; a call with
    // NoEditTriggers still reaches the base class.
    if (index.isValid() && !editable_ && trigger != QAbstractItemView::NoEditTriggers)
        return false;
    const bool wasEditing = state() == QAbstractItemView::EditingState;
    // Opening an editor can run code that moves or removes rows. The persistent index follows its
    // cell, so the signal below names the right one, or is left out if the cell is gone.
    const QPersistentModelIndex target(index);
    const bool opened = QTableView::edit(index, trigger, event);
    // Announces just the step from not editing to editing; a call that finds an editor already
    // open emits nothing.
    if (opened && !wasEditing && state() == QAbstractItemView::EditingState && target.isValid())
        emit CellEditRequested(target.row() + 1, target.column() + 1);
    return opened;
}

void IGrid::pressNotify(int button, int row, int col)
{
    // The event with the position goes first, then the general one, for real presses and for
    // user_press alike.
    emit CellMouseEvent(button, row, col);
    emit GridMouseEvent();
}

void IGrid::mousePressEvent(QMouseEvent* event)
{
    // The cell is worked out before the base class handles the press, since that may scroll or run
    // handlers that change the grid. A press below the last row gives row 0 with the column under
    // the pointer; right of the last column columnAt returns -1, so the column becomes 0.
    const QPoint pos = event->position().toPoint();
    const QModelIndex idx = indexAt(pos);
    const int row = idx.isValid() ? idx.row() + 1 : 0;
    const int col = idx.isValid() ? idx.column() + 1 : (columnAt(pos.x()) + 1);
    // Handlers run from the base class may destroy this grid; the guard then prevents signals from
    // a dead object.
    QPointer<IGrid> self(this);
    QTableView::mousePressEvent(event);
    if (self)
        pressNotify(buttonCode(event->button()), row, col);
}

void IGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click came as a press first (CellMouseEvent, GridMouseEvent).
    if (!editable_) {
        const QModelIndex idx = indexAt(event->position().toPoint());
        if (idx.isValid() && event->button() == Qt::LeftButton)
            emit RowPickGesture();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void IGrid::keyPressEvent(QKeyEvent* event)
{
    if (state() == QAbstractItemView::EditingState) {
        // a key the open editor did not take (it propagates here): part of the edit, not a grid key
        QTableView::keyPressEvent(event);
        return;
    }
    QPointer<IGrid> self(this);
    // The base class selects first, so handlers of SelectAllGesture find the new selection in
    // place.
    if (event->matches(QKeySequence::SelectAll)) {
        QTableView::keyPressEvent(event);
        if (self)
            emit SelectAllGesture();
        if (self)
            emit GridKeyEvent();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter picks the row and is accepted, so it does not travel on to a parent such as a
        // dialog with a default button. The base class does not see it.
        event->accept();
        emit RowPickGesture();
        if (self)
            emit GridKeyEvent();
        return;
    }
    // Here the base class may move the current cell or open an editor, and GridKeyEvent follows
    // once that is done.
    QTableView::keyPressEvent(event);
    if (self)
        emit GridKeyEvent();
}

// ---- the open cell editor -------------------------------------------------------------------------

bool IGrid::CommitOpenEdit()
{
    // True means that nothing stands in the way of the action, so a grid without an open editor
    // answers true.
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    // The commit's own messages may move the focus: the editor must not commit a second time on losing it.
    editor->removeEventFilter(itemDelegate());
    // Reset first, so that a refusal left over from an earlier edit is not taken for one of this
    // commit.
    commitRefused_ = false;
    const QPointer<QWidget> open(editor);
    // Runs through the delegate and GridModel::setData into commitEdit, so handlers may close the
    // editor or destroy it before this returns; hence the checks that follow.
    commitData(editor);
    // A refused edit is closed as well: the typed text is dropped and the cell keeps its value.
    // NoHint means the view does not go on to edit another cell.
    if (open && state() == QAbstractItemView::EditingState) // a handler that refilled the grid closed it already
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !commitRefused_;
}

bool IGrid::CommitOpenEdits(const QWidget* window, const QWidget* except)
{
    bool stored = true;
    // Works on a copy, because a commit's handlers may create or destroy grids. The live list is
    // asked first in the loop, before the pointer is used. Grids in other windows are passed over.
    const QList<IGrid*> grids = liveGrids();
    for (IGrid* g : grids) {
        if (!liveGrids().contains(g) || g->state() != QAbstractItemView::EditingState || g->window() != window)
            continue;
        if (except && (except == g || g->isAncestorOf(except)))
            continue;
        // The commit stands to the left of &&, so a refusal in one grid does not keep the editors
        // of the others from being committed.
        stored = g->CommitOpenEdit() && stored;
    }
    return stored;
}

// ---- test entry points ------------------------------------------------------------------------------

bool IGrid::user_edit(int row, int col, const QString& text)
{
    if (row < 1 || row > RowCount() || col < 1 || col > ColCount())
        return false;
    // Follows the order of a real edit: the cell becomes current, the request is announced, then
    // the text is committed. No editor is opened, and in a grid that is not editable the current
    // cell still moves.
    setCurCell(row, col);
    if (!editable_)
        return false;
    emit CellEditRequested(row, col);
    return commitEdit(row, col, text);
}

void IGrid::applyPressSelection(int row, int col, Qt::KeyboardModifiers modifiers)
{
    // The current cell and selection after a user's click (press and release) on the cell, as
    // QAbstractItemView makes them: plain click selects only it, Ctrl toggles it (MultiSelect),
    // Shift selects the range from the old current cell (MultiSelect).
    const QModelIndex idx = model_->index(row - 1, col - 1);
    // NoUpdate is zero, so it adds nothing when combined with the flags below.
    const QItemSelectionModel::SelectionFlags rows =
        rowMode_ ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate;
    // Read before the current cell moves, because a Shift range starts at the old one.
    const QModelIndex anchor = currentIndex();
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    if (multiSelect_ && (modifiers & Qt::ShiftModifier)) {
        const QModelIndex from = anchor.isValid() ? anchor : idx;
        // Minimum and maximum put the corners in order, so a range can be drawn in any direction:
        // from row 5, column 2 to row 2, column 4 it covers rows 2-5 and columns 2-4.
        QItemSelection range(model_->index(std::min(from.row(), idx.row()), std::min(from.column(), idx.column())),
                             model_->index(std::max(from.row(), idx.row()), std::max(from.column(), idx.column())));
        selectionModel()->select(range, QItemSelectionModel::Select | rows);
    } else if (multiSelect_ && (modifiers & Qt::ControlModifier)) {
        selectionModel()->select(idx, QItemSelectionModel::Toggle | rows);
    } else {
        selectionModel()->select(idx, QItemSelectionModel::ClearAndSelect | rows);
    }
}

void IGrid::user_press(int row, int col, int button, Qt::KeyboardModifiers modifiers)
{
    const bool onCell = row >= 1 && row <= RowCount() && col >= 1 && col <= ColCount();
    if (onCell) {
        applyPressSelection(row, col, modifiers);
        pressNotify(button, row, col);
    } else {
        // Outside the cells the selection stays as it is, and the event carries row 0 with the
        // column if it exists, as for a real press below the last row.
        pressNotify(button, 0, (col >= 1 && col <= ColCount()) ? col : 0);
    }
}

void IGrid::user_key(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The user holds the modifier keys down first; each is a key press of its own.
    Qt::KeyboardModifiers held;
    const std::pair<Qt::KeyboardModifier, Qt::Key> order[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    QPointer<IGrid> self(this);
    for (auto [mod, modKey] : order)
        if (modifiers & mod) {
            // Modifiers add up in the order of the table: for Ctrl+Shift, Shift is pressed with
            // Shift held, then Control with both. A handler may destroy the grid at any of these
            // presses, so the guard is checked after each.
            held |= mod;
            QKeyEvent press(QEvent::KeyPress, modKey, held);
            keyPressEvent(&press);
            if (!self)
                return;
        }
    QString t = text;
    if (t.isEmpty() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        // Qt's codes in this range equal the ASCII characters, with letters in upper case, so
        // Key_A gives "a" without Shift and "A" with it. With Ctrl or Alt no text is made up.
        if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
            t = (modifiers & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
    }
    QKeyEvent event(QEvent::KeyPress, key, modifiers, t);
    // Called directly, so application event filters and shortcuts do not take part.
    keyPressEvent(&event);
}

// Covers the cell store alone; captions and drop-down lists are not counted.
qint64 IGrid::MemoryBytes() const { return model_->store.memoryBytes(); }

} // namespace qv
