/*
 * Fills a grid with the loot that the NPCs of one zone can drop, and writes cell edits back to the
 * database one at a time. A load reads the NPCs first, then the loot of their distinct loot tables
 * in batches, and joins the two in memory, so a loot table shared by several NPCs is queried once
 * but listed under each of them. An edit passes through the grid events in order: the mouse event
 * unlocks the cell, the committing event checks the text and saves the old values, and the
 * committed event runs the UPDATE that depends on them. Those saved values live in members and in
 * Module1, so they describe the latest edit only.
 */
#include "all_loot_in_zone.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "numbers.h"
#include "Working.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

using Module1::db_conn;
using Module1::db_rs;

namespace {

// Columns count from 1 and must keep the order of kColumns, because the constructor adds them in
// that order and the handlers address cells by these numbers.
enum Col { NpcId = 1, NpcName, NpcLvl, LoottableId, LootdropId, ItemName, ItemId, DropChance, CustomTag };

struct Column {
    const char* caption;
    int width;
};
// The captions are also keys: write_edit picks its statement, and kTargets its column type, by
// comparing the header text. A caption changed here alone would make edits of that column store
// nothing.
const Column kColumns[] = {{"npc_id", 50},      {"npc_name", 120},   {"npc_lvl", 60},
                           {"loottable_id", 70}, {"lootdrop_id", 70}, {"ITEM_NAME", 180},
                           {"ITEM_ID", 60},      {"Drop Chance", 80}, {"CUSTOM TAG", 200}};

// The NPC id stays read-only because it is the key of the loottable_id UPDATE, and the item name
// because it is looked up from the item id.
bool user_editable(int col)
{
    return col == LoottableId || col == LootdropId || col == ItemId || col == DropChance || col == CustomTag;
}

// The table and column that an edit of a grid column (by caption) is written into.
struct Target {
    const char* caption;
    const char* table;
    const char* column;
};
// An edited loottable_id goes to npc_types, so it points the NPC at another loot table, while an
// edited lootdrop_id changes a link inside the loot table itself.
const Target kTargets[] = {{"loottable_id", "npc_types", "loottable_id"},
                           {"lootdrop_id", "loottable_entries", "lootdrop_id"},
                           {"ITEM_ID", "lootdrop_entries", "item_id"},
                           {"Drop Chance", "loottable_entries", "probability"},
                           {"CUSTOM TAG", "lootdrop", "name"}};

// Of the editable columns only CUSTOM TAG takes free text, so it skips the number check.
bool holds_number(int col) { return col == LoottableId || col == LootdropId || col == ItemId || col == DropChance; }

// Shows GO's progress in the status label, painted at most every interval milliseconds.
class Progress {
public:
    Progress(QLabel* label, int total, int interval) : label_(label), total_(total), interval_(interval)
    {
        clock_.start();
    }
    void show(int i)
    {
        // The first and last steps are painted whatever the clock says, so the label always
        // reaches 100%. Steps between them are dropped until the interval has passed since the
        // last painting.
        if (i != 1 && i != total_ && clock_.elapsed() < interval_)
            return;
        // Widening before the multiplication keeps a large i from overflowing an int. The division
        // truncates: 2 of 3 shows 66%. The total cannot be 0, as loot is loaded only when there
        // are NPCs.
        label_->setText(QStringLiteral("LOADING - %1%").arg(qint64(i) * 100 / total_));
        // The load does not return to the event loop between steps, so the label has to be painted
        // at once.
        label_->repaint();
        clock_.restart();
    }

private:
    QLabel* label_;
    int total_;
    int interval_;
    QElapsedTimer clock_;
};

// One row of the loot query without its loot table id, which is the key of the hash that holds
// these rows.
struct LootRow {
    qint64 lootdrop;
    QByteArray item_name;
    qint64 item_id;
    double chance;
    QByteArray tag;
};

// A cell's number as the whole number sent for it (halves to even), beyond 32 bits as well.
QVariant whole(double v)
{
    const double n = std::nearbyint(v);
    // Converting a double outside the 64-bit range, an infinity or a NaN to an integer is
    // undefined in C++. The limit lies just below 2 to the power 63, about 9.22e18.
    if (!std::isfinite(n) || std::fabs(n) >= 9.2e18)
        return n;  // no column of ids holds it: the check refuses it
    return qlonglong(n);
}

// SQLSTATE 23000 reports an integrity constraint violation, which is how a duplicate key arrives.
bool is_duplicate_key(const data::DbError& e) { return e.sqlstate() == QLatin1String("23000"); }

}  // namespace

// The widgets are created with this window as parent, so Qt deletes them with it.
all_loot_in_zone::all_loot_in_zone(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("ALL LOOT IN CURRENT ZONE"));
    grid3 = new qv::IGrid(this);
    for (const Column& c : kColumns)
        grid3->AddCol(QString::fromLatin1(c.caption), c.width);
    status = new QLabel(QStringLiteral("STATUS"), this);
    GO = buttons::make_picture_button(this, QStringLiteral("GO"));
    Command1 = buttons::make_picture_button(this, QStringLiteral("EXIT"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(GO);
    bottom->addWidget(status, 1);
    bottom->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid3, 1);
    layout->addLayout(bottom);
    resize(950, 520);

    connect(GO, &ButtonEx::Click, this, &all_loot_in_zone::GO_Click);
    connect(Command1, &ButtonEx::Click, this, &all_loot_in_zone::Command1_Click);
    connect(grid3, &qv::IGrid::CellMouseEvent, this, &all_loot_in_zone::grid3_CellMouseEvent);
    connect(grid3, &qv::IGrid::CellEditCommitting, this, &all_loot_in_zone::grid3_CellEditCommitting);
    connect(grid3, &qv::IGrid::CellEditCommitted, this, &all_loot_in_zone::grid3_CellEditCommitted);
}

void all_loot_in_zone::Command1_Click() { close(); }

void all_loot_in_zone::GO_Click()
{
    // The grid is cleared only after this succeeds, so a failed reopen leaves the previous loot on
    // screen.
    if (!shared_db::reopen())
        return;
    grid3->Clear();
    const QString zone = forms::get<NPC_EDIT>()->zone_text->text();
    std::vector<Npc> npcs;
    try {
        // The guard belongs to the try block, so it is destroyed before the catch handler shows
        // its message.
        ui::HourglassGuard hourglass;
        if (!load_npcs(zone, npcs)) {
            ui::msg_box(QStringLiteral("Nothing Spawns In this Zone - It's Empty!"));
            return;
        }
        load_loot(npcs);
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("GO"), e);
        return;
    }
    status->setText(QStringLiteral("LOADING ZONE ITEMS...DONE!"));
    status->repaint();
}

// The distinct NPCs placed by the zone's spawn points (every version), by name; false when there are none.
bool all_loot_in_zone::load_npcs(const QString& zone, std::vector<Npc>& npcs)
{
    data::Recordset& rs = *db_rs;
    // DISTINCT and the IN subquery list an NPC once even when it is in several spawn groups of the
    // zone.
    rs.Open(QStringLiteral("SELECT DISTINCT npc_types.id, npc_types.name, npc_types.level, npc_types.loottable_id "
                           "FROM npc_types WHERE npc_types.id IN (SELECT spawnentry.npcID FROM spawnentry "
                           "INNER JOIN spawn2 ON spawn2.spawngroupID = spawnentry.spawngroupID WHERE spawn2.zone = ?) "
                           "ORDER BY npc_types.name"),
            db_conn, data::CursorType::Static, data::LockType::Optimistic, {zone});
    Module1::record_count = rs.RecordCount();
    npcs.reserve(rs.RecordCount());
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        npcs.push_back({rs.Fields(0).toLongLong(), rs.bytes(1).toByteArray(), rs.Fields(2).toLongLong(),
                        rs.Fields(3).toLongLong()});
    // load_loot opens this same shared recordset next, so it is closed here after everything has
    // been copied into npcs.
    rs.Close();
    return !npcs.empty();
}

// The loot of every listed NPC's loot table, one query per batch of loot tables, into one grid row per
// NPC, lootdrop and item.
void all_loot_in_zone::load_loot(const std::vector<Npc>& npcs)
{
    // tables keeps each nonzero loot table once, in the order met: NPCs with loot tables 5, 0, 5
    // and 8 give 5 and 8.
    QList<qint64> tables;
    QHash<qint64, std::vector<LootRow>> loot;
    for (const Npc& n : npcs)
        if (n.loottable != 0 && !loot.contains(n.loottable)) {
            // The empty entry marks the table as seen, and it remains as an empty list when the
            // query finds no loot for that table.
            loot.insert(n.loottable, {});
            tables << n.loottable;
        }
    data::Recordset& rs = *db_rs;
    // 2500 tables make batches of 1000, 1000 and 500. With no tables the loop does not run, so an
    // empty IN list is never sent.
    for (qsizetype start = 0; start < tables.size(); start += kLoottablesPerQuery) {
        const qsizetype n = std::min<qsizetype>(kLoottablesPerQuery, tables.size() - start);
        QVariantList params;
        QStringList marks;
        for (qsizetype i = 0; i < n; ++i) {
            params << tables[start + i];
            marks << QStringLiteral("?");
        }
        // Real item tables name their column "Name": the fields are read by position.
        rs.Open(QStringLiteral("SELECT loottable_entries.loottable_id, loottable_entries.lootdrop_id, items.Name, "
                               "items.id, loottable_entries.probability, lootdrop.name FROM loottable_entries "
                               "INNER JOIN lootdrop ON lootdrop.id = loottable_entries.lootdrop_id "
                               "INNER JOIN lootdrop_entries ON lootdrop_entries.lootdrop_id = "
                               "loottable_entries.lootdrop_id "
                               "INNER JOIN items ON items.id = lootdrop_entries.item_id "
                               "WHERE loottable_entries.loottable_id IN (") +
                    marks.join(u',') + u')',
                db_conn, data::CursorType::Static, data::LockType::Optimistic, params);
        // Field 0 sends each row to the list of its own loot table, since one batch mixes the rows
        // of many. The inner joins leave out lootdrops without entries and entries without an item
        // row.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            loot[rs.Fields(0).toLongLong()].push_back({rs.Fields(1).toLongLong(), rs.bytes(2).toByteArray(),
                                                       rs.Fields(3).toLongLong(), rs.Fields(4).toDouble(),
                                                       rs.bytes(5).toByteArray()});
        rs.Close();
    }

    // Rows are counted per NPC, not per table: two NPCs sharing a table with 3 loot rows need 6
    // grid rows. The grid is then sized once, before it is filled.
    qsizetype total = 0;
    for (const Npc& n : npcs)
        if (n.loottable != 0)
            total += loot.value(n.loottable).size();
    // No query runs between here and setRedraw(true), so a failed query cannot leave the grid with
    // drawing switched off.
    grid3->setRedraw(false);
    grid3->setRowCount(int(total));
    Progress progress(status, int(npcs.size()), progress_interval_ms);
    int row = 0;
    for (size_t i = 0; i < npcs.size(); ++i) {
        const Npc& npc = npcs[i];
        progress.show(int(i) + 1);
        loottable_id_ = qint32(npc.loottable);
        if (npc.loottable == 0)
            continue;
        // The row number runs on across the NPCs and is raised before use, because row 0 is the
        // header.
        for (const LootRow& l : loot[npc.loottable]) {
            ++row;
            grid3->setCellValue(row, NpcId, npc.id);
            grid3->setCellUtf8(row, NpcName, npc.name);
            grid3->setCellValue(row, NpcLvl, npc.level);
            grid3->setCellValue(row, LoottableId, npc.loottable);
            grid3->setCellValue(row, LootdropId, l.lootdrop);
            grid3->setCellUtf8(row, ItemName, l.item_name);
            grid3->setCellValue(row, ItemId, l.item_id);
            grid3->setCellValue(row, DropChance, l.chance);
            grid3->setCellUtf8(row, CustomTag, l.tag);
        }
    }
    grid3->setRedraw(true);
}

void all_loot_in_zone::grid3_CellMouseEvent(int, int row, int col)
{
    // Editing is locked first and unlocked only for an editable column, so a click on the header
    // leaves the grid locked.
    grid3->setEditable(false);
    if (row == 0)
        return;
    status->setText(QStringLiteral("Field is NOT editable"));
    if (user_editable(col)) {
        grid3->setEditable(true);
        status->setText(QStringLiteral("Field IS editable"));
    }
}

void all_loot_in_zone::grid3_CellEditCommitting(int row, int col, qv::GridEdit& edit)
{
    // Repeats the test of the mouse event, so a commit in a read-only column is cancelled whatever
    // state the grid was left in.
    if (!user_editable(col)) {
        edit.cancel = true;
        status->setText(QStringLiteral("Field is NOT editable"));
        return;
    }
    double typed = 0;
    // An empty reason means the text is acceptable. The parsed number itself is not used here;
    // write_edit reads the value from the cell later.
    const QString why =
        holds_number(col)
            ? text::typed_number(QStringLiteral("Row %1, column \"%2\"").arg(row).arg(grid3->ColHeaderText(col)),
                                 edit.text, false, typed)
            : QString();
    if (!why.isEmpty()) {
        edit.cancel = true;
        ui::msg_box(why + QStringLiteral(" The cell was not changed and nothing was written."));
        return;
    }
    // The cell still holds its old value here, while the new text is in edit.text. Once the edit
    // is committed the old value is gone from the grid, and put_back needs it.
    old_value_ = grid3->CellValue(row, col);
    old_item_name_ = grid3->CellValue(row, ItemName);
    // The UPDATE for an id column has to find the row by the id it had before the edit, which the
    // cell no longer shows by then.
    if (col == LootdropId)
        Module1::old_lootdrop_id = qRound64(grid3->CellNumber(row, col));
    if (col == ItemId)
        Module1::old_item_id = qRound64(grid3->CellNumber(row, col));
}

void all_loot_in_zone::grid3_CellEditCommitted(int row, int col)
{
    if (grid3->RowCount() == 0)
        return;
    ui::Working busy(this);
    // The grid already shows the new value, so without a connection it is set back to match what
    // is stored.
    if (!shared_db::reopen()) {
        grid3->setCellValue(row, col, old_value_);
        if (col == ItemId)
            grid3->setCellValue(row, ItemName, old_item_name_);
        return;
    }
    try {
        // A false result falls through to the close_connection at the end; write_edit has already
        // dealt with the grid by then.
        if (write_edit(row, col)) {
            close_connection();
            // This edit changes the NPC's own record, so the main window is given the new loot
            // table before its loot panel is reloaded.
            if (col == LoottableId)
                forms::get<NPC_EDIT>()->npc_loottable_stored(whole(grid3->CellNumber(row, NpcId)).toLongLong(),
                                                             whole(grid3->CellNumber(row, LoottableId)));
            forms::get<NPC_EDIT>()->reload_loot_panel();
            return;
        }
    } catch (const data::DbError& e) {
        const QString caption = grid3->ColHeaderText(col);
        const auto id = [&](int c) { return grid3->CellText(row, c).trimmed(); };
        if (e.lock_conflict()) {
            // The text is built before put_back, which overwrites the typed value it quotes. The
            // connection is closed before the message box, so it is not held while the user reads.
            const QString action = QStringLiteral("Writing %1 %2").arg(caption, text::quoted(grid3->CellText(row, col)));
            put_back(row, col);
            close_connection();
            ui::msg_box(shared_db::other_session_text(action, {}, QStringLiteral("Edit the cell again")));
            return;
        }
        // The reason also has to be built before refuse restores the cell, because id() reads the
        // grid as it stands. Retyping item 1001 as 1002 in lootdrop 20 must report 1002.
        QString why;
        if (is_duplicate_key(e) && caption == QLatin1String("ITEM_ID"))
            why = QStringLiteral("item %1 is already in lootdrop %2").arg(id(ItemId), id(LootdropId));
        else if (is_duplicate_key(e) && caption == QLatin1String("lootdrop_id"))
            why = QStringLiteral("lootdrop %1 is already linked into loot table %2").arg(id(LootdropId), id(LoottableId));
        else
            why = QStringLiteral("the database refused it:\r\n") + e.message();
        refuse(row, col, why);
    }
    close_connection();
}

// Runs the statement of the edited column; false (after saying why) when nothing was stored.
bool all_loot_in_zone::write_edit(int row, int col)
{
    const QString caption = grid3->ColHeaderText(col);
    // Ids go to the database as whole numbers, although the grid hands them over as doubles.
    const auto number = [&](int c) { return whole(grid3->CellNumber(row, c)); };
    const auto cell = [&](int c) { return grid3->CellText(row, c); };
    // The typed text is checked as typed: a fraction for a whole-number column is refused, never rounded.
    for (const Target& t : kTargets)
        if (caption == QLatin1String(t.caption) &&
            !fits(row, col, QLatin1String(t.table), QLatin1String(t.column), cell(col)))
            return false;
    long long matched = 0;
    QString no_match;
    if (caption == QLatin1String("ITEM_ID")) {
        // The item must exist before it is linked, and the same query supplies the name shown
        // beside the new id. If the UPDATE then fails, put_back restores the old name too.
        db_rs->Open(QStringLiteral("SELECT Name FROM items WHERE id = ?"), db_conn, data::CursorType::Static,
                    data::LockType::Optimistic, {number(ItemId)});
        const bool found = db_rs->RecordCount() > 0;
        const QString name = found ? db_rs->text(0) : QString();
        db_rs->Close();
        if (!found) {
            grid3->setCellValue(row, ItemName, QStringLiteral("???"));
            return false;
        }
        grid3->setCellValue(row, ItemName, name);
        lootdrop_id_ = number(LootdropId).toLongLong();
        // The row is found by the old item id: changing item 1001 to 1002 in lootdrop 20 sets
        // item_id to 1002 where the lootdrop is 20 and the item is 1001.
        matched = db_conn->Execute(
            QStringLiteral("UPDATE lootdrop_entries SET item_id = ? WHERE lootdrop_id = ? AND item_id = ?"),
            {number(ItemId), lootdrop_id_, Module1::old_item_id});
        no_match = QStringLiteral("lootdrop %1 no longer holds item %2").arg(lootdrop_id_).arg(Module1::old_item_id.toLongLong());
    } else if (caption == QLatin1String("CUSTOM TAG")) {
        const double lootdrop = grid3->CellNumber(row, LootdropId);
        matched = db_conn->Execute(QStringLiteral("UPDATE lootdrop SET name = ? WHERE id = ?"),
                                   {cell(CustomTag), number(LootdropId)});
        // The tag belongs to the lootdrop, which can appear in many rows, so after a successful
        // write the new text is copied to each row with the same lootdrop.
        if (matched > 0)
            for (int r = 1; r <= grid3->RowCount(); ++r)
                if (grid3->CellNumber(r, LootdropId) == lootdrop)
                    grid3->setCellValue(r, CustomTag, cell(CustomTag));
        no_match = QStringLiteral("lootdrop %1 no longer exists").arg(number(LootdropId).toLongLong());
    } else if (caption == QLatin1String("Drop Chance")) {
        // The chance is sent as the double it is, without the rounding that number() applies to
        // the ids.
        matched = db_conn->Execute(
            QStringLiteral("UPDATE loottable_entries SET probability = ? WHERE loottable_id = ? AND lootdrop_id = ?"),
            {grid3->CellNumber(row, DropChance), number(LoottableId), number(LootdropId)});
        no_match = QStringLiteral("loot table %1 no longer links lootdrop %2")
                       .arg(number(LoottableId).toLongLong())
                       .arg(number(LootdropId).toLongLong());
    } else if (caption == QLatin1String("loottable_id")) {
        matched = db_conn->Execute(QStringLiteral("UPDATE npc_types SET loottable_id = ? WHERE id = ?"),
                                   {number(LoottableId), number(NpcId)});
        no_match = QStringLiteral("NPC %1 no longer exists").arg(number(NpcId).toLongLong());
    } else if (caption == QLatin1String("lootdrop_id")) {
        matched = db_conn->Execute(
            QStringLiteral("UPDATE loottable_entries SET lootdrop_id = ? WHERE loottable_id = ? AND lootdrop_id = ?"),
            {number(LootdropId), number(LoottableId), Module1::old_lootdrop_id});
        no_match = QStringLiteral("loot table %1 no longer links lootdrop %2")
                       .arg(number(LoottableId).toLongLong())
                       .arg(Module1::old_lootdrop_id.toLongLong());
    } else {
        return false;
    }
    // Each branch has prepared its own explanation for an UPDATE that found no row, for example a
    // link removed since the grid was loaded.
    if (matched == 0) {
        refuse(row, col, no_match + QStringLiteral(" (press GO to see the loot as it is now)"));
        return false;
    }
    return true;
}

// Whether the value fits the column it goes into, as the server reports its type; if not, the cell goes back
// and the message names the row, the column and the value.
bool all_loot_in_zone::fits(int row, int col, const QString& table, const QString& column, const QVariant& value)
{
    // When no type is known for the column, the value passes here and the server decides.
    const std::optional<column_types::Type> type = types_.of(db_conn, table, column);
    const QString why = type ? column_types::misfit(*type, value) : QString();
    if (why.isEmpty())
        return true;
    // Read before put_back, since the message must quote what was typed and not the restored
    // value.
    const QString typed = grid3->CellText(row, col);
    put_back(row, col);
    ui::msg_box(QStringLiteral("Row %1, column \"%2\": \"%3\" cannot hold %4: %5. Nothing was written.")
                    .arg(row)
                    .arg(grid3->ColHeaderText(col), type->name, text::quoted(typed), why));
    return false;
}

// Says why nothing was stored, with the cell put back.
void all_loot_in_zone::refuse(int row, int col, const QString& why)
{
    const QString caption = grid3->ColHeaderText(col);
    const QString typed = grid3->CellText(row, col);
    put_back(row, col);
    ui::msg_box(QStringLiteral("%1 %2 was not stored: %3.").arg(caption, text::quoted(typed), why));
}

// The edited cell (and the item name after an item id edit) as they were before the edit.
void all_loot_in_zone::put_back(int row, int col)
{
    grid3->setCellValue(row, col, old_value_);
    // Only an item id edit touches the name cell, so other edits leave it alone.
    if (col == ItemId)
        grid3->setCellValue(row, ItemName, old_item_name_);
}

void all_loot_in_zone::close_connection()
{
    // The two tests let this be called with no connection or with one already closed.
    if (db_conn && db_conn->is_open())
        db_conn->Close();
}
