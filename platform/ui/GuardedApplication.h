#pragma once

#include <QApplication>

namespace ui {

// The editor's application object: a failure that escapes an event handler stops that action with a
// message naming it, and the program goes on, instead of ending the program.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
