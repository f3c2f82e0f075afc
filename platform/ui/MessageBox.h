#pragma once

#include <QString>
#include <QStringList>

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// A modal message box; waits until the user answers.
Answer msg_box(const QString& text, Buttons b = Buttons::Ok, const QString& title = "Quorvane");

// A modal input box; Cancel gives an empty text.
QString input_box(const QString& prompt, const QString& title = "Quorvane",
                  const QString& deflt = QString());

// Test scripting. Between begin() and end() no dialog shows: every message
// text and input prompt is recorded in shown(), and the boxes take their
// answers from the queues. With no queued answer a message box answers Ok
// (Ok, OkCancel) or Yes (YesNo, YesNoCancel), and an input box answers its
// default text. A queued answer that the box does not offer is still returned.
namespace script {

void begin();  // also clears the record and the queues
void end();
bool active();
QStringList& shown();
QString last();  // the last text shown, or empty
void answer(Answer a);
void answer_input(const QString& text);

}  // namespace script
}  // namespace ui
