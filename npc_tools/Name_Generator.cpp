/*
 * Draws 20 random names from one list of a names file and shows them in a small grid. Each menu
 * entry carries a marker that get_names looks up in the file; the 1000 items after it are the
 * list. PASTE_TO_NPC_Click then copies the current name into the current row of the NPC grid, when
 * that form is loaded.
 */
#include "Name_Generator.h"

#include "ButtonFactory.h"
#include "Forms.h"
#include "ItemReader.h"
#include "LiteBtnCtrl.h"
#include "MessageBox.h"
#include "NPC_EDIT.h"
#include "Random.h"
#include "Window.h"

#include <QMenuBar>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>

const QString Name_Generator::kNamesFile = QStringLiteral("resources/ns");

namespace {

constexpr int kListSize = 1000;
constexpr int kDrawn = 20;

quint32 time_of_day_seed() { return quint32(QTime::currentTime().msecsSinceStartOfDay()); }

}  // namespace

Name_Generator::Name_Generator(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("NPC NAME GENERATOR"));
    auto* bar = new QMenuBar(this);
    generatex = bar->addMenu(QStringLiteral("Generate Names"));
    // Ties each action member to its caption. The caption also makes the marker searched for in
    // the file, "Black Speech" giving "_Black Speech", so changing a caption here needs the same
    // change there.
    const std::pair<QAction* Name_Generator::*, const char*> lists[] = {
        {&Name_Generator::Arthurian, "Arthurian"}, {&Name_Generator::Black_Speech, "Black Speech"},
        {&Name_Generator::Khuzdul, "Khuzdul"},     {&Name_Generator::Latin, "Latin"},
        {&Name_Generator::Midnight, "Midnight"},   {&Name_Generator::Quenya, "Quenya"},
        {&Name_Generator::Sandarin, "Sandarin"},   {&Name_Generator::Valarin, "Valarin"},
        {&Name_Generator::Viking, "Viking"},       {&Name_Generator::Baram, "Baram"},
    };
    for (const auto& [entry, caption] : lists) {
        QAction* a = generatex->addAction(QString::fromLatin1(caption));
        const QString marker = QStringLiteral("_") + QString::fromLatin1(caption);
        connect(a, &QAction::triggered, this, [this, marker] { get_names(marker); });
        this->*entry = a;
    }
    namegrid = new qv::IGrid(this);
    namegrid->Clear();
    namegrid->AddCol(QStringLiteral("Name"), 105);
    namegrid->setRowMode(true);
    namegrid->setEditable(false);
    namegrid->setRowCount(0);
    namegrid->setFixedWidth(150);
    // Room for the 20 drawn names at the row height of 22 that get_names sets, plus 30 pixels.
    namegrid->setMinimumHeight(20 * 22 + 30);
    done = buttons::make_light_button(this, QStringLiteral("done"), QStringLiteral("DONE"));
    PASTE_TO_NPC = buttons::make_light_button(this, QStringLiteral("PASTE_TO_NPC"), QStringLiteral("PASTE TO NPC"));
    done->setFixedHeight(26);
    PASTE_TO_NPC->setFixedHeight(26);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(namegrid, 1);
    layout->addWidget(PASTE_TO_NPC);
    layout->addWidget(done);
    connect(done, &LiteBtnCtrl::Click, this, &Name_Generator::done_Click);
    connect(PASTE_TO_NPC, &LiteBtnCtrl::Click, this, &Name_Generator::PASTE_TO_NPC_Click);
    ui::set_top_most(this);
}

void Name_Generator::get_names(const QString& era)
{
    text::ItemReader in(kNamesFile, text::ItemReader::Blanks::DropTrailing);
    if (!in.is_open()) {
        ui::msg_box(QStringLiteral("No names were drawn: %1 cannot be read.").arg(kNamesFile));
        return;
    }
    QString item;
    bool found = false;
    // The reader stays just behind the marker, so the next items read are the names of that list.
    while (!found && in.next(item))
        found = item == era;
    if (!found) {
        ui::msg_box(QStringLiteral("No names were drawn: %1 has no list \"%2\".").arg(kNamesFile, era));
        return;
    }
    QStringList names;
    while (names.size() < kListSize && in.next(item))
        names << item;
    // A short list is refused whole, since the draw below indexes up to the last of 1000 names.
    // The grid has not been touched yet and keeps its earlier names.
    if (names.size() < kListSize) {
        ui::msg_box(QStringLiteral("No names were drawn: the list \"%1\" in %2 holds %3 names, not %4.")
                        .arg(era, kNamesFile)
                        .arg(names.size())
                        .arg(kListSize));
        return;
    }
    namegrid->setRowCount(kDrawn);
    // Seeds anew for each draw, from clock_seed when one is set, otherwise from the milliseconds
    // since midnight.
    qv_random::seed(clock_seed ? clock_seed() : time_of_day_seed());
    for (int row = 1; row <= kDrawn; ++row) {
        // A random value of 0.25 gives floor(250) + 1 = 251, which is names[250]. Picks are
        // independent, so a name can appear twice.
        const int pick = int(std::floor(qv_random::rnd() * kListSize)) + 1;
        namegrid->setCellValue(row, 1, names[pick - 1]);
    }
    namegrid->setRowHeight(22);
}

// Writes the chosen name into the name column of the NPC grid's current row; the database is untouched.
void Name_Generator::PASTE_TO_NPC_Click()
{
    if (!forms::loaded<NPC_EDIT>())
        return;
    qv::IGrid* npcs = forms::get<NPC_EDIT>()->NPCGRID;
    // Grid rows count from 1; 0 is taken as no current row, and nothing is written.
    const int npc_row = npcs->CurRow();
    if (npc_row == 0)
        return;
    const int name_row = namegrid->CurRow();
    if (name_row == 0)
        return;
    npcs->setCellValue(npc_row, 2, namegrid->CellText(name_row, 1));
}

// Hides the window without destroying it, so the drawn names are still there when it is shown
// again.
void Name_Generator::done_Click() { hide(); }
