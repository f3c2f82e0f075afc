#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

// The connection tester's only window: four values, one test.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    QLineEdit* user;
    QLineEdit* pass;
    QLineEdit* db;
    QLineEdit* server;
    QPushButton* remove;

    QString connection_string() const;

    // How a result is shown and how the program ends; tests replace them.
    std::function<void(const QString&)> show_message;
    std::function<void()> end_program;

private slots:
    void remove_Click();
};
