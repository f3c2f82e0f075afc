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
    if (value == def) return;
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
