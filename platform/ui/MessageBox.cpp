/*
 * Puts up modal message and input boxes or, while scripting is active, records their texts and
 * answers from queues without opening a window. One Script object holds the flag, the record and
 * both queues: msg_box and input_box look at it first, and the functions in the script namespace
 * change it. Answers have to be queued after begin(), which replaces the whole object.
 */
#include "MessageBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QQueue>

namespace ui {

namespace {

struct Script {
    bool active = false;
    QStringList shown;
    QQueue<Answer> answers;
    QQueue<QString> inputs;
};

Script& state()
{
    static Script s;
    return s;
}

Answer default_answer(Buttons b)
{
    return (b == Buttons::YesNo || b == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok;
}

QMessageBox::StandardButtons standard_buttons(Buttons b)
{
    switch (b) {
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

Answer to_answer(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::Ok;
    }
}

}  // namespace

Answer msg_box(const QString& text, Buttons b, const QString& title)
{
    Script& s = state();
    if (s.active) {
        s.shown << text;
        return s.answers.isEmpty() ? default_answer(b) : s.answers.dequeue();
    }
    // A box shown while an action's busy cursor is up shows the ordinary one: it waits for the user.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow goes on top of the busy cursor and is popped after
    // the box closes, so the pop must happen only if this push did.
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::NoIcon, title, text, standard_buttons(b), QApplication::activeWindow());
    // Closing the box by its frame gives Cancel where it is offered, else the only answer.
    if (b == Buttons::OkCancel || b == Buttons::YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    const Answer answer = to_answer(box.exec());
    if (busy)
        QApplication::restoreOverrideCursor();
    return answer;
}

QString input_box(const QString& prompt, const QString& title, const QString& deflt)
{
    Script& s = state();
    if (s.active) {
        s.shown << prompt;
        return s.inputs.isEmpty() ? deflt : s.inputs.dequeue();
    }
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, deflt, &ok);
    // Cancel and an accepted empty line both give a text whose isEmpty() is true.
    return ok ? text : QString();
}

namespace script {

void begin()
{
    Script& s = state();
    s = Script();
    s.active = true;
}

// This empties the record too, so shown() and last() must be read before it.
void end() { state() = Script(); }

bool active() { return state().active; }

QStringList& shown() { return state().shown; }

QString last() { return state().shown.isEmpty() ? QString() : state().shown.last(); }

// Answers leave in the order queued: after answer(No) and answer(Cancel), the next two message
// boxes return No, then Cancel.
void answer(Answer a) { state().answers.enqueue(a); }

void answer_input(const QString& text) { state().inputs.enqueue(text); }

}  // namespace script
}  // namespace ui
