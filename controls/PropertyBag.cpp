/*
 * Keeps a control's settings as an ordered list of key and variant pairs. The typed readers all go
 * through ReadProperty() and then check the kind of what came back, so a default passes the same
 * check as a stored value.
 */
#include "PropertyBag.h"

PropertyBag::PropertyBag(std::initializer_list<std::pair<QString, QVariant>> entries)
    : entries_(entries)
{
}

QVariant PropertyBag::ReadProperty(const QString& key, const QVariant& def) const
{
    for (const auto& [k, v] : entries_)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
    return def;
}

void PropertyBag::WriteProperty(const QString& key, const QVariant& value, const QVariant& def)
{
    // Defaults are left out, so reader and writer must use the same default for a key, or the
    // value changes on reload.
    if (value == def) return;
    // Appends without replacing: after a second write the earlier entry is still the one read.
    entries_.emplace_back(key, value);
}

bool PropertyBag::contains(const QString& key) const
{
    for (const auto& entry : entries_)
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

PropertyTypeError::PropertyTypeError(const QString& key)
    : std::runtime_error(("Invalid property value: " + key).toStdString())
{
}

namespace {

bool is_number(const QVariant& v)
{
    // Bools count as numbers, so a stored true reads as 1 through readInt(), and a stored 0 as
    // false through readBool().
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

bool PropertyBag::readBool(const QString& key, bool def) const
{
    const QVariant v = ReadProperty(key, def);
    if (!is_number(v)) throw PropertyTypeError(key);
    return v.toBool();
}

int PropertyBag::readInt(const QString& key, int def) const
{
    const QVariant v = ReadProperty(key, def);
    if (!is_number(v)) throw PropertyTypeError(key);
    return int(v.toLongLong());
}

quint32 PropertyBag::readColor(const QString& key, quint32 def) const
{
    const QVariant v = ReadProperty(key, def);
    if (!is_number(v)) throw PropertyTypeError(key);
    // Going through 64 bits keeps system colours stored as negative ints: -2147483633 becomes
    // 0x8000000F.
    return quint32(v.toLongLong());
}

QString PropertyBag::readString(const QString& key, const QString& def) const
{
    const QVariant v = ReadProperty(key, def);
    // Numbers are not turned into text; they throw.
    if (v.typeId() != QMetaType::QString) throw PropertyTypeError(key);
    return v.toString();
}

std::optional<QImage> PropertyBag::readPicture(const QString& key) const
{
    const QVariant v = ReadProperty(key, QVariant());
    // An invalid value means no picture, whether the key is absent or was stored that way.
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() != QMetaType::QImage) throw PropertyTypeError(key);
    return v.value<QImage>();
}

std::optional<QFont> PropertyBag::readFont(const QString& key) const
{
    const QVariant v = ReadProperty(key, QVariant());
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() != QMetaType::QFont) throw PropertyTypeError(key);
    return v.value<QFont>();
}

QVariant PropertyBag::pictureValue(const std::optional<QImage>& p)
{
    // Keeps "no picture" apart from an empty image, which is stored as a valid value.
    return p ? QVariant(*p) : QVariant();
}

QVariant PropertyBag::fontValue(const std::optional<QFont>& f)
{
    return f ? QVariant(*f) : QVariant();
}
