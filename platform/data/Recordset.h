#pragma once

#include "Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

namespace data {

enum class CursorType { ForwardOnly, Keyset, Dynamic, Static };
enum class LockType { ReadOnly, Pessimistic, Optimistic, BatchOptimistic };
enum class FieldKind { Integer, Real, Text };

// A client-side result set: the whole result is fetched when it opens, so
// RecordCount is known at once and the rows can be walked freely.
class Recordset {
public:
    Recordset() = default;

    void Open(const QString& sql, const ConnectionPtr& conn, CursorType = CursorType::Static,
              LockType = LockType::Optimistic, const QVariantList& params = {});
    void Close();
    bool is_open() const { return open_; }

    int RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void Move(int n);  // counted from the first row
    int position() const { return pos_; }

    int FieldCount() const;
    QString FieldName(int index) const;
    QStringList field_names() const;
    int field_index(const QString& name) const;  // -1 when absent; ignores case
    FieldKind field_kind(int index) const;

    // Value of a field of the current row; null QVariant for NULL.
    QVariant Fields(int index) const;
    QVariant Fields(const QString& name) const;
    bool is_null(int index) const;
    // Raw text of a field (empty for NULL); cheap, no conversion.
    QString text(int index) const;

    // Insert one row into the table of the (empty) query this set was opened on.
    void AddNew();
    void set_field(const QString& name, const QVariant& value);
    void Update();

private:
    void require_open() const;
    void require_row() const;
    const char* cell(int row, int col, int* len) const;

    ConnectionPtr conn_;
    bool open_ = false;
    QString table_;
    QStringList names_;
    std::vector<FieldKind> kinds_;
    std::vector<char> blob_;
    std::vector<long long> offsets_;  // per cell; -1 = NULL
    std::vector<int> lengths_;
    int rows_ = 0;
    int pos_ = 0;
    bool adding_ = false;
    std::vector<std::pair<QString, QVariant>> pending_;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

}  // namespace data
