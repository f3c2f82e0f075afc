// "NEW LIST" and "DELETE LIST": they change the database at once.
#include "Spell_Lists.h"

#include "FreeIds.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Recordset.h"
#include "loot_db.h"
#include "new_rows.h"
#include "spell_read.h"
#include "Working.h"

namespace {

// The first 12 column names of npc_spells_entries, quoted and joined; the names of columns 11 and 12 are the
// table's own.
QString first_entry_columns()
{
    data::Recordset rs;
    // LIMIT 0 returns no rows but still describes the columns, so the names can be read even from
    // an empty table.
    rs.Open(QStringLiteral("SELECT * FROM npc_spells_entries LIMIT 0"), Module1::db_conn, data::CursorType::Static,
            data::LockType::ReadOnly);
    QStringList names;
    for (int i = 0; i < 12 && i < rs.FieldCount(); ++i)
        names << QStringLiteral("`%1`").arg(rs.FieldName(i));
    rs.Close();
    return names.join(u',');
}

}  // namespace

// Both rows are inserted before the grid is touched, so a refused insert or a taken id leaves the
// window as it was.
void Spell_Lists::newlist_Click()
{
    const QString action = QStringLiteral("Creating a spell list");
    ui::Working busy(this);
    // The leading 0 only holds the place of the id. The 8 values here are padded with 13 zeros to
    // make 21.
    QVariantList list{0, QStringLiteral("CUSTOM SPELL-LIST"), 0, -1, 10, -1, 0, -1};
    while (list.size() < 21)
        list << 0;
    std::optional<std::pair<qint64, qint64>> made;  // the list's id and its first entry's
    try {
        made = free_ids::make_with_free_id(
            [] {
                const qint64 list_id = Module1::find_free_id(QStringLiteral("SELECT id FROM npc_spells WHERE id="));
                return std::optional(std::pair<qint64, qint64>(
                    list_id, Module1::find_free_id(QStringLiteral("SELECT id FROM npc_spells_entries WHERE id="))));
            },
            [&](std::pair<qint64, qint64> ids) {
                const auto [list_id, entry_id] = ids;
                // The list is captured by reference, so its first value follows the ids handed to
                // this call.
                list[0] = list_id;
                // The entry's columns by name (11 and 12 as the table has them): a wider table fills the others.
                new_rows::insert_all({{QStringLiteral("npc_spells"), {}, list, QStringLiteral("id = ?"), {list_id}},
                                      {QStringLiteral("npc_spells_entries"), first_entry_columns(),
                                       QVariantList{entry_id, list_id, 200, 2, 1, 13, -1, -1, 0, 0, 0, 0},
                                       QStringLiteral("id = ?"),
                                       {entry_id}}});
            });
    } catch (const data::DbError& e) {
        shared_db::show_failure(action, e);
        return;
    } catch (const free_ids::Taken& t) {
        ui::msg_box(shared_db::id_taken_text(action, QStringLiteral("spell list"), t.id));
        return;
    }
    Module1::db_conn->Close();
    const qint32 list_id = qint32(made->first);
    master_list->AddRow(1);
    const QVariant cells[] = {list_id, QStringLiteral("CUSTOM SPELL-LIST"), 0, -1, 10};
    for (int col = 1; col <= 5; ++col)
        master_list->setCellValue(1, col, cells[col - 1]);
    // Without this record edited_list_columns would count all columns of the new list as edited.
    // The id is left out because changed_since_read compares only the four values after it.
    lists_read_.insert(list_id, spell_read::plain({cells[1], cells[2], cells[3], cells[4]}));
}

void Spell_Lists::DELLIST_Click()
{
    const int cur = master_list->CurRow();
    if (cur == 0)
        return;
    // Read before the row is removed, since both statements and the cleanup below still need the
    // id.
    const QVariant list_id = master_list->CellValue(cur, 1);
    ui::Working busy(this);
    // Builds one step per statement. The id is captured by value, so the steps do not depend on
    // the grid.
    const auto remove = [list_id](const char* sql) {
        return [list_id, sql] { Module1::db_conn->Execute(QLatin1String(sql), {list_id}); };
    };
    // The list's row goes before its entries, the same order in which savx_Click locks them, so a
    // save and a delete of one list do not wait on each other crosswise. On failure the window
    // keeps showing the list.
    if (!shared_db::steps_in_transaction(
            QStringLiteral("Deleting the spell list"),
            {{QStringLiteral("npc_spells"), remove("DELETE FROM npc_spells WHERE id = ?")},
             {QStringLiteral("npc_spells_entries"), remove("DELETE FROM npc_spells_entries WHERE npc_spells_id = ?")}},
            QStringLiteral("deleted"), QStringLiteral("Delete again")))
        return;
    master_list->RemoveRow(cur);
    lists_read_.remove(list_id.toLongLong());
    NPCspell->Clear();
    // With no shown list savx_Click writes nothing, so leftover rows cannot be saved under another
    // list.
    shown_list_.reset();
}
