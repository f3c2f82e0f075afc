#pragma once

#include "LiteBtnCtrl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>

// "Filter Criteria": removes from the main window's NPC list (not from the database) every row whose value in
// a chosen column meets a condition.
class filter : public QWidget {
    Q_OBJECT
public:
    explicit filter(QWidget* parent = nullptr);

    QLineEdit* field;
    QComboBox* condition;
    QLineEdit* field2;
    std::array<QLabel*, 16> filtertypes;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* t1;
    LiteBtnCtrl* accept;
    LiteBtnCtrl* goback;

    void filtertypes_Click(int index);
    void accept_Click();
    void goback_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
