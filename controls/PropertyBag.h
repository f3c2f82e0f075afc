#pragma once
#include <QFont>
#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>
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

    // Typed reads; a stored value of the wrong kind throws PropertyTypeError.
    bool readBool(const QString& key, bool def) const;
    int readInt(const QString& key, int def) const;
    quint32 readColor(const QString& key, quint32 def) const;
    QString readString(const QString& key, const QString& def) const;
    // A picture: none when absent or stored as none, else the stored (possibly empty) image.
    std::optional<QImage> readPicture(const QString& key) const;
    std::optional<QFont> readFont(const QString& key) const;

    // A picture or font as stored: none becomes an invalid value.
    static QVariant pictureValue(const std::optional<QImage>& p);
    static QVariant fontValue(const std::optional<QFont>& f);
    const std::vector<std::pair<QString, QVariant>>& entries() const { return entries_; }

private:
    std::vector<std::pair<QString, QVariant>> entries_;
};

// A stored value of the wrong kind for its key.
class PropertyTypeError : public std::runtime_error {
public:
    explicit PropertyTypeError(const QString& key);
};
