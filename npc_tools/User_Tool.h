#pragma once

#include <QWidget>

class LiteBtnCtrl;

// The user tools: reference texts in the references window, the server's experience multiplier, and
// the name generator.
class User_Tool : public QWidget {
    Q_OBJECT
public:
    explicit User_Tool(QWidget* parent = nullptr);

    LiteBtnCtrl* Races_Help;
    LiteBtnCtrl* Class_Help;
    LiteBtnCtrl* Gender_Help;
    LiteBtnCtrl* Size_Help;
    LiteBtnCtrl* Attacks_Help;
    LiteBtnCtrl* HP_Help;
    LiteBtnCtrl* Body_Help;
    LiteBtnCtrl* modify_exp;
    LiteBtnCtrl* name_me;

    void Races_Help_Click();
    void Class_Help_Click();
    void Gender_Help_Click();
    void Size_Help_Click();
    void Attacks_Help_Click();
    void HP_Help_Click();
    void Body_Help_Click();
    void modify_exp_Click();
    void name_me_Click();
};
