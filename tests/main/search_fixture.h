#pragma once

#include "MainWindowFixture.h"

#include <QMap>

// The main window with NPCs of its own: add_npc writes npc_types rows, place_in_zone spawns them in a zone.
class SearchFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QObject::connect(w, &NPC_EDIT::copier_reset_pushed, w, [this] { pushes << "copier reset"; });
        QObject::connect(w, &NPC_EDIT::copier_source_pushed, w,
                         [this](const QString& id) { pushes << "copier " + id; });
        QObject::connect(w, &NPC_EDIT::spawn_editor_source_pushed, w,
                         [this](const QString& id, const QString& zone) { pushes << "spawn editor " + id + " " + zone; });
    }
    // What the main window pushed into the NPC copier and the spawn group editor, in order.
    QStringList pushes;

    // Columns not named keep the table's defaults.
    static void add_npc(int id, const QString& name, const QString& lastname, int level,
                        const QMap<QString, QVariant>& more = {})
    {
        QStringList cols{"id", "name", "lastname", "level"};
        QVariantList values{id, name, lastname.isNull() ? QVariant() : QVariant(lastname), level};
        for (auto it = more.begin(); it != more.end(); ++it) {
            cols << it.key();
            values << it.value();
        }
        QStringList marks;
        for (int k = 0; k < cols.size(); ++k)
            marks << "?";
        testdb::exec("INSERT INTO npc_types (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
    }
    // A spawn group holding the NPCs, placed by one spawn point in the zone.
    static void place_in_zone(int group, const QString& zone, const QList<int>& npcs)
    {
        testdb::exec("INSERT IGNORE INTO spawngroup (id, name) VALUES (?, ?)", {group, "group" + QString::number(group)});
        testdb::exec("INSERT INTO spawn2 (spawngroupID, zone) VALUES (?, ?)", {group, zone});
        for (int npc : npcs)
            testdb::exec("INSERT INTO spawnentry (spawngroupID, npcID) VALUES (?, ?)", {group, npc});
    }
    void search_for(const QString& text, const QString& zone)
    {
        w->npc_txt->setText(text);
        w->zone_text->setText(zone);
        w->search_Click();
    }
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 1; r <= w->NPCGRID->RowCount(); ++r)
            out << w->NPCGRID->CellText(r, col);
        return out;
    }
    QStringList log_lines() const { return QString::fromUtf8(dir.read("logfile.txt")).split("\r\n", Qt::SkipEmptyParts); }
};
