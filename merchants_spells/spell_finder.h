#pragma once

#include "IGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class ButtonEx;

// Lists the spells whose name holds a word, so that a spell id can be read off.
class spell_finder : public QWidget {
    Q_OBJECT
public:
    explicit spell_finder(QWidget* parent = nullptr);

    QLineEdit* Text1;
    QLabel* Label1;
    qv::IGrid* splist;
    ButtonEx* Command1;   // Search
    ButtonEx* ButtonEx1;  // Go Back

    void Command1_Click();
    void ButtonEx1_Click();
};
