/*
 * Keeps a list of windows by type in order of registration, and a second list of constructors
 * still running. get() looks in both before it builds a window, brackets the constructor with
 * begin_load() and end_load(), and then calls add(). A window leaves the list when CloseWatch sees
 * an accepted close, when it is unloaded, or when drop_dead() finds its QPointer null.
 */
#include "Forms.h"

#include <QCloseEvent>
#include <QPointer>
#include <vector>

namespace forms {

namespace {

struct Entry {
    std::type_index type;
    QPointer<QWidget> widget;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

std::vector<std::pair<std::type_index, void*>>& loads()
{
    static std::vector<std::pair<std::type_index, void*>> list;
    return list;
}

void drop_dead()
{
    std::erase_if(entries(), [](const Entry& e) { return e.widget.isNull(); });
}

void forget(QWidget* w)
{
    std::erase_if(entries(), [w](const Entry& e) { return e.widget == w; });
}

// Lets a registered window leave the registry the moment it accepts a close,
// not only once its deferred deletion has run.
class CloseWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        // busy_ lets a close sent from within the window's own close handling pass straight
        // through.
        if (e->type() != QEvent::Close || busy_)
            return false;
        busy_ = true;
        QPointer<QObject> alive(o);
        o->event(e);  // the window's own close handling
        // The handler may delete the window, and this filter is its child, so busy_ must not be
        // touched then.
        if (alive)
            busy_ = false;
        auto* w = qobject_cast<QWidget*>(o);
        if (alive && e->isAccepted() && w->testAttribute(Qt::WA_DeleteOnClose))
            forget(w);
        // The window has already had the event, so it must not be delivered again.
        return true;
    }

private:
    bool busy_ = false;
};

void close_and_delete(QWidget* w)
{
    if (!w)
        return;
    w->close();
    // A window that refuses the close is still hidden and deleted.
    w->hide();
    w->deleteLater();
}

}  // namespace

namespace detail {

QWidget* find(std::type_index type)
{
    drop_dead();
    for (const Entry& e : entries())
        if (e.type == type)
            return e.widget;
    return nullptr;
}

void add(std::type_index type, QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->installEventFilter(new CloseWatch(w));
    entries().push_back({type, w});
}

void remove(std::type_index type)
{
    std::erase_if(entries(), [type](const Entry& e) { return e.type == type; });
}

void* loading(std::type_index type)
{
    for (const auto& [t, memory] : loads())
        if (t == type)
            return memory;
    return nullptr;
}

void begin_load(std::type_index type, void* memory) { loads().emplace_back(type, memory); }

void end_load(std::type_index type)
{
    std::erase_if(loads(), [type](const auto& l) { return l.first == type; });
}

}  // namespace detail

void unload(std::type_index type)
{
    QPointer<QWidget> w = detail::find(type);
    // Removed before closing, so a lookup made by the close handler no longer finds this window.
    detail::remove(type);
    close_and_delete(w);
}

void unload_all()
{
    drop_dead();
    std::vector<Entry> list;
    // Close handlers may change the registry; the swap keeps this loop on its own list.
    list.swap(entries());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        close_and_delete(it->widget);
}

int count()
{
    drop_dead();
    return int(entries().size());
}

}  // namespace forms
