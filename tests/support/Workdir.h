#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh working folder for one test: db.ini for the test database, a copy
// of resources/, and the current folder moved into it until the end.
class Workdir {
public:
    explicit Workdir(bool with_db_ini = true);
    ~Workdir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& content) const;
    QByteArray read(const QString& name) const;
    void write_db_ini(const QString& password) const;
    void write_db_ini(const QString& user, const QString& password) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};
