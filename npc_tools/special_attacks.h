#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

// "NPC Special Attacks Maker": pick abilities by clicking their labels, then write the list into the
// special_abilities of the NPC selected in the main window.
class special_attacks : public QWidget {
    Q_OBJECT
public:
    explicit special_attacks(QWidget* parent = nullptr);

    static constexpr int kAbilities = 35;
    std::array<QLabel*, kAbilities> sa;
    QLabel* attrib;  // the pick: ability letters in click order
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;  // DONE
    QLabel* reset;
    QLabel* apply;
    QLabel* Image1;
    std::array<QLabel*, 39> Image2;
    QLabel* Image3;

    void sa_Click(int index);
    void reset_Click();
    void apply_Click();
    void Label4_Click();

    // The special_abilities text of a pick: code ",1" per letter in pick order, joined by "^".
    static QString abilities_text(const QString& pick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
