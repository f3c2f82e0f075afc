#pragma once

#include "ButtonEx.h"
#include "LiteBtnCtrl.h"

namespace tool_ui {

// A light flat button placed with its caption.
inline LiteBtnCtrl* light_button(QWidget* parent, const char* name, const QString& caption)
{
    LiteBtnCtrlSettings s;
    s.Caption = caption;
    return new LiteBtnCtrl(QString::fromLatin1(name), s, parent);
}

// A skinnable button placed with its caption and the control's default look.
inline ButtonEx* skin_button(QWidget* parent, const QString& caption)
{
    ButtonExSettings s = ButtonExSettings::newButton();
    s.Caption = caption;
    return new ButtonEx(s, parent);
}

}  // namespace tool_ui
