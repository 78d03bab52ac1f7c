#pragma once
// The platform's audio player for the microphone-test recording: takes a file path, plays, stops and
// publishes playback events with a processing state. QtAudioPlayer plays our WAV files through QAudioSink
// on the default output; its Qt Multimedia side is the audio module (platform/audio_module.h), loaded at the
// first file set, without which no file can be played.
#include <functional>
#include <memory>

#include <QString>

class AudioModule;

enum class PlayerProcessingState { idle, loading, buffering, ready, completed };

class AudioPlayer {
public:
    using Listener = std::function<void(PlayerProcessingState)>;
    virtual ~AudioPlayer() = default;
    // Loads the file; false when it cannot be read as audio (playing it then completes at once).
    virtual bool setFilePath(const QString& path) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void addListener(Listener listener) = 0;
    virtual void dispose() = 0;
};

class QtAudioPlayer : public AudioPlayer {
public:
    QtAudioPlayer();  // over the program's audio module
    explicit QtAudioPlayer(AudioModule& module);
    ~QtAudioPlayer() override;
    bool setFilePath(const QString& path) override;
    void play() override;
    void stop() override;
    void addListener(Listener listener) override;
    void dispose() override;
    PlayerProcessingState processingState() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _d;
};
