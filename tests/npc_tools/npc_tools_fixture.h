#pragma once

#include "Copy_NPC.h"
#include "Forms.h"
#include "MainWindowFixture.h"
#include "Wiring.h"

#include <QMap>

// The main window with the NPC tools wired in, and NPCs of the test's own.
class NpcToolsFixture : public MainWindowFixture {
protected:
    using Values = QMap<QString, QVariant>;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        wire_npc_tools(*w);
    }

    // An npc_types row; columns not named keep the table's defaults.
    static void add_npc(qint32 id, const QString& name, int level, const Values& more = {})
    {
        QStringList cols{"id", "name", "level"};
        QVariantList values{id, name, level};
        for (auto it = more.begin(); it != more.end(); ++it) {
            cols << "`" + it.key() + "`";
            values << it.value();
        }
        testdb::exec("INSERT INTO npc_types (" + cols.join(",") + ") VALUES (" +
                         QStringList(cols.size(), "?").join(",") + ")",
                     values);
    }
    // NPCs first, first+1, ... up to last (dense ranges).
    static void add_npcs(qint32 first, qint32 last)
    {
        testdb::exec("INSERT INTO npc_types (id, name) SELECT seq, CONCAT('filler', seq) FROM seq_" +
                     QString::number(first) + "_to_" + QString::number(last));
    }
    static QString npc_value(qint32 id, const QString& column)
    {
        return testdb::scalar(QStringLiteral("SELECT `%1` FROM npc_types WHERE id=?").arg(column), {id});
    }
    static QString npc_count() { return testdb::scalar("SELECT COUNT(*) FROM npc_types"); }

    // The main window's search for a name part over every zone.
    void search(const QString& text)
    {
        w->npc_txt->setText(text);
        w->zone_text->setText("ALL");
        w->search_Click();
    }
    // A user's press on a row of the main grid: selects it and pushes its id into the copier.
    void select_row(int row) { w->NPCGRID->user_press(row, 2); }

    Copy_NPC* copier() { return forms::get<Copy_NPC>(); }
};
