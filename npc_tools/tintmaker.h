#pragma once

#include "ColumnTypes.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <optional>

#include "IGrid.h"

class ColorBox;
class ClickLabel;

// The armour tint tool: composes a tint set of nine slot colours, writes it to npc_types_tint, loads a
// stored set back, keeps twelve favourite colours in resources/mycolors.ini and gives an NPC a tint set.
// Colours are 0x00BBGGRR.
class tintmaker : public QWidget {
    Q_OBJECT
public:
    explicit tintmaker(QWidget* parent = nullptr);

    QLineEdit* tint_value;
    QLineEdit* tint_name;
    QLineEdit* npc_id_s;
    ClickLabel* colorsp;  // the colour picker picture
    ColorBox* color_selected;
    QLabel* HEX_DEC_DISPLAY;
    std::array<ColorBox*, 9> armour_tint{};
    std::array<ColorBox*, 12> mycolor{};
    qv::IGrid* tintgrid;
    QPushButton* Command1;  // write the tint set
    QPushButton* Command2;  // give the NPC the tint set
    QPushButton* paste;     // LOAD TINT
    QPushButton* save_colors_x;
    QPushButton* load_colors_x;
    QLabel* Picture1;  // the armoured figure with the slot labels
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label7;

    // Shows the colour as the selected colour and in HEX_DEC_DISPLAY.
    void color_text_display(qint32 my_color);
    // The unsigned value of a hexadecimal text ("&H" in front allowed, the last eight digits count);
    // nothing when it is not hexadecimal.
    static std::optional<qint64> HEX2DEC(const QString& hexvalue);
    void load_tint_grid();

    void colorsp_MouseDown(int button, QPoint at);
    void armour_tint_Click(int k);
    void mycolor_Click(int k);
    void mycolor_OLEDragDrop(int k);
    void save_colors_x_Click();
    void load_colors_x_Click();
    void Command1_Click();
    void paste_Click();
    void Command2_Click();

    // The favourites file, relative to the working folder.
    static const QString kFavouritesFile;

private:
    void build();
    // Why one of the values does not fit its column of `table` (empty when they all fit).
    QString misfit_of(const QString& table, const QStringList& columns, const QVariantList& values);
    bool write_changes(const QVariantList& values);
    void remember(const QVariantList& values);
    QImage picker_;
    // The set as LOAD TINT showed it or as last written: its id, and for the name and each colour column what the
    // boxes showed and what the table held then (as texts).
    struct Known {
        QVariant id;
        QStringList shown;
        QStringList stored;
    };
    std::optional<Known> known_;
    // What the columns of the tint sets and of npc_types hold, read once while the window is open.
    column_types::ColumnTypes columns_{QStringList{QStringLiteral("npc_types_tint"), QStringLiteral("npc_types")}};
};
