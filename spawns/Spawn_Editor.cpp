/*
 * Builds the spawn group window and fills its two detail lists from the database. Picking a row of
 * the group list sets selected_spawngroup, and decode_spawn_data then clears the details and reads
 * that group's members and spawn points through the shared record set Module1::db_rs. While
 * filling the grids it also keeps what it read in read_ and points_. The entries of points_ must
 * stay in step with the rows of spawn2_grid, so loading, adding and removing rows change both.
 * Grid rows count from 1 and points_ from 0, so row r belongs to points_[r - 1].
 */
#include "Spawn_Editor.h"

#include "ButtonEx.h"
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "WindowOpener.h"
#include "Zone_Search.h"
#include "spawn_db.h"
#include "spawn_ui.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Captions are converted with fromLatin1, so they must stay within Latin-1.
struct Column {
    const char* caption;
    int width;
};

// The handlers address cells by column number, counted from 1 in the order of these tables. Moving
// or inserting a column means changing those numbers as well.
const Column kGroupColumns[] = {{"id", 70},    {"NAME", 180},  {"spawn_limit", 50}, {"dist", 50}, {"max_x", 50},
                                {"min_x", 50}, {"max_y", 50}, {"min_y", 50},       {"delay", 50}};
const Column kMemberColumns[] = {{"npcID", 70}, {"NPC_Name", 110}, {"%chance", 70}};
// Columns 2 to 5 are the four coordinates, with the heading shown under "r"; columns 6 to 12 take
// the query fields of the same number in decode_spawn_data.
const Column kPointColumns[] = {{"zone", 65},     {"x", 35},       {"y", 35},          {"z", 35},
                                {"r", 35},        {"respawntime", 80}, {"variance", 60}, {"pathgrid", 50},
                                {"version", 50},  {"_condition", 50},  {"cond_value", 50}, {"enabled", 50}};

// Taking the array by reference lets the compiler deduce N, so a column added to a table needs no
// count changed here. Columns are appended, so a second call on the same grid would double them.
template <size_t N>
void add_columns(qv::IGrid* grid, const Column (&cols)[N])
{
    for (const Column& c : cols)
        grid->AddCol(QString::fromLatin1(c.caption), c.width);
}

QLabel* make_label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}


// The close button's picture: a red square with a white cross.
QImage close_picture()
{
    QImage img(24, 24, QImage::Format_RGB32);
    img.fill(QColor(0xb0, 0x20, 0x20));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(6, 6, 18, 18);
    p.drawLine(18, 6, 6, 18);
    return img;
}

}  // namespace

// The order of the calls matters: the layout and the connections use the widget pointers that
// build_controls sets, and the columns can only go into grids that exist. The search fields start
// at ALL and are filled from the NPC window only when that window is loaded and has a current row.
Spawn_Editor::Spawn_Editor(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("SPAWN EDITOR"));
    ui::set_top_most(this);
    Module1::read_db_ini();
    build_controls();
    build_layout();
    connect_handlers();
    spawngroup_selected->setText(QStringLiteral("Current Selected:NONE"));
    add_columns(spawngroup_grid, kGroupColumns);
    add_columns(spawnentry_grid, kMemberColumns);
    add_columns(spawn2_grid, kPointColumns);
    if (forms::loaded<NPC_EDIT>()) {
        NPC_EDIT* main = forms::get<NPC_EDIT>();
        const int row = main->NPCGRID->CurRow();
        if (row >= 1 && row <= main->NPCGRID->RowCount()) {
            zonename->setText(main->zone_text->text());
            npcname->setText(main->NPCGRID->CellText(row, 1));
        }
    }
}

Spawn_Editor::~Spawn_Editor() = default;

void Spawn_Editor::build_controls()
{
    npcname = new QLineEdit(QStringLiteral("ALL"), this);
    zonename = new QLabel(QStringLiteral("ALL"), this);
    zonename->setFrameShape(QFrame::Panel);
    zonename->setFrameShadow(QFrame::Sunken);
    zonename->setMinimumWidth(110);
    zonename->setToolTip(QStringLiteral("Double-click to pick a zone"));
    // A QLabel has no double-click signal, so its mouse events are routed through eventFilter.
    zonename->installEventFilter(this);
    Command2 = new QPushButton(QStringLiteral("X"), this);
    Command2->setFixedWidth(28);
    LiteBtnCtrl1 = make_lite(this, QStringLiteral("LiteBtnCtrl1"), QStringLiteral("FIND"), 90);
    sgname = new QLineEdit(QStringLiteral("oasis_"), this);
    Command1 = new QPushButton(QStringLiteral("GO"), this);
    Command1->setFixedWidth(40);
    spawngroup_selected = make_label(this, QStringLiteral("Current Selected:000000"));
    Label7 = make_label(this, QStringLiteral("NPC ID"));
    Label5 = make_label(this, QStringLiteral("ALL is ok"));
    Label4 = make_label(this, QStringLiteral("or by"));
    Label3 = make_label(this, QStringLiteral("SpawnGroup Name"));
    Label8 = make_label(this, QStringLiteral("Zone Name"));
    Label1 = make_label(this, QStringLiteral("Spawn Entries"));
    Label2 = make_label(this, QStringLiteral("Spawn2 - Spawn Locations"));
    spawngroup_grid = new qv::IGrid(this);
    spawnentry_grid = new qv::IGrid(this);
    spawn2_grid = new qv::IGrid(this);

    New_Spawngroup_id = make_lite(this, QStringLiteral("New_Spawngroup_id"), QStringLiteral("New_Spawngroup_id"), 130);
    Delete_spawngroup_ID = make_lite(this, QStringLiteral("Delete_spawngroup_ID"), QStringLiteral("Delete Spawngroup"), 130);
    // Index 0 is the pair of buttons for the member list and index 1 the pair for the spawn
    // points; connect_handlers passes the same index on to the row handlers.
    for (int i = 0; i < 2; ++i) {
        addrow[i] = make_lite(this, QStringLiteral("addrow"), QStringLiteral("[+] ROW"), 70);
        removerow[i] = make_lite(this, QStringLiteral("removerow"), QStringLiteral("[-] ROW"), 70);
    }
    ButtonExSettings s = ButtonExSettings::newButton();
    s.Caption = QString();
    s.Picture = close_picture();
    ButtonEx1 = new ButtonEx(s, this);
    ButtonEx1->setFixedSize(32, 32);
    ButtonEx1->setToolTip(QStringLiteral("Close"));

    // Save and Quit are actions placed directly on the menu bar, so they trigger on a click
    // without opening a menu; only Tools drops down.
    save = menuBar()->addAction(QStringLiteral("Save"));
    toolsx = menuBar()->addMenu(QStringLiteral("Tools"));
    quit = menuBar()->addAction(QStringLiteral("Quit"));
    add_npc_spawngroupx = toolsx->addAction(QStringLiteral("Add an NPC to all Selected Spawngroups"));
    prune_npc_spawngroupx = toolsx->addAction(QStringLiteral("Prune an NPC from Selected Spawngroups"));
    Adjust_RespawntimeX = toolsx->addAction(QStringLiteral("Adjust Respawntime on ALL selected Spawngroups"));
    fix_spawn2 = toolsx->addAction(QStringLiteral("Fix Missing Spawngroup Entries"));
    fix_spawngroup = toolsx->addAction(QStringLiteral("Fix Missing spawn2 Entries"));
}

void Spawn_Editor::build_layout()
{
    auto* central = new QWidget(this);
    auto* search = new QHBoxLayout;
    search->addWidget(Label7);
    search->addWidget(npcname);
    search->addWidget(Label5);
    search->addSpacing(8);
    search->addWidget(Label8);
    search->addWidget(zonename);
    search->addWidget(Command2);
    search->addWidget(LiteBtnCtrl1);
    search->addSpacing(12);
    search->addWidget(Label4);
    search->addWidget(Label3);
    search->addWidget(sgname);
    search->addWidget(Command1);
    search->addStretch(1);

    auto* group_bar = new QHBoxLayout;
    group_bar->addWidget(spawngroup_selected);
    group_bar->addStretch(1);
    group_bar->addWidget(New_Spawngroup_id);
    group_bar->addWidget(Delete_spawngroup_ID);
    group_bar->addWidget(ButtonEx1);

    auto* members = new QVBoxLayout;
    auto* member_bar = new QHBoxLayout;
    member_bar->addWidget(Label1);
    member_bar->addStretch(1);
    member_bar->addWidget(addrow[0]);
    member_bar->addWidget(removerow[0]);
    members->addLayout(member_bar);
    members->addWidget(spawnentry_grid);
    auto* points = new QVBoxLayout;
    auto* point_bar = new QHBoxLayout;
    point_bar->addWidget(Label2);
    point_bar->addStretch(1);
    point_bar->addWidget(addrow[1]);
    point_bar->addWidget(removerow[1]);
    points->addLayout(point_bar);
    points->addWidget(spawn2_grid);
    auto* details = new QHBoxLayout;
    // Spare width is shared 1 to 3: the member columns add up to 250 pixels, the twelve spawn
    // point columns to 595.
    details->addLayout(members, 1);
    details->addLayout(points, 3);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(search);
    layout->addLayout(group_bar);
    layout->addWidget(spawngroup_grid, 3);
    layout->addLayout(details, 2);
    setCentralWidget(central);
    resize(1040, 640);
}

void Spawn_Editor::connect_handlers()
{
    connect(LiteBtnCtrl1, &LiteBtnCtrl::Click, this, &Spawn_Editor::LiteBtnCtrl1_Click);
    connect(Command1, &QPushButton::clicked, this, &Spawn_Editor::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Spawn_Editor::Command2_Click);
    connect(spawngroup_grid, &qv::IGrid::GridKeyEvent, this, &Spawn_Editor::spawngroup_grid_GridKeyEvent);
    connect(spawngroup_grid, &qv::IGrid::CellMouseEvent, this, &Spawn_Editor::spawngroup_grid_CellMouseEvent);
    connect(spawnentry_grid, &qv::IGrid::CellEditRequested, this, &Spawn_Editor::spawnentry_grid_CellEditRequested);
    connect(spawnentry_grid, &qv::IGrid::CellEditCommitted, this, &Spawn_Editor::spawnentry_grid_CellEditCommitted);
    connect(spawn2_grid, &qv::IGrid::CellEditCommitted, this, &Spawn_Editor::spawn2_grid_CellEditCommitted);
    connect(save, &QAction::triggered, this, &Spawn_Editor::save_Click);
    connect(quit, &QAction::triggered, this, &Spawn_Editor::quit_Click);
    connect(ButtonEx1, &ButtonEx::Click, this, &Spawn_Editor::quit_Click);
    connect(New_Spawngroup_id, &LiteBtnCtrl::Click, this, &Spawn_Editor::New_Spawngroup_id_Click);
    connect(Delete_spawngroup_ID, &LiteBtnCtrl::Click, this, &Spawn_Editor::Delete_spawngroup_ID_Click);
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(addrow[i], &LiteBtnCtrl::Click, this, [this, i] { addrow_Click(i); });
        connect(removerow[i], &LiteBtnCtrl::Click, this, [this, i] { removerow_Click(i); });
    }
    connect(add_npc_spawngroupx, &QAction::triggered, this, &Spawn_Editor::add_npc_spawngroupx_Click);
    connect(prune_npc_spawngroupx, &QAction::triggered, this, &Spawn_Editor::prune_npc_spawngroupx_Click);
    connect(Adjust_RespawntimeX, &QAction::triggered, this, &Spawn_Editor::Adjust_RespawntimeX_Click);
    connect(fix_spawn2, &QAction::triggered, this, &Spawn_Editor::fix_spawn2_Click);
    connect(fix_spawngroup, &QAction::triggered, this, &Spawn_Editor::fix_spawngroup_Click);
}

bool Spawn_Editor::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the double click so the label does not handle it too; every other
    // event goes on to the base class.
    if (watched == zonename && event->type() == QEvent::MouseButtonDblClick) {
        zonename_DblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Only the search text is reset; the lists stay as they are until the next search.
void Spawn_Editor::Command2_Click() { zonename->setText(QStringLiteral("ALL")); }

void Spawn_Editor::zonename_DblClick() { opener::open_window<Zone_Search>(); }

void Spawn_Editor::quit_Click() { close(); }

// ---- selecting a group ----

void Spawn_Editor::select_group_row(int row)
{
    // A row outside the list leaves both the selection and the details untouched.
    if (row < 1 || row > spawngroup_grid->RowCount())
        return;
    qint64 id = 0;
    // The int bounds make the narrowing cast below lossless. Text that is no whole number in that
    // range becomes 0, which stands for no group: decode_spawn_data then returns before clearing,
    // and shown_group_ still names the group whose details are on screen.
    if (!spawn_db::whole_number(spawngroup_grid->CellText(row, 1), INT_MIN, INT_MAX, id))
        id = 0;
    selected_spawngroup = static_cast<qint32>(id);
    decode_spawn_data();
}

// The keyboard handler asks the grid for its current row, while the mouse handler uses the row the
// event reports.
void Spawn_Editor::spawngroup_grid_GridKeyEvent() { select_group_row(spawngroup_grid->CurRow()); }

void Spawn_Editor::spawngroup_grid_CellMouseEvent(int, int row, int) { select_group_row(row); }

// Empties the lists together with everything remembered about their rows, so that no id, stored
// value or edit mark of one group is applied to the next. selected_spawngroup is left alone, since
// decode_spawn_data still needs it after this call.
void Spawn_Editor::clear_details()
{
    spawnentry_grid->Clear();
    spawn2_grid->Clear();
    points_.clear();
    read_.members.clear();
    read_.points.clear();
    read_.point_group.clear();
    shown_group_ = 0;
}

void Spawn_Editor::decode_spawn_data()
{
    if (selected_spawngroup == 0)
        return;
    // This has to come before shown_group_ is set, because it resets that field to 0.
    clear_details();
    shown_group_ = selected_spawngroup;
    spawngroup_selected->setText(QStringLiteral("Current Selected:") + QString::number(selected_spawngroup));
    if (!shared_db::reopen())
        return;
    auto& rs = *Module1::db_rs;
    try {
        // The inner join supplies the names, and it also means that a member whose npcID has no
        // row in npc_types is neither listed nor kept in read_.members.
        rs.Open(QStringLiteral("SELECT spawnentry.spawngroupID, spawnentry.npcID, spawnentry.chance, npc_types.name "
                               "FROM spawnentry JOIN npc_types ON npc_types.id = spawnentry.npcID "
                               "WHERE spawnentry.spawngroupID = ? ORDER BY spawnentry.spawngroupID, spawnentry.npcID"),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {selected_spawngroup});
        Module1::record_count = rs.RecordCount();
        if (Module1::record_count == 0) {
            rs.Close();
            return;
        }
        spawnentry_grid->setRowCount(Module1::record_count);
        for (int row = 1; !rs.Eof(); ++row, rs.MoveNext()) {
            // The query order differs from the column order: field 1 goes to column 1, the name in
            // field 3 to column 2 and the chance in field 2 to column 3.
            spawnentry_grid->setCellValue(row, 1, rs.Fields(1));
            spawnentry_grid->setCellValue(row, 2, rs.text(3));
            spawnentry_grid->setCellValue(row, 3, rs.Fields(2));
            read_.members.insert(rs.Fields(1).toLongLong(), spawn_stored::kept_number(rs.Fields(2)));
        }
        // The same record set serves the next query, so it is closed before being opened again.
        rs.Close();
        // With id as field 0, each later field has the number of its grid column. The select list
        // and kPointColumns must therefore change together.
        rs.Open(QStringLiteral("SELECT id, zone, x, y, z, heading, respawntime, variance, pathgrid, version, "
                               "_condition, cond_value, enabled FROM spawn2 WHERE spawngroupID = ? ORDER BY id"),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {selected_spawngroup});
        Module1::record_count = rs.RecordCount();
        if (Module1::record_count > 0) {
            spawn2_grid->setRowCount(Module1::record_count);
            // Sized before the loop, so that the reference taken for each row points at an
            // existing entry. clear_details emptied the list, so these entries start out fresh.
            points_.resize(Module1::record_count);
            for (int row = 1; !rs.Eof(); ++row, rs.MoveNext()) {
                PointRow& p = points_[row - 1];
                // The id has no column in the grid; points_ is what ties a row to its spawn2
                // record.
                p.id = rs.Fields(0);
                read_.points.insert(p.id.toLongLong(), spawn_stored::point_row(rs, 1));
                p.read = true;
                // A null zone is passed as an invalid QVariant, which keeps it distinct from a
                // zone stored as empty text.
                spawn2_grid->setCellValue(row, 1, rs.is_null(1) ? QVariant() : QVariant(rs.text(1)));
                for (int k = 0; k < 4; ++k) {
                    // The grid shows whole numbers while the full value stays in p.stored: 12.75
                    // is shown as 12, and -3.2 as -4 because floor rounds downwards. Reading the
                    // cell back would lose the fraction, so unedited coordinates have to be taken
                    // from p.stored.
                    p.stored[k] = rs.Fields(2 + k).toDouble();
                    spawn2_grid->setCellValue(row, 2 + k, std::floor(p.stored[k]));
                }
                for (int c = 6; c <= 12; ++c)
                    spawn2_grid->setCellValue(row, c, rs.Fields(c));
            }
        }
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Showing the spawn group"), e);
    }
}

// ---- member grid ----

void Spawn_Editor::spawnentry_grid_CellEditRequested(int, int col)
{
    // The name column is only a lookup result for the npcID in column 1, so the user is pointed to
    // the id instead.
    if (col == 2)
        ui::msg_box(QStringLiteral("Modify NPC's Via Editing id's"));
}

void Spawn_Editor::spawnentry_grid_CellEditCommitted(int row, int col)
{
    // Only a changed npcID needs a new name; an edited chance is left as typed.
    if (col != 1)
        return;
    qint64 id = 0;
    // Text that is no whole number in int range is marked like an id that is not found, without
    // asking the database.
    if (!spawn_db::whole_number(spawnentry_grid->CellText(row, 1), INT_MIN, INT_MAX, id)) {
        Module1::record_count = 0;
        spawnentry_grid->setCellValue(row, 2, QStringLiteral("npc_id ERROR"));
        return;
    }
    if (!shared_db::reopen())
        return;
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT name FROM npc_types WHERE id = ?"), Module1::db_conn, data::CursorType::Static,
                data::LockType::Optimistic, {id});
        Module1::record_count = rs.RecordCount();
        // The name is read only when a row was found; otherwise the error text takes its place and
        // the typed id stays in column 1.
        spawnentry_grid->setCellValue(row, 2, rs.RecordCount() > 0 ? rs.text(0) : QStringLiteral("npc_id ERROR"));
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Looking up the NPC name"), e);
    }
}

void Spawn_Editor::spawn2_grid_CellEditCommitted(int row, int col)
{
    // Marks the coordinate as typed by the user, which tells an entered 12 from a 12 that merely
    // shows a stored 12.75. Columns 2 to 5 map to indexes 0 to 3, so an edit of z in column 4 sets
    // typed[2].
    if (col >= 2 && col <= 5 && row >= 1 && row <= points_.size())
        points_[row - 1].typed[col - 2] = true;
}

// ---- rows ----

void Spawn_Editor::addrow_Click(int index)
{
    qv::IGrid* grid = index == 0 ? spawnentry_grid : spawn2_grid;
    const int row = grid->AddRow();
    if (index == 1) {
        PointRow added;
        // The new row repeats the last one, not the current one. If AddRow returns 4, the row
        // above is 3 and its entry is points_[2], hence row - 2. Copying the entry also carries
        // over the fractions and edit marks that the cells cannot show.
        if (row > 1) {
            added = points_.value(row - 2);
            added.id = QVariant();  // a new spawn point: the table gives it an id
        }
        // Brings the list to exactly one entry per earlier row, so that the appended entry lands
        // at index row - 1.
        points_.resize(row - 1);
        points_.append(added);
    }
    // The first row has none above it to copy and stays as the grid made it.
    if (row < 2)
        return;
    for (int c = 1; c <= grid->ColCount(); ++c)
        grid->setCellValue(row, c, grid->CellValue(row - 1, c));
}

void Spawn_Editor::removerow_Click(int index)
{
    qv::IGrid* grid = index == 0 ? spawnentry_grid : spawn2_grid;
    // The row number is taken before the removal, since the same number is needed afterwards to
    // find the matching entry in points_.
    const int row = grid->CurRow();
    if (row < 1 || row > grid->RowCount())
        return;
    grid->RemoveRow(row);
    // Dropping the entry moves the later ones up just as the grid rows move; without it, every
    // following row would be paired with its neighbour's id and coordinates. Nothing is deleted
    // from the database here.
    if (index == 1 && row <= points_.size())
        points_.remove(row - 1);
}

// The listed groups' ids, each once, in the order listed; rows without an id are left out.
QList<qint32> Spawn_Editor::listed_groups() const
{
    QList<qint32> ids;
    // The set only answers whether an id has come up, while the list keeps the order: rows 12, 7,
    // 12 give 12, 7.
    QSet<qint32> seen;
    for (int row = 1; row <= spawngroup_grid->RowCount(); ++row) {
        qint64 id = 0;
        // An id of 0 is skipped as well, as it means no group elsewhere in this window.
        if (!spawn_db::whole_number(spawngroup_grid->CellText(row, 1), INT_MIN, INT_MAX, id) || id == 0)
            continue;
        if (!seen.contains(qint32(id))) {
            seen.insert(qint32(id));
            ids << qint32(id);
        }
    }
    return ids;
}
