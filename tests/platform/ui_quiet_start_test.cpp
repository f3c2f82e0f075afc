/*
 * Sends log messages through the warning filter and records what comes out at the other end. Two
 * media warnings must vanish while the rest arrive in order.
 */
#include "QuietStart.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {

QStringList passed;

void recorder(QtMsgType, const QMessageLogContext&, const QString& text) { passed << text; }

Q_LOGGING_CATEGORY(player, "qt.multimedia.player")
Q_LOGGING_CATEGORY(other, "qt.qpa.xcb")

// Only the media warnings of a machine without sound are dropped; errors and other warnings pass.
TEST(QuietStart, DropsOnlyKnownHarmlessWarnings)
{
    // The recorder goes in before the filter, so that messages the filter lets through reach it.
    const QtMessageHandler before = qInstallMessageHandler(recorder);
    ui::quiet_known_harmless_warnings();
    passed.clear();
    qCWarning(player) << "Failed to connect: Connection refused";
    qWarning("PulseAudioService: pa_context_connect() failed");
    qCWarning(other) << "could not connect to display";
    qWarning("QODBCResult::exec: Unable to execute statement");
    // Shares its category with a dropped warning, but its critical level lets it pass.
    qCCritical(player) << "decoder crashed";
    // Restored before the check, so a failure is reported with the usual handler in place.
    qInstallMessageHandler(before);
    EXPECT_EQ(passed, (QStringList{"could not connect to display", "QODBCResult::exec: Unable to execute statement",
                                   "decoder crashed"}));
}

}  // namespace
