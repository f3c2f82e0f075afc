/*
 * Shows the rows of npc_spells in a grid and narrows them by a word in the name. The constructor
 * builds the controls and then loads the grid. GO removes rows from the grid without asking the
 * database, so RESET, which loads everything again, is the way to get them back.
 */
#include "ALL_NPC_SPELL_LIST.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "Module1.h"
#include "SharedDb.h"
#include "Window.h"

#include <QGridLayout>
#include <QPainter>

namespace {

// A small decorative scroll with a glowing rune.
QPixmap scroll_picture(QColor glow)
{
    QPixmap p(48, 48);
    p.fill(QColor(40, 30, 60));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(226, 208, 160));
    g.setPen(QColor(120, 90, 40));
    g.drawRoundedRect(QRectF(8, 6, 32, 36), 4, 4);
    g.setBrush(glow);
    g.setPen(Qt::NoPen);
    g.drawEllipse(QPointF(24, 24), 8, 8);
    return p;
}

}  // namespace

ALL_NPC_SPELL_LIST::ALL_NPC_SPELL_LIST(QWidget* parent) : QWidget(parent)
{
    // close() also destroys the window, so a pointer to it must not be used after "Go Back".
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("NPC Spell Lists"));
    ui::set_top_most(this);
    spelllists = new qv::IGrid(this);
    spelllists->setRowMode(true);
    spelllists->setEditable(false);
    spelllists->AddCol(QStringLiteral("id"), 70);
    spelllists->AddCol(QStringLiteral("name"), 205);
    fltr = new QLineEdit(QStringLiteral("heal"), this);
    Label2 = new QLabel(QStringLiteral("SpellList Filter/Search"), this);
    filter = buttons::make_button(this, QStringLiteral("GO"), 60);
    Command2 = buttons::make_button(this, QStringLiteral("RESET"), 60);
    Command1 = buttons::make_picture_button(this, QStringLiteral("Go Back"));
    Image1 = new QLabel(this);
    Image1->setPixmap(scroll_picture(QColor(90, 160, 255)));
    Image2 = new QLabel(this);
    Image2->setPixmap(scroll_picture(QColor(255, 120, 60)));
    auto* layout = new QGridLayout(this);
    layout->addWidget(Image1, 0, 0, 2, 1);
    layout->addWidget(Label2, 0, 1, 1, 2);
    layout->addWidget(Image2, 0, 3, 2, 1);
    layout->addWidget(fltr, 1, 1, 1, 2);
    layout->addWidget(filter, 2, 1);
    layout->addWidget(Command2, 2, 2);
    layout->addWidget(spelllists, 3, 0, 1, 4);
    layout->addWidget(Command1, 4, 0, 1, 4, Qt::AlignRight);
    resize(330, 520);
    connect(filter, &ButtonEx::Click, this, &ALL_NPC_SPELL_LIST::filter_Click);
    connect(Command2, &ButtonEx::Click, this, &ALL_NPC_SPELL_LIST::Command2_Click);
    connect(Command1, &ButtonEx::Click, this, &ALL_NPC_SPELL_LIST::Command1_Click);
    // Comes last, because loading needs the grid and its two columns.
    populate_grid_with_spell_lists();
}

void ALL_NPC_SPELL_LIST::populate_grid_with_spell_lists()
{
    // If the connection or the query fails, the grid keeps the rows it had.
    if (!shared_db::reopen())
        return;
    data::Recordset& rs = *Module1::db_rs;
    try {
        rs.Open(QStringLiteral("SELECT id,name FROM npc_spells"), Module1::db_conn);
    } catch (const data::DbError& e) {
        shared_db::show_failure(QStringLiteral("Loading the spell lists"), e);
        return;
    }
    // Going through 0 rows drops what an earlier load or filter left before the new rows are made.
    spelllists->setRowCount(0);
    spelllists->setRowCount(rs.RecordCount());
    spelllists->setVisible(false);
    // Grid rows and columns count from 1, recordset fields from 0.
    for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
        spelllists->setCellValue(row, 1, rs.Fields(0).toLongLong());
        spelllists->setCellValue(row, 2, rs.text(1));
    }
    rs.Close();
    spelllists->setVisible(true);
}

void ALL_NPC_SPELL_LIST::filter_Click()
{
    const QString word = fltr->text();
    // Only rows still in the grid are tested, so filters add up: "heal" and then "greater" leaves
    // names with both words. An empty word is contained in every name and removes nothing.
    QVector<int> others;
    for (int row = spelllists->RowCount(); row >= 1; --row)
        if (!spelllists->CellText(row, 2).contains(word, Qt::CaseInsensitive))
            others << row;
    // The numbers were gathered from the bottom up and are removed in one call, after the loop, so
    // no row shifts while it is being tested.
    spelllists->RemoveRows(others);
}

void ALL_NPC_SPELL_LIST::Command2_Click() { populate_grid_with_spell_lists(); }

void ALL_NPC_SPELL_LIST::Command1_Click() { close(); }
