// Column tips, the race picture, the column action button and the reference lists.
#include "NPC_EDIT.h"

#include "ButtonEx.h"
#include "Module1.h"
#include "Window.h"
#include "numbers.h"
#include "reference_lists.h"

#include <QPixmap>
#include <optional>

using Module1::db_conn;
using Module1::db_rs;

namespace {

enum Col {
    kRace = 5, kClass = 6, kBodytype = 7, kHp = 8, kGender = 9, kTexture = 10,
    kSize = 12, kMerchant = 16, kSpells = 17
};

const QString kDefaultPicture = QStringLiteral("resources\\vuzarorev.bmp");

// The column action button's colour (0xBBGGRR) by grid column; none where it stays hidden.
std::optional<OleColor> column_colour(int col)
{
    switch (col) {
    case 1: case 3: case 5: return 0x00FF00u;
    case 4: case 8: case 25: case 26: return 0x0000FFu;
    case 6: case 9: case 10: return 0xFF0000u;
    case 2: case 7: case 12: return 0xFFFF00u;
    case 16: case 17: return 0x00FFFFu;
    default: return std::nullopt;
    }
}

// The name of the first row from first to last whose id text equals id exactly.
std::optional<QString> find_name(const Module1::RefTable& table, int first, int last, const QString& id)
{
    last = std::min<int>(last, int(table.size()) - 1);
    for (int k = first; k <= last; ++k)
        if (table[k][1] == id)
            return table[k][2];
    return std::nullopt;
}

qint32 whole(double v)
{
    qint32 out = 0;
    return text::to_int32(v, out) ? out : 0;
}

QString size_tip(double size)
{
    if (size <= 4)
        return QStringLiteral("dwarf sized");
    if (size <= 7)
        return QStringLiteral("human sized");
    if (size <= 19)
        return QStringLiteral("super human sized");
    if (size >= 20)
        return QStringLiteral("giant sized");
    return QString();
}

QString gender_tip(const QString& cell)
{
    if (cell == QLatin1String("0"))
        return QStringLiteral("Male");
    if (cell == QLatin1String("1"))
        return QStringLiteral("Female");
    if (cell == QLatin1String("2"))
        return QStringLiteral("Monster");
    return QString();
}

// The letter of a race picture: gender for the playable races, texture for the others.
std::optional<QChar> picture_letter(qint32 race, qint32 gender, qint32 texture)
{
    const bool by_gender = (race > 0 && race <= 12) || race == 128 || race == 130 || race == 330;
    const qint32 pick = by_gender ? gender : texture;
    const qint32 letters = by_gender ? 2 : 10;
    if (pick < 0 || pick >= letters)
        return std::nullopt;
    return QChar(QLatin1Char(char('a' + pick)));
}

}  // namespace

void NPC_EDIT::decode_columns_for_help(int row, int col)
{
    if (NPCGRID->RowCount() == 0)
        return;
    help->setText(QString());
    if (write_tip(row, col))
        show_race_picture(row);
}

// Writes the column's tip; false when the race, class or body type is unknown (the picture then stays).
bool NPC_EDIT::write_tip(int row, int col)
{
    auto named = [&](const Module1::RefTable& table, int first, int last, int cell, const QString& label) {
        const auto name = find_name(table, first, last, NPCGRID->CellText(row, cell));
        help->setText(name ? label + ": " + *name : label + ":Unknown");
        return name.has_value();
    };
    if (col >= 1 && col <= kRace)
        return named(Module1::race_table, 1, Module1::race_count, kRace, QStringLiteral("Race"));
    if (col == kClass)
        return named(Module1::class_table, 1, 128, kClass, QStringLiteral("Class"));
    if (col == kBodytype)
        return named(Module1::bodytype_table, 0, 128, kBodytype, QStringLiteral("Body Type"));
    if (col == kGender)
        help->setText(gender_tip(NPCGRID->CellText(row, col)));
    else if (col == kSize)
        help->setText(size_tip(NPCGRID->CellNumber(row, col)));
    else if (col == kMerchant && NPCGRID->CellNumber(row, col) != 0)
        help->setText(QStringLiteral("A Merchant!"));
    else if (col == kSpells && NPCGRID->CellNumber(row, col) != 0)
        help->setText(spell_list_name(NPCGRID->CellText(row, col)));
    return true;
}

// The name of a spell list, or the bad-list tip when no list has the id.
QString NPC_EDIT::spell_list_name(const QString& id)
{
    Module1::open_db_connection(db_rs, db_conn);
    if (!db_rs)
        db_rs = std::make_shared<data::Recordset>();
    db_rs->Open(QStringLiteral("SELECT name FROM npc_spells WHERE id = ?"), db_conn, data::CursorType::Static,
                data::LockType::Optimistic, {id});
    const QString name = db_rs->RecordCount() > 0 ? db_rs->text(0) : QStringLiteral("Error:Bad Spell List!");
    db_rs->Close();
    return name;
}

void NPC_EDIT::show_race_picture(int row)
{
    Image1->setPixmap(QPixmap(ui::local_path(kDefaultPicture)));
    const qint32 race = whole(NPCGRID->CellNumber(row, kRace));
    const auto letter = picture_letter(race, whole(NPCGRID->CellNumber(row, kGender)),
                                       whole(NPCGRID->CellNumber(row, kTexture)));
    if (!letter)
        return;
    const QString path = ui::local_path("resources\\images\\" + QString::number(race) + *letter + ".jpg");
    if (Module1::file_exists(path))
        Image1->setPixmap(QPixmap(path));
}

void NPC_EDIT::show_column_button(int col)
{
    ButtonEx1->setVisible(false);
    if (const auto colour = column_colour(col)) {
        ButtonEx1->setVisible(true);
        ButtonEx1->setBackColor(*colour);
        const bool dark = *colour == 0x0000FFu || *colour == 0xFF0000u;
        ButtonEx1->setForeColor(dark ? 0xFFFFFFu : 0x000000u);
    }
}

// Whether a click of ButtonEx1 on column col shows something now: a column whose tool window
// is not wired (its hook is empty) does nothing.
bool NPC_EDIT::column_button_acts(int col) const
{
    if (col < 1)
        return false;
    const QString caption = NPCGRID->ColHeaderText(col);
    if (caption == QLatin1String("npc_spells_id"))
        return bool(open_spell_list_overview);
    if (caption == QLatin1String("level") || col == kHp)
        return bool(open_stat_adjuster);
    if (caption == QLatin1String("name"))
        return bool(open_name_generator);
    if (col == kMerchant)
        return bool(open_merchant_editor);
    if ((col == kTexture || help->text().left(4) == QLatin1String("Race")) && open_race_picture_browser)
        return true;
    return col == kBodytype || col == kGender || col == kSize || help->text().left(5) == QLatin1String("Class");
}

// The button acts on the grid's current column: it is on only where that click shows something.
void NPC_EDIT::refresh_column_button() { ButtonEx1->setEnabled(column_button_acts(NPCGRID->CurCol())); }

void NPC_EDIT::ButtonEx1_Click()
{
    const int col = NPCGRID->CurCol();
    if (col == 0)
        return;
    const QString caption = NPCGRID->ColHeaderText(col);
    const auto run = [](const std::function<void()>& hook) {
        if (hook)
            hook();
    };
    if (caption == QLatin1String("npc_spells_id"))
        run(open_spell_list_overview);
    else if (caption == QLatin1String("level") || col == kHp)
        run(open_stat_adjuster);
    else if (caption == QLatin1String("name"))
        run(open_name_generator);
    else if (col == kMerchant)
        run(open_merchant_editor);
    else
        show_column_aids(col);
}

// The reference lists and the race picture browser that belong to a column or to the tip.
void NPC_EDIT::show_column_aids(int col)
{
    if (col == kBodytype)
        reference_lists::show_body_types();
    if (col == kGender)
        show_reference_list(reference_lists::gender_list());
    if (col == kSize)
        show_reference_list(reference_lists::size_list());
    if ((help->text().left(4) == QLatin1String("Race") || col == kTexture) && open_race_picture_browser)
        open_race_picture_browser();
    if (help->text().left(5) == QLatin1String("Class"))
        show_reference_list(reference_lists::class_list());
}

void NPC_EDIT::show_reference_list(const QString& text) { reference_lists::show(text); }

void NPC_EDIT::class_listx_Click() { show_reference_list(reference_lists::class_list()); }

void NPC_EDIT::help_Click()
{
    if (help->text().left(4) == QLatin1String("Race") && open_race_picture_browser)
        open_race_picture_browser();
}
