#pragma once

#include <QWidget>
#include <new>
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
// The window whose load (constructor) is running, from before it starts until it is registered.
void* loading(std::type_index type);
void begin_load(std::type_index type, void* memory);
void end_load(std::type_index type);
}  // namespace detail

// The window of class T, created hidden when it is not loaded. A request made while T's load runs (a load
// that lets the event loop run) gets the window being loaded: a load creates all its controls before it
// first lets the event loop run.
template <class T>
T* get()
{
    if (QWidget* w = detail::find(typeid(T)))
        return static_cast<T*>(w);
    if (void* w = detail::loading(typeid(T)))
        return static_cast<T*>(w);
    void* memory = ::operator new(sizeof(T));
    detail::begin_load(typeid(T), memory);
    T* w = nullptr;
    try {
        w = new (memory) T();
    } catch (...) {
        detail::end_load(typeid(T));
        ::operator delete(memory);
        throw;
    }
    detail::end_load(typeid(T));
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
