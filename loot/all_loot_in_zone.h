#pragma once

#include "ColumnTypes.h"
#include "IGrid.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

class ButtonEx;

// "ALL LOOT IN CURRENT ZONE": everything the NPCs spawning in the main window's zone can drop; a committed
// cell edit is written straight into the database.
class all_loot_in_zone : public QWidget {
    Q_OBJECT
public:
    explicit all_loot_in_zone(QWidget* parent = nullptr);

    qv::IGrid* grid3;
    QLabel* status;
    ButtonEx* GO;
    ButtonEx* Command1;

    void GO_Click();
    void Command1_Click();
    void grid3_CellMouseEvent(int button, int row, int col);
    void grid3_CellEditCommitting(int row, int col, qv::GridEdit& edit);
    void grid3_CellEditCommitted(int row, int col);

    // The progress of GO is painted at most this often (milliseconds).
    int progress_interval_ms = 16;
    // Loot tables asked for per loot query of GO.
    static constexpr int kLoottablesPerQuery = 1000;

private:
    struct Npc {
        qint64 id;
        QByteArray name;
        qint64 level;
        qint64 loottable;
    };
    bool load_npcs(const QString& zone, std::vector<Npc>& npcs);
    void load_loot(const std::vector<Npc>& npcs);
    bool write_edit(int row, int col);
    bool fits(int row, int col, const QString& table, const QString& column, const QVariant& value);
    void refuse(int row, int col, const QString& why);
    void put_back(int row, int col);
    void close_connection();

    qint32 loottable_id_ = 0;  // the loot table of the NPC GO is loading
    qint64 lootdrop_id_ = 0;   // the lootdrop of the row being written
    QVariant old_value_;       // the edited cell before the edit
    QVariant old_item_name_;   // column 6 before an item id edit
    column_types::ColumnTypes types_{
        {"npc_types", "loottable_entries", "lootdrop", "lootdrop_entries"}};  // read on the first edit
};
