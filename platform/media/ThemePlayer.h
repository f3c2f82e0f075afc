#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QMediaPlayer;
class QAudioOutput;

// Plays one sound file in the background.
class ThemePlayer : public QObject {
    Q_OBJECT
public:
    explicit ThemePlayer(QObject* parent = nullptr);
    ~ThemePlayer() override;

    // Loads the file; false (with a reason in *error) when it is missing or
    // cannot be decoded. Waits at most a few seconds for the decoder's verdict.
    bool render(const QString& path, QString* error = nullptr);
    // Starts playing the rendered file; the program goes on meanwhile.
    void run();
    void stop();
    bool playing() const;

private:
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QAudioOutput> output_;
    bool rendered_ = false;
};
