#pragma once

#include <QWidget>
#include <typeindex>

// The registry of the program's windows: one window per class, created on
// first use (its constructor is its load) and kept until it is closed or
// unloaded. Registered windows are deleted when closed (Qt::WA_DeleteOnClose);
// a window that only hides on close overrides closeEvent itself.
namespace forms {

namespace detail {
QWidget* find(std::type_index type);
void add(std::type_index type, QWidget* w);
void remove(std::type_index type);
}  // namespace detail

// The window of class T, created hidden when it is not loaded.
template <class T>
T* get()
{
    if (QWidget* w = detail::find(typeid(T)))
        return static_cast<T*>(w);
    T* w = new T();
    detail::add(typeid(T), w);
    return w;
}

template <class T>
bool loaded()
{
    return detail::find(typeid(T)) != nullptr;
}

// Opens the window of class T: creates it when needed, shows it, brings it forward.
template <class T>
T* show()
{
    T* w = get<T>();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// Closes and deletes the window of class T, when loaded. It leaves the
// registry at once; the object is deleted at the next pass of the event loop.
void unload(std::type_index type);
template <class T>
void unload()
{
    unload(typeid(T));
}

// Closes and deletes every registered window, newest first.
void unload_all();

// Number of loaded windows (for tests).
int count();

}  // namespace forms
