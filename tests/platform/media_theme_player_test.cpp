/*
 * Renders theme files with the player and checks when it counts as playing. A one-second tune is
 * made on the spot by the external sox program, while missing, broken and folder paths must make
 * render() return false. Successful rendering alone starts nothing: run() starts the sound and
 * stop() ends it. After a failed render, run() must leave the player silent.
 */
#include "ThemePlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ThemeFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A short tune made with sox (packages sox and libsox-fmt-mp3).
    QString make_tune()
    {
        const QString path = dir.filePath("deaththeme.mp3");
        QProcess sox;
        // With -n sox reads no input file; it synthesises one second of a 440 Hz sine, mono at
        // 22050 Hz, straight into the path.
        sox.start("sox", {"-n", "-r", "22050", "-c", "1", path, "synth", "1", "sine", "440"});
        EXPECT_TRUE(sox.waitForFinished(30000)) << "sox did not run: " << sox.errorString().toStdString();
        EXPECT_EQ(sox.exitCode(), 0) << sox.readAllStandardError().toStdString();
        EXPECT_TRUE(QFile::exists(path));
        return path;
    }

    // The file object is closed as it goes out of scope, so the content is on disk before the
    // caller uses the path.
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }

    // Declared before the player, so destroyed after it: the folder is removed only once the
    // player is gone.
    QTemporaryDir dir;
    ThemePlayer player;
    QString error;
};

TEST_F(ThemeFiles, DecodableTuneStartsAndStops)
{
    const QString tune = make_tune();
    ASSERT_TRUE(player.render(tune, &error)) << error.toStdString();
    EXPECT_FALSE(player.playing());
    player.run();
    EXPECT_TRUE(player.playing());
    // Still playing a moment later: no sound device is no reason to give up.
    QElapsedTimer moment;
    moment.start();
    // Events are pumped so that late playback errors can arrive. 400 ms stays well inside the
    // one-second tune, so its end cannot be mistaken for giving up.
    while (moment.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(player.playing());
    player.stop();
    EXPECT_FALSE(player.playing());
}

TEST_F(ThemeFiles, MissingFileFails)
{
    EXPECT_FALSE(player.render(dir.filePath("deaththeme.mp3"), &error));
    EXPECT_TRUE(error.contains("deaththeme.mp3"));
    player.run();
    EXPECT_FALSE(player.playing());
}

TEST_F(ThemeFiles, UndecodableFilesFail)
{
    const QString cases[] = {write("garbage.mp3", QByteArray(4096, '\x5a')),
                             write("text.mp3", "this is not a tune\n"),
                             write("empty.mp3", "")};
    for (const QString& path : cases) {
        error.clear();
        EXPECT_FALSE(player.render(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        player.run();
        EXPECT_FALSE(player.playing()) << path.toStdString();
    }
}

TEST_F(ThemeFiles, FolderIsNoTune)
{
    EXPECT_FALSE(player.render(dir.path(), &error));
}

TEST_F(ThemeFiles, RenderAfterAFailureStillWorks)
{
    EXPECT_FALSE(player.render(write("bad.mp3", "junk"), &error));
    ASSERT_TRUE(player.render(make_tune(), &error)) << error.toStdString();
    player.run();
    EXPECT_TRUE(player.playing());
}

}  // namespace
