#pragma once

#include "Connection.h"
#include "MessageBox.h"
#include "TestDb.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

// Runs an action whose messages show in real modal boxes. While a box waits, a second session whose lock waits end
// after 1 s runs `sql`: it fails when the action still holds the rows. Each box is then closed.
struct ModalProbe {
    QStringList texts;     // the boxes shown
    QStringList failures;  // what the second session was refused while a box showed

    void run(const QString& sql, const std::function<void()>& action)
    {
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            try {
                data::Connection other;
                other.ConnectionString = testdb::connection_string();
                other.Open();
                other.Execute("SET SESSION innodb_lock_wait_timeout = 1");
                other.Execute(sql);
                other.Close();
            } catch (const data::DbError& e) {
                failures << e.message();
            }
            box->done(QMessageBox::Ok);
        });
        ui::script::end();
        poll.start();
        action();
        poll.stop();
        ui::script::begin();
    }
};
