#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace ui {

// A multi-line text box whose text reads and writes with CR LF line breaks, as the files and the other
// windows exchange it; on screen each line is a line. Change() fires on every change of the text, by the
// user or from code.
class CrLfTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CrLfTextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // Appends at the end of the current text.
    void append_text(const QString& text);

signals:
    void Change();
};

}  // namespace ui
