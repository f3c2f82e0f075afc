#pragma once

#include "IGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// The merchant editor's item finder: items by name part, id or id range, handed to the editor's buffer or
// sell list; also lists the merchants selling an item and removes an item from every sell list.
class Merchant_Item_Search_Form : public QWidget {
    Q_OBJECT
public:
    Merchant_Item_Search_Form();

    QLabel* labelA;
    QLineEdit* srch;
    QLabel* pos;
    QLineEdit* adv;
    qv::IGrid* items;
    QPushButton* search;
    QPushButton* Command1;  // Add to Buffer List
    QPushButton* Command2;  // Add to Merchant List
    QPushButton* Command3;  // Find All Merchants Selling Item
    QPushButton* Command4;  // Delete Item From All Merchants
    QPushButton* Command5;  // ADV Filter
    QPushButton* done;

    void search_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

private:
    void add_selected_to(qv::IGrid& target);
    QVariantList selected_ids() const;
};
