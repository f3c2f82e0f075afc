#pragma once

#include "ColumnTypes.h"
#include "IGrid.h"
#include "Spawn_Editor_stored.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>

namespace data {
class Recordset;
}
class ButtonEx;
class LiteBtnCtrl;
class QAction;

struct SpawnSave;

// The spawn group editor: finds spawn groups by NPC and zone or by name, shows and edits a group's members and
// spawn points, makes and deletes groups, and runs bulk tools over the listed groups.
class Spawn_Editor : public QMainWindow {
    Q_OBJECT
public:
    explicit Spawn_Editor(QWidget* parent = nullptr);
    ~Spawn_Editor() override;

    // ---- search ----
    QLineEdit* npcname;
    QLabel* zonename;
    QPushButton* Command2;      // "X"
    LiteBtnCtrl* LiteBtnCtrl1;  // FIND
    QLineEdit* sgname;
    QPushButton* Command1;      // GO
    QLabel* spawngroup_selected;
    QLabel *Label7, *Label5, *Label4, *Label3, *Label8, *Label1, *Label2;

    // ---- grids ----
    qv::IGrid* spawngroup_grid;
    qv::IGrid* spawnentry_grid;
    qv::IGrid* spawn2_grid;

    // ---- editing ----
    QAction* save = nullptr;
    QMenu* toolsx = nullptr;
    QAction* quit = nullptr;
    QAction* add_npc_spawngroupx = nullptr;
    QAction* prune_npc_spawngroupx = nullptr;
    QAction* Adjust_RespawntimeX = nullptr;
    QAction* fix_spawn2 = nullptr;
    QAction* fix_spawngroup = nullptr;
    LiteBtnCtrl* New_Spawngroup_id;
    LiteBtnCtrl* Delete_spawngroup_ID;
    std::array<LiteBtnCtrl*, 2> addrow;     // 0 members, 1 spawn points
    std::array<LiteBtnCtrl*, 2> removerow;  // 0 members, 1 spawn points
    ButtonEx* ButtonEx1;                    // close

    // The group that Save, New and Delete worked on last; kept while the window is closed.
    static inline qint32 selected_spawngroup = 0;
    // Seed of the generator for new group names (tests replace it).
    static inline std::function<quint32()> clock_seed;

    void find_spawngroups();
    void decode_spawn_data();

    // ---- handlers ----
    void LiteBtnCtrl1_Click();
    void Command1_Click();
    void Command2_Click();
    void zonename_DblClick();
    void spawngroup_grid_GridKeyEvent();
    void spawngroup_grid_CellMouseEvent(int button, int row, int col);
    void spawnentry_grid_CellEditRequested(int row, int col);
    void spawnentry_grid_CellEditCommitted(int row, int col);
    void spawn2_grid_CellEditCommitted(int row, int col);
    void save_Click();
    void New_Spawngroup_id_Click();
    void Delete_spawngroup_ID_Click();
    void addrow_Click(int index);
    void removerow_Click(int index);
    void quit_Click();
    void add_npc_spawngroupx_Click();
    void prune_npc_spawngroupx_Click();
    void Adjust_RespawntimeX_Click();
    void fix_spawn2_Click();
    void fix_spawngroup_Click();

    // The group whose members and spawn points the detail grids show (0: none).
    qint32 shown_group() const { return shown_group_; }

    // What a spawn point row was read with: its id and its stored position (none for rows added here).
    struct PointRow {
        QVariant id;
        std::array<double, 4> stored{};  // x, y, z, heading as read
        std::array<bool, 4> typed{};     // the user typed into that cell since
        bool read = false;
    };

private:
    void build_controls();
    void build_layout();
    void connect_handlers();
    void select_group_row(int row);
    void fill_group_row(int row, const data::Recordset& rs);
    QString placeholder_misfit(qint64 npc, const QString& zone);
    void clear_details();
    void show_stored(qint32 group);
    bool ask_tool_value(const QString& prompt, const QString& action, const QString& table, const QString& column,
                        qint64& value);
    QList<qint32> listed_groups() const;
    void finish_tool();
    void renew_read_after_part(const SpawnSave& s, qint32 target);
    void renew_points(qint32 target);

    qint32 shown_group_ = 0;
    // The stored rows as the grids were filled with them: the listed groups, and the shown group's members and
    // spawn points; after a save, what it left stored.
    spawn_stored::Rows read_;
    column_types::ColumnTypes types_{{"spawngroup", "spawnentry", "spawn2"}};  // read once, on first use
    QVector<PointRow> points_;     // one per spawn2_grid row
    // A save stopped part-way and what it left stored could not be read: the rows must be found again first.
    bool reload_needed_ = false;

    friend struct SpawnSave;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
