/*
 * Lists the files of the picture folder and shows a page of them in a grid of slots. names_ holds
 * the file names, and current_indx says which of them belongs in slot 0. A click in the list or on
 * Next Page moves current_indx and calls display_images, which refills the slots and may wrap the
 * index. A click on a shown picture strips its file name down to the number and puts that into
 * idnum.
 */
#include "Weapon_Shield_View.h"

#include "ButtonEx.h"
#include "ButtonFactory.h"
#include "ClickLabel.h"
#include "Window.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

const QString Weapon_Shield_View::kFolder = QStringLiteral("resources/Weapon_Images");

namespace {

// The picture slots per page. It must match the size of Imagex, and nm keeps its fixed labels from
// index 15 on, right after the slots' names.
constexpr int kSlots = 15;
constexpr int kPicture = 80;
const QString kEmptyPicture = QStringLiteral("resources/vuzarorev.bmp");

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

}  // namespace

Weapon_Shield_View::Weapon_Shield_View(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Weapon and Shield Viewer"));
    File1 = new QListWidget(this);
    File1->setFixedWidth(170);
    auto* pictures = new QGridLayout;
    for (int k = 0; k < kSlots; ++k) {
        // Each slot: the picture with its name under it, in a cell of fixed size.
        auto* cell = new QWidget(this);
        cell->setFixedSize(124, kPicture + 22);
        auto* image = new ClickLabel(cell);
        image->setGeometry((124 - kPicture) / 2, 0, kPicture, kPicture);
        image->setScaledContents(true);
        image->setCursor(Qt::PointingHandCursor);
        // k is captured by value, so each picture keeps its own slot number after the loop has
        // moved on.
        connect(image, &ClickLabel::clicked, this, [this, k] { Imagex_Click(k); });
        auto* name = new QLabel(QStringLiteral(">"), cell);
        name->setAlignment(Qt::AlignHCenter);
        name->setGeometry(0, kPicture + 2, 124, 18);
        // Five slots to a row: slot 7 goes to row 1, column 2.
        pictures->addWidget(cell, k / 5, k % 5);
        Imagex[k] = image;
        nm[k] = name;
    }
    nm[15] = caption(QStringLiteral("Number to use for Editor"), this);
    nm[16] = caption(QStringLiteral("Select to show Graphic"), this);
    nm[17] = caption(QStringLiteral("The Weapon/Shield numbers go into d_meele_texture1and 2 fields in the table. "
                                    "These are all the way to the right of the grid"),
                     this);
    nm[15]->setMinimumWidth(150);
    idnum = new QLineEdit(QStringLiteral("0"), this);
    idnum->setFixedWidth(120);
    Next_Page = buttons::make_button(this, QStringLiteral("Next Page"), 110);
    done = buttons::make_button(this, QStringLiteral("Done"), 110);

    auto* list = new QVBoxLayout;
    list->addWidget(nm[16]);
    list->addWidget(File1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(nm[15]);
    bottom->addWidget(idnum);
    bottom->addStretch(1);
    bottom->addWidget(Next_Page);
    bottom->addWidget(done);
    auto* right = new QVBoxLayout;
    right->addLayout(pictures);
    right->addLayout(bottom);
    auto* top = new QHBoxLayout;
    top->addLayout(list);
    top->addLayout(right, 1);
    // The long note has a line of its own across the window, clear of the pictures' names.
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top, 1);
    whole->addWidget(nm[17]);
    // Keeps the window from being made smaller than its contents need.
    whole->setSizeConstraint(QLayout::SetMinimumSize);

    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { File1_Click(File1->row(item)); });
    connect(Next_Page, &ButtonEx::Click, this, &Weapon_Shield_View::Next_Page_Click);
    connect(done, &ButtonEx::Click, this, &Weapon_Shield_View::done_Click);

    ui::set_top_most(this);
    // File1 is filled from this list in the same order, so a row number in File1 is also an index
    // into names_. Sorting or filtering one without the other would make a click show the wrong
    // picture. A missing folder gives an empty list.
    names_ = QDir(kFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    File1->addItems(names_);
    // With 500 names or fewer this index is past the end, so display_images wraps and the first
    // page opens at the beginning of the list.
    current_indx = 500;
    display_images(current_indx);
}

QString Weapon_Shield_View::entry(int index) const
{
    // Any index outside the list, including the -1 used after a wrap, gives an empty name instead
    // of an invalid access.
    return index >= 0 && index < names_.size() ? names_[index] : QString();
}

void Weapon_Shield_View::clear_images()
{
    const QPixmap empty(kEmptyPicture);
    for (int k = 0; k < kSlots; ++k) {
        Imagex[k]->setPixmap(empty);
        // Hidden is the mark of an empty slot, and Imagex_Click relies on it. display_images shows
        // a slot again only once it has a picture.
        Imagex[k]->hide();
        nm[k]->setText(QStringLiteral(">"));
    }
}

void Weapon_Shield_View::display_images(int& current_indx)
{
    clear_images();
    for (int k = 0; k < kSlots; ++k) {
        const QString name = entry(current_indx + k);
        if (k == 0 && name.isEmpty()) {
            // The parameter is a reference, so the wrap is kept for the next page. Slot 0 stays
            // empty this time and slot 1 reads entry -1 + 1 = 0, which puts the first 14 names in
            // slots 1 to 14.
            current_indx = -1;  // past the end: start over at the beginning
            continue;
        }
        if (name.isEmpty())
            continue;
        const QPixmap picture(kFolder + u'/' + name);
        // The file still takes up its slot, so the names after it keep their places.
        if (picture.isNull())
            continue;  // not a picture: the slot stays empty
        Imagex[k]->setPixmap(picture);
        Imagex[k]->show();
        nm[k]->setText(name);
    }
}

void Weapon_Shield_View::File1_Click(int index)
{
    clear_images();
    current_indx = index;
    display_images(current_indx);
}

void Weapon_Shield_View::Next_Page_Click()
{
    // One less than the number of slots, so the last picture of a page comes back in slot 0 of the
    // next. After a wrapped page, -1 + 14 = 13, the entry that was just in slot 14.
    current_indx += 14;
    display_images(current_indx);
}

void Weapon_Shield_View::Imagex_Click(int k)
{
    // isHidden reports only this label's own state, so an empty slot is told apart by the hide()
    // in clear_images.
    if (Imagex[k]->isHidden())
        return;
    QString number = nm[k]->text();
    // "shield_205.jpg" becomes "205". The match is case-sensitive, and a name without these parts
    // goes into idnum unchanged.
    number.remove(QStringLiteral(".jpg")).remove(QStringLiteral("shield_")).remove(QStringLiteral("weapon_"));
    idnum->setText(number);
}

void Weapon_Shield_View::done_Click() { close(); }
