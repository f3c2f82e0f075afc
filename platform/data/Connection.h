#pragma once

#include "DbError.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class Statement;

enum class CursorLocation { Server, Client };

// Counts every statement sent to a server by any connection of this process.
long long statements_sent();

// How long a connection waits for a silent server (the network or the server down): to connect, and for the
// answer to a statement (longer than the session's lock wait and any statement the programs send).
struct Timeouts {
    int connect_seconds = 15;
    int answer_seconds = 30;
};
Timeouts timeouts();
// For every connection opened after it (tests use short limits).
void set_timeouts(Timeouts t);

// An ODBC connection. Values always travel as bound parameters: a QVariant
// that is null goes as NULL, an integer or a double as a number, anything else as text.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QString ConnectionString;
    CursorLocation cursor_location = CursorLocation::Client;

    // Opens with the connection string and the time limits of timeouts(); a server that does not answer in time
    // throws a DbError whose no_answer() holds.
    void Open();
    void Close();
    // False once closed, and once a statement found the connection lost: nothing more is sent on it.
    bool is_open() const;

    // Runs one statement; returns the row count the driver reports. With the editor's connection options
    // (OPTION 18475 holds "return matched rows") an UPDATE counts the rows it matched, not those it changed:
    // setting a row to the value it already holds counts 1, and 0 means no row matched.
    long long Execute(const QString& sql, const QVariantList& params = {});

    // Runs one statement once per set of values, prepared once (each run counts as a statement sent); stops
    // at the first run that fails. Returns the row counts added up.
    long long ExecuteEach(const QString& sql, const std::vector<QVariantList>& param_sets);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool in_transaction() const { return in_transaction_; }

    // Statements sent through this connection.
    long long statements_sent() const { return sent_; }

    // Internal: a prepared and executed statement handle for the result set.
    std::unique_ptr<Statement> run(const QString& sql, const QVariantList& params);

private:
    void set_autocommit(bool on);
    void timed(const std::function<void()>& call);
    void prepare(void* h, QByteArray& text);
    [[noreturn]] void failed(const DbError& e, const QElapsedTimer& waited);
    void require_open() const;
    void* dbc_ = nullptr;
    bool open_ = false;
    bool in_transaction_ = false;
    long long sent_ = 0;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// Quotes a connection-string value so that it cannot add or change attributes.
QString odbc_value(const QString& value);

}  // namespace data
