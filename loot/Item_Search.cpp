/*
 * Runs an item search against the database and passes the rows found on to other windows. A search
 * turns the name or id box into a statement with bound values, runs it through the recordset
 * shared in Module1 and fills the grid. Choosing a row copies its id and name back into the two
 * boxes, and pasting to the loot grid reads those boxes, not the grid. The transfer buttons
 * collect rows as text in the ids box, whose content can then replace the list of the loot tool.
 */
#include "Item_Search.h"

#include "Forms.h"
#include "ItemSearchQuery.h"
#include "Item_Stats.h"
#include "Loot_Distribution_Tool.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "numbers.h"

#include <QCloseEvent>
#include <QFile>
#include <optional>

namespace {

QPushButton* button(QWidget* parent, const QString& caption, const QRect& at)
{
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(at);
    return b;
}

}  // namespace

Item_Search::Item_Search(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Item Search"));
    setFixedSize(604, 466);

    labelA = new QLabel(QStringLiteral("Partial Name Search"), this);
    labelA->setGeometry(8, 6, 170, 18);
    item_name = new QLineEdit(QStringLiteral("Dagger"), this);
    item_name->setGeometry(8, 24, 170, 24);
    Label1 = new QLabel(QStringLiteral("Item id Search"), this);
    Label1->setGeometry(186, 6, 100, 18);
    item_id = new QLineEdit(this);
    item_id->setGeometry(186, 24, 94, 24);
    search = button(this, QStringLiteral("Search"), {288, 23, 92, 26});
    Command1 = button(this, QStringLiteral("Clear"), {386, 23, 70, 26});
    Command3 = button(this, QStringLiteral("ADV Filter"), {462, 23, 134, 26});
    adv = new QLineEdit(QStringLiteral("and HP>200"), this);
    adv->setGeometry(8, 54, 588, 24);
    adv->setToolTip(QStringLiteral("Extra SQL condition on items columns, e.g. and HP>200"));
    // Hidden at the start, so the sample condition in it stays out of the statement until the user
    // opens the box.
    adv->setVisible(false);

    itemgrid = new qv::IGrid(this);
    itemgrid->setGeometry(8, 84, 284, 300);
    itemgrid->AddCol(QStringLiteral("id"), 48);
    itemgrid->AddCol(QStringLiteral("Name"), 195);
    itemgrid->setRowMode(true);
    itemgrid->setMultiSelect(true);
    itemgrid->setEditable(false);

    Command2 = button(this, QStringLiteral(">>"), {298, 180, 98, 28});
    transfer_all = button(this, QStringLiteral("Transfer all >>"), {298, 214, 98, 28});
    ids = new ui::CrLfTextBox(this);
    ids->setGeometry(402, 84, 194, 300);

    add_to_sheet = button(this, QStringLiteral("Paste to Loot"), {8, 392, 100, 28});
    save_data = button(this, QStringLiteral("Save Results"), {114, 392, 100, 28});
    done = button(this, QStringLiteral("Done/Exit"), {220, 392, 72, 28});
    Command5 = button(this, QStringLiteral("Clear Text"), {402, 392, 194, 28});
    // The doubled ampersand shows as a single one; a lone one would mark a keyboard shortcut.
    Command4 = button(this, QStringLiteral("Transfer Selection to Loot&&Coin Tool"), {298, 428, 298, 28});

    connect(search, &QPushButton::clicked, this, &Item_Search::search_Click);
    connect(Command1, &QPushButton::clicked, this, &Item_Search::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Item_Search::Command3_Click);
    connect(add_to_sheet, &QPushButton::clicked, this, &Item_Search::add_to_sheet_Click);
    connect(Command2, &QPushButton::clicked, this, &Item_Search::Command2_Click);
    connect(transfer_all, &QPushButton::clicked, this, &Item_Search::transfer_all_Click);
    connect(Command5, &QPushButton::clicked, this, &Item_Search::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &Item_Search::Command4_Click);
    connect(save_data, &QPushButton::clicked, this, &Item_Search::save_data_Click);
    connect(done, &QPushButton::clicked, this, &Item_Search::done_Click);
    connect(itemgrid, &qv::IGrid::CellMouseEvent, this, &Item_Search::itemgrid_CellMouseEvent);
    connect(itemgrid, &qv::IGrid::GridKeyEvent, this, &Item_Search::itemgrid_GridKeyEvent);

    ui::set_top_most(this);
    Module1::set_window_alpha(this, 250);
    ui::enable_surface_drag(this);
}

// The name box wins when both are filled. As choosing a row fills both, a search for another id
// needs the name box emptied first.
void Item_Search::search_Click()
{
    if (item_name->text().isEmpty() && item_id->text().isEmpty())
        return;
    // isVisibleTo asks whether the box itself is hidden, whatever the state of the window. A
    // hidden filter keeps its text but is left out of the search.
    const QString extra = adv->isVisibleTo(this) ? adv->text() : QString();
    const item_search::Statement st = item_name->text().isEmpty() ? item_search::by_id(item_id->text(), extra)
                                                                  : item_search::by_name(item_name->text(), extra);
    // A refusal leaves before the grid is cleared, so the earlier results stay on screen.
    if (st.refused()) {
        ui::msg_box(st.refusal);
        return;
    }
    itemgrid->Clear();
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    search->setText(QStringLiteral("WORKING..."));
    // Painted at once, because the query below blocks the event loop and the new caption would
    // otherwise not appear.
    search->repaint();
    bool matched = false;
    std::optional<data::DbError> failure;
    {
        ui::HourglassGuard hourglass;
        try {
            Module1::db_rs->Open(st.sql, Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic,
                                 st.params);
            Module1::record_count = Module1::db_rs->RecordCount();
            matched = Module1::record_count > 0;
            if (matched)
                item_search::fill_grid(*itemgrid, *Module1::db_rs);
            Module1::db_rs->Close();
        } catch (const data::DbError& e) {
            // The error can come from Open itself or from filling the grid, so the recordset may
            // or may not be open here. Rows already filled in are dropped.
            if (Module1::db_rs->is_open())
                Module1::db_rs->Close();
            itemgrid->Clear();
            failure = e;
        }
    }
    // The pointer is back before any message.
    search->setText(QStringLiteral("Search"));
    // Tested first: when Open fails, matched is still false, and the user would be told that
    // nothing matched.
    if (failure)
        shared_db::show_failure(QStringLiteral("The item search"), *failure);
    else if (!matched)
        ui::msg_box(QStringLiteral("Nothing Matched Query!"));
}

void Item_Search::itemgrid_CellMouseEvent(int, int row, int)
{
    // Grid rows count from 1, so a click reported outside the data rows is ignored.
    if (row >= 1 && row <= itemgrid->RowCount())
        choose_row(row);
}

void Item_Search::itemgrid_GridKeyEvent()
{
    const int row = itemgrid->CurRow();
    if (row >= 1)
        choose_row(row);
}

// Fills the two boxes from the row and, while the stat sheet follows, shows the item there.
void Item_Search::choose_row(int row)
{
    item_id->setText(itemgrid->CellText(row, 1));
    item_name->setText(itemgrid->CellText(row, 2));
    if (!Module1::item_stats_follow)
        return;
    qint32 id = 0;
    // When the conversion fails, id 0 is still passed on, so the sheet answers for id 0 rather
    // than keep the previous item.
    if (!text::to_int32(text::leading_number(item_id->text()), id))
        id = 0;
    // show_stats hands the item's kind back here; this window has no use for it.
    qint16 kind = 0;
    forms::get<Item_Stats>()->show_stats(id, kind);
}

// Pastes what the two boxes hold, which may have been typed by hand, into the current row of the
// loot grid. Row 0 means that no row is current; loot_item_row has been overwritten by then.
void Item_Search::add_to_sheet_Click()
{
    qv::IGrid* lootstuff = forms::get<NPC_EDIT>()->lootstuff;
    Module1::loot_item_row = lootstuff->CurRow();
    if (Module1::loot_item_row == 0)
        return;
    lootstuff->setCellValue(Module1::loot_item_row, 1, item_id->text());
    lootstuff->setCellValue(Module1::loot_item_row, 2, item_name->text());
}

// "id,name" and CR LF for a grid row.
QString Item_Search::id_line(int row) const
{
    return itemgrid->CellText(row, 1) + u',' + itemgrid->CellText(row, 2) + QStringLiteral("\r\n");
}

void Item_Search::Command2_Click()
{
    if (itemgrid->RowCount() == 0)
        return;
    ui::HourglassGuard hourglass;
    QString lines;
    // Row mode selects whole rows, so testing column 1 is enough to tell whether a row is
    // selected.
    for (int i = 1; i <= itemgrid->RowCount(); ++i)
        if (itemgrid->CellSelected(i, 1))
            lines += id_line(i);
    ids->append_text(lines);
}

// Appends to what the box already holds, so a second click lists the same rows twice.
void Item_Search::transfer_all_Click()
{
    QString lines;
    for (int i = 1; i <= itemgrid->RowCount(); ++i)
        lines += id_line(i);
    ids->append_text(lines);
}

void Item_Search::Command5_Click() { ids->setText(QString()); }

// Replaces the loot and coin tool's list with this one; the tool loads hidden when it is not loaded.
void Item_Search::Command4_Click() { forms::get<Loot_Distribution_Tool>()->ids->setText(ids->text()); }

void Item_Search::save_data_Click()
{
    const int rows = itemgrid->RowCount();
    if (rows == 0)
        return;
    const QString name = QStringLiteral("item_results.txt");
    QString out;
    for (int i = 1; i <= rows; ++i) {
        const double id = itemgrid->CellNumber(i, 1);
        // A non-negative id gets a leading blank: id 1001 named Rusty Dagger gives " 1001 ,Rusty
        // Dagger" and CR LF.
        out += (id < 0 ? QString() : QStringLiteral(" ")) + itemgrid->CellText(i, 1) + QStringLiteral(" ,") +
               itemgrid->CellText(i, 2) + QStringLiteral("\r\n");
    }
    QFile f(name);
    // Truncate replaces an earlier result file in the current directory. The flush is part of the
    // test because write may just fill the buffer, and a full disk can then show up at the flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out.toUtf8()) < 0 || !f.flush()) {
        ui::msg_box(QStringLiteral("Could not write 'item_results.txt': ") + f.errorString());
        return;
    }
    f.close();
    ui::msg_box(QStringLiteral("Saved in root folder to file 'item_results.txt'"));
}

// The filter text and the collected id list are left as they are.
void Item_Search::Command1_Click()
{
    item_name->clear();
    item_id->clear();
    itemgrid->Clear();
}

void Item_Search::Command3_Click() { adv->setVisible(!adv->isVisibleTo(this)); }

void Item_Search::done_Click() { hide(); }

void Item_Search::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the window itself; boxes, grid and list are still
    // filled at the next show.
    event->ignore();
    hide();
}
