#pragma once

#include <QPushButton>
#include <QWidget>

namespace ui {
class CrLfTextBox;
}

// "List of Items": item lines pasted as "name <tab> id" go into the merchant editor's buffer.
class Custom_item_list : public QWidget {
    Q_OBJECT
public:
    Custom_item_list();

    ui::CrLfTextBox* customlist;
    QPushButton* ok;
    QPushButton* Command2;  // "Nevermind"
    QPushButton* Command1;  // "Clear List"

    void ok_Click();
};
