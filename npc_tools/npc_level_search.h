#pragma once

#include "LiteBtnCtrl.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>

// "NPC Search By Level Range": lists in the main window every NPC whose level lies in a range.
class npc_level_search : public QWidget {
    Q_OBJECT
public:
    explicit npc_level_search(QWidget* parent = nullptr);

    std::array<QLineEdit*, 2> lvl;  // lowest, highest
    QLabel* Label1;
    QLabel* Label2;
    LiteBtnCtrl* find;
    LiteBtnCtrl* LiteBtnCtrl1;  // BACK

    void find_Click();
    void LiteBtnCtrl1_Click();
};
