#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// The rows of one new thing (a lootdrop, a spell list, a spawn group) inserted together on the shared connection.
namespace new_rows {

struct Insert {
    QString table;
    QString columns;      // "id, name"; empty for all columns in order
    QVariantList values;  // one per column
    QString key;          // the row's key as a condition on its own values ("id = ?")
    QVariantList key_values;
};

// Runs the inserts in order in one transaction. When one is refused, the transaction is rolled back, the rows
// already inserted into tables that keep no transactions (where a rollback leaves them) are deleted again, and
// the refusal goes to the caller: nothing of the new thing stays.
void insert_all(const QList<Insert>& inserts);

}  // namespace new_rows
