#pragma once
// Fakes of the microphone test's recording and playback, shared by the service tests and the page tests:
// record and play services whose completions run at once or are held until the test releases them, and a
// recorder and player over the platform interfaces that write and read real WAV files.
#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/wav_writer.h"
#include "services/mic_test/audio_services.h"

// Record service whose completions run at once or are held until the test releases them.
struct FakeRecordService : AudioRecordService {
    bool result = true;
    bool holdStart = false;
    std::function<void()> pendingStart;
    std::vector<QString> startedWith;
    int stops = 0;
    bool holdStop = false;
    std::function<void()> pendingStop;
    void startRecording(const QString& name, std::function<void(bool)> done) override {
        startedWith.push_back(name);
        auto finish = [this, done] { done(result); };
        if (holdStart) pendingStart = finish;
        else finish();
    }
    void stopRecording(std::function<void()> done) override {
        ++stops;
        if (holdStop) pendingStop = done;
        else done();
    }
    bool kept = true;  // what lastTakeKept reports after a stop
    bool lastTakeKept() const override { return kept; }
    std::function<void()> failed;  // the service's part-way failure callback
    void listenFailure(std::function<void()> cb) override { failed = cb; }
    void dispose() override {}
    RecordStartFailure failure = RecordStartFailure::noInput;  // reported after a start that gave false
    RecordStartFailure lastStartFailure() const override { return failure; }
};

struct FakePlayService : AudioPlayService {
    int starts = 0;
    int stops = 0;
    bool holdStart = false;
    std::function<void()> pendingStart;
    std::function<void()> completed;
    bool startFails = false;  // the held take's copy could not be written
    void startPlaying(std::function<void()> done) override {
        ++starts;
        if (holdStart) pendingStart = done;
        else done();
    }
    bool lastStartFailed() const override { return startFails; }
    void stopPlaying(std::function<void()> done) override {
        ++stops;
        done();
    }
    void listenPlayer(std::function<void()> cb) override { completed = cb; }
    void dispose() override {}
};

struct FakeRecorder : AudioRecorder {
    bool permitted = true;
    std::vector<AudioInputDevice> inputs;
    std::optional<RecordConfig> started;
    QString path;
    bool writeFile = true;  // false: the recorder leaves no file
    bool audio = true;  // false: the program's audio module is missing
    bool hasPermission() override { return permitted; }
    bool audioAvailable() override { return audio; }
    bool isEncoderSupported(AudioEncoder) override { return true; }
    std::vector<AudioInputDevice> listInputDevices() override { return inputs; }
    std::function<void()> onFailed;
    int disposals = 0;
    RecorderStart start(const RecordConfig& c, const QString& p) override {
        started = c;
        path = p;
        return RecorderStart::running;
    }
    bool stop() override {
        if (!started || !writeFile) return false;
        WavFileWriter w;
        w.open(path, WavFormat{});
        const QByteArray samples(4000, '\x11');
        w.write(samples);
        w.close();
        return w.saved();
    }
    void setFailureListener(std::function<void()> listener) override { onFailed = listener; }
    void dispose() override { ++disposals; }
};

struct FakePlayer : AudioPlayer {
    QString path;
    QByteArray bytesAtPlay;
    Listener listener;
    bool setFilePath(const QString& p) override {
        path = p;
        return true;
    }
    void play() override {
        QFile f(path);
        bytesAtPlay = !path.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void stop() override {}
    void addListener(Listener l) override { listener = l; }
    void dispose() override {}
};

