#include "ItemSearchQuery.h"

#include "IGrid.h"
#include "Recordset.h"

namespace item_search {

namespace {

// Whether a ";" stands outside quoted text when the condition is read one way.
bool has_statement_break(const QString& s, bool backslash_escapes, bool executable_comments_as_code)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u';')
            return true;
        if (c == u'\'' || c == u'"' || c == u'`') {
            // Quoted text: runs to the closing quote; a doubled quote stays inside.
            for (++i; i < n; ++i) {
                if (backslash_escapes && c != u'`' && s[i] == u'\\') {
                    ++i;
                } else if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
            continue;
        }
        const bool line_comment =
            c == u'#' || (c == u'-' && i + 2 < n && s[i + 1] == u'-' && s[i + 2].isSpace());
        if (line_comment) {
            // Quotes inside a comment open nothing; a ";" there still counts.
            for (; i < n && s[i] != u'\n' && s[i] != u'\r'; ++i)
                if (s[i] == u';')
                    return true;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const bool executable = i + 2 < n && (s[i + 2] == u'!' || s[i + 2] == u'M');
            if (executable && executable_comments_as_code) {
                ++i;
                continue;
            }
            for (i += 2; i < n && !(s[i] == u'*' && i + 1 < n && s[i + 1] == u'/'); ++i)
                if (s[i] == u';')
                    return true;
            ++i;
        }
    }
    return false;
}

}  // namespace

QString condition_refusal(const QString& condition)
{
    // The server and a reader of the text may end a comment at different control characters (a "#" comment
    // ends only at LF, a "--" comment opens after any control character): the box takes one line without them.
    for (const QChar c : condition)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("The extra filter takes one line without control characters (line breaks, "
                                  "tabs and the like). Remove them and search again.");
    for (bool escapes : {true, false})
        for (bool code : {true, false})
            if (has_statement_break(condition, escapes, code))
                return QStringLiteral("The extra filter may hold one condition only: a \";\" outside quotes "
                                      "could start another statement. Remove the \";\" and search again.");
    return QString();
}

Statement build(const QString& condition, const QVariantList& params, const QString& extra)
{
    Statement st;
    st.refusal = condition_refusal(extra);
    if (st.refused())
        return st;
    st.sql = QStringLiteral("SELECT id, name FROM items WHERE ") + condition;
    if (!extra.isEmpty())
        st.sql += u' ' + extra;
    st.params = params;
    return st;
}

Statement by_name(const QString& part, const QString& extra)
{
    return build(QStringLiteral("name LIKE ?"), {QStringLiteral("%") + part + QStringLiteral("%")}, extra);
}

Statement by_id(const QString& id, const QString& extra) { return build(QStringLiteral("id = ?"), {id}, extra); }

void fill_grid(qv::IGrid& grid, data::Recordset& rs)
{
    const int count = rs.RecordCount();
    grid.setRedraw(false);
    grid.setRowCount(count);
    rs.MoveFirst();
    for (int i = 1; i <= count && !rs.Eof(); ++i, rs.MoveNext()) {
        const QByteArrayView id = rs.bytes(0);
        bool ok = false;
        const qlonglong n = QByteArray::fromRawData(id.data(), id.size()).toLongLong(&ok);
        grid.setCellValue(i, 1, ok ? QVariant(n) : rs.Fields(0));
        grid.setCellUtf8(i, 2, rs.bytes(1));
    }
    grid.setRedraw(true);
}

}  // namespace item_search
