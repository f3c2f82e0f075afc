/*
 * Builds the spell list window, loads the stored lists and shows the entries of the current one.
 * Key and mouse events on master_list lead to key_mouse_move, which refills NPCspell and notes
 * which list it holds. Beside the grids the window keeps the values as they were read, in
 * lists_read_ and entries_read_, and these must be renewed together with the cells. The loading
 * methods share one recordset from Module1, so each closes it before another opens it.
 */
#include "Spell_Lists.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "numbers.h"
#include "spell_cells.h"
#include "spell_finder.h"
#include "spell_read.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

struct Column {
    const char* caption;
    int width;
    int flag;
};

// The position in this table is the grid's column number, counted from 1. The code below addresses
// cells by these numbers, so a column moved here has to be moved there too.
const Column kListColumns[] = {
    {"id", 35, 1}, {"name", 130, 0}, {"parent_list", 65, 0}, {"attack_proc", 85, 0}, {"proc_chance", 85, 0}};
// Columns 1, 2 and 4 are id, npc_spells_id and spell, the ones the edit handlers refuse. Loading
// fills columns 2 to 11 and leaves column 1 alone.
const Column kEntryColumns[] = {{"id", 45, 0},          {"npc_spells_id", 80, 0}, {"spellid", 60, 0},
                                {"spell", 100, 0},      {"type", 50, 0},          {"minlevel", 60, 0},
                                {"maxlevel", 60, 0},    {"manacost", 60, 0},      {"recast_delay", 80, 0},
                                {"priority", 50, 0},    {"resist_adjust", 50, 0}};

template <size_t N>
void add_columns(qv::IGrid* grid, const Column (&cols)[N])
{
    for (const Column& c : cols)
        grid->AddCol(QString::fromLatin1(c.caption), c.width, c.flag);
}

// A stored value taken as a number: its text read as a number, 0 when it does not read as one.
QVariant as_number(const QVariant& v)
{
    // NULL is passed on as it is, so it stays distinct from a stored 0.
    if (v.isNull())
        return v;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    // Whole values become integers and others stay doubles: "2.0" gives 2, "2.5" gives 2.5 and
    // "12abc" gives 0.
    return ok ? QVariant(d == qint64(d) ? QVariant(qint64(d)) : QVariant(d)) : QVariant(qint64(0));
}

}  // namespace

Spell_Lists::Spell_Lists(QWidget* parent) : QMainWindow(parent)
{
    // Closing destroys the window, and with it the unsaved cell edits and the copied rows.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Spell List Editor"));
    ui::set_top_most(this);
    // The controls must exist before columns, layout and connections use them, and the columns
    // before populate_grids writes cells.
    build_controls();
    add_columns(master_list, kListColumns);
    add_columns(NPCspell, kEntryColumns);
    build_layout();
    connect_events();
    // Draws the window at once, before the database work in populate_grids holds up the event
    // loop.
    repaint();
    populate_grids();
    NPC_EDIT* main = forms::get<NPC_EDIT>();
    main->spellx->setText(QStringLiteral("spell_lists"));
    main->repaint();
    main->ddx->setTitle(QStringLiteral("Spell_Lists"));
    ui::do_events();
    main->repaint();
}

Spell_Lists::~Spell_Lists() = default;

void Spell_Lists::build_controls()
{
    master_list = new qv::IGrid(this);
    NPCspell = new qv::IGrid(this);
    NPCspell->setMultiSelect(true);
    status = new QLabel(QStringLiteral("READY>"), this);
    spell_find = menuBar()->addAction(QStringLiteral("Find Spell"));
    VST = menuBar()->addAction(QStringLiteral("View Spell Types"));
    Command1 = buttons::make_button(this, QStringLiteral("+ ROW"));
    Command2 = buttons::make_button(this, QStringLiteral("DEL ROW"));
    COPY = buttons::make_button(this, QStringLiteral("COPY ROW/S"));
    paste = buttons::make_button(this, QStringLiteral("PASTE ROW/S"));
    // The row clipboard is empty in a new window, so there is nothing to paste yet.
    paste->setEnabled(false);
    newlist = buttons::make_button(this, QStringLiteral("NEW LIST"));
    DELLIST = buttons::make_button(this, QStringLiteral("DELETE LIST"));
    savx = buttons::make_button(this, QStringLiteral("SAVE to DB"));
}

void Spell_Lists::build_layout()
{
    auto* central = new QWidget(this);
    auto* grids = new QHBoxLayout;
    master_list->setMinimumWidth(420);
    NPCspell->setMinimumWidth(720);
    grids->addWidget(master_list, 2);
    grids->addWidget(NPCspell, 3);
    auto* row_buttons = new QHBoxLayout;
    for (ButtonEx* b : {newlist, DELLIST})
        row_buttons->addWidget(b);
    // The stretch keeps the two list buttons at the left and pushes the row buttons and the save
    // button to the right.
    row_buttons->addStretch(1);
    for (ButtonEx* b : {Command1, Command2, COPY, paste, savx})
        row_buttons->addWidget(b);
    auto* v = new QVBoxLayout(central);
    v->addLayout(grids, 1);
    v->addLayout(row_buttons);
    v->addWidget(status);
    setCentralWidget(central);
    resize(1200, 560);
}

void Spell_Lists::connect_events()
{
    // Keyboard and mouse share one handler, which asks the grid for its current row and so needs
    // nothing from the event.
    connect(master_list, &qv::IGrid::GridKeyEvent, this, &Spell_Lists::key_mouse_move);
    connect(master_list, &qv::IGrid::GridMouseEvent, this, &Spell_Lists::key_mouse_move);
    connect(master_list, &qv::IGrid::CellMouseEvent, this, &Spell_Lists::master_list_CellMouseEvent);
    connect(NPCspell, &qv::IGrid::CellMouseEvent, this, &Spell_Lists::NPCspell_CellMouseEvent);
    connect(NPCspell, &qv::IGrid::CellEditCommitted, this, &Spell_Lists::NPCspell_CellEditCommitted);
    // The ids, the list of an entry and the spell's name are never typed in, keyboard included.
    // A commit of the text the cell showed keeps the stored value (a NULL stays NULL).
    connect(master_list, &qv::IGrid::CellEditCommitting, this, [this](int row, int col, qv::GridEdit& e) {
        if (col == 1)
            e.cancel = true;
        else if (e.text != master_list->CellText(row, col))
            spell_cells::unmark(*master_list, row, col);
    });
    connect(NPCspell, &qv::IGrid::CellEditCommitting, this, [this](int row, int col, qv::GridEdit& e) {
        if (col == 1 || col == 2 || col == 4)
            e.cancel = true;
        else if (e.text != NPCspell->CellText(row, col))
            spell_cells::unmark(*NPCspell, row, col);
    });
    connect(spell_find, &QAction::triggered, this, &Spell_Lists::spell_find_Click);
    connect(VST, &QAction::triggered, this, &Spell_Lists::VST_Click);
    connect(Command1, &ButtonEx::Click, this, &Spell_Lists::Command1_Click);
    connect(Command2, &ButtonEx::Click, this, &Spell_Lists::Command2_Click);
    connect(COPY, &ButtonEx::Click, this, &Spell_Lists::COPY_Click);
    connect(paste, &ButtonEx::Click, this, &Spell_Lists::paste_Click);
    connect(newlist, &ButtonEx::Click, this, &Spell_Lists::newlist_Click);
    connect(DELLIST, &ButtonEx::Click, this, &Spell_Lists::DELLIST_Click);
    connect(savx, &ButtonEx::Click, this, &Spell_Lists::savx_Click);
}

void Spell_Lists::populate_grids()
{
    if (!shared_db::reopen())
        return;
    data::Recordset& rs = *Module1::db_rs;
    try {
        // The fields are read by position, so the table's first five columns must be id, name,
        // parent_list, attack_proc and proc_chance, in that order.
        rs.Open(QStringLiteral("SELECT * FROM npc_spells ORDER BY id ASC"), Module1::db_conn);
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Loading the spell lists"), e);
        return;
    }
    // The grid is hidden and locked while it fills. With no stored list it is shown again but
    // stays locked.
    master_list->setEditable(false);
    master_list->setVisible(false);
    if (rs.RecordCount() > 0) {
        master_list->setRowCount(rs.RecordCount());
        for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
            master_list->setCellValue(row, 1, as_number(rs.Fields(0)));
            put_list_cells(row, rs);
        }
        master_list->setEditable(true);
    }
    master_list->setVisible(true);
    rs.Close();
}

void Spell_Lists::key_mouse_move()
{
    const int cur = master_list->CurRow();
    // Row 0 means that no list is current; the entries on show are then left alone.
    if (cur == 0)
        return;
    const QVariant list_id = master_list->CellValue(cur, 1);
    if (!shared_db::reopen())
        return;
    data::Recordset& rs = *Module1::db_rs;
    try {
        // The inner join supplies the spell's name and leaves out entries whose spellid has no row
        // in spells_new.
        rs.Open(QStringLiteral("SELECT e.npc_spells_id, e.spellid, s.name, e.type, e.minlevel, e.maxlevel, "
                               "e.manacost, e.recast_delay, e.priority, e.resist_adjust FROM npc_spells_entries e "
                               "JOIN spells_new s ON s.id = e.spellid WHERE e.npc_spells_id = ? ORDER BY e.id"),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {list_id});
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Loading the spell list's entries"), e);
        return;
    }
    // Cleared only once the query has succeeded, so after a failure the grid, shown_list_ and
    // entries_read_ still describe the same earlier list.
    NPCspell->Clear();
    shown_list_ = list_id.toLongLong();
    entries_read_.clear();
    if (rs.RecordCount() > 0) {
        NPCspell->setVisible(false);
        NPCspell->setEditable(false);
        NPCspell->setRowCount(rs.RecordCount());
        for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
            // A column takes the field two places before it: column 3 gets field 1, the spellid.
            // Column 4 is the name and goes in unconverted, since as_number would turn it into 0.
            for (int col = 2; col <= 10; ++col)
                NPCspell->setCellValue(row, col, col == 4 ? rs.Fields(2) : as_number(rs.Fields(col - 2)));
            spell_cells::put_read(*NPCspell, row, 11, as_number(rs.Fields(9)), qint64(0));
            const QVariantList values = rs.row();
            // Keyed by spell id, with the list id and the values from field 3 on. mid(3) skips
            // list id, spell id and name, which leaves seven values, type to resist_adjust. They
            // come from the recordset row, not from the converted cells.
            spell_read::add_entry(entries_read_, values[1].toLongLong(), values[0], values.mid(3));
        }
        rs.Close();
        NPCspell->setEditable(true);
        NPCspell->setVisible(true);
        return;
    }
    rs.Close();
}

void Spell_Lists::show_stored_list(int row)
{
    const QVariant list_id = master_list->CellValue(row, 1);
    if (!shared_db::reopen())
        return;
    data::Recordset& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT * FROM npc_spells WHERE id = ?"), Module1::db_conn, data::CursorType::Static,
                data::LockType::Optimistic, {list_id});
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Loading the spell list"), e);
        return;
    }
    // The list is no longer stored, so its row goes, and its entries and shown_list_ with it.
    if (rs.Eof()) {
        rs.Close();
        master_list->RemoveRow(row);
        NPCspell->Clear();
        shown_list_.reset();
        return;
    }
    put_list_cells(row, rs);
    // Closed only after put_list_cells has read the current record, and before key_mouse_move
    // opens the same recordset again.
    rs.Close();
    // This loads the entries of the grid's current row, not of `row`, so the two match only when
    // `row` is the current one.
    key_mouse_move();
}

// Columns 2 to 5 of master_list's row from the current npc_spells row of `rs`.
void Spell_Lists::put_list_cells(int row, const data::Recordset& rs)
{
    // Replaces what was remembered for this list id, so the remembered values and the cells come
    // from the same record.
    lists_read_.insert(rs.Fields(0).toLongLong(),
                       spell_read::plain({rs.Fields(1), rs.Fields(2), rs.Fields(3), rs.Fields(4)}));
    // A field lands one column further on: field 1, the name, in column 2, and fields 2 to 4 in
    // columns 3 to 5.
    spell_cells::put_read(*master_list, row, 2, rs.Fields(1), QVariant());
    for (int col = 3; col <= 5; ++col)
        master_list->setCellValue(row, col, as_number(rs.Fields(col - 1)));
}

// A click on the id column locks the whole grid and a click on another column unlocks it. Keyboard
// edits of the id are stopped by the commit handler in connect_events.
void Spell_Lists::master_list_CellMouseEvent(int, int, int col) { master_list->setEditable(col >= 2); }

void Spell_Lists::NPCspell_CellMouseEvent(int, int, int col) { NPCspell->setEditable(col == 3 || col > 4); }

// Runs after a commit in any column, so the name is looked up again even when the spell id did not
// change.
void Spell_Lists::NPCspell_CellEditCommitted(int row, int) { look_up_spell_name(row); }

// Column 4 gets the name of the spell in column 3, or "ERROR!" when there is none or on any failure.
void Spell_Lists::look_up_spell_name(int row)
{
    // The error text is the starting value, so a bad number, a failed reopen or an unknown spell
    // needs no branch of its own.
    QString name = QStringLiteral("ERROR!");
    qint64 spell = 0;
    try {
        // A cell that is not a whole number names no spell (the server would read "12abc" as 12).
        if (spell_cells::whole_number(*NPCspell, row, 3, spell) && shared_db::reopen()) {
            data::Recordset& rs = *Module1::db_rs;
            rs.Open(QStringLiteral("SELECT name FROM spells_new WHERE id = ?"), Module1::db_conn,
                    data::CursorType::Static, data::LockType::Optimistic, {spell});
            if (!rs.Eof())
                name = rs.text(0);
            rs.Close();
        }
    } catch (const data::DbError&) {
        // The failure may come after the name was read, so the error text is set again.
        name = QStringLiteral("ERROR!");
    }
    NPCspell->setCellValue(row, 4, name);
}

void Spell_Lists::spell_find_Click() { forms::show<spell_finder>(); }

void Spell_Lists::VST_Click()
{
    // The values are powers of two, so every sum stands for one combination: 9 is 1 + 8, Nuke and
    // Buff.
    ui::msg_box(QStringLiteral("Nuke=1\r\nHeal=2\r\nRoot=4\r\nBuff=8\r\nEscape=16\r\nPet=32\r\nLifetap=64\r\n"
                               "Snare=128\r\nDOT=256\r\n"));
}

void Spell_Lists::show_status(const QString& text)
{
    status->setText(text);
    // setText only schedules a redraw; repaint shows the text at once, even if the caller goes on
    // working without returning to the event loop.
    status->repaint();
}
