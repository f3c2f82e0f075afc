#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <array>

class ButtonEx;
class ClickLabel;

// Pages through the weapon and shield model pictures of resources/Weapon_Images, fifteen at a time,
// and puts the model number of a clicked picture into idnum.
class Weapon_Shield_View : public QWidget {
    Q_OBJECT
public:
    explicit Weapon_Shield_View(QWidget* parent = nullptr);

    QListWidget* File1;
    std::array<ClickLabel*, 15> Imagex{};
    std::array<QLabel*, 18> nm{};  // 0 to 14 under the pictures; 15 to 17 fixed labels
    QLineEdit* idnum;
    ButtonEx* Next_Page;
    ButtonEx* done;

    int current_indx = 500;  // the list index shown in slot 0

    // Shows the page that starts at current_indx; starts over at the beginning past the end.
    void display_images(int& current_indx);
    void clear_images();

    void File1_Click(int index);
    void Next_Page_Click();
    void Imagex_Click(int k);
    void done_Click();

    // The pictures' folder, relative to the working folder.
    static const QString kFolder;

private:
    QString entry(int index) const;
    QStringList names_;
};
