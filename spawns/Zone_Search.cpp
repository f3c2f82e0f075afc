/*
 * Shows the zones in a read-only grid that is built and filled once, in the constructor, and lets
 * the buttons act on it. The grid is the only state the handlers use: one copies the current row's
 * short name into other windows, another passes the whole grid to zone_list to be written out.
 * Reading and writing the list is left to zone_list.
 */
#include "Zone_Search.h"

#include "Forms.h"
#include "MessageBox.h"
#include "NPC_EDIT.h"
#include "Spawn_Editor.h"
#include "Window.h"
#include "zone_list.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

QPixmap zone_picker_picture(int width, int height)
{
    QPixmap pm(width, height);
    pm.fill(QColor(0x20, 0x30, 0x48));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A compass over a dark map.
    const QPointF c(width / 2.0, height / 2.0);
    // The smaller side sets the radius, so the circle fits any shape: 96 by 96 gives 38.4, leaving
    // 9.6 pixels outside it for the pen.
    const qreal r = qMin(width, height) * 0.4;
    p.setPen(QPen(QColor(0xd8, 0xc0, 0x80), 2));
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(0xc0, 0x30, 0x30));
    // y grows downwards, so subtracting r puts the red tip at the top; the white half mirrors it.
    p.drawPolygon(QPolygonF{{c.x(), c.y() - r}, {c.x() - r / 5, c.y()}, {c.x() + r / 5, c.y()}});
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    p.drawPolygon(QPolygonF{{c.x(), c.y() + r}, {c.x() - r / 5, c.y()}, {c.x() + r / 5, c.y()}});
    return pm;
}

Zone_Search::Zone_Search(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zone Search"));
    ui::set_top_most(this);
    zonegrid = new qv::IGrid(this);
    zonegrid->setRowMode(true);
    zonegrid->setEditable(false);
    paste = new QPushButton(QStringLiteral("Use this Zone"), this);
    save_data = new QPushButton(QStringLiteral("Save Results"), this);
    done = new QPushButton(QStringLiteral("Ok,Go Back"), this);
    Image1 = new QLabel(this);
    Image1->setPixmap(zone_picker_picture(96, 96));
    Image1->setFixedSize(96, 96);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Image1);
    buttons->addWidget(paste);
    buttons->addWidget(save_data);
    buttons->addStretch(1);
    buttons->addWidget(done);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(zonegrid, 1);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(paste, &QPushButton::clicked, this, &Zone_Search::paste_Click);
    connect(save_data, &QPushButton::clicked, this, &Zone_Search::save_data_Click);
    connect(done, &QPushButton::clicked, this, &Zone_Search::done_Click);

    // The columns come first because fill writes cells by column number, 1 to 3.
    zone_list::add_columns(*zonegrid);
    zone_list::fill(*zonegrid);
}

void Zone_Search::paste_Click()
{
    // Data rows count from 1, so a smaller number means no zone is chosen and nothing is copied.
    const int row = zonegrid->CurRow();
    if (row < 1)
        return;
    const QString zone = zonegrid->CellText(row, 2);
    if (forms::loaded<NPC_EDIT>())
        forms::get<NPC_EDIT>()->zone_text->setText(zone);
    forms::get<Spawn_Editor>()->zonename->setText(zone);
}

void Zone_Search::save_data_Click()
{
    const QString problem = zone_list::write_results(*zonegrid);
    if (!problem.isEmpty())
        ui::msg_box(problem);
}

void Zone_Search::done_Click() { hide(); }
