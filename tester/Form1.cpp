/*
 * Four text boxes and a button collect the parts of an ODBC connection string. A click builds that
 * string from the boxes' current text, opens a connection and reads from the items table. Either
 * outcome goes through show_message, and end_program then runs, so one start of the program gives
 * one test.
 */
#include "Form1.h"

#include "Connection.h"
#include "DbError.h"
#include "Recordset.h"
#include "TesterDefaults.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

namespace {

QLineEdit* add_box(QGridLayout* grid, QWidget* parent, const QString& label, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    // Read once, before the box is added: the box raises rowCount, and a second call would put the
    // label one row lower.
    int row = grid->rowCount();
    grid->addWidget(box, row, 0);
    grid->addWidget(new QLabel(label, parent), row, 1);
    return box;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("MySQL TEST"));
    auto* grid = new QGridLayout(this);
    user = add_box(grid, this, QStringLiteral("User Name"), QStringLiteral(QV_TESTER_USER));
    pass = add_box(grid, this, QStringLiteral("Password"), QStringLiteral(QV_TESTER_PASSWORD));
    pass->setEchoMode(QLineEdit::Password);
    db = add_box(grid, this, QStringLiteral("DB"), QStringLiteral(QV_TESTER_DATABASE));
    server = add_box(grid, this, QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    remove = new QPushButton(QStringLiteral("TEST CONNECTION"), this);
    grid->addWidget(remove, grid->rowCount(), 0, 1, 2);
    setTabOrder(user, pass);
    setTabOrder(pass, db);
    setTabOrder(db, server);
    setTabOrder(server, remove);
    connect(remove, &QPushButton::clicked, this, &Form1::remove_Click);
    show_message = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    end_program = [] { QCoreApplication::exit(0); };
}

QString Form1::connection_string() const
{
    using data::odbc_value;
    // The four values go in with one arg call, so a password that contains %1 is not taken for a
    // place marker.
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;OPTION=18475")
        .arg(odbc_value(server->text()), odbc_value(db->text()), odbc_value(user->text()),
             odbc_value(pass->text()));
}

void Form1::remove_Click()
{
    remove->setText(QStringLiteral("TESTING..."));
    // Open blocks the event loop, so the new caption is painted at once.
    remove->repaint();
    QString result = QStringLiteral("MYSQL Connection SUCCESS");
    try {
        auto conn = std::make_shared<data::Connection>();
        conn->ConnectionString = connection_string();
        conn->cursor_location = data::CursorLocation::Client;
        conn->Open();
        data::Recordset rs;
        // A login alone is not enough: a database without an items table also counts as failed.
        rs.Open(QStringLiteral("SELECT MIN(id) from items"), conn);
    } catch (const data::DbError&) {
        result = QStringLiteral("MYSQL Connection FAILED!");
    }
    show_message(result);
    end_program();
}
