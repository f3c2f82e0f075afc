#pragma once

#include "Connection.h"

#include <QList>
#include <QString>

// The n smallest ids from 1 that no row of table holds in column, in ascending order, found with one
// query whatever n (the table and column names come from the program's own lists).
QList<qint64> smallest_free_ids(const data::ConnectionPtr& conn, const QString& table, const QString& column, int n);
