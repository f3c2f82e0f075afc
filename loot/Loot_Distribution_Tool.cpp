/*
 * Builds the loot and coin window from controls at fixed positions, connects them to their slots,
 * and carries out the simple actions: counting and clearing the item list, opening the item
 * search, closing, and showing or hiding the generator buttons. It also supplies the next group of
 * items and the next free lootdrop id. Groups come from loot_plan and continue from item_cursor,
 * which lives as long as the window. The free id is read through the connection and recordset that
 * Module1 shares.
 */
#include "Loot_Distribution_Tool.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "Forms.h"
#include "FreeIds.h"
#include "Item_Search.h"
#include "LiteBtnCtrl.h"
#include "LootDistributionPlan.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"

namespace {

// The parent owns the label and deletes it with itself, as with the other controls made here.
QLabel* label(QWidget* parent, const QString& text, const QRect& at, bool wrap = false)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setWordWrap(wrap);
    return l;
}

QLineEdit* box(QWidget* parent, const QString& text, const QRect& at)
{
    auto* e = new QLineEdit(text, parent);
    e->setGeometry(at);
    return e;
}

// Returns the button with its own type, so that creating, placing and assigning it fit in one
// expression. The size is fixed as well as set, so the button keeps it.
template <class B>
B* placed(B* b, const QRect& at)
{
    b->setFixedSize(at.size());
    b->move(at.topLeft());
    return b;
}

}  // namespace

Loot_Distribution_Tool::Loot_Distribution_Tool(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Loot & COIN Distribution Tool"));
    // Controls sit at absolute positions without a layout, so the window must not change size. The
    // lowest one, the close button, ends at 440 + 30 = 470, and the right column ends at 636.
    setFixedSize(650, 482);
    build_controls();
    // Needs the controls from build_controls. If this raises Change, ids_Change ignores the empty
    // text and the count label keeps its starting words.
    ids->setText(QString());
    ui::set_top_most(this);
}

// The control pointers have no initial value in the class, so nothing may use them before this has
// run. Creation order is also Qt's default tab order, so moving a block changes how the Tab key
// walks through the window.
void Loot_Distribution_Tool::build_controls()
{
    using buttons::make_light_button;
    // Left: the item list.
    Label1 = label(this,
                   QStringLiteral("This tool takes an ITEM LIST and ADDS them as LOOT DROPS to NPC's in the Current "
                                  "Zone/Main Page"),
                   {10, 6, 300, 50}, true);
    Label2 = label(this, QStringLiteral("(1) Tool will Add New Lootdrop to each NPC."), {10, 58, 300, 18});
    Label6 = label(this, QStringLiteral("Paste format - Items must be ID , NAME"), {10, 78, 300, 18});
    ids = new ui::CrLfTextBox(this);
    ids->setGeometry(10, 98, 300, 270);
    // The starting text has to be given here, because ids_Change does not write a count for an
    // empty list.
    Label9 = label(this, QStringLiteral("0 items loaded"), {10, 372, 300, 18});
    LiteBtnCtrl7 = placed(make_light_button(this, QStringLiteral("LiteBtnCtrl7"), QStringLiteral("count items")),
                          {10, 394, 96, 24});
    LiteBtnCtrl4 = placed(make_light_button(this, QStringLiteral("LiteBtnCtrl4"), QStringLiteral("clear list")),
                          {112, 394, 96, 24});
    ButtonEx1 = placed(buttons::make_button(this, QStringLiteral("Item Search")), {214, 393, 96, 26});

    // Right, top: the distribution.
    Label3 = label(this, QStringLiteral("(2) items per NPC added (max=5)"), {330, 10, 230, 22});
    Text1 = box(this, QStringLiteral("5"), {566, 10, 70, 22});
    Label5 = label(this, QStringLiteral("(3) LOOTDROP % Chance of drop"), {330, 38, 230, 22});
    Text3 = box(this, QStringLiteral("50"), {566, 38, 70, 22});
    ButtonEx2 = placed(buttons::make_button(this, QStringLiteral("Execute")), {516, 66, 120, 26});
    Label4 = label(this, QStringLiteral("Delete LOOTDROP from Database with this TAG"), {330, 100, 306, 18});
    Text2 = box(this, QStringLiteral("JQ_CUSTOM_DROP"), {330, 120, 164, 24});
    Command1 = new QPushButton(QStringLiteral("Delete Custom Drop"), this);
    Command1->setGeometry(500, 119, 136, 26);

    // Right, middle: coin scaling.
    Label8 = label(this, QStringLiteral("COIN DROP ADJUSTMENT"), {330, 160, 306, 18});
    // A copy of the label's font: changing it has no effect until it is set back. The same bold
    // font is used again for Label10.
    QFont heading = Label8->font();
    heading.setBold(true);
    Label8->setFont(heading);
    Label7[1] = label(this,
                      QStringLiteral("These Adjust Min and Max Coin Dropedd by a Scale Factor. A Scale Factor of 2 "
                                     "will Double Coin Drops for your NPC in main page. A Scale Factor of 0.5 will "
                                     "reduce coin by 1/2"),
                      {330, 180, 306, 62}, true);
    SF = box(this, QStringLiteral("2"), {330, 248, 60, 22});
    opt = new QCheckBox(QStringLiteral("Do this to ALL NPC in DB"), this);
    opt->setGeometry(398, 248, 180, 22);
    LiteBtnCtrl8 = placed(make_light_button(this, QStringLiteral("LiteBtnCtrl8"), QStringLiteral("GO")),
                          {586, 247, 50, 24});

    // Right, bottom: item generators.
    Label10 = label(this, QStringLiteral("GENERATE ITM"), {330, 290, 120, 18});
    Label10->setFont(heading);
    LiteBtnCtrl6 = placed(make_light_button(this, QStringLiteral("LiteBtnCtrl6"), QStringLiteral("Special")),
                          {456, 287, 80, 24});
    Label7[0] = label(this, QStringLiteral("These Generate Loot By Level. For Experimental Use.."), {330, 312, 306, 34},
                      true);
    LiteBtnCtrl1 = placed(
        make_light_button(this, QStringLiteral("LiteBtnCtrl1"), QStringLiteral("Add few Low Level Items")),
        {330, 350, 306, 24});
    LiteBtnCtrl2 = placed(
        make_light_button(this, QStringLiteral("LiteBtnCtrl2"), QStringLiteral("Add few Low/Mid Level Items")),
        {330, 376, 306, 24});
    LiteBtnCtrl3 = placed(
        make_light_button(this, QStringLiteral("LiteBtnCtrl3"), QStringLiteral("Add few Mid Level Items")),
        {330, 402, 306, 24});
    LiteBtnCtrl5 = placed(
        make_light_button(this, QStringLiteral("LiteBtnCtrl5"), QStringLiteral("Add few HiLevel Items")),
        {330, 428, 306, 24});
    // The generator buttons and their note start hidden, and LiteBtnCtrl6_Click toggles the same
    // five widgets. A generator added to one list belongs in the other too, or it will not follow
    // the rest.
    for (QWidget* hidden : std::initializer_list<QWidget*>{LiteBtnCtrl1, LiteBtnCtrl2, LiteBtnCtrl3, LiteBtnCtrl5,
                                                           Label7[0]})
        hidden->setVisible(false);

    ButtonEx3 = placed(buttons::make_picture_button(this, QStringLiteral("Close")), {220, 440, 90, 30});

    // Connected last, when every sender exists, and so does Label9, which ids_Change writes to.
    connect(ids, &ui::CrLfTextBox::Change, this, &Loot_Distribution_Tool::ids_Change);
    connect(LiteBtnCtrl7, &LiteBtnCtrl::Click, this, &Loot_Distribution_Tool::LiteBtnCtrl7_Click);
    connect(LiteBtnCtrl4, &LiteBtnCtrl::Click, this, &Loot_Distribution_Tool::LiteBtnCtrl4_Click);
    connect(ButtonEx1, &ButtonEx::Click, this, &Loot_Distribution_Tool::ButtonEx1_Click);
    connect(ButtonEx2, &ButtonEx::Click, this, &Loot_Distribution_Tool::ButtonEx2_Click);
    connect(Command1, &QPushButton::clicked, this, &Loot_Distribution_Tool::Command1_Click);
    connect(ButtonEx3, &ButtonEx::Click, this, &Loot_Distribution_Tool::ButtonEx3_Click);
    connect(LiteBtnCtrl8, &LiteBtnCtrl::Click, this, &Loot_Distribution_Tool::LiteBtnCtrl8_Click);
    connect(LiteBtnCtrl6, &LiteBtnCtrl::Click, this, &Loot_Distribution_Tool::LiteBtnCtrl6_Click);
    connect(LiteBtnCtrl1, &LiteBtnCtrl::Click, this, &Loot_Distribution_Tool::LiteBtnCtrl1_Click);
    connect(LiteBtnCtrl2, &LiteBtnCtrl::Click, this, &Loot_Distribution_Tool::LiteBtnCtrl2_Click);
    connect(LiteBtnCtrl3, &LiteBtnCtrl::Click, this, &Loot_Distribution_Tool::LiteBtnCtrl3_Click);
    connect(LiteBtnCtrl5, &LiteBtnCtrl::Click, this, &Loot_Distribution_Tool::LiteBtnCtrl5_Click);
}

// The count: commas of the whole text; an empty text leaves the label as it is.
void Loot_Distribution_Tool::ids_Change()
{
    // The count equals the number of items when each line holds exactly one comma: "1001,Sword"
    // and "1002,Shield" on two lines give 2.
    const QString t = ids->text();
    if (!t.isEmpty())
        Label9->setText(QString::number(t.count(u',')) + QStringLiteral(" items loaded"));
}

// Recounts on demand by the same rule as typing, so an empty list leaves the label alone here as
// well.
void Loot_Distribution_Tool::LiteBtnCtrl7_Click() { ids_Change(); }

void Loot_Distribution_Tool::LiteBtnCtrl4_Click()
{
    ids->setText(QString());
    // Set by hand, because ids_Change passes over the empty text and the old count would stay.
    Label9->setText(QStringLiteral("0 items loaded"));
}

void Loot_Distribution_Tool::ButtonEx1_Click() { forms::show<Item_Search>(); }

// Unloading is the whole slot: no member of this window is used after the call.
void Loot_Distribution_Tool::ButtonEx3_Click() { forms::unload<Loot_Distribution_Tool>(); }

// Moves item_cursor on, so repeated calls walk through the list. With items 10, 20, 30, a num of 2
// and the cursor at 1, the first call gives "10,20," and the second "30,10,", leaving the cursor
// at 2. An empty list gives an empty text and leaves the cursor where it was. num is taken by
// reference but not changed.
QString Loot_Distribution_Tool::get_next_items(qint16& num, const QVector<qint32>& itms)
{
    // take_next works on doubles, which hold each 32-bit id exactly.
    const QVector<double> items(itms.begin(), itms.end());
    return loot_plan::id_text(loot_plan::take_next(num, items, item_cursor));
}

qint64 Loot_Distribution_Tool::get_avail_lootdrop()
{
    // Callers must test for 0 before using the result as an id, since it stands for a failed
    // connection.
    if (!shared_db::reopen())
        return 0;
    // This is the program's shared recordset and not a local one, so it is closed again before
    // returning.
    data::Recordset& rs = *Module1::db_rs;
    // Above every lootdrop id in use, also by entries and links whose lootdrop row is missing.
    rs.Open(QStringLiteral("SELECT ") + largest_used_id(id_kinds::lootdrop), Module1::db_conn);
    // Copied out while the recordset is still open. A largest id of 4120 makes the result 4121.
    const qint64 max = rs.Fields(0).toLongLong();
    rs.Close();
    return max + 1;
}

void Loot_Distribution_Tool::LiteBtnCtrl6_Click()
{
    // isVisibleTo(this) asks whether a widget would show if this window were shown. isVisible
    // would also be false while the window itself is hidden, and the toggle would then go the
    // wrong way.
    for (QWidget* w : std::initializer_list<QWidget*>{LiteBtnCtrl1, LiteBtnCtrl2, LiteBtnCtrl3, LiteBtnCtrl5, Label7[0]})
        w->setVisible(!w->isVisibleTo(this));
}
