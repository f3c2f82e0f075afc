#include "ButtonEx.h"
#include "Forms.h"
#include "ModuleFixture.h"
#include "NPC_EDIT.h"
#include "Wiring.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTimer>

namespace {

struct Wiring : ModuleFixture {
    void TearDown() override
    {
        NPC_EDIT::wire_tools = nullptr;
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleFixture::TearDown();
    }

    static QList<QAction*> entries(NPC_EDIT* w)
    {
        QList<QAction*> out;
        for (QMenu* menu : {w->filex, w->toolx, w->ddx, w->fld, w->xtoolx, w->specx})
            out += menu->actions();
        return out;
    }

    // The captions of the entries that are on for a main window loaded with the given wiring.
    static QSet<QString> entries_on(std::function<void(NPC_EDIT&)> wiring)
    {
        NPC_EDIT::wire_tools = std::move(wiring);
        QSet<QString> on;
        for (QAction* a : entries(forms::get<NPC_EDIT>()))
            if (a->isEnabled())
                on << a->text();
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return on;
    }
};

// Closes whatever modal window an entry opened, so that the entry's trigger returns.
void close_modal_soon()
{
    QTimer::singleShot(0, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            m->hide();
    });
}

// Every entry the wiring switches on opens a window or says something when chosen.
TEST_F(Wiring, EveryWiredEntryHasSomethingBehindIt)
{
    const QSet<QString> own = entries_on(nullptr);
    const QSet<QString> wired = entries_on(wire_all);
    EXPECT_TRUE(own.contains("Quit"));
    EXPECT_TRUE(wired.contains(own)) << "the wiring switched off an entry of the main window";
    EXPECT_FALSE(wired.contains("Backup ACCOUNTS"));

    NPC_EDIT::wire_tools = wire_all;
    NPC_EDIT* w = forms::get<NPC_EDIT>();
    w->zone_text->setText("qeynos2");
    // Each round starts a new main window: its entries are looked up again by position.
    for (int i = 0; i < entries(w).size(); ++i) {
        QAction* a = entries(w)[i];
        if (!a->isEnabled() || own.contains(a->text()))
            continue;
        const int windows = forms::count();
        shown().clear();
        close_modal_soon();
        a->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(forms::count() > windows || !shown().isEmpty()) << a->text().toStdString();
        // Back to the main window alone.
        forms::unload_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = forms::get<NPC_EDIT>();
        w->zone_text->setText("qeynos2");
    }
}

}  // namespace
