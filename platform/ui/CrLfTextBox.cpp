/*
 * Holds text with LF breaks inside the QPlainTextEdit and converts at its edges: setText() and
 * append_text() go through to_screen(), and text() puts CR LF back.
 */
#include "CrLfTextBox.h"

#include <QTextCursor>

namespace ui {

namespace {

QString to_screen(QString text)
{
    // Pairs go first; otherwise each CR LF would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

CrLfTextBox::CrLfTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::textChanged, this, &CrLfTextBox::Change);
}

QString CrLfTextBox::text() const
{
    QString t = toPlainText();
    t.replace(u'\n', QLatin1String("\r\n"));
    return t;
}

void CrLfTextBox::setText(const QString& text) { setPlainText(to_screen(text)); }

void CrLfTextBox::append_text(const QString& text)
{
    if (text.isEmpty())
        return;
    // A separate cursor inserts the text, so a selection made by the user is not replaced.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(to_screen(text));
}

}  // namespace ui
