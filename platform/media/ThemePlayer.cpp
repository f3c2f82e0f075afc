/*
 * Loads one sound file into a new QMediaPlayer and plays it without blocking the caller. render()
 * discards the previous player, sets the source and runs a nested event loop until the media
 * status settles, an error comes or the timer fires. It records success in rendered_, which run()
 * checks before it starts playback. Timers and queued slots can run while render() is still
 * waiting.
 */
#include "ThemePlayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int decode_timeout_ms = 5000;

bool settled(QMediaPlayer::MediaStatus s)
{
    return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia
        || s == QMediaPlayer::InvalidMedia;
}

}  // namespace

ThemePlayer::ThemePlayer(QObject* parent) : QObject(parent) {}

ThemePlayer::~ThemePlayer()
{
    stop();
}

bool ThemePlayer::render(const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    stop();
    rendered_ = false;
    // The player is released before the output it was given.
    player_.reset();
    output_.reset();
    if (!QFileInfo(path).isFile())
        return fail("file not found: " + path);

    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());

    QEventLoop wait;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &wait, &QEventLoop::quit);
    connect(player_.get(), &QMediaPlayer::mediaStatusChanged, &wait, [&wait](QMediaPlayer::MediaStatus s) {
        if (settled(s))
            wait.quit();
    });
    connect(player_.get(), &QMediaPlayer::errorOccurred, &wait, &QEventLoop::quit);
    player_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // setSource() may settle or fail at once. A quit() sent before exec() has no effect, so
    // waiting then would last the full timeout.
    if (!settled(player_->mediaStatus()) && player_->error() == QMediaPlayer::NoError) {
        timeout.start(decode_timeout_ms);
        // Clicks and keys are held back during the wait, so they cannot start a second render().
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (player_->error() != QMediaPlayer::NoError)
        return fail("cannot play " + path + ": " + player_->errorString());
    const auto status = player_->mediaStatus();
    if (status == QMediaPlayer::InvalidMedia)
        return fail("cannot decode " + path);
    if (!settled(status))
        return fail("no answer from the decoder for " + path);
    rendered_ = true;
    return true;
}

void ThemePlayer::run()
{
    if (rendered_ && player_)
        player_->play();
}

void ThemePlayer::stop()
{
    if (player_)
        player_->stop();
}

bool ThemePlayer::playing() const
{
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}
