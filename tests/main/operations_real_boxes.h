/*
 * A modal box blocks the code that opened it, so a timer looks for one every 5 ms from inside the
 * box's own event loop and presses the next answer. Scripted answers are off for as long as the
 * object lives.
 */
#pragma once

#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Lets the real message boxes show (no script) and answers each as it comes up, recording its text and buttons.
class RealBoxes {
public:
    struct Box {
        QString text;
        QMessageBox::StandardButtons buttons;
        bool operator==(const Box&) const = default;
    };

    explicit RealBoxes(QList<QMessageBox::StandardButton> answers) : answers_(std::move(answers))
    {
        ui::script::end();
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer_open_box(); });
        poll_.start(5);
    }
    ~RealBoxes() { ui::script::begin(); }

    QList<Box> boxes;

private:
    void answer_open_box()
    {
        // Null when no modal window is open or it is no message box; the next tick looks again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << Box{box->text(), box->standardButtons()};
        // Once the answers are used up, further boxes get OK.
        const auto answer = answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
        // A box without the wanted button is rejected, so that the test does not hang.
        if (QAbstractButton* b = box->button(answer))
            b->click();
        else
            box->reject();
    }

    QList<QMessageBox::StandardButton> answers_;
    QTimer poll_;
};
