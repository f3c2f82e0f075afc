#pragma once
// IGrid: the grid control of every list on screen.
//
// Rows and columns count from 1. Row 0 / column 0 mean "none": CurRow() and CurCol() return 0 when
// there is no current cell; reading a cell outside the grid gives an empty value, writing one is ignored.
//
// A cell holds one of: empty, a text, or a number. Values are exchanged as QVariant:
//   read  : invalid QVariant = empty; QString = text; qlonglong or double = number
//   write : invalid or null QVariant = empty; QString = text (kept as text even when it looks numeric);
//           any integer type = number (read back as qlonglong); double/float = number (read back as double);
//           bool = the text "True"/"False"; anything else = its toString() text.
// A number shows as the original showed it: 1 not 1.0, 2.5, -3 (see NumberText).
// A column whose ColTypeFlag is 1 is a number column: it compares and sorts its texts that read as numbers
// by value. Cells holding numbers compare as numbers in every column.
//
// Notifications are Qt signals, raised synchronously (connect them directly), as a user causes them:
//   - a mouse press on the cells: the current cell (and selection) move first, then CellMouseEvent(button,
//     row, col), then GridMouseEvent(). A press below the last row / right of the last column reports row 0
//     / column 0 and moves nothing. Plain mouse moves and releases raise nothing.
//   - a key press: the grid handles it first (the current cell moves), then GridKeyEvent(). Ctrl+A also
//     raises SelectAllGesture() (before GridKeyEvent); Return/Enter raises RowPickGesture() (before
//     GridKeyEvent). A double click on a cell of a grid that is not Editable also raises RowPickGesture().
//   - an edit (double click, F2 or typing on an Editable grid): CellEditRequested(row, col) when the editor
//     opens; on commit CellEditCommitting(row, col, edit) while the cell still holds the old value (a handler
//     may set edit.cancel or change edit.text), then the cell is set to the text (as a text) and
//     CellEditCommitted(row, col) follows. Escape closes the editor with no further notification, and so does
//     a commit of the very text the cell showed: a cell counts as typed only when its text changed.
//   - an action that reads the cells runs after an open editor is committed: a press on the grid's window
//     outside the grid (its menu bar, a button) and a shortcut first commit it, as Enter would; when that
//     commit is refused the press or shortcut goes no further. CommitOpenEdit does the same from code.
//   - removing the current row (RemoveRow, RowCount shrinking past it, Clear) leaves no current cell (0, 0).
//
// Test entry points user_edit / user_press / user_key run exactly the sequence of the real widget.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <QVector>
#include <memory>

namespace qv {

class GridModel;

// What a CellEditCommitting handler may change.
struct GridEdit {
    QString text;        // the new text about to be stored; a handler may replace it
    bool cancel = false; // set true to refuse the edit: the cell keeps its old value, no CellEditCommitted
};

class IGrid : public QTableView {
    Q_OBJECT
public:
    // Mouse buttons as CellMouseEvent reports them (the original's constants).
    enum MouseButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    // ColCellType values.
    enum CellType { TextCell = 0, ComboCell = 1 };

    explicit IGrid(QWidget* parent = nullptr);
    ~IGrid() override;

    // ---- design settings ----------------------------------------------------------------------------
    bool RowMode() const;              // a press anywhere in a row selects the whole row (default false)
    void setRowMode(bool on);
    bool MultiSelect() const;          // several rows/cells selected at once (Ctrl/Shift); default false
    void setMultiSelect(bool on);
    bool HeaderSort() const;           // a click on a column header sorts by it (default false)
    void setHeaderSort(bool on);

    // ---- columns ------------------------------------------------------------------------------------
    int AddCol(const QString& header, int width = 64, int flag = 0); // appends; returns its number
    int ColCount() const;
    QString ColHeaderText(int col) const;
    void setColHeaderText(int col, const QString& text);
    int ColIndex(const QString& header) const; // first column whose header equals exactly; 0 if none
    int ColWidth(int col) const;
    void setColWidth(int col, int width);
    int ColFlag(int col) const;                // AddCol's optional flag (stored only)
    int ColTypeFlag(int col) const;            // 1 = number column
    void setColTypeFlag(int col, int flag);
    int ColCellType(int col) const;            // CellType
    void setColCellType(int col, int type);
    QString ColComboList(int col) const;       // name of the drop-down list a ComboCell column edits with
    void setColComboList(int col, const QString& listName);

    // ---- named drop-down lists ------------------------------------------------------------------------
    QStringList ComboLists() const;                              // names, in creation order
    bool HasComboList(const QString& name) const;
    void AddComboList(const QString& name);                      // no effect when it exists
    void AddComboItem(const QString& listName, const QString& item); // creates the list when missing
    QStringList ComboItems(const QString& listName) const;

    // ---- rows ---------------------------------------------------------------------------------------
    int RowCount() const;
    void setRowCount(int n);           // existing rows unchanged, added rows empty; 0 empties the grid
    int AddRow(int pos = 0);           // 0: append; p (1..RowCount+1): insert as row p. Returns the row
    void RemoveRow(int row);           // rows below move up; ignored when out of range
    // Removes many rows at once (any order, repeats and out-of-range rows ignored); the same result as
    // RemoveRow on each from the last to the first, including the current row (0 when it goes) and the
    // selection, but one view update: use it when removing hundreds of rows of a large grid (a single
    // RemoveRow costs time in proportion to the row count in Qt's header view).
    void RemoveRows(const QVector<int>& rows);
    void Clear();                      // removes every row; columns and lists stay
    int RowHeight() const;             // pixels, every row
    void setRowHeight(int pixels);

    // ---- cells --------------------------------------------------------------------------------------
    QVariant CellValue(int row, int col) const;
    void setCellValue(int row, int col, const QVariant& value);
    void setCellUtf8(int row, int col, QByteArrayView utf8); // a text, as setCellValue with a QString
    QString CellText(int row, int col) const;   // as shown: "" for empty, NumberText for numbers
    double CellNumber(int row, int col) const;  // number, or the number a text starts with (0 if none)
    bool CellIsNumber(int row, int col) const;
    bool CellIsEmpty(int row, int col) const;
    int CellSetting(int row, int col) const;    // per-cell setting 0..255 (default 0); meaning is the caller's
    void setCellSetting(int row, int col, int value);

    // ---- current cell and selection -----------------------------------------------------------------
    int CurRow() const;                // 0 = none
    int CurCol() const;                // 0 = none
    void setCurCell(int row, int col); // (0, 0) clears; raises no notification
    void setCurRow(int row);           // keeps CurCol (1 when none)
    void setCurCol(int col);
    bool CellSelected(int row, int col) const; // every cell of a selected row is selected
    void setCellSelected(int row, int col, bool selected); // in row mode selects/deselects the whole row
    QVector<int> SelectedRows() const; // rows with any selected cell, ascending
    void SelectAllRows();
    void ClearSelection();

    // ---- the open cell editor ----------------------------------------------------------------------
    // Commits the cell editor that is open, as Enter would, and closes it. False when a CellEditCommitting
    // handler refused the text (the cell keeps its value); true when it was stored or no editor was open.
    bool CommitOpenEdit();
    // CommitOpenEdit on every grid of `window` (a top-level window) except those holding `except`.
    static bool CommitOpenEdits(const QWidget* window, const QWidget* except = nullptr);

    // ---- grid-wide switches -------------------------------------------------------------------------
    bool Editable() const;             // whether the user may edit cells (default true)
    void setEditable(bool on);
    bool Redraw() const;               // false while a bulk fill runs: no drawing, no per-cell updates
    void setRedraw(bool on);
    bool Visible() const;              // the set value (QWidget::isVisible also needs visible parents)
    void setVisible(bool on) override;

    // ---- sorting and comparing ----------------------------------------------------------------------
    // <0, 0, >0. Empty first, then numbers (by value), then texts (case-insensitive, then exact).
    // In a number column (ColTypeFlag 1) texts that read wholly as numbers compare as numbers.
    int CompareCells(int row1, int row2, int col) const;
    void Sort(int col, bool ascending = true); // stable; the current row follows its row

    // ---- text of numbers --------------------------------------------------------------------------
    static QString NumberText(double value);   // 1 -> "1", 2.5 -> "2.5", 15 significant digits

    // ---- test entry points: the notification sequence of a user's action ---------------------------
    // An edit of (row, col) to text: the cell becomes current (no notification, as after the user's
    // press or key that got there), then, when Editable and the cell exists: CellEditRequested,
    // CellEditCommitting, store, CellEditCommitted. Returns whether the text was stored.
    bool user_edit(int row, int col, const QString& text);
    // A press with button (1 left, 2 right, 4 middle) on (row, col); row 0 or beyond RowCount presses
    // below the rows. Optional modifiers as with the real mouse (Ctrl toggles, Shift extends in MultiSelect).
    void user_press(int row, int col, int button = LeftButton,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A key press on the grid, delivered to the real key handler (so it is the widget's own path).
    void user_key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});

    // ---- footprint ----------------------------------------------------------------------------------
    qint64 MemoryBytes() const;        // bytes held by the cell store (cells, row table, text pool)

signals:
    void CellEditRequested(int row, int col);
    void CellEditCommitting(int row, int col, qv::GridEdit& edit);
    void CellEditCommitted(int row, int col);
    void CellMouseEvent(int button, int row, int col);
    void GridKeyEvent();
    void GridMouseEvent();
    void SelectAllGesture();
    void RowPickGesture();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class GridModel;
    friend class GridDelegate;
    bool commitEdit(int row, int col, const QString& text); // Committing, store, Committed
    void pressNotify(int button, int row, int col);
    void applyPressSelection(int row, int col, Qt::KeyboardModifiers modifiers);
    void dropCurrentIfRemoved(int firstRow, int lastRow);
    void applySelectionMode();

    GridModel* model_ = nullptr;
    bool commitRefused_ = false;
    bool rowMode_ = false;
    bool multiSelect_ = false;
    bool headerSort_ = false;
    bool editable_ = true;
    bool redraw_ = true;
    bool visible_ = true;
    int sortCol_ = 0;
    bool sortAscending_ = true;
};

// Grid drawing off for a bulk fill, on again however the fill ends.
class RedrawOff {
public:
    explicit RedrawOff(IGrid* grid) : grid_(grid) { grid_->setRedraw(false); }
    ~RedrawOff() { grid_->setRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    IGrid* grid_;
};

} // namespace qv
