#pragma once
#include <QString>
#include <QVariant>
#include <stdexcept>
#include <utility>
#include <vector>

// A placed control's design settings: keys in the order written, matched without regard
// to letter case; a key may appear twice (the first entry wins).
class PropertyBag {
public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<std::pair<QString, QVariant>> entries);

    // The stored value, or def when the key is absent.
    QVariant ReadProperty(const QString& key, const QVariant& def) const;
    // Stores the value unless it equals def.
    void WriteProperty(const QString& key, const QVariant& value, const QVariant& def);

    bool contains(const QString& key) const;
    const std::vector<std::pair<QString, QVariant>>& entries() const { return entries_; }

private:
    std::vector<std::pair<QString, QVariant>> entries_;
};

// A stored value of the wrong kind for its key.
class PropertyTypeError : public std::runtime_error {
public:
    explicit PropertyTypeError(const QString& key);
};
