#include "NPC_EDIT.h"

#include "FreeIds.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Working.h"
#include "SharedDb.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>

using Module1::db_conn;

namespace {

constexpr int kIdCol = 1;
constexpr int kClassCol = 6;
constexpr int kMerchantCol = 16;
constexpr int kFactionCol = 18;

constexpr qint32 merchant_class = 41;
constexpr qint32 merchant_placeholder_item = 1001;
constexpr qint32 kos_faction_id = 19471;

// Ids bound per statement when one value goes to many NPCs.
constexpr int kIdsPerStatement = 1000;

const QString kSelectNpcFirst = QStringLiteral("Select an NPC first!");

// What the cells show after a copy: the number the column stores when it differs from the value as copied
// (" 12 " as 12, "1e1" as 10 in a whole-number column; a typed fraction there was refused before), else the value.
QVariant shown_after_copy(const std::optional<column_types::Type>& t, const QVariant& v)
{
    if (!t || !t->is_number() || v.isNull())
        return v;
    double read = 0;
    double stored = 0;
    if (v.typeId() == QMetaType::QString) {
        if (!column_types::typed_number(v.toString(), read))
            return v;
        stored = column_types::stored_number(*t, v.toString());
    } else {
        read = v.toDouble();
        stored = column_types::stored_number(*t, read);
    }
    return stored == read ? v : QVariant(stored);
}

// The NPC id in column 1 of a row, when it reads as a positive whole number.
bool whole_npc_id(const qv::IGrid* grid, int row, qint32& id)
{
    const double v = grid->CellNumber(row, kIdCol);
    return v >= 1 && std::floor(v) == v && text::to_int32(v, id);
}

// A number as a bound value: whole numbers go as integers.
QVariant number_param(double v)
{
    qint32 i = 0;
    if (std::floor(v) == v && text::to_int32(v, i))
        return i;
    return v;
}

// The NPC's stored class and merchant list, read with a lock inside the caller's transaction; empty when the NPC
// has no row.
QVariantList stored_merchant(qint32 id)
{
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT class, merchant_id FROM npc_types WHERE id = ? FOR UPDATE"), db_conn,
            data::CursorType::Static, data::LockType::ReadOnly, {id});
    const QVariantList row = rs.RecordCount() > 0 ? QVariantList{rs.Fields(0), rs.Fields(1)} : QVariantList{};
    rs.Close();
    return row;
}

// "UPDATE npc_types SET `column` = ? WHERE id IN (?, ..., ?)" for count ids.
QString update_by_ids(const QString& column, int count)
{
    QStringList marks;
    marks.reserve(count);
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("UPDATE npc_types SET `%1` = ? WHERE id IN (%2)").arg(column, marks.join(','));
}

}  // namespace

// "Kill NPC": deletes the NPC of the current row, without asking.
void NPC_EDIT::LiteBtnCtrl2_Click()
{
    delete_selected_npc();
    show_npc_count();
    push_search_reset_to_copier();
}

void NPC_EDIT::delete_selected_npc()
{
    const int r = NPCGRID->CurRow();
    if (r == 0)
        return;
    const double id = NPCGRID->CellNumber(r, kIdCol);
    if (id == 0) {
        ui::msg_box(kSelectNpcFirst);
        return;
    }
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    try {
        db_conn->Execute(QStringLiteral("DELETE FROM npc_types WHERE id = ?"), {number_param(id)});
        db_conn->Close();
    } catch (const data::DbError& e) {
        ui::msg_box(shared_db::one_delete_failure_text(QStringLiteral("Kill NPC"), e));
        return;
    }
    // Removing the row leaves no current row, so a second click deletes nothing.
    NPCGRID->RemoveRow(r);
    help->setText(QStringLiteral("Poof!"));
}

// "Make NPC a Merchant".
void NPC_EDIT::merchant_createx_Click()
{
    const int r = NPCGRID->CurRow();
    if (r < 1)
        return;
    if (NPCGRID->CellNumber(r, kClassCol) == merchant_class) {
        ui::msg_box(QStringLiteral("NPC is already a Merchant -aborted!"));
        return;
    }
    qint32 npc_id = 0;
    if (!whole_npc_id(NPCGRID, r, npc_id)) {
        const double id = NPCGRID->CellNumber(r, kIdCol);
        ui::msg_box(id == 0 ? kSelectNpcFirst
                            : QStringLiteral("The NPC id %1 is not a whole number from 1 up - no merchant list made.")
                                  .arg(NPCGRID->CellText(r, kIdCol)));
        return;
    }
    const QVariant old_class = NPCGRID->CellValue(r, kClassCol);
    NPCGRID->setCellValue(r, kClassCol, merchant_class);
    QVariant stored_list;
    const qint32 m = make_merchant_from_request(npc_id, &stored_list);
    if (m == 0) {
        // An NPC stored as a merchant already shows its stored list; otherwise the row is as before.
        if (stored_list.isValid())
            NPCGRID->setCellValue(r, kMerchantCol, stored_list);
        else
            NPCGRID->setCellValue(r, kClassCol, old_class);
        return;
    }
    NPCGRID->setCellValue(r, kMerchantCol, m);
}

namespace {

// One try of "Make NPC a Merchant" with list m, in one transaction: the NPC's stored row, read with a lock,
// decides. Returns what to say when the NPC is not made a merchant (nothing written then); a refusal leaves
// nothing written and goes to the caller.
QString make_merchant_with(qint32 npc_id, qint64 m, QVariant* stored_list)
{
    bool inserted = false;
    try {
        db_conn->BeginTrans();
        const QVariantList stored = stored_merchant(npc_id);
        QString said;
        if (stored.isEmpty()) {
            said = QStringLiteral("NPC %1 is not in the database - no merchant list made.").arg(npc_id);
        } else if (stored[0].toLongLong() == merchant_class) {
            said = QStringLiteral("NPC is already a Merchant -aborted! NPC %1 is stored as a merchant of list %2 "
                                  "(another session changed it after it was listed); it keeps that list.")
                       .arg(npc_id)
                       .arg(text::variant_text(stored[1]));
            if (stored_list)
                *stored_list = stored[1];
        }
        if (!said.isEmpty()) {
            db_conn->RollbackTrans();
            return said;
        }
        db_conn->Execute(QStringLiteral("INSERT INTO merchantlist (merchantid, slot, item) VALUES (?, 1, ?)"),
                         {m, merchant_placeholder_item});
        inserted = true;
        db_conn->Execute(QStringLiteral("UPDATE npc_types SET merchant_id = ?, class = ? WHERE id = ?"),
                         {m, merchant_class, npc_id});
        db_conn->CommitTrans();
        return {};
    } catch (const data::DbError&) {
        shared_db::roll_back();
        // Tables without transactions keep the inserted row: take it out again.
        if (inserted) {
            try {
                db_conn->Execute(
                    QStringLiteral("DELETE FROM merchantlist WHERE merchantid = ? AND slot = 1 AND item = ?"),
                    {m, merchant_placeholder_item});
            } catch (const data::DbError&) {
            }
        }
        throw;
    }
}

}  // namespace

// Gives the NPC a new sell list holding the placeholder item and makes it a merchant, deciding from its stored
// row, read with a lock: an NPC stored as a merchant keeps its list (`stored_list` receives it). A list id that
// another session takes meanwhile gives way to the next free one.
// Returns the list id, or 0 (after a message) when nothing was made: then no list and no NPC change remain.
// Messages wait until the transaction has ended.
qint32 NPC_EDIT::make_merchant_from_request(qint32& npc_id, QVariant* stored_list)
{
    const QString action = QStringLiteral("Make NPC a Merchant");
    ui::Working busy(this);
    if (!shared_db::reopen())
        return 0;
    QString said;
    std::optional<qint64> m;
    try {
        m = free_ids::make_with_free_id(
            [] {
                return std::optional<qint64>(
                    Module1::find_free_id(QStringLiteral("SELECT merchantid FROM merchantlist where merchantid=")));
            },
            [&](qint64 id) { said = make_merchant_with(npc_id, id, stored_list); });
    } catch (const data::DbError& e) {
        ui::msg_box(shared_db::failure_text(action, e, {}, QStringLiteral("Run it again")));
        return 0;
    } catch (const free_ids::Taken& t) {
        ui::msg_box(shared_db::id_taken_text(action, QStringLiteral("merchant list"), t.id));
        return 0;
    }
    if (!said.isEmpty()) {
        ui::msg_box(said);
        return 0;
    }
    db_conn->Close();
    return qint32(*m);
}

// "Make NPC KOS Faction": the NPC of the current row only.
void NPC_EDIT::KOS_Faction_Click()
{
    const int r = NPCGRID->CurRow();
    if (r == 0)
        return;
    const QVariant old_faction = NPCGRID->CellValue(r, kFactionCol);
    NPCGRID->setCellValue(r, kFactionCol, kos_faction_id);
    ui::Working busy(this);
    if (!shared_db::reopen()) {
        NPCGRID->setCellValue(r, kFactionCol, old_faction);
        return;
    }
    try {
        db_conn->Execute(QStringLiteral("UPDATE npc_types SET npc_faction_id = ? WHERE id = ?"),
                         {kos_faction_id, NPCGRID->CellText(r, kIdCol)});
    } catch (const data::DbError& e) {
        NPCGRID->setCellValue(r, kFactionCol, old_faction);
        shared_db::show_failure(QStringLiteral("Make NPC KOS Faction"), e);
    }
}

// "Propogate/Copy Field": the current cell's value into its column of every listed NPC.
void NPC_EDIT::prop_sel_fieldx_Click()
{
    if (ui::msg_box(QStringLiteral("Warning - This copies the selected field value to all NPC's"),
                    ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    const int r = NPCGRID->CurRow();
    const int c = NPCGRID->CurCol();
    if (r == 0 || c == 0)
        return;
    const QString column = NPCGRID->ColHeaderText(c);
    if (column == QLatin1String("id")) {
        ui::msg_box(QStringLiteral("The id column cannot be copied - every NPC keeps its own id."));
        return;
    }
    if (!npc_grid_captions().contains(column))
        return;
    // An empty cell goes as NULL, a number as a number, a text as a text.
    const QVariant v = NPCGRID->CellValue(r, c);
    const int rows = NPCGRID->RowCount();
    QVariantList ids;
    for (int i = 1; i <= rows; ++i)
        if (!NPCGRID->CellIsEmpty(i, kIdCol))
            ids << NPCGRID->CellValue(i, kIdCol);
    // By ascending id, so that the rows are locked in the order every action takes them.
    std::sort(ids.begin(), ids.end(), [](const QVariant& a, const QVariant& b) { return a.toDouble() < b.toDouble(); });
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    QVariant shown = v;
    try {
        // A lenient server would store the nearest value it can (255 for 300, 0 for a text that is no number) in
        // every listed NPC.
        if (const QString refused = npc_types_columns.refusal(db_conn, QStringLiteral("npc_types"), column, v);
            !refused.isEmpty()) {
            ui::msg_box(refused + QStringLiteral(" Nothing was changed."));
            return;
        }
        shown = shown_after_copy(npc_types_columns.of(db_conn, QStringLiteral("npc_types"), column), v);
        db_conn->BeginTrans();
        for (qsizetype at = 0; at < ids.size(); at += kIdsPerStatement) {
            const QVariantList part = ids.mid(at, kIdsPerStatement);
            db_conn->Execute(update_by_ids(column, int(part.size())), QVariantList{v} + part);
        }
        db_conn->CommitTrans();
    } catch (const data::DbError& e) {
        shared_db::roll_back();
        shared_db::show_failure(QStringLiteral("Propogate/Copy Field"), e, QStringLiteral("Run it again"));
        return;
    }
    busy.end();
    for (int i = 1; i <= rows; ++i)
        NPCGRID->setCellValue(i, c, shown);
    ui::msg_box(QStringLiteral("Copied Current Value to Entire Dataset!"));
}

// "Find Last Used GRID for this ZONE": the highest path grid id of the zone in zone_text.
void NPC_EDIT::LastUsedGRID_Click()
{
    if (!shared_db::ensure_open())
        return;
    try {
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT MAX(g.id) FROM grid g WHERE g.zoneid IN "
                               "(SELECT z.zoneidnumber FROM zone z WHERE z.short_name = ?)"),
                db_conn, data::CursorType::Static, data::LockType::Optimistic, {zone_text->text()});
        const QVariant highest = rs.Fields(0);
        rs.Close();
        if (highest.isNull())
            ui::msg_box(QStringLiteral("NO GRIDS IN THIS ZONE!"));
        else
            ui::msg_box(QStringLiteral("The Highest Grid is ") + text::variant_text(highest));
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Find Last Used GRID"), e);
    }
}
