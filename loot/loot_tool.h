#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class LiteBtnCtrl;
namespace ui {
class CrLfTextBox;
}

// "LOOTDROP Distribution Tool v1.1": links one lootdrop into the loot table of every listed NPC, lists a
// lootdrop's items, and takes its links out again.
class loot_tool : public QWidget {
    Q_OBJECT
public:
    explicit loot_tool(QWidget* parent = nullptr);

    QLineEdit* Loot_id;
    QLabel* Label1;
    ui::CrLfTextBox* loot_contents;
    QLabel* help;
    LiteBtnCtrl* accept;        // "Execute ADD"
    LiteBtnCtrl* LiteBtnCtrl2;  // "View LOOT Content"
    LiteBtnCtrl* LiteBtnCtrl3;  // "Execute DELETE"
    LiteBtnCtrl* LiteBtnCtrl1;  // "Cancel"

    void accept_Click();
    void LiteBtnCtrl2_Click();
    void LiteBtnCtrl3_Click();
    void LiteBtnCtrl1_Click();

    bool read_lootdrop_id(qint64& lootdrop);

    // Links added per statement by "Execute ADD".
    static constexpr int kLinksPerStatement = 1000;
};
