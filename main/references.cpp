/*
 * Lays out a fixed-size window with a text box above one button; callers fill output themselves.
 */
#include "references.h"

#include "Module1.h"
#include "Window.h"

#include <QFontMetricsF>

references::references(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("References"));
    setFixedSize(353, 465);
    output = new QPlainTextEdit(this);
    output->setGeometry(0, 8, 353, 433);
    output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines wider than the box wrap, so no sideways scrolling is needed.
    output->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont f(QStringLiteral("Arial Black"));
    f.setPointSizeF(8.25);
    f.setWeight(QFont::Black);
    output->setFont(f);
    // Tab stops every eight average characters, as a Windows text box puts them: the tables line up.
    output->setTabStopDistance(QFontMetricsF(f).averageCharWidth() * 8);
    QPalette colours = output->palette();
    // Base is the box's background and Text its letters; the palette is copied, changed and set
    // back on this box alone.
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::yellow);
    output->setPalette(colours);
    done = new QPushButton(QStringLiteral("Done"), this);
    done->setGeometry(0, 440, 353, 25);
    connect(done, &QPushButton::clicked, this, &references::done_Click);
    ui::set_top_most(this);
    Module1::set_window_alpha(this, 220);
}

// Hiding keeps the window and its text alive for the next caller.
void references::done_Click() { hide(); }
