#pragma once

#include "Connection.h"
#include "Forms.h"
#include "LiteBtnCtrl.h"
#include "ButtonEx.h"
#include "MainWindowFixture.h"
#include "Merchant_Editor.h"

#include <QCoreApplication>
#include <QMouseEvent>

// A left-button mouse event of the given type on the widget.
inline void mouse(QWidget* w, QEvent::Type type)
{
    const QPointF at(3, 3);
    QMouseEvent ev(type, at, w->mapToGlobal(at), Qt::LeftButton,
                   type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}

// The main window loaded, and helpers to lay out merchants, items, lists and spawns.
class MerchantFixture : public MainWindowFixture {
protected:
    static void npc(int id, const QString& name, int cls, int list)
    {
        testdb::exec("INSERT INTO npc_types (id, name, class, merchant_id) VALUES (?, ?, ?, ?)", {id, name, cls, list});
    }
    static void item(int id, const QString& name) { testdb::exec("INSERT INTO items (id, Name) VALUES (?, ?)", {id, name}); }
    // Rows (slot, item) of one list.
    static void list(int id, std::initializer_list<std::pair<int, int>> rows)
    {
        for (const auto& [slot, it] : rows)
            testdb::exec("INSERT INTO merchantlist (merchantid, slot, item) VALUES (?, ?, ?)", {id, slot, it});
    }
    // The NPC stands in spawn group `group` (made when missing) of `zone`.
    static void spawn(int npc_id, int group, const QString& zone, bool with_group_row = true)
    {
        if (with_group_row)
            testdb::exec("INSERT IGNORE INTO spawngroup (id, name) VALUES (?, ?)", {group, QString("g%1").arg(group)});
        testdb::exec("INSERT INTO spawnentry (spawngroupID, npcID) VALUES (?, ?)", {group, npc_id});
        testdb::exec("INSERT INTO spawn2 (spawngroupID, zone) VALUES (?, ?)", {group, zone});
    }
    static QList<QStringList> rows(const QString& sql, const QVariantList& params = {}) { return testdb::rows(sql, params); }
    // "slot:item" of a list, in slot order.
    static QStringList list_of(int id)
    {
        QStringList out;
        for (const QStringList& r : rows("SELECT slot, item FROM merchantlist WHERE merchantid=? ORDER BY slot", {id}))
            out << r[0] + ":" + r[1];
        return out;
    }

    Merchant_Editor* open()
    {
        e = forms::get<Merchant_Editor>();
        return e;
    }
    // Column `col` of every row of a grid, as shown.
    static QStringList column(const qv::IGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r <= g->RowCount(); ++r)
            out << g->CellText(r, col);
        return out;
    }
    static void fill(qv::IGrid* g, const QList<QStringList>& cells)
    {
        g->setRowCount(0);
        for (const QStringList& row : cells) {
            const int r = g->AddRow();
            for (int c = 0; c < row.size(); ++c)
                g->setCellValue(r, c + 1, row[c]);
        }
    }
    static void select(qv::IGrid* g, std::initializer_list<int> rows)
    {
        g->ClearSelection();
        for (int r : rows)
            g->setCellSelected(r, 1, true);
    }

    Merchant_Editor* e = nullptr;
};
