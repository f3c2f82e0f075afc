#pragma once

#include "Forms.h"
#include "Module1.h"
#include "Window.h"

#include <QAction>
#include <QMenu>
#include <functional>

// How the main window's menu entries and buttons open the tool windows.
namespace opener {

// Creates T when it is not loaded (its load runs then), shows it modeless and brings it forward.
template <class T>
T* open_window()
{
    return forms::show<T>();
}

// Shows the window application-modal and returns once it is hidden or gone.
void run_modal(QWidget* w);

template <class T>
void open_modal()
{
    run_modal(forms::get<T>());
}

// Switches the entry on; choosing it opens T modeless.
template <class T>
void wire(QAction* entry, QObject* context)
{
    entry->setEnabled(true);
    QObject::connect(entry, &QAction::triggered, context, [] { open_window<T>(); });
}

// Switches the entry on; choosing it opens T modal, then runs after (when given).
template <class T>
void wire_modal(QAction* entry, QObject* context, std::function<void()> after = {})
{
    entry->setEnabled(true);
    QObject::connect(entry, &QAction::triggered, context, [after] {
        open_modal<T>();
        if (after)
            after();
    });
}

// "Show Item Stats": items selected from now on also show on the stat sheet T.
template <class T>
void open_item_stats()
{
    Module1::item_stats_follow = true;
    open_window<T>();
}

// "Spell List Editor": "LOADING..." on the top menu while the editor T loads. A new editor's load
// puts the captions back itself; an editor that was already open leaves that to this opener.
template <class T>
void open_spell_list_editor(QMenu* ddx)
{
    const bool existed = forms::loaded<T>();
    ddx->setTitle(QStringLiteral("LOADING..."));
    ui::do_events();
    open_window<T>();
    if (existed)
        ddx->setTitle(QStringLiteral("Spell_Lists"));
}

}  // namespace opener
