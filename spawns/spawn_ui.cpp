#include "spawn_ui.h"

#include "LiteBtnCtrl.h"

LiteBtnCtrl* make_lite(QWidget* parent, const QString& name, const QString& caption, int width)
{
    auto* b = new LiteBtnCtrl(name, parent);
    b->setCaption(caption);
    b->setFixedSize(width, 24);
    return b;
}
