#pragma once

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <array>

namespace ui {
class CrLfTextBox;
}

// "Mass Loot Addition Tool": turns a list of item names into rows of the main window's lootdrop grid.
class mass_add_loot : public QWidget {
    Q_OBJECT
public:
    explicit mass_add_loot(QWidget* parent = nullptr);

    ui::CrLfTextBox* Text1;
    QPushButton* Command1;  // Identify
    QPushButton* Command2;  // REPLACE LOOTDROP
    QPushButton* Command4;  // APPEND LOOTDROP
    QPushButton* Command3;  // Make NEW LOOTDROP
    QPushButton* Command5;  // Clear List
    QPushButton* Restore_list;
    std::array<QPushButton*, 12> loot1{};
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;

    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command3_Click();
    void Command5_Click();
    void Restore_list_Click();
    void loot1_Click(int index);

    // The last identification: the names and, per name, the item id (0: not found).
    const QStringList& names() const { return names_; }
    const QVector<qint32>& ids() const { return ids_; }

    static constexpr int kNamesPerStatement = 500;

private:
    void load_quick_links();
    void fill_rows(int first_row, int chance);

    QStringList names_;
    QVector<qint32> ids_;
};
