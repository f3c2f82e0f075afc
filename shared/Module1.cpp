/*
 * Holds the state that the program's windows share and the procedures that fill it: settings from
 * db.ini, the connection built from them, and the reference tables from the keys file. The
 * settings must be read before the first connection is opened, since the connection string is put
 * together from them at each opening. The searches for free ids take the text of a SELECT prefix,
 * parse it into a table and column, and leave the search itself to the FreeIds functions. One of
 * them replaces the shared connection first, the other works on it as it stands.
 */
#include "Module1.h"

#include "DbFailure.h"
#include "FreeIds.h"
#include "ItemReader.h"
#include "MessageBox.h"
#include "Program.h"
#include "ThemePlayer.h"
#include "Window.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace Module1 {

ConnectionPtr db_conn;
RecordsetPtr db_rs;
qint32 record_count = 0;
QString db_host, db_user, db_password, db_name, game_folder;
std::unique_ptr<ThemePlayer> theme_player;
qint32 current_loottable_id = 0;
qint32 current_lootdrop_id = 0;
QString loottable_name_tag;
int loot_item_row = 0;
qint32 new_npc_id_start = 0;
qint32 new_npc_id_end = 0;
bool bots_enabled = false;
bool item_stats_follow = false;
// Row 0 stays empty, as loading starts at row 1. The sizes leave room above the counts that are
// loaded: 635 of the rows 1 to 700 here.
RefTable race_table(701);
RefTable bodytype_table(129);
RefTable class_table(129);
qint16 color_red = 0, color_green = 0, color_blue = 0;
QVariant old_lootdrop_id, old_item_id, current_zoneid, current_gridid;

namespace {

const QString kConnectFailed = QStringLiteral("MYSQL Connection FAILED! -  Check DB.INI OR MyODBC Drivers not installed");
const QString kKeysFile = QStringLiteral("resources/keys.txt");

void store_setting(const QString& item)
{
    struct Key {
        const char* text;
        QString* target;
    };
    // Each key includes its equals sign and must start the item in this exact case. Everything
    // after it is the value, so "password=a=b" stores a=b. A key that comes again overwrites the
    // earlier value.
    const Key keys[] = {{"host=", &db_host},
                        {"user=", &db_user},
                        {"password=", &db_password},
                        {"database=", &db_name},
                        {"everquest_folder=", &game_folder}};
    for (const Key& k : keys) {
        QString key = QString::fromLatin1(k.text);
        if (item.startsWith(key, Qt::CaseSensitive)) {
            *k.target = item.mid(key.size());
            // The folder is kept with a closing backslash, even when the setting's value is empty.
            if (k.target == &game_folder)
                game_folder += '\\';
            return;
        }
    }
}

// Reads `count` id/name pairs after one header item into rows 1..count.
void read_section(text::ItemReader& in, RefTable& table, int count)
{
    // Takes 1 + 2 * count items, so the three sections together need 1271 + 75 + 75 = 1421. The
    // count must stay below the table's size, as the rows are indexed without a check.
    in.item();
    for (int k = 1; k <= count; ++k) {
        table[k][1] = in.item();
        table[k][2] = in.item();
    }
}

}  // namespace

void read_db_ini()
{
    text::ItemReader in(QStringLiteral("db.ini"));
    QString item;
    while (in.next(item))
        store_setting(item);
    // An empty user name is accepted; host, password and database name are required.
    if (db_host.isEmpty() || db_password.isEmpty() || db_name.isEmpty()) {
        ui::msg_box(QStringLiteral("DB.INI Invalid or Missing"));
        ui::end_program();
    }
}

QString connection_string()
{
    using data::odbc_value;
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;OPTION=%5")
        .arg(odbc_value(db_host), odbc_value(db_name), odbc_value(db_user), odbc_value(db_password))
        .arg(18475);
}

bool open_db_connection_quietly(RecordsetPtr& rs, ConnectionPtr& conn, QString* why)
{
    // The old connection is given up before the new one is tried. After a failure conn is
    // therefore not null but closed, and callers have to test is_open as well as the pointer.
    conn = std::make_shared<data::Connection>();
    // Each session waits at most kLockWaitSeconds for another session's rows and for a table another session
    // holds (a table without transactions, a dump's LOCK TABLES): the server's 50 s and one day would freeze a
    // window. The SQL mode stays the server's.
    conn->ConnectionString =
        connection_string() +
        QStringLiteral(";INITSTMT={SET SESSION innodb_lock_wait_timeout=%1, lock_wait_timeout=%1}").arg(kLockWaitSeconds);
    conn->cursor_location = data::CursorLocation::Client;
    try {
        conn->Open();
    } catch (const data::DbError& e) {
        if (why)
            *why = db_failure::connect_reason(e, db_host);
        // The old result set stays; with none yet, a closed one, so the caller's next step fails cleanly.
        if (!rs)
            rs = std::make_shared<data::Recordset>();
        return false;
    }
    rs = std::make_shared<data::Recordset>();
    return true;
}

void open_db_connection(RecordsetPtr& rs, ConnectionPtr& conn)
{
    QString why;
    if (!open_db_connection_quietly(rs, conn, &why))
        ui::msg_box(kConnectFailed + QStringLiteral("\r\n") + why);
}

void write_log(const QString& text)
{
    QFile log(QStringLiteral("logfile.txt"));
    // This is not a DbError, so handlers for database refusals do not catch it. The file is opened
    // without text mode, which is why the line end is written out in full.
    if (!log.open(QIODevice::Append))
        throw std::runtime_error("logfile.txt cannot be opened: " + log.errorString().toStdString());
    log.write(text.toUtf8() + "\r\n");
}

namespace {

// The kind of id of a prefix "SELECT <col> FROM <table> WHERE <col>=".
IdKind id_kind_of(const QString& prefix)
{
    // "SELECT id FROM npc_types WHERE id=" yields the table npc_types and the column id. The
    // column is taken from the WHERE part; the one after SELECT is not compared with it. Quoted or
    // schema-qualified names do not match and end in the logic_error below.
    static const QRegularExpression shape(QStringLiteral("^SELECT\\s+(\\w+)\\s+FROM\\s+(\\w+)\\s+WHERE\\s+(\\w+)\\s*=$"),
                                          QRegularExpression::CaseInsensitiveOption);
    auto m = shape.match(prefix.trimmed());
    if (!m.hasMatch())
        throw std::logic_error("find_free_id: unexpected prefix " + prefix.toStdString());
    return id_kinds::of(m.captured(2), m.captured(3));
}

}  // namespace

qint32 find_free_id(const QString& prefix)
{
    open_db_connection(db_rs, db_conn);
    const QList<qint64> ids = smallest_free_ids(db_conn, id_kind_of(prefix), 1);
    // 0 can stand for "none free" because the search starts at 1.
    return ids.isEmpty() ? 0 : qint32(ids.first());
}

FreeIds find_free_ids(const QString& prefix, double from, double to, FreeIdsWanted wanted)
{
    FreeIds out;
    // Written as a negation so that a NaN in either bound also ends here, with nothing found.
    if (!(to >= from))
        return out;
    const IdKind kind = id_kind_of(prefix);
    const bool whole = std::floor(from) == from;
    // From 5 to 9.7 there are floor(4.7) + 1 = 5 values, so last is 9. From 2.5 to 5 there are
    // three: 2.5, 3.5 and 4.5.
    const qint64 steps = qint64(std::floor(to - from)) + 1;
    const qint64 first = qint64(from), last = qint64(from) + steps - 1;
    // Only the wanted member is filled. After a search for the first id, a count of 0 does not
    // mean that none is free.
    if (wanted == FreeIdsWanted::Count) {
        out.count = whole ? free_id_count(db_conn, kind, first, last) : steps;
        return out;
    }
    if (!whole)
        return out;
    if (const QList<qint64> ids = smallest_free_ids(db_conn, kind, 1, first, last); !ids.isEmpty())
        out.first = qint32(ids.first());
    return out;
}

bool file_exists(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFileInfo info(ui::local_path(path));
    // A directory of that name does not count as a file.
    return info.exists() && !info.isDir();
}

void set_window_alpha(QWidget* window, int alpha) { ui::set_opacity(window, alpha); }

bool load_reference_tables()
{
    text::ItemReader in(kKeysFile);
    try {
        // Thrown here so that a missing file and a short one end in the same message.
        if (!in.is_open())
            throw text::ReadPastEnd(kKeysFile);
        // The sections are read by position alone, in this order, so one item too many or too few
        // shifts everything after it. Rows read before the end of a short file stay filled
        // although the result is false.
        read_section(in, race_table, race_count);
        read_section(in, bodytype_table, bodytype_count);
        read_section(in, class_table, class_count);
    } catch (const text::ReadPastEnd&) {
        ui::msg_box(QStringLiteral("The reference file %1 is missing or incomplete: it must hold %2 races, %3 body "
                                   "types and %4 classes.")
                        .arg(kKeysFile)
                        .arg(race_count)
                        .arg(bodytype_count)
                        .arg(class_count));
        return false;
    }
    return true;
}

void reset_state()
{
    db_conn.reset();
    db_rs.reset();
    record_count = 0;
    db_host.clear();
    db_user.clear();
    db_password.clear();
    db_name.clear();
    game_folder.clear();
    theme_player.reset();
    current_loottable_id = current_lootdrop_id = 0;
    loottable_name_tag.clear();
    loot_item_row = 0;
    new_npc_id_start = new_npc_id_end = 0;
    bots_enabled = item_stats_follow = false;
    // assign empties every row and restores the size, which must match the table's definition
    // above.
    race_table.assign(701, {});
    bodytype_table.assign(129, {});
    class_table.assign(129, {});
    color_red = color_green = color_blue = 0;
    old_lootdrop_id = old_item_id = current_zoneid = current_gridid = QVariant();
}

}  // namespace Module1
