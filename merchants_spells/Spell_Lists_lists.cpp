// "NEW LIST" and "DELETE LIST": they change the database at once.
#include "Spell_Lists.h"

#include "Module1.h"
#include "SharedDb.h"
#include "loot_db.h"

namespace {

// Runs the statements in one transaction on a fresh shared connection; false (the reason shown) when refused.
bool run_together(const QString& action, const QList<std::pair<QString, QVariantList>>& statements)
{
    return shared_db::in_transaction(action, [&] {
        for (const auto& [sql, params] : statements)
            Module1::db_conn->Execute(sql, params);
    });
}

}  // namespace

void Spell_Lists::newlist_Click()
{
    qint32 list_id = 0, entry_id = 0;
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
    if (!run_together(QStringLiteral("Creating a spell list"),
                      {{QStringLiteral("INSERT INTO npc_spells VALUES (%1)").arg(loot::placeholders(21)), list},
                       {QStringLiteral("INSERT INTO npc_spells_entries VALUES (%1)").arg(loot::placeholders(12)), entry}}))
        return;
    Module1::db_conn->Close();
    master_list->AddRow(1);
    const QVariant cells[] = {list_id, QStringLiteral("CUSTOM SPELL-LIST"), 0, -1, 10};
    for (int col = 1; col <= 5; ++col)
        master_list->setCellValue(1, col, cells[col - 1]);
}

void Spell_Lists::DELLIST_Click()
{
    const int cur = master_list->CurRow();
    if (cur == 0)
        return;
    const QVariant list_id = master_list->CellValue(cur, 1);
    if (!run_together(QStringLiteral("Deleting the spell list"),
                      {{QStringLiteral("DELETE FROM npc_spells WHERE id = ?"), {list_id}},
                       {QStringLiteral("DELETE FROM npc_spells_entries WHERE npc_spells_id = ?"), {list_id}}}))
        return;
    master_list->RemoveRow(cur);
    NPCspell->Clear();
    shown_list_.reset();
}
