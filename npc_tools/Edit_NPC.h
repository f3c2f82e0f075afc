#pragma once

#include "ColumnTypes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

class LiteBtnCtrl;

// The new-NPC maker: makes one npc_types row from a few choices; every other column comes from an NPC of the
// same race below the chosen level (the template).
class Edit_NPC : public QWidget {
    Q_OBJECT
public:
    explicit Edit_NPC(QWidget* parent = nullptr);
    ~Edit_NPC() override;

    QLineEdit* npcid;
    LiteBtnCtrl* find_unused_id;
    QLineEdit* name_select;
    QListWidget* race_select;
    QLabel* race_text;
    QListWidget* class_select;
    QLabel* class_text;
    QComboBox* Level_select;
    QLineEdit* hp_input;
    QLineEdit* min_input;
    QLineEdit* max_input;
    QComboBox* gender_select;
    QComboBox* texture;
    QComboBox* spells_select;
    QComboBox* isBOT;
    QLabel* Label1;  // "is a BOT"
    QLabel* Image1;  // race picture
    QPushButton* Command1;
    QPushButton* Command2;
    LiteBtnCtrl* LiteBtnCtrl1;  // "CREATE THIS NPC"
    LiteBtnCtrl* LiteBtnCtrl2;  // "EXIT"

    void Level_select_Click();
    void race_select_Click();
    void texture_Click();
    void class_select_Click();
    void Command1_Click();
    void Command2_Click();
    void find_unused_id_Click();
    void LiteBtnCtrl1_Click();
    void LiteBtnCtrl2_Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build_controls();
    void load();
    void show_race_picture();
    QString race_id() const;
    QString class_id() const;
    void create_npc(qint32 id);
    QString refused_box();
    void restore_captions();

    // What npc_types' columns hold, read once while the window is open.
    column_types::ColumnTypes npc_types_columns{QStringList{QStringLiteral("npc_types")}};
};
