/*
 * Builds the main window: its controls, their layout, the columns of its three grids and the way
 * it ends the program. The constructor fixes the order: controls exist before the layout places
 * them, the reference tables are loaded before the grids get their columns, and the hook for the
 * tool windows runs last on a finished window. The column tables at the top supply both the grids
 * and the caption list other code can ask for. Closing the window and quitting share one path,
 * quit_program.
 */
#include "NPC_EDIT.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "Forms.h"
#include "Module1.h"
#include "Program.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

using buttons::make_button;

struct Column {
    const char* caption;
    int width;
};

// The main grid's columns: captions are npc_types column names, in this order.
const Column kNpcColumns[80] = {
    {"id", 70}, {"name", 135}, {"lastname", 70}, {"level", 48}, {"race", 48}, {"class", 48},
    {"bodytype", 48}, {"hp", 48}, {"gender", 48}, {"texture", 48}, {"helmtexture", 48}, {"size", 48},
    {"hp_regen_rate", 70}, {"mana_regen_rate", 70}, {"loottable_id", 75}, {"merchant_id", 48},
    {"npc_spells_id", 48}, {"npc_faction_id", 48}, {"mindmg", 70}, {"maxdmg", 70},
    {"special_abilities", 48}, {"aggroradius", 48}, {"face", 48}, {"runspeed", 48},
    {"prim_melee_type", 100}, {"sec_melee_type", 100}, {"MR", 48}, {"CR", 48}, {"DR", 48}, {"FR", 48},
    {"PR", 48}, {"see_invis", 48}, {"see_invis_undead", 48}, {"AC", 48}, {"npc_aggro", 48},
    {"spawn_limit", 48}, {"attack_speed", 48}, {"findable", 48}, {"STR", 48}, {"STA", 48}, {"DEX", 48},
    {"AGI", 48}, {"_INT", 48}, {"WIS", 48}, {"CHA", 48}, {"isbot", 48}, {"see_hide", 60},
    {"see_improved_hide", 90}, {"trackable", 65}, {"ATK", 48}, {"Accuracy", 65}, {"scalerate", 65},
    {"maxlevel", 65}, {"private_corpse", 65}, {"unique_spawn_by_name", 65}, {"version", 65},
    {"qglobal", 65}, {"alt_currency_id", 65}, {"npc_spells_effects_id", 65}, {"adventure_template_id", 65},
    {"trap_template", 65}, {"attack_count", 65}, {"armortint_id", 65}, {"armortint_red", 65},
    {"armortint_green", 65}, {"armortint_blue", 65}, {"ammo_idfile", 65}, {"ranged_type", 65},
    {"Corrup", 65}, {"PhR", 65}, {"attack_delay", 65}, {"Avoidance", 65}, {"slow_mitigation", 65},
    {"underwater", 65}, {"isquest", 65}, {"emoteid", 65}, {"spellscale", 65}, {"healscale", 65},
    {"no_target_hotkey", 65}, {"raid_target", 65},
};

// The widths add up to 100 + 3 * 75 + 80 = 405, which is below the minimum width of 440 that
// build_layout gives this grid.
const Column kLootidColumns[] = {
    {"Lootdrop_id", 100}, {"Multiplier", 75}, {"MinDrop", 75}, {"Droplimit", 75}, {"%Chance", 80}};

QLabel* make_label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

}  // namespace

// Entry n - 1 is the caption of grid column n, because the grid counts its columns from 1:
// loottable_id is column 15 and entry 14.
const QStringList& npc_grid_captions()
{
    // The lambda runs once, at the first call. The list then lives until the program ends, so
    // callers may keep the reference.
    static const QStringList captions = [] {
        QStringList out;
        for (const Column& c : kNpcColumns)
            out << QString::fromLatin1(c.caption);
        return out;
    }();
    return captions;
}

NPC_EDIT::NPC_EDIT(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("NPC EDITOR"));
    build_controls();
    build_layout();
    Module1::new_npc_id_start = 1000;
    Module1::new_npc_id_end = 99000;
    Module1::write_log(QStringLiteral("MAIN program started init LOAD-RACE-CLASS-BODY"));
    // The rest of the program relies on the three tables: without them the window cannot load.
    if (!Module1::load_reference_tables())
        ui::end_program();
    Module1::write_log(QStringLiteral("MAIN program init LOAD-RACE-CLASS-BODY-ok"));
    // The columns are in place before the sections below connect their controls to the grids.
    set_up_grids();
    setup_menus();
    setup_search();
    setup_loot();
    // The hook may be unset, and calling an empty std::function would throw.
    if (wire_tools)
        wire_tools(*this);
}

// The controls need no delete here: they are children of the window or of its central widget, and
// Qt destroys children with their parent.
NPC_EDIT::~NPC_EDIT() = default;

// Creates the controls without placing them. The window is their first parent; the widgets put
// into a layout move to the widget that carries it, while Timer1 stays with the window.
void NPC_EDIT::build_controls()
{
    NPCGRID = new qv::IGrid(this);
    lootid = new qv::IGrid(this);
    lootstuff = new qv::IGrid(this);
    npc_txt = new QLineEdit(QStringLiteral("ALL"), this);
    zone_text = new QLineEdit(QStringLiteral("OASIS"), this);
    mincash = new QLineEdit(QStringLiteral("0"), this);
    maxcash = new QLineEdit(QStringLiteral("0"), this);
    mincash->setToolTip(QStringLiteral("Min Cash"));
    maxcash->setToolTip(QStringLiteral("Max Cash"));
    help = make_label(this, QStringLiteral("TIP"));
    help->setWordWrap(true);
    npcnum = make_label(this, QStringLiteral("0 npc loaded"));
    curr_NPC = make_label(this, QStringLiteral("NPC SELECTED"));
    Image1 = new QLabel(this);
    Image1->setFixedSize(160, 200);
    // The picture is stretched to the fixed 160 by 200 whatever its own size, without keeping its
    // proportions.
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    Timer1 = new QTimer(this);
    search = make_button(this, QStringLiteral("Search"));
    filter_list = make_button(this, QStringLiteral("Set Filter"));
    LiteBtnCtrl1 = make_button(this, QStringLiteral("Copy NPC"));
    LiteBtnCtrl2 = make_button(this, QStringLiteral("Kill NPC"));
    LiteBtnCtrl3 = make_button(this, QStringLiteral("Save Loot"));
    ButtonEx1 = make_button(this, QStringLiteral("+"), 26);
    lootid_add = make_button(this, QStringLiteral("+"), 26);
    lootid_minus = make_button(this, QStringLiteral("-"), 26);
    lootstuff_add = make_button(this, QStringLiteral("+"), 26);
    lootstuff_minus = make_button(this, QStringLiteral("-"), 26);
    mass_add_lootz = make_button(this, QStringLiteral("A"), 26);
    // QLineEdit has no signal for a double-click and QLabel none for a click, so eventFilter picks
    // these events up for the three widgets.
    zone_text->installEventFilter(this);
    npc_txt->installEventFilter(this);
    help->installEventFilter(this);
}

void NPC_EDIT::build_layout()
{
    auto* central = new QWidget(this);
    auto* top = new QHBoxLayout;
    npc_txt->setMinimumWidth(160);
    zone_text->setMaximumWidth(120);
    top->addWidget(npc_txt);
    top->addWidget(search);
    top->addWidget(make_label(central, QStringLiteral("Zone")));
    top->addWidget(zone_text);
    top->addWidget(filter_list);
    top->addWidget(LiteBtnCtrl1);
    top->addWidget(LiteBtnCtrl2);
    top->addWidget(ButtonEx1);
    top->addWidget(npcnum);
    top->addStretch(1);

    auto* lootdrops = new QVBoxLayout;
    auto* lootdrop_buttons = new QHBoxLayout;
    lootdrop_buttons->addWidget(lootid_add);
    lootdrop_buttons->addWidget(lootid_minus);
    lootdrop_buttons->addStretch(1);
    lootdrops->addLayout(lootdrop_buttons);
    lootdrops->addWidget(lootid);

    auto* items = new QVBoxLayout;
    auto* item_buttons = new QHBoxLayout;
    item_buttons->addWidget(lootstuff_add);
    item_buttons->addWidget(lootstuff_minus);
    item_buttons->addWidget(mass_add_lootz);
    item_buttons->addWidget(mincash);
    item_buttons->addWidget(maxcash);
    mincash->setMaximumWidth(80);
    maxcash->setMaximumWidth(80);
    item_buttons->addWidget(make_label(central, QStringLiteral("<- min, max Cash in copper")));
    item_buttons->addStretch(1);
    item_buttons->addWidget(LiteBtnCtrl3);
    items->addLayout(item_buttons);
    items->addWidget(lootstuff);

    auto* side = new QVBoxLayout;
    side->addWidget(Image1);
    side->addWidget(curr_NPC);
    // The stretch of 1 gives the tip the height left over in this column. Its width limit below,
    // together with word wrap, makes a long tip grow downwards instead of pushing the grids aside.
    side->addWidget(help, 1);
    help->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    help->setMaximumWidth(220);

    auto* bottom = new QHBoxLayout;
    lootid->setMinimumWidth(440);
    // Spare width is shared 3 to 5 between the two loot grids; the picture column, with stretch 0,
    // takes no share.
    bottom->addLayout(lootdrops, 3);
    bottom->addLayout(items, 5);
    bottom->addLayout(side, 0);

    // A splitter holds widgets and not layouts, so the lower half needs a widget to carry its
    // layout.
    auto* bottom_widget = new QWidget(central);
    bottom_widget->setLayout(bottom);
    auto* split = new QSplitter(Qt::Vertical, central);
    split->addWidget(NPCGRID);
    split->addWidget(bottom_widget);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* all = new QVBoxLayout(central);
    all->addLayout(top);
    all->addWidget(split, 1);
    // The window takes ownership of central, and with it of the splitter and everything laid out
    // inside.
    setCentralWidget(central);
    resize(1280, 680);  // with its frame, fits a 1366x768 screen that has a task bar
}

// Columns are numbered in the order they are added, and other code addresses cells by these
// numbers, so moving an entry in one of the tables changes which value that code reads or writes.
void NPC_EDIT::set_up_grids()
{
    // The list is registered under the name that setColComboList uses further down to tie it to
    // the third lootstuff column.
    lootstuff->AddComboList(QStringLiteral("Equipped"));
    lootstuff->AddComboItem(QStringLiteral("Equipped"), QStringLiteral("YES"));
    lootstuff->AddComboItem(QStringLiteral("Equipped"), QStringLiteral("NO"));
    // Only name and lastname go without type flag 1; in lootstuff, Item is given flag 0 instead.
    for (const Column& c : kNpcColumns) {
        int col = NPCGRID->AddCol(QString::fromLatin1(c.caption), c.width);
        QString caption = QString::fromLatin1(c.caption);
        if (caption != QLatin1String("name") && caption != QLatin1String("lastname"))
            NPCGRID->setColTypeFlag(col, 1);
    }
    NPCGRID->setRowCount(0);
    for (const Column& c : kLootidColumns)
        lootid->setColTypeFlag(lootid->AddCol(QString::fromLatin1(c.caption), c.width), 1);
    // mass_add_loot::fill_rows writes its cells by position in this order, and its APPEND changes
    // column 4 as the chance, so the two places have to change together.
    const Column items[] = {{"Item_id", 80}, {"Item", 180}, {"Equipped", 80}, {"%Chance", 80},
                            {"Charges", 80}, {"MinLVL", 80}, {"MaxLVL", 80}, {"Multiplier", 80}};
    for (const Column& c : items) {
        int col = lootstuff->AddCol(QString::fromLatin1(c.caption), c.width);
        // AddCol returns numbers from 1, so 2 is Item and 3 is Equipped. Equipped gets a choice of
        // YES and NO in place of a type flag.
        if (col == 2)
            lootstuff->setColTypeFlag(col, 0);
        else if (col == 3) {
            lootstuff->setColCellType(col, qv::IGrid::ComboCell);
            lootstuff->setColComboList(col, QStringLiteral("Equipped"));
        } else
            lootstuff->setColTypeFlag(col, 1);
    }
}

void NPC_EDIT::quit_program()
{
    // Should unloading the windows close this one, closeEvent calls this method again; the flag
    // makes that inner call return at once instead of starting a second unload.
    static bool quitting = false;
    if (quitting)
        return;
    quitting = true;
    forms::unload_all();
    // The flag is static and outlives the window, so it is cleared for a window created later in
    // the same process.
    quitting = false;
    // Only asks the event loop to end, so control still returns to the caller. It comes after the
    // unloading so that the windows go while the program is still running.
    QCoreApplication::quit();
}

// Closing the main window ends the whole program; otherwise open tool windows would keep it
// running.
void NPC_EDIT::closeEvent(QCloseEvent* event)
{
    event->accept();
    quit_program();
}

bool NPC_EDIT::eventFilter(QObject* watched, QEvent* event)
{
    // Qt reports the second press of a double-click as MouseButtonDblClick and not as another
    // press, so a double-click on help runs help_Click once. The button is not checked, so the
    // right one counts as well.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == zone_text)
            zone_text_DblClick();
        else if (watched == npc_txt)
            npc_txt_DblClick();
    } else if (event->type() == QEvent::MouseButtonPress && watched == help) {
        help_Click();
    }
    // The event is passed on rather than swallowed, so the boxes still do their normal work, such
    // as selecting a word on a double-click.
    return QMainWindow::eventFilter(watched, event);
}
