/*
 * Builds the grid editor window and fills its two lists: the grids of a zone on the left, the
 * waypoints of the chosen grid on the right. Looking up the zone name sets
 * Module1::current_zoneid, which the grid query and the waypoint query then use. Beside the
 * visible waypoint cells, points_ holds one entry per row with the exact stored position, because
 * the cells show rounded values. Code that adds or removes a waypoint row must therefore change
 * points_ as well. The row buttons work in memory and do not touch the database.
 */
#include "Grid_Edit.h"

#include "LiteBtnCtrl.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"
#include "spawn_db.h"
#include "spawn_ui.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>
#include <cmath>

QString grid_type_help()
{
    return QStringList{"WanderType:", "WannderType /type/", "0: Circular", "1: Random 10", "2: Random",
                       "3: Patrol Fwd<->Back", "", "Pausetype  /type2/", "0: Random half", "1: Full",
                       "2: Random pause"}
        .join(QStringLiteral("\r\n"));
}

Grid_Edit::Grid_Edit(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Grid Editor"));
    ui::set_top_most(this);
    build();
    // The columns follow the field order of the grid query, since load_grids copies field 0 to
    // column 1, field 1 to column 2 and field 2 to column 3.
    allgrids->AddCol(QStringLiteral("id"), 65);
    allgrids->AddCol(QStringLiteral("wonder type"), 80);
    allgrids->AddCol(QStringLiteral("pause type"), 80);
    const std::pair<const char*, int> cols[] = {{"waypoint", 60}, {"x", 40},       {"y", 40},
                                                {"z", 40},        {"heading", 65}, {"pause", 60}};
    for (const auto& [caption, width] : cols)
        grids->AddCol(QString::fromLatin1(caption), width);
    // Only a starting value: load_grids replaces it once it finds the zone name in the zone table.
    Module1::current_zoneid = 68;
    hlp->setText(grid_type_help());
    empty_waypoints();
    load_grids();
}

Grid_Edit::~Grid_Edit() = default;

// Creates the widgets, lays them out and connects their signals. It has to run first in the
// constructor, which then adds columns to both lists and sets the help text.
void Grid_Edit::build()
{
    zonename = new QLineEdit(QStringLiteral("butcher"), this);
    Label8 = new QLabel(QStringLiteral("Zone Name"), this);
    load_zone = new QPushButton(QStringLiteral("Load Zone Grids"), this);
    allgrids = new qv::IGrid(this);
    allgrids->setRowMode(true);
    grids = new qv::IGrid(this);
    grids->setRowMode(true);
    hlp = new QLabel(this);
    hlp->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    addgridrow = make_lite(this, QStringLiteral("addgridrow"), QStringLiteral("New Grid"), 100);
    Copy_grid = make_lite(this, QStringLiteral("Copy_grid"), QStringLiteral("Copy Grid"), 100);
    grid_random = make_lite(this, QStringLiteral("grid_random"), QStringLiteral("Suggest Values for Entire Grid"), 200);
    remove_grid = make_lite(this, QStringLiteral("remove_grid"), QStringLiteral("Delete Grid"), 100);
    plusrow = make_lite(this, QStringLiteral("plusrow"), QStringLiteral("+ ROW"), 70);
    addrow = make_lite(this, QStringLiteral("addrow"), QStringLiteral("Insert"), 70);
    removegridrow = make_lite(this, QStringLiteral("removegridrow"), QStringLiteral("Delete"), 70);
    Savex = menuBar()->addAction(QStringLiteral("Save"));
    quit = menuBar()->addAction(QStringLiteral("Quit"));

    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Label8);
    top->addWidget(zonename);
    top->addWidget(load_zone);
    top->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(allgrids, 1);
    auto* grid_buttons = new QGridLayout;
    grid_buttons->addWidget(addgridrow, 0, 0);
    grid_buttons->addWidget(Copy_grid, 0, 1);
    grid_buttons->addWidget(remove_grid, 1, 0);
    left->addLayout(grid_buttons);
    left->addWidget(hlp);
    auto* right = new QVBoxLayout;
    right->addWidget(grids, 1);
    auto* row_buttons = new QHBoxLayout;
    row_buttons->addWidget(plusrow);
    row_buttons->addWidget(addrow);
    row_buttons->addWidget(removegridrow);
    row_buttons->addStretch(1);
    row_buttons->addWidget(grid_random);
    right->addLayout(row_buttons);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 0);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(9, 9, 9, 16);  // the help text's last line keeps clear of the frame
    layout->addLayout(top);
    layout->addLayout(body, 1);
    // The widgets were created with the window as parent; joining their layouts to the layout of
    // central makes them its children.
    setCentralWidget(central);
    allgrids->setMinimumWidth(250);
    resize(720, 600);

    connect(load_zone, &QPushButton::clicked, this, &Grid_Edit::load_zone_Click);
    connect(allgrids, &qv::IGrid::CellMouseEvent, this, &Grid_Edit::allgrids_CellMouseEvent);
    connect(allgrids, &qv::IGrid::GridKeyEvent, this, &Grid_Edit::allgrids_GridKeyEvent);
    // The only source of the typed flags, which read_waypoints needs to tell a typed value from a
    // rounded display.
    connect(grids, &qv::IGrid::CellEditCommitted, this, &Grid_Edit::grids_CellEditCommitted);
    connect(addgridrow, &LiteBtnCtrl::Click, this, &Grid_Edit::addgridrow_Click);
    connect(Copy_grid, &LiteBtnCtrl::Click, this, &Grid_Edit::Copy_grid_Click);
    connect(grid_random, &LiteBtnCtrl::Click, this, &Grid_Edit::grid_random_Click);
    connect(remove_grid, &LiteBtnCtrl::Click, this, &Grid_Edit::remove_grid_Click);
    connect(plusrow, &LiteBtnCtrl::Click, this, &Grid_Edit::plusrow_Click);
    connect(addrow, &LiteBtnCtrl::Click, this, &Grid_Edit::addrow_Click);
    connect(removegridrow, &LiteBtnCtrl::Click, this, &Grid_Edit::removegridrow_Click);
    connect(Savex, &QAction::triggered, this, &Grid_Edit::Savex_Click);
    connect(quit, &QAction::triggered, this, &Grid_Edit::quit_Click);
}

qint32 Grid_Edit::zone_id() const { return static_cast<qint32>(Module1::current_zoneid.toLongLong()); }

// Clears the cells together with everything remembered about them. The four belong together: rows
// of one grid beside the points_ or waypoints_read_ of another would pair cells with the wrong
// stored values.
void Grid_Edit::empty_waypoints()
{
    grids->Clear();
    points_.clear();
    waypoints_read_.clear();
    shown_.reset();
}

void Grid_Edit::load_zone_Click() { load_grids(); }

void Grid_Edit::quit_Click() { close(); }

// Refills the grid list for the zone named in the text box. The waypoint list and shown_ stay as
// they are, so the handlers that add, copy or delete a grid call empty_waypoints themselves.
void Grid_Edit::load_grids()
{
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    allgrids->Clear();
    types_read_.clear();
    const QString zone = zonename->text();
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT zoneidnumber FROM zone WHERE short_name = ? ORDER BY id"), Module1::db_conn,
                data::CursorType::Static, data::LockType::Optimistic, {zone});
        // Noted before Close, because the same record set is opened again for the grid query. If
        // several zone rows share the short name, the one with the lowest id counts, as only the
        // first record is read.
        const bool found = rs.RecordCount() > 0;
        if (found)
            Module1::current_zoneid = rs.Fields(0);
        rs.Close();
        if (!found) {
            Module1::record_count = 0;
            ui::msg_box(QStringLiteral("No GRIDS found in:") + zone);
            return;
        }
        rs.Open(QStringLiteral("SELECT id, type, type2 FROM grid WHERE zoneid = ? ORDER BY id"), Module1::db_conn,
                data::CursorType::Static, data::LockType::Optimistic, {Module1::current_zoneid});
        Module1::record_count = rs.RecordCount();
        if (rs.RecordCount() > 0) {
            allgrids->setRowCount(rs.RecordCount());
            for (int row = 1; !rs.Eof(); ++row, rs.MoveNext()) {
                for (int c = 1; c <= 3; ++c)
                    allgrids->setCellValue(row, c, rs.Fields(c - 1));
                // Keyed by grid id. The type cells can be edited later, so the values as read are
                // kept apart from the list.
                types_read_.insert(rs.Fields(0).toLongLong(), grid_stored::kept({rs.Fields(1), rs.Fields(2)}));
            }
            rs.Close();
        } else {
            rs.Close();
            ui::msg_box(QStringLiteral("No GRIDS found in:") + zone);
        }
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Load Zone Grids"), e);
    }
}

void Grid_Edit::showmethegrid_grids(qint32 gridnumber)
{
    // Done before connecting, so a failed connection leaves an empty list and not the previous
    // grid's waypoints.
    empty_waypoints();
    Module1::read_db_ini();
    if (!shared_db::reopen())
        return;
    auto& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT gridid, x, y, z, heading, pause, number FROM grid_entries "
                               "WHERE zoneid = ? AND gridid = ? ORDER BY number"),
                Module1::db_conn, data::CursorType::Static, data::LockType::Optimistic, {zone_id(), gridnumber});
        Module1::record_count = rs.RecordCount();
        shown_ = Shown{zone_id(), gridnumber};  // also a grid without waypoints: Save gives it its first ones
        if (rs.RecordCount() == 0) {
            rs.Close();
            ui::msg_box(QStringLiteral("No GRIDS_POINTS for this GRID:") + QString::number(gridnumber));
            return;
        }
        grids->setRowCount(rs.RecordCount());
        points_.resize(rs.RecordCount());
        for (int row = 1; !rs.Eof(); ++row, rs.MoveNext()) {
            // Rows of the list count from 1 and points_ from 0; row 1 belongs to points_[0].
            PointRow& p = points_[row - 1];
            p.read = true;
            // The number is the last field of the query but the first column of the list. It is
            // also kept here, since renumber can overwrite the cell.
            p.number = rs.Fields(6).toLongLong();
            grids->setCellValue(row, 1, rs.Fields(6));
            // For k = 0 to 3 this takes fields 1 to 4 (x, y, z, heading) to columns 2 to 5. The
            // cell gets the value rounded down, so 12.7 shows as 12 and -12.5 as -13, while
            // p.stored keeps the exact value for read_waypoints.
            for (int k = 0; k < 4; ++k) {
                p.stored[k] = rs.Fields(1 + k).toDouble();
                grids->setCellValue(row, 2 + k, std::floor(p.stored[k]));
            }
            grids->setCellValue(row, 6, rs.Fields(5));
            waypoints_read_.insert(*p.number, grid_stored::kept(rs.row().mid(1, 5)));
        }
        rs.Close();
    } catch (const data::DbError& e) {
        empty_waypoints();  // no half-read grid that a Save would write back
        shared_db::show_failure(QStringLiteral("Showing the grid's waypoints"), e);
    }
}

void Grid_Edit::allgrids_CellMouseEvent(int, int row, int col)
{
    // The switch covers the whole list, so each click sets it anew: off for the id column, on for
    // the others. An id must not be edited, because it selects the grid to show and to delete.
    allgrids->setEditable(true);
    if (col == 1)
        allgrids->setEditable(false);
    if (row >= 1 && row <= allgrids->RowCount())
        showmethegrid_grids(static_cast<qint32>(std::nearbyint(allgrids->CellNumber(row, 1))));
}

void Grid_Edit::allgrids_GridKeyEvent()
{
    // A key event brings no cell position, so the current row decides which grid is read.
    const int row = allgrids->CurRow();
    if (row >= 1 && row <= allgrids->RowCount())
        showmethegrid_grids(static_cast<qint32>(std::nearbyint(allgrids->CellNumber(row, 1))));
}

void Grid_Edit::grids_CellEditCommitted(int row, int col)
{
    // Column 3 (y) sets typed[1]. The flag matters when the typed value equals the rounded
    // display: over a stored 12.7 shown as 12, a typed 12 means 12 and not 12.7. The number and
    // pause columns are shown unrounded and need no flag.
    if (col >= 2 && col <= 5 && row >= 1 && row <= points_.size())
        points_[row - 1].typed[col - 2] = true;
}

// ---- waypoint rows ----

void Grid_Edit::renumber()
{
    // Numbers the rows 1 to n in list order, closing gaps: 2, 5, 9 become 1, 2, 3. Just the cells
    // change; points_ keeps the number each row was read with.
    for (int row = 1; row <= grids->RowCount(); ++row)
        grids->setCellValue(row, 1, row);
}

void Grid_Edit::plusrow_Click()
{
    const int row = grids->AddRow();
    for (int c = 1; c <= 6; ++c)
        grids->setCellValue(row, c, QStringLiteral("0"));
    // Brings points_ to exactly one entry per older row before the new one is appended. The new
    // entry has read unset and no number, so its cells are taken as shown.
    points_.resize(row - 1);
    points_.append(PointRow{});
    renumber();
}

// Inserts a zero row at the current row's place. With row 2 of 3 current, the new row becomes 2,
// the old row 2 becomes 3 and stays current, and points_ gets its new entry at index 1.
void Grid_Edit::addrow_Click()
{
    const int c = grids->CurRow();
    if (grids->RowCount() < 1 || c < 1)
        return;
    grids->AddRow(c);
    for (int col = 1; col <= 6; ++col)
        grids->setCellValue(c, col, QStringLiteral("0"));
    points_.resize(grids->RowCount() - 1);
    points_.insert(c - 1, PointRow{});
    grids->setCurRow(c + 1);  // the current row moves down with the rows below it
    renumber();
}

void Grid_Edit::removegridrow_Click()
{
    const int row = grids->CurRow();
    if (row < 1 || row > grids->RowCount())
        return;
    grids->RemoveRow(row);
    // The entry has to go with its row; otherwise the rows below would be matched with the stored
    // positions of their neighbours.
    if (row <= points_.size())
        points_.remove(row - 1);
    renumber();
}
