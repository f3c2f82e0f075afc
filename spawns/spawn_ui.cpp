/*
 * Makes a button through the shared factory and fixes it at 24 pixels high.
 */
#include "spawn_ui.h"

#include "ButtonFactory.h"
#include "LiteBtnCtrl.h"

LiteBtnCtrl* make_lite(QWidget* parent, const QString& name, const QString& caption, int width)
{
    LiteBtnCtrl* b = buttons::make_light_button(parent, name, caption);
    b->setFixedSize(width, 24);
    return b;
}
