#pragma once

#include "ColumnTypes.h"
#include "IGrid.h"
#include "grid_stored.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVector>
#include <array>
#include <optional>

class LiteBtnCtrl;
class QAction;

// The path grid editor: the grids of one zone with their types, and the waypoints of one grid.
class Grid_Edit : public QMainWindow {
    Q_OBJECT
public:
    explicit Grid_Edit(QWidget* parent = nullptr);
    ~Grid_Edit() override;

    QLineEdit* zonename;
    QLabel* Label8;
    QPushButton* load_zone;
    qv::IGrid* allgrids;
    qv::IGrid* grids;
    QLabel* hlp;
    LiteBtnCtrl* addgridrow;     // New Grid
    LiteBtnCtrl* Copy_grid;
    LiteBtnCtrl* grid_random;    // Suggest Values for Entire Grid
    LiteBtnCtrl* remove_grid;    // Delete Grid
    LiteBtnCtrl* plusrow;        // + ROW
    LiteBtnCtrl* addrow;         // Insert
    LiteBtnCtrl* removegridrow;  // Delete
    QAction* Savex = nullptr;
    QAction* quit = nullptr;

    void load_grids();
    // Lists the waypoints of grid `gridnumber` of the zone the grid list shows (current_zoneid).
    void showmethegrid_grids(qint32 gridnumber);

    void load_zone_Click();
    void allgrids_CellMouseEvent(int button, int row, int col);
    void allgrids_GridKeyEvent();
    void grids_CellEditCommitted(int row, int col);
    void addgridrow_Click();
    void Copy_grid_Click();
    void grid_random_Click();
    void remove_grid_Click();
    void plusrow_Click();
    void addrow_Click();
    void removegridrow_Click();
    void Savex_Click();
    void quit_Click();

    // The zone and grid whose waypoints `grids` was read for; none after a command empties it.
    struct Shown {
        qint32 zoneid;
        qint32 gridid;
    };
    std::optional<Shown> shown() const { return shown_; }

    // What a waypoint row was read with: the number it is stored under (none for a row added here; the
    // columns the list does not show follow it), its stored position (x, y, z, heading), and which of them
    // were typed.
    struct PointRow {
        std::optional<qint64> number;
        std::array<double, 4> stored{};
        std::array<bool, 4> typed{};
        bool read = false;
    };

private:
    void build();
    void empty_waypoints();
    void renumber();
    qint32 zone_id() const;
    QString read_waypoints(bool skip_empty_pause, QList<QVariantList>& rows, QList<int>* grid_rows = nullptr);
    QString read_grid_types(QList<QVariantList>& types, qint64& target);
    struct SavePlan;
    bool read_save(SavePlan& p);
    QString stored_problem(SavePlan& p, const grid_stored::Stored& now);
    void remember_saved(const QList<QVariantList>& rows, const QList<int>& grid_rows, const grid_stored::Rows& saved);
    void show_stored_types();
    void show_types(const grid_stored::Rows& stored);

    std::optional<Shown> shown_;
    QVector<PointRow> points_;  // one per row of `grids`
    grid_stored::Rows types_read_;      // the listed grids' types as read
    grid_stored::Rows waypoints_read_;  // the shown grid's waypoints as read
    column_types::ColumnTypes types_{{"grid", "grid_entries"}};  // read on the first save or copy
};

// The help text on the type codes.
QString grid_type_help();
