// "NEW LIST" and "DELETE LIST": they change the database at once.
#include "Spell_Lists.h"

#include "Module1.h"
#include "SharedDb.h"
#include "Recordset.h"
#include "loot_db.h"
#include "spell_read.h"
#include "Working.h"

namespace {

// The first 12 column names of npc_spells_entries, quoted and joined; the names of columns 11 and 12 are the
// table's own.
QString first_entry_columns()
{
    data::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM npc_spells_entries LIMIT 0"), Module1::db_conn, data::CursorType::Static,
            data::LockType::ReadOnly);
    QStringList names;
    for (int i = 0; i < 12 && i < rs.FieldCount(); ++i)
        names << QStringLiteral("`%1`").arg(rs.FieldName(i));
    rs.Close();
    return names.join(u',');
}

}  // namespace

void Spell_Lists::newlist_Click()
{
    qint32 list_id = 0, entry_id = 0;
    ui::Working busy(this);
    try {
        list_id = Module1::find_free_id(QStringLiteral("SELECT id FROM npc_spells WHERE id="));
        entry_id = Module1::find_free_id(QStringLiteral("SELECT id FROM npc_spells_entries WHERE id="));
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Creating a spell list"), e);
        return;
    }
    QVariantList list{list_id, QStringLiteral("CUSTOM SPELL-LIST"), 0, -1, 10, -1, 0, -1};
    while (list.size() < 21)
        list << 0;
    const QVariantList entry{entry_id, list_id, 200, 2, 1, 13, -1, -1, 0, 0, 0, 0};
    // The entry's columns by name (11 and 12 as the table has them): a wider table fills the others itself.
    if (!shared_db::in_transaction(QStringLiteral("Creating a spell list"), [&] {
            data::Connection& c = *Module1::db_conn;
            c.Execute(QStringLiteral("INSERT INTO npc_spells VALUES (%1)").arg(loot::placeholders(21)), list);
            c.Execute(QStringLiteral("INSERT INTO npc_spells_entries (%1) VALUES (%2)")
                          .arg(first_entry_columns(), loot::placeholders(12)),
                      entry);
        }))
        return;
    Module1::db_conn->Close();
    master_list->AddRow(1);
    const QVariant cells[] = {list_id, QStringLiteral("CUSTOM SPELL-LIST"), 0, -1, 10};
    for (int col = 1; col <= 5; ++col)
        master_list->setCellValue(1, col, cells[col - 1]);
    lists_read_.insert(list_id, spell_read::plain({cells[1], cells[2], cells[3], cells[4]}));
}

void Spell_Lists::DELLIST_Click()
{
    const int cur = master_list->CurRow();
    if (cur == 0)
        return;
    const QVariant list_id = master_list->CellValue(cur, 1);
    ui::Working busy(this);
    const auto remove = [list_id](const char* sql) {
        return [list_id, sql] { Module1::db_conn->Execute(QLatin1String(sql), {list_id}); };
    };
    if (!shared_db::steps_in_transaction(
            QStringLiteral("Deleting the spell list"),
            {{QStringLiteral("npc_spells"), remove("DELETE FROM npc_spells WHERE id = ?")},
             {QStringLiteral("npc_spells_entries"), remove("DELETE FROM npc_spells_entries WHERE npc_spells_id = ?")}},
            QStringLiteral("deleted"), QStringLiteral("Delete again")))
        return;
    master_list->RemoveRow(cur);
    lists_read_.remove(list_id.toLongLong());
    NPCspell->Clear();
    shown_list_.reset();
}
