#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class LiteBtnCtrl;

// The NPC id range dialog: sets the shared range that new and copied NPCs take their ids from, and counts the
// free ids of a range. Closing it only hides it, so its boxes keep their texts.
class npc_range : public QWidget {
    Q_OBJECT
public:
    explicit npc_range(QWidget* parent = nullptr);
    ~npc_range() override;

    QLineEdit* minn;
    QLineEdit* maxx;
    QLabel* Label1;
    QLabel* t1;
    LiteBtnCtrl* accept;
    LiteBtnCtrl* goback;
    LiteBtnCtrl* LiteBtnCtrl1;  // "Evaluate First"

    void accept_Click();
    void goback_Click();
    void LiteBtnCtrl1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
};
