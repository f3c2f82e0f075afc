#pragma once

#include "ColumnTypes.h"
#include "LiteBtnCtrl.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>
#include <array>

// "Field Randomiser": puts a random whole number from a range into the current column of every listed NPC,
// or adds one to the value there. Cancel only hides it, so its values stay for the next opening.
class Random_Field : public QWidget {
    Q_OBJECT
public:
    explicit Random_Field(QWidget* parent = nullptr);

    QLineEdit* minn;
    QLineEdit* maxx;
    QLineEdit* chnce;
    QLabel* Label1;
    std::array<QRadioButton*, 2> opt;  // 0 Append to Current Field Value, 1 Ignore Current Field Value
    QLabel* t1;
    LiteBtnCtrl* accept;
    LiteBtnCtrl* goback;

    void accept_Click();
    void goback_Click();

private:
    // What npc_types' columns hold, read once while the window exists.
    column_types::ColumnTypes npc_types_columns{QStringList{QStringLiteral("npc_types")}};
};
