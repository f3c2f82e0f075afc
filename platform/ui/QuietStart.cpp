/*
 * Prepares process-wide state: the environment variable for the runtime folder, and a Qt message
 * handler that drops selected messages. The installed filtered_handler asks is_known_harmless
 * about each message and passes the others to the handler saved in previous_handler.
 */
#include "QuietStart.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <unistd.h>

namespace ui {

namespace {

QtMessageHandler previous_handler = nullptr;

void filtered_handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (is_known_harmless(type, context.category, text))
        return;
    if (previous_handler)
        previous_handler(type, context, text);
}

}  // namespace

void prepare_runtime_folder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + user;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Reads the folder's actual state after the two calls above, so a failed mkpath or a folder of
    // another user leaves the variable unset.
    const QFileInfo info(folder);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Only a folder of our own that others cannot enter qualifies; otherwise Qt says what is wrong.
    if (info.isDir() && info.ownerId() == ::getuid() && !(info.permissions() & others))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

bool is_known_harmless(QtMsgType type, const char* category, const QString& text)
{
    if (type != QtWarningMsg && type != QtDebugMsg && type != QtInfoMsg)
        return false;
    const QByteArray cat(category ? category : "");
    if (cat.startsWith("qt.multimedia."))
        return true;
    return text.startsWith(QLatin1String("PulseAudioService:"));
}

// Call this once: a second call would save filtered_handler as its own predecessor, and a message
// passed on would recurse without end.
void quiet_known_harmless_warnings() { previous_handler = qInstallMessageHandler(filtered_handler); }

}  // namespace ui
