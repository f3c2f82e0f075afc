#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

// The shared pop-up text window for reference lists: callers write the whole list into
// `output` and show the window. It stays on top, slightly translucent; "Done" only hides it.
class references : public QWidget {
    Q_OBJECT
public:
    explicit references(QWidget* parent = nullptr);

    QPlainTextEdit* output;
    QPushButton* done;

    void done_Click();
};
