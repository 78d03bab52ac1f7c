// Microphone test: the stage table on the fake clock with controllable fakes, the in-flight guard, the input
// label rule, and the recording file's lifecycle in a temporary documents folder.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "model/corvane_model.h"
#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/scheduler.h"
#include "platform/wav_writer.h"
#include "services/mic_test/audio_services.h"
#include "services/mic_test/mic_test_service.h"
#include "services/mic_test/wav_file_manager.h"
#include "services/fake_audio_services.h"
#include "support/small_filesystem.h"

namespace {

// Drives the microphone test in two layers: first the stage service over fake record and play
// services, then the same service, or the record service alone, over a fake recorder and player
// with a real file manager. A take passes from the recorder to a WAV file, is read into memory
// when the recording stops, and is written back to disk for each playback. Time moves only through
// the fake clock where one is installed. The file manager needs its init call before it can give a
// path.
CorvaneModel usbRecord(Model model) {
    CorvaneModel m;
    m.model = model;
    m.communicationType = CommunicationType::usb;
    return m;
}

// The service owns both fakes; the raw pointers let a test steer them and stay valid only while
// the service lives. The clock is declared first, so it is in place before the service is built
// and is destroyed after it.
struct MicTestFixture : ::testing::Test {
    ScopedFakeScheduler clock;
    FakeRecordService* rec = nullptr;
    FakePlayService* play = nullptr;
    std::unique_ptr<MicTestService> service;
    std::vector<MicTestState> published;

    void SetUp() override {
        auto r = std::make_unique<FakeRecordService>();
        auto p = std::make_unique<FakePlayService>();
        rec = r.get();
        play = p.get();
        service = std::make_unique<MicTestService>(std::move(r), std::move(p));
        // Watching does not deliver the current value at once: the failed-start test relies on
        // this list staying empty when no state changes.
        service->state().watch(nullptr, [this](const MicTestState& s) { published.push_back(s); });
    }
    // Gives false both when the start is refused and when its completion has not yet run, so a
    // test that holds the start must pass its own callback instead.
    bool record() {
        std::optional<bool> out;
        service->startRecording(usbRecord(Model::tkvrm20x), [&](bool ok) { out = ok; });
        return out.value_or(false);
    }
    MicTestState state() { return service->value(); }
    void advanceMs(int ms) { clock->advance(Millis(ms)); }
};

}  // namespace

TEST_F(MicTestFixture, RecordingLeftAloneEndsAtTenSeconds) {
    EXPECT_EQ(state(), (MicTestState{ProcessingState::initial, 0}));
    ASSERT_TRUE(record());
    EXPECT_EQ(rec->startedWith, std::vector<QString>{"Halvetra TK-VRM20X (Chat)"});
    EXPECT_EQ(state(), (MicTestState{ProcessingState::recording, 0}));
    advanceMs(100);
    EXPECT_EQ(state().progressMiliseconds, 100);
    // 100 + 9800 = 9900 ms, one 100 ms step before the end, where the recorder must still be
    // running.
    advanceMs(9800);
    EXPECT_EQ(state(), (MicTestState{ProcessingState::recording, 9900}));
    EXPECT_EQ(rec->stops, 0);
    advanceMs(100);
    // No one calls stop here: reaching 10000 ms makes the service stop the recorder itself,
    // exactly once.
    EXPECT_EQ(state(), (MicTestState{ProcessingState::stop, 10000}));
    EXPECT_EQ(rec->stops, 1);
    advanceMs(1000);  // the tick is gone
    EXPECT_EQ(state(), (MicTestState{ProcessingState::stop, 10000}));
    EXPECT_EQ(clock->pendingCount(), 0);
}

// A stop goes to the side that is active: the recorder is stopped once and the player is not
// touched. The progress stays at 3400 because the tick ends with the recording.
TEST_F(MicTestFixture, StopDuringRecordingKeepsProgress) {
    ASSERT_TRUE(record());
    advanceMs(3400);
    service->stop();
    EXPECT_EQ(state(), (MicTestState{ProcessingState::stop, 3400}));
    EXPECT_EQ(rec->stops, 1);
    EXPECT_EQ(play->stops, 0);
    advanceMs(1000);
    EXPECT_EQ(state().progressMiliseconds, 3400);
}

TEST_F(MicTestFixture, PlaybackEndsAtCompletionOrTenSeconds) {
    ASSERT_TRUE(record());
    service->stop();
    service->startPlayback();
    EXPECT_EQ(state(), (MicTestState{ProcessingState::playing, 0}));
    EXPECT_EQ(play->starts, 1);
    advanceMs(2500);
    // The fake player never finishes by itself, so the test calls the completion callback the
    // service registered. The service answers by stopping the player, which is why the stop count
    // rises.
    play->completed();
    EXPECT_EQ(state(), (MicTestState{ProcessingState::stop, 2500}));
    EXPECT_EQ(play->stops, 1);
    advanceMs(500);
    EXPECT_EQ(state().progressMiliseconds, 2500);
    play->completed();  // a late completion changes nothing
    EXPECT_EQ(play->stops, 1);

    // The same take can be played again without a new recording. Progress restarts from 0, and
    // with no completion this time the 10 s limit ends the playback.
    service->startPlayback();
    advanceMs(10000);
    EXPECT_EQ(state(), (MicTestState{ProcessingState::stop, 10000}));
    EXPECT_EQ(play->stops, 2);
}

TEST_F(MicTestFixture, StartsRefusedOutsideTheirStages) {
    service->startPlayback();  // initial
    EXPECT_EQ(play->starts, 0);
    ASSERT_TRUE(record());
    service->startPlayback();  // recording
    EXPECT_EQ(play->starts, 0);
    // Refused because a recording is already running; the refusal must leave that recording intact
    // so that the stop below still works.
    EXPECT_FALSE(record());
    service->stop();
    service->startPlayback();
    EXPECT_EQ(play->starts, 1);
    service->startPlayback();  // playing
    EXPECT_EQ(play->starts, 1);
    EXPECT_FALSE(record());  // playing
    // The refused starts never reached the record service: it saw only the first one.
    EXPECT_EQ(rec->startedWith.size(), 1u);
}

// A start that the record service answers with false must leave no trace: same stage, same
// progress, nothing published to watchers and no tick left on the clock.
TEST_F(MicTestFixture, FailedStartLeavesStage) {
    rec->result = false;
    EXPECT_FALSE(record());
    EXPECT_EQ(state(), (MicTestState{ProcessingState::initial, 0}));
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(clock->pendingCount(), 0);
}

// Holding the fakes' completions opens the gap between a request and its answer, in which the
// service counts as busy and must refuse other starts.
TEST_F(MicTestFixture, OneOperationInFlight) {
    rec->holdStart = true;
    std::optional<bool> first;
    service->startRecording(usbRecord(Model::tkvrm40), [&](bool ok) { first = ok; });
    EXPECT_TRUE(service->busy());
    EXPECT_FALSE(record()) << "a second start while the first is in flight";
    EXPECT_EQ(rec->startedWith.size(), 1u);

    // A stop while the recorder is still starting is carried out once it runs.
    service->stop();
    EXPECT_EQ(rec->stops, 0);
    // Releasing the held start tells the first caller it succeeded and also carries out the
    // remembered stop, so the recorder is stopped once and no tick is left behind.
    rec->pendingStart();
    EXPECT_EQ(first, true);
    EXPECT_EQ(rec->stops, 1);
    EXPECT_EQ(state().stage, ProcessingState::stop);
    EXPECT_EQ(clock->pendingCount(), 0);

    // While the recorder is still stopping, neither a playback nor a new recording may start.
    rec->holdStart = false;
    // Starting is immediate again and only the stop is held, which moves the gap to the end of the
    // recording.
    rec->holdStop = true;
    ASSERT_TRUE(record());
    service->stop();
    service->startPlayback();
    EXPECT_EQ(play->starts, 0);
    EXPECT_FALSE(record());
    // Once the recorder reports that it has stopped, the service is free again and the same
    // playback request is accepted.
    rec->pendingStop();
    service->startPlayback();
    EXPECT_EQ(play->starts, 1);
}

TEST_F(MicTestFixture, StopDuringPlaybackStartStopsPlayerAfterIt) {
    ASSERT_TRUE(record());
    service->stop();
    play->holdStart = true;
    service->startPlayback();
    service->stop();
    // The stage changes at once for the page, although the player itself is stopped only after its
    // start has completed.
    EXPECT_EQ(state().stage, ProcessingState::stop);
    EXPECT_EQ(play->stops, 0) << "the player is not stopped while it is still starting";
    play->pendingStart();
    EXPECT_EQ(play->stops, 1);
}

// Over USB the input name follows the model and ends in (Chat). In the Bluetooth row the model is
// tkvrm20 but the expected name is TK-VRM40, so there the name does not follow the model.
TEST(MicTestInputName, ByModelAndLink) {
    struct Case {
        Model model;
        CommunicationType link;
        const char* name;
    } cases[] = {
        {Model::tkvrm40, CommunicationType::usb, "Halvetra TK-VRM40 (Chat)"},
        {Model::tkvrm20, CommunicationType::usb, "Halvetra TK-VRM20 (Chat)"},
        {Model::tkvrm20x, CommunicationType::usb, "Halvetra TK-VRM20X (Chat)"},
        {Model::tkvrm20, CommunicationType::bluetooth, "TK-VRM40"},
    };
    for (const auto& c : cases) {
        CorvaneModel m;
        m.model = c.model;
        m.communicationType = c.link;
        EXPECT_EQ(MicTestService::inputNameFor(m), QString(c.name));
    }
}

// Equality needs both the stage and the progress to match, and equal states must give equal
// hashes. The text form is compared letter for letter, so renaming the field or a stage in it
// breaks this test.
TEST(MicTestState, TextFormAndEquality) {
    const MicTestState a{ProcessingState::stop, 3400};
    EXPECT_EQ(a.toString(), "MicTestState(stage: ProcessingState.stop, progressMiliseconds: 3400)");
    EXPECT_EQ(a, (MicTestState{ProcessingState::stop, 3400}));
    EXPECT_NE(a, (MicTestState{ProcessingState::stop, 3500}));
    EXPECT_NE(a, (MicTestState{ProcessingState::playing, 3400}));
    EXPECT_EQ(a.hash(), (MicTestState{ProcessingState::stop, 3400}).hash());
}

// ---- the record and play services over fake platform parts, with a real WavFileManager ----

namespace {

// Gives each test its own documents and data folders, both deleted afterwards. The file manager
// starts without paths, so a test can put files in place before it calls init.
struct FileFixture : ::testing::Test {
    QTemporaryDir dir;
    QTemporaryDir appData;  // the application's own data folder
    WavFileManager files;
    QString path() const { return dir.path() + "/Brennick.wav"; }
    QString fallbackPath() const { return appData.path() + "/data/Brennick.wav"; }
    // The data folder is a subfolder that the fixture does not create, so a fallback recording
    // also depends on it being made.
    void init(WavFileManager& m) { m.init(dir.path(), appData.path() + "/data"); }
    // Puts plain text at the exact path a take would use. A manager must recognise from the
    // content, not the name, that this file is not its own.
    void writeForeign() {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("my own song, not a recording of the application");
    }
    // Uses the application's own WAV writer, so the file is recognised as a leftover take and may
    // be removed.
    void writeOurs() {
        WavFileWriter w;
        ASSERT_TRUE(w.open(path(), WavFormat{}));
        w.write(QByteArray(100, '\x01'));
        w.close();
    }
};

}  // namespace

// The wanted name must occur in a label, whatever its case, and the first such label wins: in the
// first row the lower-case label with a suffix at index 1 is taken before the exact one at index
// 2. TK-VRM20 (Chat) and TK-VRM20X (Chat) do not match each other, because the X stands before the
// bracket.
TEST_F(FileFixture, RecordServiceChoosesInputByLabel) {
    init(files);
    struct Case {
        std::vector<QString> labels;
        const char* wanted;
        int chosen;  // index into labels, -1 for none
    } cases[] = {
        {{"Built-in Microphone", "halvetra tk-vrm20x (chat) analog", "Halvetra TK-VRM20X (Chat)"},
         "Halvetra TK-VRM20X (Chat)", 1},
        {{"Halvetra TK-VRM20 (Chat)"}, "Halvetra TK-VRM20X (Chat)", -1},
        {{"Halvetra TK-VRM20X (Chat)"}, "Halvetra TK-VRM20 (Chat)", -1},
        {{}, "Halvetra TK-VRM40 (Chat)", -1},
    };
    for (const auto& c : cases) {
        auto recorder = std::make_unique<FakeRecorder>();
        // The device id carries the label's index, so id1 in the started configuration proves that
        // the second label was chosen.
        for (size_t i = 0; i < c.labels.size(); ++i)
            recorder->inputs.push_back({QStringLiteral("id%1").arg(i), c.labels[i]});
        // Taken before the move, since the service owns the recorder from then on.
        FakeRecorder* r = recorder.get();
        WindowsMacAudioRecordService service(std::move(recorder), files);
        std::optional<bool> ok;
        service.startRecording(c.wanted, [&](bool v) { ok = v; });
        // An unset optional equals neither true nor false, so this also fails when the callback
        // was never called.
        EXPECT_EQ(ok, c.chosen >= 0) << c.wanted;
        if (c.chosen >= 0) {
            ASSERT_TRUE(r->started);
            EXPECT_EQ(r->started->deviceId, QStringLiteral("id%1").arg(c.chosen));
            EXPECT_EQ(r->started->sampleRate, 44100);
            EXPECT_EQ(r->started->numChannels, 2);
            EXPECT_EQ(r->started->bitRate, 128000);
            EXPECT_FALSE(r->started->autoGain || r->started->echoCancel || r->started->noiseSuppress);
            EXPECT_EQ(r->path, path());
        } else {
            EXPECT_FALSE(r->started);
        }
    }
}

TEST_F(FileFixture, NoPermissionRefuses) {
    init(files);
    auto recorder = std::make_unique<FakeRecorder>();
    recorder->permitted = false;
    // A matching input is present, so only the missing permission can cause the refusal.
    recorder->inputs.push_back({"a", "Halvetra TK-VRM40 (Chat)"});
    WindowsMacAudioRecordService service(std::move(recorder), files);
    std::optional<bool> ok;
    service.startRecording("Halvetra TK-VRM40 (Chat)", [&](bool v) { ok = v; });
    EXPECT_EQ(ok, false);
}

TEST_F(FileFixture, InitRemovesOnlyOurLeftover) {
    writeOurs();
    init(files);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(files.filePath(), path());

    writeForeign();
    // A second manager repeats the start-up against the same folder, where the name now belongs to
    // the user's text file.
    WavFileManager other;
    init(other);
    EXPECT_TRUE(QFile::exists(path())) << "a user's file of the same name is kept";
    EXPECT_EQ(other.startRecord(), fallbackPath()) << "and not recorded over: the data folder takes the file";
}

// Follows a take through the fallback folder from recording to playback. The fake recorder writes
// a real file to the path it was given, so the read into memory and the copy back are real file
// operations.
TEST_F(FileFixture, ForeignFileInDocumentsRecordsIntoDataFolder) {
    ScopedFakeScheduler clock;
    writeForeign();
    init(files);
    auto recorder = std::make_unique<FakeRecorder>();
    recorder->inputs.push_back({"mic", "Halvetra TK-VRM20 (Chat)"});
    FakeRecorder* r = recorder.get();
    auto player = std::make_unique<FakePlayer>();
    FakePlayer* p = player.get();
    MicTestService service(std::make_unique<WindowsMacAudioRecordService>(std::move(recorder), files),
                           std::make_unique<WindowsMacAudioPlayService>(std::move(player), files));
    std::optional<bool> ok;
    service.startRecording(usbRecord(Model::tkvrm20), [&](bool v) { ok = v; });
    ASSERT_EQ(ok, true) << "the test works although the documents folder holds the user's file";
    EXPECT_EQ(r->path, fallbackPath());
    clock->advance(Millis(2000));
    service.stop();
    ASSERT_TRUE(files.recordedBytes());
    service.startPlayback();
    EXPECT_EQ(p->path, fallbackPath());
    // The fake player reads the file at the moment of play, so the held take must already be
    // written back by then.
    EXPECT_EQ(p->bytesAtPlay, *files.recordedBytes());
    // The test reports the end of playback in the player's place; this is what makes the service
    // remove the copy.
    p->listener(PlayerProcessingState::completed);
    EXPECT_FALSE(QFile::exists(fallbackPath()));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("my own song")) << "the user's file is untouched";
}

// Without init every call must be harmless: starts give an empty path, stops do nothing and no
// take is held.
TEST_F(FileFixture, BeforeInitThereIsNoPath) {
    EXPECT_EQ(files.startRecord(), QString());
    EXPECT_EQ(files.startPlayback(), QString());
    files.stopRecord();
    files.stopPlayback();
    EXPECT_FALSE(files.recordedBytes());
}

TEST_F(FileFixture, WholeTestLeavesNoFileBehind) {
    ScopedFakeScheduler clock;
    init(files);
    auto recorder = std::make_unique<FakeRecorder>();
    recorder->inputs.push_back({"mic", "Halvetra TK-VRM20 (Chat)"});
    FakeRecorder* r = recorder.get();
    auto player = std::make_unique<FakePlayer>();
    FakePlayer* p = player.get();
    MicTestService service(std::make_unique<WindowsMacAudioRecordService>(std::move(recorder), files),
                           std::make_unique<WindowsMacAudioPlayService>(std::move(player), files));
    std::optional<bool> ok;
    service.startRecording(usbRecord(Model::tkvrm20), [&](bool v) { ok = v; });
    ASSERT_EQ(ok, true);
    clock->advance(Millis(3400));
    service.stop();
    EXPECT_EQ(service.value(), (MicTestState{ProcessingState::stop, 3400}));
    EXPECT_FALSE(QFile::exists(path())) << "read into memory and deleted";
    ASSERT_TRUE(files.recordedBytes());
    // Kept for the comparison below, which shows that playback gets the same bytes that were read
    // when the recording stopped.
    const QByteArray take = *files.recordedBytes();
    EXPECT_TRUE(WavFile::parse(take).has_value());

    service.startPlayback();
    EXPECT_EQ(p->path, path());
    EXPECT_EQ(p->bytesAtPlay, take) << "the held take is written back for the player";
    clock->advance(Millis(1200));
    p->listener(PlayerProcessingState::completed);
    // Playback counts its own progress from 0, so 1200 replaces the 3400 of the recording.
    EXPECT_EQ(service.value(), (MicTestState{ProcessingState::stop, 1200}));
    EXPECT_FALSE(QFile::exists(path()));

    // A recording that leaves no file does not replay the previous take: nothing is offered to play.
    r->writeFile = false;
    // An empty callback is accepted; the outcome is read from the state instead.
    service.startRecording(usbRecord(Model::tkvrm20), {});
    clock->advance(Millis(10000));
    // The 10 s limit ended the recording, but with no take the stage goes back to initial instead
    // of stop, while the progress stays at 10000.
    EXPECT_EQ(service.value(), (MicTestState{ProcessingState::initial, 10000}));
    EXPECT_EQ(service.failedSaves().value(), 1);
    EXPECT_FALSE(files.recordedBytes());
    // A marker: handing any file to the fake player would overwrite this path.
    p->path = QStringLiteral("unchanged");
    service.startPlayback();
    EXPECT_EQ(p->path, QStringLiteral("unchanged")) << "refused: no take";
    EXPECT_FALSE(QFile::exists(path()));
}

// A take is read whole into memory, so the reader refuses a file larger than a take can be: the longest take of
// the format asked for fits with room to spare, one byte over the cap is not read, nothing is held, and our file
// is removed as after any take.
TEST_F(FileFixture, AFileLargerThanATakeIsNotReadIntoMemory) {
    init(files);
    const qint64 longest = WavFileManager::takeBytes(WavFile::takeSampleRate, WavFile::takeChannels, MicTestService::maxMilliseconds);
    // Float samples take 4 bytes where 16-bit ones take 2, hence the factor of two.
    EXPECT_LT(longest * 2, WavFile::maxFileBytes + 4096) << "a float take of the same length fits too";
    for (const qint64 size : {longest, WavFile::maxFileBytes, WavFile::maxFileBytes + 1}) {
        SCOPED_TRACE(size);
        WavFileWriter w;
        ASSERT_TRUE(w.open(path(), WavFormat{}));
        // The header is subtracted from the payload so that the whole file has exactly the wanted
        // size, which matters for the case one byte over the cap.
        w.write(QByteArray(size - WavFile::header(WavFormat{}, 0).size(), '\x01'));
        w.close();
        ASSERT_EQ(QFileInfo(path()).size(), size);
        EXPECT_EQ(WavFile::read(path()).has_value(), size <= WavFile::maxFileBytes);
        EXPECT_EQ(files.stopRecord(), size <= WavFile::maxFileBytes);
        // The round before this left a take in memory, so the oversized file must also clear the
        // old take and not just fail to replace it.
        EXPECT_EQ(files.recordedBytes().has_value(), size <= WavFile::maxFileBytes);
        if (files.recordedBytes()) {
            EXPECT_EQ(files.recordedBytes()->size(), size);
        }
        EXPECT_FALSE(QFile::exists(path()));
    }
}

TEST_F(FileFixture, ForeignFileIsNeverReplacedByPlayback) {
    init(files);
    writeOurs();
    files.stopRecord();
    ASSERT_TRUE(files.recordedBytes());
    // The user's file appears after the take was read and its own file removed, so playback has to
    // check the path again and cannot rely on what was found at recording time.
    writeForeign();
    EXPECT_EQ(files.startPlayback(), fallbackPath()) << "played from the data folder";
    files.stopPlayback();
    EXPECT_FALSE(QFile::exists(fallbackPath()));
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("my own song"));
}

// The recording goes to the documents folder (made when missing), else to the application's data folder; when
// neither can take the file the start fails as "could not be saved", never as a missing microphone.
TEST(RecordingPlace, DocumentsFolderMadeWhenMissingElseDataFolderElseCannotSave) {
    struct Case {
        const char* what;
        bool documentsIsAFile;  // a plain file where the folder should be: it cannot be made
        bool dataIsAFile;
        const char* recordsIn;  // "documents", "data" or "" (not started)
    } cases[] = {
        {"documents folder missing", false, false, "documents"},
        {"documents folder cannot be made", true, false, "data"},
        {"neither folder can be made", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFakeScheduler clock;
        QTemporaryDir home;
        const QString documents = home.path() + "/Documents";
        const QString data = home.path() + "/share/app";
        // Makes the parent folder and then a plain file with the folder's name, so creating a
        // folder there fails, even for root.
        auto block = [](const QString& path) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        };
        if (c.documentsIsAFile) block(documents);
        if (c.dataIsAFile) block(data);
        WavFileManager files;
        files.init(documents, data);
        auto recorder = std::make_unique<FakeRecorder>();
        recorder->inputs.push_back({"mic", "Halvetra TK-VRM20 (Chat)"});
        FakeRecorder* r = recorder.get();
        MicTestService service(std::make_unique<WindowsMacAudioRecordService>(std::move(recorder), files),
                               std::make_unique<FakePlayService>());
        std::optional<bool> ok;
        service.startRecording(usbRecord(Model::tkvrm20), [&](bool v) { ok = v; });
        const QString place = QString::fromLatin1(c.recordsIn);
        ASSERT_EQ(ok, !place.isEmpty());
        if (place.isEmpty()) {
            EXPECT_FALSE(r->started) << "nothing is recorded";
            EXPECT_EQ(service.lastStartFailure(), RecordStartFailure::cannotSave);
            EXPECT_EQ(service.value().stage, ProcessingState::initial);
            // The checks below need a recording that started.
            continue;
        }
        EXPECT_EQ(service.lastStartFailure(), RecordStartFailure::none);
        EXPECT_EQ(r->path, (place == "documents" ? documents : data) + "/Brennick.wav");
        // The recorder is handed a path whose folder already exists, including the data folder two
        // levels down that nothing had made before.
        EXPECT_TRUE(QFileInfo(QFileInfo(r->path).absolutePath()).isDir());
        clock->advance(Millis(1000));
        service.stop();
        EXPECT_TRUE(files.recordedBytes()) << "the take is read back";
        EXPECT_FALSE(QFile::exists(r->path)) << "and its file removed";
    }
}

// Both folders can be made here, so the only obstacle is the label that does not match, and the
// reason must name the input, not the saving.
TEST(RecordingPlace, AMissingInputIsStillReportedAsThat) {
    QTemporaryDir home;
    WavFileManager files;
    files.init(home.path() + "/Documents", home.path() + "/data");
    auto recorder = std::make_unique<FakeRecorder>();
    recorder->inputs.push_back({"mic", "Some other microphone"});
    MicTestService service(std::make_unique<WindowsMacAudioRecordService>(std::move(recorder), files),
                           std::make_unique<FakePlayService>());
    std::optional<bool> ok;
    service.startRecording(usbRecord(Model::tkvrm20), [&](bool v) { ok = v; });
    EXPECT_EQ(ok, false);
    EXPECT_EQ(service.lastStartFailure(), RecordStartFailure::noInput);
}

// A program without its audio module has no microphone to look for: the failure says so, and no take is placed.
TEST(RecordingPlace, AMissingAudioModuleIsNotReportedAsAMissingInput) {
    QTemporaryDir home;
    WavFileManager files;
    files.init(home.path() + "/Documents", home.path() + "/data");
    auto recorder = std::make_unique<FakeRecorder>();
    // The input list is empty too, so without a check of its own this case would look just like a
    // missing microphone.
    recorder->audio = false;
    FakeRecorder* r = recorder.get();
    MicTestService service(std::make_unique<WindowsMacAudioRecordService>(std::move(recorder), files),
                           std::make_unique<FakePlayService>());
    std::optional<bool> ok;
    service.startRecording(usbRecord(Model::tkvrm20), [&](bool v) { ok = v; });
    EXPECT_EQ(ok, false);
    EXPECT_EQ(service.lastStartFailure(), RecordStartFailure::noAudioModule);
    EXPECT_FALSE(r->started);
    // A folder that does not exist also lists as empty, so this holds whether or not the folder
    // was made.
    EXPECT_TRUE(QDir(home.path() + "/Documents").entryList(QDir::Files).isEmpty());
}

// A take that was not kept (its file failed part-way or at its end) leaves nothing to play and is counted for
// the page to tell; a playback whose copy could not be written plays nothing and keeps the take for a retry.
TEST_F(MicTestFixture, TakesAndCopiesThatCouldNotBeWrittenAreCountedAndNotOfferedForPlayback) {
    struct Case {
        const char* what;
        bool failsPartWay;  // the recorder reports the failure while recording, else the stop finds it
    } cases[] = {{"the file failed at the end", false}, {"the file failed part-way", true}};
    // Both rounds use the same service: the second recording starts from the initial stage the
    // first failure left, and the failure count adds up to 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rec->kept = false;
        ASSERT_TRUE(record());
        advanceMs(1200);
        if (c.failsPartWay) {
            ASSERT_TRUE(rec->failed);
            // The service answers this report by stopping the recorder itself, so the stop count
            // reaches 2 with only one explicit stop.
            rec->failed();
        } else {
            service->stop();
        }
        EXPECT_EQ(state(), (MicTestState{ProcessingState::initial, 1200}));
        EXPECT_EQ(clock->pendingCount(), 0) << "the tick is gone";
        service->startPlayback();
        EXPECT_EQ(play->starts, 0) << "nothing to play";
    }
    EXPECT_EQ(service->failedSaves().value(), 2);
    EXPECT_EQ(rec->stops, 2);
    rec->failed();  // a late report changes nothing
    EXPECT_EQ(rec->stops, 2);

    rec->kept = true;
    ASSERT_TRUE(record());
    service->stop();
    // The fake still completes the start, so the service has to ask afterwards whether the start
    // failed instead of taking the completion as success.
    play->startFails = true;
    service->startPlayback();
    EXPECT_EQ(state().stage, ProcessingState::stop);
    EXPECT_EQ(service->failedSaves().value(), 3);
    EXPECT_EQ(clock->pendingCount(), 0);
    play->startFails = false;
    // No new recording comes first: the failed copy left the take in memory, and a successful
    // retry does not add to the count of 3.
    service->startPlayback();
    EXPECT_EQ(state().stage, ProcessingState::playing) << "the take is still there to play";
    EXPECT_EQ(service->failedSaves().value(), 3);
}

// The space check measures the folder's free space for a whole take: a documents folder without that room
// (though an empty file could still be made there) sends the take to the data folder; neither with it is
// "could not be saved". Small tmpfs mounts, so root only.
TEST(RecordingPlace, AFolderWithoutTheRoomForATakeIsNotUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "the folders are tmpfs mounts, which only root can make";
    RecordConfig config;
    const qint64 take = WindowsMacAudioRecordService::takeBytes(config);
    // 44100 samples × 2 channels × 2 bytes × 10 s = 1764000 bytes, plus the header. In the table
    // below, 4 << 20 (4194304) therefore has room for a take and 1 << 20 (1048576) does not.
    EXPECT_EQ(take, 44100LL * 2 * 2 * 10 + WavFile::header(WavFormat{}, 0).size());
    struct Case {
        const char* what;
        qint64 documentsFree, dataFree;  // bytes left free
        const char* recordsIn;
    } cases[] = {
        {"room in both", 4 << 20, 4 << 20, "documents"},
        {"documents full", 0, 4 << 20, "data"},
        {"documents short of a take", 1 << 20, 4 << 20, "data"},
        {"neither has the room", 1 << 20, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each mount has 8 MiB, more than any row leaves free, so filling it can reach every
        // wanted amount.
        SmallFilesystem documents(SmallFilesystem::Kind::best, 8 << 20), data(SmallFilesystem::Kind::best, 8 << 20);
        ASSERT_TRUE(documents.isTmpfs() && data.isTmpfs());
        // The free space is given in bytes but set in whole pages, hence the division.
        documents.fillLeavingPages(c.documentsFree / SmallFilesystem::kPage);
        data.fillLeavingPages(c.dataFree / SmallFilesystem::kPage);
        WavFileManager files;
        files.init(documents.folder(), data.folder());
        auto recorder = std::make_unique<FakeRecorder>();
        recorder->inputs.push_back({"mic", "Halvetra TK-VRM20 (Chat)"});
        FakeRecorder* r = recorder.get();
        WindowsMacAudioRecordService service(std::move(recorder), files);
        std::optional<bool> ok;
        service.startRecording("Halvetra TK-VRM20 (Chat)", [&](bool v) { ok = v; });
        const QString place = QString::fromLatin1(c.recordsIn);
        ASSERT_EQ(ok, !place.isEmpty());
        if (place.isEmpty()) {
            EXPECT_EQ(service.lastStartFailure(), RecordStartFailure::cannotSave);
            EXPECT_FALSE(r->started);
        } else {
            EXPECT_EQ(r->path, (place == "documents" ? documents : data).filePath("Brennick.wav"));
        }
        // The fake recorder writes its file only when stopped, which never happens here, so
        // anything found would come from the space check itself. This holds for the rows that
        // record into this folder as well.
        EXPECT_EQ(documents.entries(), QStringList()) << "no probe file is made";
    }
}
