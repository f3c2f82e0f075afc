#include "NPC_EDIT.h"
#include "WindowOpener.h"
#include "Wiring.h"
#include "account_backup.h"

#include <QAction>

// "Backup ACCOUNTS" stays switched off: its window is connected for the day the entry is switched on.
void wire_accounts(NPC_EDIT& w)
{
    QObject::connect(w.Backup_ACCOUNTS, &QAction::triggered, &w, [] { opener::open_window<account_backup>(); });
}
