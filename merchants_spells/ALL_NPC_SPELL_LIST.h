#pragma once

#include "IGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class ButtonEx;

// Every NPC spell list by id and name, narrowed by words in the name: to look up an npc_spells_id.
class ALL_NPC_SPELL_LIST : public QWidget {
    Q_OBJECT
public:
    explicit ALL_NPC_SPELL_LIST(QWidget* parent = nullptr);

    qv::IGrid* spelllists;
    QLineEdit* fltr;
    QLabel* Label2;
    ButtonEx* filter;    // GO
    ButtonEx* Command2;  // RESET
    ButtonEx* Command1;  // Go Back
    QLabel* Image1;
    QLabel* Image2;

    void populate_grid_with_spell_lists();
    void filter_Click();
    void Command2_Click();
    void Command1_Click();
};
