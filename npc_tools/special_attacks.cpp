/*
 * Collects ability letters by mouse and stores them as coded text in npc_types.special_abilities.
 * One event filter serves all clickable labels, and the text of attrib is the only record of the
 * pick. Applying translates that text, updates the NPC of the main grid's current row, then reads
 * the column back into the grid. The NPC's present abilities are not loaded first, so applying
 * replaces them as a whole.
 */
#include "special_attacks.h"

#include "BulkColumn.h"
#include "MessageBox.h"
#include "Module1.h"
#include "NPC_EDIT.h"
#include "SharedDb.h"
#include "Window.h"
#include "Working.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

using Module1::db_conn;

namespace {

// Column numbers of the main window's grid; they must follow its column order, or the wrong cell
// is read or overwritten.
constexpr int kIdCol = 1;
constexpr int kAbilitiesCol = 21;

// The letter is what attrib collects, the code is what is stored. Case matters: 'R' is code 3, 'r'
// is code 4.
struct Ability {
    char letter;
    const char* caption;
    int code;
};

// The position here is the index of the label in sa, so reordering moves labels without changing
// what is stored. Letters must stay unique, because code_of takes the first match, and the number
// of entries must equal kAbilities, or the last labels get null captions.
const Ability kAbilityList[special_attacks::kAbilities] = {
    {'S', "S-Summon (1)", 1},
    {'E', "E-Enrage (2)", 2},
    {'R', "R-Rampage (3)", 3},
    {'F', "F-Flurry (5)", 5},
    {'T', "T-3X Attack (6)", 6},
    {'Q', "Q-4X Attack (7)", 7},
    {'r', "r-Area Rampage(4)", 4},
    {'b', "b-Bane Attack (9)", 9},
    {'m', "m-Magic Attack (10)", 10},
    {'Y', "Y-Ranged Attack (11)", 11},
    {'U', "U-Unslowable (12)", 12},
    {'M', "M-Unmezable (13)", 13},
    {'C', "C-Uncharmable (14)", 14},
    {'N', "N-Unstunable (15)", 15},
    {'I', "I-Unrootable (16)", 16},
    {'D', "D-Unfearable (17)", 17},
    {'A', "A-Immune to Melee (19)", 19},
    {'B', "B-Immune to Magic (20)", 20},
    {'f', "f-Immune to Fleeing (21)", 21},
    {'O', "O-Im. to non-bane dmg (22)", 22},
    {'W', "W--Im. to non-magc dmg (23)", 23},
    {'H', "H-Will never aggro (24)", 24},
    {'G', "G-Immune Target (25)", 25},
    {'g', "g-Imm from  Range Cast (26)", 26},
    {'d', "d-Immune to Feign Death (27)", 27},
    {'L', "L-Dual Wield (8)", 8},
    {'p', "p-Immune to Pacify (31)", 31},
    {'j', "j-Leash to agro range (33)", 33},
    {'J', "J-Full heal/mem wipe (32)", 32},
    {'i', "i-Immune to Taunt (28)", 28},
    {'K', "K-Immune to Dispell (18)", 18},
    {'Z', "Z-Client attack Immunity (35)", 35},
    {'o', "o-Destructible Object (34)", 34},
    {'t', "t-Tunnel Vision (29)", 29},
    {'n', "n-no Heal/ Buff friends (30)", 30},
};

int code_of(QChar letter)
{
    for (const Ability& a : kAbilityList)
        if (letter == QLatin1Char(a.letter))
            return a.code;
    // No ability has code 0, so 0 can mean an unknown letter.
    return 0;
}

// A small drawn ornament for the decorative pictures: a gem of the given hue.
QPixmap ornament(int size, int hue)
{
    QPixmap p(size, size);
    // A new pixmap has undefined content, so it is cleared before drawing; otherwise the corners
    // around the gem could show garbage.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QPolygonF gem{{size / 2.0, 1}, {size - 1.0, size / 2.0}, {size / 2.0, size - 1.0}, {1, size / 2.0}};
    g.setPen(QPen(QColor::fromHsv(hue, 255, 90), 1));
    g.setBrush(QColor::fromHsv(hue, 200, 230));
    g.drawPolygon(gem);
    return p;
}

QLabel* clickable(QWidget* parent, const QString& text, QObject* filter)
{
    auto* l = new QLabel(text, parent);
    l->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so the mouse events are caught by the filter object, here the
    // dialog itself.
    l->installEventFilter(filter);
    return l;
}

}  // namespace

special_attacks::special_attacks(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("NPC Special Attacks Maker"));
    setFixedSize(560, 420);
    Image1 = new QLabel(this);
    Image1->setGeometry(8, 8, 32, 32);
    Image1->setPixmap(ornament(32, 0));
    Image3 = new QLabel(this);
    Image3->setGeometry(520, 8, 32, 32);
    Image3->setPixmap(ornament(32, 0));
    for (int k = 0; k < int(Image2.size()); ++k) {
        Image2[k] = new QLabel(this);
        Image2[k]->setGeometry(48 + 12 * k, 16, 10, 10);
        // The hue moves on by 9 degrees per gem, from 0 to 342 for the last one, so the row runs
        // through the colour circle once.
        Image2[k]->setPixmap(ornament(10, (k * 9) % 360));
    }
    for (int k = 0; k < kAbilities; ++k) {
        sa[k] = clickable(this, QString::fromLatin1(kAbilityList[k].caption), this);
        // Two columns of up to 18 labels: k = 17 ends the left one at y = 346, k = 18 starts the
        // right one at y = 40.
        sa[k]->setGeometry(k < 18 ? 12 : 286, 40 + 18 * (k % 18), 262, 18);
    }
    Label2 = new QLabel(QStringLiteral("Special Attack:"), this);
    Label2->setGeometry(12, 372, 110, 18);
    Label1 = new QLabel(QStringLiteral(">"), this);
    Label1->setGeometry(12, 392, 12, 20);
    attrib = new QLabel(this);
    attrib->setGeometry(26, 392, 240, 20);
    attrib->setAutoFillBackground(true);
    attrib->setBackgroundRole(QPalette::Base);
    reset = clickable(this, QStringLiteral("RESET"), this);
    reset->setGeometry(286, 380, 60, 20);
    apply = clickable(this, QStringLiteral("APPLY to NPC"), this);
    apply->setGeometry(356, 380, 110, 20);
    Label4 = clickable(this, QStringLiteral("DONE"), this);
    Label4->setGeometry(486, 380, 60, 20);
    for (QLabel* l : {reset, apply, Label4}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    ui::set_top_most(this);
}

bool special_attacks::eventFilter(QObject* watched, QEvent* event)
{
    // A click counts when the button is released, whichever button it is; other events take their
    // normal way.
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    for (int k = 0; k < kAbilities; ++k)
        if (watched == sa[k]) {
            sa_Click(k);
            return true;
        }
    if (watched == reset)
        reset_Click();
    else if (watched == apply)
        apply_Click();
    else if (watched == Label4)
        Label4_Click();
    else
        return QWidget::eventFilter(watched, event);
    return true;
}

void special_attacks::sa_Click(int index)
{
    const QChar letter = QLatin1Char(kAbilityList[index].letter);
    // The comparison must keep case, since 'M' and 'm' are different abilities. A letter already
    // picked is not added again, so each code is stored at most once.
    if (!attrib->text().contains(letter, Qt::CaseSensitive))
        attrib->setText(attrib->text() + letter);
}

void special_attacks::reset_Click() { attrib->setText(QString()); }

QString special_attacks::abilities_text(const QString& pick)
{
    QStringList entries;
    // Letters without a code are skipped. "SEr" becomes "1,1^2,1^4,1"; an empty pick gives an
    // empty text, so applying it clears the column.
    for (const QChar letter : pick)
        if (const int code = code_of(letter))
            entries << QString::number(code) + QStringLiteral(",1");
    return entries.join(QLatin1Char('^'));
}

void special_attacks::apply_Click()
{
    qv::IGrid& grid = *bulk::main_window().NPCGRID;
    const int row = grid.CurRow();
    if (row == 0) {
        ui::msg_box(QStringLiteral("Select a NPC first"));
        return;
    }
    // Row and id are taken once, so the update, the read-back and the grid cell all concern the
    // same NPC.
    const QVariant id = bulk::id_param(grid, row);
    ui::Working busy(this);
    if (!shared_db::reopen())
        return;
    try {
        db_conn->Execute(QStringLiteral("UPDATE npc_types SET special_abilities = ? WHERE id = ?"),
                         {abilities_text(attrib->text()), id});
        // An UPDATE that matches no row is not an error, so this read is what reveals a deleted
        // NPC. It also brings the text as the column really holds it.
        data::Recordset rs;
        rs.Open(QStringLiteral("SELECT special_abilities FROM npc_types WHERE id = ?"), db_conn,
                data::CursorType::Static, data::LockType::Optimistic, {id});
        if (rs.RecordCount() == 0) {
            rs.Close();
            ui::msg_box(QStringLiteral("NPC %1 is no longer in the database - nothing was written.")
                            .arg(grid.CellText(row, kIdCol)));
            return;
        }
        grid.setCellValue(row, kAbilitiesCol, rs.Fields(0));
        rs.Close();
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("NPC Special Attacks Maker"), e);
    }
}

void special_attacks::Label4_Click() { close(); }
