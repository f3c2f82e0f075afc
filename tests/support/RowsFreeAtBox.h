#pragma once

#include "Connection.h"
#include "MessageBox.h"
#include "TestDb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Lets the real message boxes show and, while each one waits for the user, runs `statements` on a second
// connection that waits at most 1 s for a lock, then answers the box with OK. A statement refused then (the
// action still holds the rows while its box waits) is kept in `refused`; the statements' changes are kept.
class RowsFreeAtBox {
public:
    explicit RowsFreeAtBox(QStringList statements) : statements_(std::move(statements))
    {
        conn_->ConnectionString = testdb::connection_string();
        conn_->Open();
        conn_->Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1"));
        ui::script::end();
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer_open_box(); });
        poll_.start(5);
    }
    ~RowsFreeAtBox() { ui::script::begin(); }

    QStringList boxes;    // the texts shown
    QStringList refused;  // "statement: what the server said"

private:
    void answer_open_box()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->text();
        for (const QString& sql : statements_) {
            try {
                conn_->Execute(sql);
            } catch (const data::DbError& e) {
                refused << sql + QStringLiteral(": ") + e.message();
            }
        }
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QStringList statements_;
    data::ConnectionPtr conn_ = std::make_shared<data::Connection>();
    QTimer poll_;
};
