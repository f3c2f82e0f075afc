#pragma once

#include "Connection.h"
#include "Recordset.h"

#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class ThemePlayer;

// The editor's program-wide state and shared procedures.
namespace Module1 {

using RecordsetPtr = std::shared_ptr<data::Recordset>;
using ConnectionPtr = std::shared_ptr<data::Connection>;
// Rows and columns from 0; column 1 holds the id, column 2 the name.
using RefTable = std::vector<std::array<QString, 3>>;

// How long a statement of the editor waits for rows another session holds before it is refused.
constexpr int kLockWaitSeconds = 10;

extern ConnectionPtr db_conn;
extern RecordsetPtr db_rs;
extern qint32 record_count;

extern QString db_host;
extern QString db_user;
extern QString db_password;
extern QString db_name;
extern QString game_folder;

extern std::unique_ptr<ThemePlayer> theme_player;

extern qint32 current_loottable_id;
extern qint32 current_lootdrop_id;
extern QString loottable_name_tag;
extern int loot_item_row;
extern qint32 new_npc_id_start;
extern qint32 new_npc_id_end;
extern bool bots_enabled;
extern bool item_stats_follow;

extern RefTable race_table;      // rows 0..700
extern RefTable bodytype_table;  // rows 0..128
extern RefTable class_table;     // rows 0..128
constexpr int race_count = 635;
constexpr int bodytype_count = 37;
constexpr int class_count = 37;

extern qint16 color_red;
extern qint16 color_green;
extern qint16 color_blue;
extern QVariant old_lootdrop_id;
extern QVariant old_item_id;
extern QVariant current_zoneid;
extern QVariant current_gridid;

// Reads db.ini over the settings; unusable settings end the program.
void read_db_ini();
// Replaces the shared connection (and, when it opens, the result set); a connection that does not open is
// said with its reason in words.
void open_db_connection(RecordsetPtr& rs, ConnectionPtr& conn);
// The same without a message: false, with the reason in words in `why`, when it did not open.
bool open_db_connection_quietly(RecordsetPtr& rs, ConnectionPtr& conn, QString* why = nullptr);
// Builds the connection string from the settings; values that hold ; { or } are braced.
QString connection_string();
void write_log(const QString& text);
// Smallest id from 1 that no row of the prefix's table holds and no other table points at (FreeIds.h), on the
// shared connection opened anew.
qint32 find_free_id(const QString& prefix);
// Free ids among the values from, from + 1, ... up to `to` of the table and column that the prefix
// (as for find_free_id) names, on the shared connection as it is: the first free one (searched only for a
// whole `from`) and how many are free, free as for find_free_id. Id 0 counts as taken (an AUTO_INCREMENT column
// gives a row inserted with 0 an id of its own). A fractional `from` probes no whole id, so every value is free.
// One statement, however many ids are taken.
struct FreeIds {
    std::optional<qint32> first;
    qint64 count = 0;
};
enum class FreeIdsWanted { First, Count };
FreeIds find_free_ids(const QString& prefix, double from, double to, FreeIdsWanted wanted);
bool file_exists(const QString& path);
void set_window_alpha(QWidget* window, int alpha);
// Fills the race, body type and class tables from resources/keys.txt;
// shows a message naming the file and returns false when it is missing or short.
bool load_reference_tables();

// Back to the state at start (tests).
void reset_state();

}  // namespace Module1
