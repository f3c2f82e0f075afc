/*
 * Shows an in-memory race table in a grid and loads up to nine picture files for the row that is
 * pressed. The filter removes rows from the grid instead of hiding them, so repeated filters
 * narrow each other until RESET refills the list. Pictures are found by the id read back from the
 * pressed row, so they stay right on a filtered list.
 */
#include "race_form_view.h"

#include "Module1.h"
#include "Window.h"
#include "numbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int kPictureSize = 96;

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #f0e6c8; background: transparent;"));
    return l;
}

}  // namespace

race_form_view::race_form_view(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("RACES"));
    Image2 = new QLabel(this);
    Image2->setPixmap(QPixmap(QStringLiteral("resources/race_background.png")));
    Image2->setScaledContents(true);
    // The background goes to the bottom of the stacking order, so that it cannot cover the
    // controls.
    Image2->lower();

    races_list = new qv::IGrid(this);
    races_list->AddCol(QStringLiteral("RACEid"), 70);
    races_list->setColTypeFlag(1, 1);
    races_list->AddCol(QStringLiteral("RACE"), 135);
    races_list->setEditable(false);
    races_list->setRowMode(true);
    races_list->setFixedWidth(245);
    connect(races_list, &qv::IGrid::CellMouseEvent, this, &race_form_view::races_list_CellMouseEvent);

    Label2 = caption(QStringLiteral("Race Filter/Search"), this);
    fltr = new QLineEdit(QStringLiteral("orc"), this);
    filter = new QPushButton(QStringLiteral("GO"), this);
    Command2 = new QPushButton(QStringLiteral("RESET"), this);
    Command1 = new QPushButton(QStringLiteral("Done"), this);
    Label3 = caption(QStringLiteral("Race id goes into RACE field, and texture # goes into TEXTURE field in NPC editor"),
                     this);
    Label1 = caption(QStringLiteral("First Image=Texture 0, second=Texture 1 Females=Gender 1, texture 0"), this);

    const QPixmap logo(QStringLiteral("resources/race_logo.png"));
    auto* pictures = new QGridLayout;
    for (int k = 0; k < 9; ++k) {
        auto* box = new QLabel(this);
        box->setFixedSize(kPictureSize, kPictureSize);
        box->setScaledContents(true);
        box->setPixmap(logo);
        QSizePolicy keep = box->sizePolicy();
        keep.setRetainSizeWhenHidden(true);  // a hidden picture keeps its place
        box->setSizePolicy(keep);
        pictures->addWidget(box, k / 3, k % 3);
        Imagex[k] = box;
    }

    auto* search = new QHBoxLayout;
    search->addWidget(fltr, 1);
    search->addWidget(filter);
    search->addWidget(Command2);
    auto* right = new QVBoxLayout;
    right->addWidget(Label2);
    right->addLayout(search);
    right->addLayout(pictures);
    right->addWidget(Label3);
    right->addWidget(Label1);
    right->addStretch(1);
    right->addWidget(Command1);
    auto* top = new QHBoxLayout(this);
    top->addWidget(races_list);
    top->addLayout(right);
    resize(600, 520);

    connect(filter, &QPushButton::clicked, this, &race_form_view::filter_Click);
    connect(Command2, &QPushButton::clicked, this, &race_form_view::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &race_form_view::Command1_Click);

    ui::set_top_most(this);
    Module1::set_window_alpha(this, 240);
    fill_list();
}

// Always the 635 rows of the race table, the id as a number.
void race_form_view::fill_list()
{
    // Going through zero rows drops whatever a filter has left before the full number is set.
    races_list->setRowCount(0);
    races_list->setRowCount(Module1::race_count);
    for (int i = 1; i <= Module1::race_count; ++i) {
        // The same i serves as grid row and table index, both from 1, so element 0 of the table is
        // not read.
        const auto& row = Module1::race_table.at(size_t(i));
        races_list->setCellValue(i, 1, text::leading_number(row[1]));
        races_list->setCellValue(i, 2, row[2]);
    }
}

void race_form_view::filter_Click()
{
    const QString part = fltr->text();
    QVector<int> gone;
    // Row numbers are gathered first and removed in one call, so no removal shifts a row still to
    // be tested. An empty filter text is contained in every name and removes nothing.
    for (int row = races_list->RowCount(); row >= 1; --row)
        if (!races_list->CellText(row, 2).contains(part, Qt::CaseInsensitive))
            gone << row;
    races_list->RemoveRows(gone);
}

void race_form_view::Command2_Click() { fill_list(); }

void race_form_view::Command1_Click() { close(); }

void race_form_view::races_list_CellMouseEvent(int, int row, int)
{
    // Data rows start at 1; a press reported with row 0 leaves the pictures as they are.
    if (row == 0)
        return;
    qint32 id = 0;
    // An id that does not fit 32 bits falls back to 0, and the pictures of id 0 are looked for.
    if (!text::to_int32(races_list->CellNumber(row, 1), id))
        id = 0;
    for (int k = 0; k < 9; ++k) {
        // Each picture is hidden first and shown again only when its file has loaded, so a race
        // without some files leaves gaps instead of the previous race's pictures.
        Imagex[k]->hide();
        // The letter follows k: for id 12, k = 0 looks for 12a.jpg and k = 8 for 12i.jpg.
        const QString path = QStringLiteral("resources/images/%1%2.jpg").arg(id).arg(QChar(u'a' + k));
        if (!Module1::file_exists(path))
            continue;
        const QPixmap picture(path);
        if (picture.isNull())
            continue;
        Imagex[k]->setPixmap(picture);
        Imagex[k]->show();
    }
}

void race_form_view::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The background belongs to no layout, so it has to be stretched by hand on every resize.
    Image2->setGeometry(rect());
}
