#include "ButtonFactory.h"

#include "ButtonEx.h"
#include "LiteBtnCtrl.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace buttons {

namespace {

// A plate with the words drawn in it.
QImage words_picture(const QString& words, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(70, 96, 140));
    shade.setColorAt(1, QColor(30, 44, 78));
    p.fillRect(image.rect(), shade);
    p.setPen(QColor(200, 210, 230));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    QFont font = p.font();
    font.setPixelSize(qMax(9, size.height() / 2 - 1));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(image.rect(), Qt::AlignCenter, words);
    return image;
}

}  // namespace

ButtonEx* make_button(QWidget* parent, const QString& caption, int width)
{
    ButtonExSettings s = ButtonExSettings::newButton();
    s.Caption = caption;
    auto* b = new ButtonEx(s, parent);
    b->setFixedSize(width, 26);
    return b;
}

ButtonEx* make_picture_button(QWidget* parent, const QString& words, QSize size)
{
    ButtonExSettings s = ButtonExSettings::newButton();
    s.Caption.clear();
    s.Picture = words_picture(words, size - QSize(6, 6));
    // The face puts a picture 6 pixels in from its top left corner: move the plate back so that it sits
    // centred inside the frame instead of covering its right and bottom edges.
    s.PictureOffsetX = -3;
    s.PictureOffsetY = -3;
    auto* b = new ButtonEx(s, parent);
    b->setFixedSize(size);
    b->setToolTip(words);
    return b;
}

LiteBtnCtrl* make_light_button(QWidget* parent, const QString& name, const QString& caption)
{
    LiteBtnCtrlSettings s;
    s.Caption = caption;
    return new LiteBtnCtrl(name, s, parent);
}

LiteBtnCtrl* make_line_button(QWidget* parent, const QString& name, const QString& caption, const QRect& at)
{
    LiteBtnCtrl* b = make_light_button(parent, name, caption);
    b->setCaptionStyle(1);
    if (at.isValid())
        b->setGeometry(at);
    return b;
}

}  // namespace buttons
