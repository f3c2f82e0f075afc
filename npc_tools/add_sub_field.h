#pragma once

#include "ColumnTypes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>

// "Field Stats": adds to, subtracts from, multiplies or divides the current column of every listed NPC.
class add_sub_field : public QWidget {
    Q_OBJECT
public:
    explicit add_sub_field(QWidget* parent = nullptr);

    std::array<QRadioButton*, 4> opt;  // ADD, SUB, MUL, DIV
    QLineEdit* arg;
    QLineEdit* chnce;
    QCheckBox* neg;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* field_sel;
    QLabel* t1;
    QPushButton* Command1;  // GO (No Undo)
    QPushButton* Command2;  // Cancel

    void Command1_Click();
    void Command2_Click();

private:
    void show_field();
    // What npc_types' columns hold, read once while the window is open (each opening is a new window).
    column_types::ColumnTypes npc_types_columns{QStringList{QStringLiteral("npc_types")}};
};
