#pragma once

#include "ColumnTypes.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QWidget>

class ButtonEx;

// The NPC copier: copies the NPC selected in the main grid into free ids of the NPC id range, and inserts each
// copy into the grid below its source.
class Copy_NPC : public QWidget {
    Q_OBJECT
public:
    explicit Copy_NPC(QWidget* parent = nullptr);
    ~Copy_NPC() override;

    QLabel* src_id;      // id of the NPC selected in the main grid; "0000": none
    QLabel* help;        // copy status
    QLineEdit* copy_num; // number of copies
    QLineEdit* r1;       // id range: "1000" or "1000-1999"
    ButtonEx* GO;
    ButtonEx* more;
    ButtonEx* free_id;
    QLabel* help2;       // result of free_id
    QList<QLabel*> Label1;

    void more_Click();
    void free_id_Click();
    void GO_Click();

private:
    void build_controls();
    void set_outer_height(int twips);
    QString misfit_of_source(const QStringList& columns, const QVariantList& values);
    bool copies_wanted(double& copies) const;

    // What npc_types' columns hold, read once while the window is open: the source row's cells may hold a
    // text the user typed (an edit the database refused), which a lenient server would store as something else.
    column_types::ColumnTypes npc_types_columns{QStringList{QStringLiteral("npc_types")}};
};
