// The microphone test on real audio (the headless PulseAudio's chat input) against the faults a user's disk
// and a user's quitting bring: the documents folder and the application's data folder are small tmpfs mounts
// (root), filled or made read-only before or during a take or its playback, or the take is written under a
// file-size limit; or the run ends (SIGTERM, the window closed) while a take records or plays. Each row drives
// the control page's card as a user would and asserts where the file went, what the card offers and says,
// and that nothing is left in either folder once the action or the run has ended.
#include <sys/stat.h>

#include <csignal>

#include <QDir>
#include <QAudioDevice>
#include <QLabel>
#include <QMediaDevices>
#include <QTimer>

#include "platform/clean_exit.h"
#include "services/mic_test/mic_test_run.h"
#include "support/file_size_limit.h"
#include "support/small_filesystem.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/shared/control_fixture.h"
#include "view/shared/mic_test_card.h"
#include "view/theme/elevated_button.h"

namespace {
const QString kChatInput = QStringLiteral("Halvetra TK-VRM40 (Chat)");
const QString kNotSaved = QStringLiteral(
    "The recording could not be saved. Please check that your Documents folder can be written to and has free space.");
// A take cut off by the file-size limit is told as that, not as the folder or its space.
const QString kNotSavedSizeLimit = QStringLiteral(
    "The recording could not be saved: it would be larger than the file-size limit this session was started with "
    "(ulimit -f). Start the app without that limit to record.");
// A take held in memory whose playback copy found no room is recorded, only not playable.
const QString kNotPlayable = QStringLiteral(
    "The recording was made but cannot be played: there is no room for its playback copy in your Documents folder or "
    "the app's folder. Free some space and press Play again.");
const QString kNoMicrophone = QStringLiteral("No microphone was found. Please check the transmitter connection.");

bool chatInputListed() {
    for (const auto& d : QMediaDevices::audioInputs())
        if (d.description().contains(kChatInput)) return true;
    return false;
}

enum class Action { record, play };
enum class TakeFault {
    none,
    documentsFullFromTheStart,  // not a byte left: an empty file can still be made there
    bothFullFromTheStart,
    documentsFullLater,         // room at the start, full part-way through the take (or at its copy for playing)
    bothFullLater,
    fileSizeLimit,              // well below a take: 256 KiB while recording, 64 KiB for the playback copy
    documentsReadOnly,
    bothReadOnly,
    sigterm,                    // during the action
    windowClosed,               // during the action
};
enum class Place { none, documents, data };

struct Row {
    const char* what;
    Action action;
    TakeFault fault;
    Place place;            // where the action's file lay while it ran
    ProcessingState stage;  // after the action
    bool playOffered;       // the play button enabled afterwards
    bool toldNotSaved;      // the card says "could not be saved" (a dialog or a message bar); else nothing
};
}  // namespace

class MicTestAudioFaults : public ControlFixture {
protected:
    std::unique_ptr<SmallFilesystem> documents, data;
    std::unique_ptr<MicTestRun> run;
    MicTestCard* card = nullptr;

    // The application's microphone-test objects over the two folders, and the card over them.
    void build() {
        run = std::make_unique<MicTestRun>();
        run->files().init(documents->folder(), data->folder());
        makeDevice();
        card = hostWidget(new MicTestCard(micTestOf(services(&run->service())), page));
    }
    // The run's end as main ends it.
    void endRun() { run.reset(); }
    void TearDown() override {
        if (card) delete card;
        endRun();
        ControlFixture::TearDown();
    }

    ProcessingState stage() const { return run->service().value().stage; }
    // Waits in real time (the audio runs on it) while the fake clock follows.
    void wait(int ms) {
        for (int waited = 0; waited < ms; waited += 20) {
            QTest::qWait(20);
            clock->advance(Millis(20));
        }
        settle();
    }
    // What is in a folder, the filler of a full mount left out.
    static QStringList left(const SmallFilesystem& fs) { return fs.entries(); }
    static bool holdsTake(const SmallFilesystem& fs) {
        for (const QString& n : fs.entries())
            if (n.startsWith(QStringLiteral(".Brennick.wav.new-")) || n == QStringLiteral("Brennick.wav")) return true;
        return false;
    }
    Place placeNow() const {
        if (holdsTake(*documents)) return Place::documents;
        if (holdsTake(*data)) return Place::data;
        return Place::none;
    }
    // The modes of the take's files on disk now (a voice recording is private: 0600).
    QList<int> takeModes() const {
        QList<int> modes;
        for (const SmallFilesystem* fs : {documents.get(), data.get()})
            for (const QString& n : fs->entries())
                if (n.startsWith(QStringLiteral(".Brennick.wav.new-")) || n == QStringLiteral("Brennick.wav")) {
                    struct stat st {};
                    if (::lstat(QFile::encodeName(fs->filePath(n)).constData(), &st) == 0) modes << int(st.st_mode & 0777);
                }
        return modes;
    }
    // The texts on screen: the dialog on top, and the message bars shown.
    QStringList screenTexts() {
        QStringList out;
        if (auto* d = topAs<MySimpleDialog>())
            for (auto* l : d->findChildren<QLabel*>()) out << l->text();
        out << host.texts();
        return out;
    }
    // The bytes the running take has on disk (the input may deliver its first block late on a loaded machine).
    qint64 takeOnDisk() const {
        qint64 bytes = 0;
        for (const SmallFilesystem* fs : {documents.get(), data.get()})
            for (const QFileInfo& f : QDir(fs->folder()).entryInfoList({".Brennick.wav.new-*"}, QDir::Files | QDir::Hidden))
                bytes += f.size();
        return bytes;
    }
    void recordGoodTake() {
        click(card->recordButton());
        ASSERT_EQ(stage(), ProcessingState::recording);
        for (int i = 0; i < 1000 && takeOnDisk() < 150000; ++i) wait(20);
        ASSERT_GE(takeOnDisk(), 150000) << "the input delivered too little";
        click(card->playStopButton());
        ASSERT_EQ(stage(), ProcessingState::stop);
        ASSERT_TRUE(run->files().recordedBytes());
    }
    void breakFolders(TakeFault f) {
        switch (f) {
        case TakeFault::documentsFullFromTheStart:
        case TakeFault::documentsFullLater: documents->fillLeavingPages(0); break;
        case TakeFault::bothFullFromTheStart:
        case TakeFault::bothFullLater:
            documents->fillLeavingPages(0);
            data->fillLeavingPages(0);
            break;
        case TakeFault::documentsReadOnly: documents->makeReadOnly(); break;
        case TakeFault::bothReadOnly:
            documents->makeReadOnly();
            data->makeReadOnly();
            break;
        default: break;
        }
    }
};

TEST_F(MicTestAudioFaults, RecordAndPlayAgainstEachFault) {
    if (::geteuid() != 0) GTEST_SKIP() << "the folders are tmpfs mounts, which only root can make";
    if (!chatInputListed()) GTEST_SKIP() << "no labelled chat input: run under scripts/test-env.sh with PulseAudio";
    using A = Action;
    using F = TakeFault;
    using P = Place;
    using S = ProcessingState;
    const Row rows[] = {
        {"record, nothing wrong", A::record, F::none, P::documents, S::stop, true, false},
        {"record, documents full", A::record, F::documentsFullFromTheStart, P::data, S::stop, true, false},
        {"record, both full", A::record, F::bothFullFromTheStart, P::none, S::initial, false, true},
        {"record, documents fill up part-way", A::record, F::documentsFullLater, P::documents, S::initial, false, true},
        {"record, file-size limit", A::record, F::fileSizeLimit, P::documents, S::initial, false, true},
        {"record, documents read-only", A::record, F::documentsReadOnly, P::data, S::stop, true, false},
        {"record, both read-only", A::record, F::bothReadOnly, P::none, S::initial, false, true},
        {"play, nothing wrong", A::play, F::none, P::documents, S::stop, true, false},
        {"play, documents full", A::play, F::documentsFullLater, P::data, S::stop, true, false},
        {"play, both full", A::play, F::bothFullLater, P::none, S::stop, true, true},
        {"play, file-size limit", A::play, F::fileSizeLimit, P::none, S::stop, true, true},
        {"play, documents read-only", A::play, F::documentsReadOnly, P::data, S::stop, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        documents = std::make_unique<SmallFilesystem>(SmallFilesystem::Kind::best, 8 << 20);
        data = std::make_unique<SmallFilesystem>(SmallFilesystem::Kind::best, 8 << 20);
        ASSERT_TRUE(documents->isTmpfs() && data->isTmpfs());
        host.clear();
        build();
        std::unique_ptr<ScopedFileSizeLimit> limit;
        Place place = Place::none;
        if (row.action == A::record) {
            if (row.fault != F::documentsFullLater) breakFolders(row.fault);
            if (row.fault == F::fileSizeLimit) limit = std::make_unique<ScopedFileSizeLimit>(256 << 10);
            click(card->recordButton());
            if (stage() == S::recording) {
                for (int i = 0; i < 1000 && takeOnDisk() < 50000 && stage() == S::recording; ++i) wait(20);
                place = placeNow();
                for (int mode : takeModes()) EXPECT_EQ(mode, 0600) << "the take while it records";
                if (row.fault == F::documentsFullLater) breakFolders(row.fault);
                for (int i = 0; i < 1000 && takeOnDisk() < 300000 && stage() == S::recording; ++i) wait(20);
                if (stage() == S::recording) click(card->playStopButton());
            }
        } else {
            recordGoodTake();
            breakFolders(row.fault);
            if (row.fault == F::fileSizeLimit) limit = std::make_unique<ScopedFileSizeLimit>(64 << 10);
            click(card->playStopButton());
            if (stage() == S::playing) {
                wait(200);
                place = placeNow();
                for (int mode : takeModes()) EXPECT_EQ(mode, 0600) << "the playback copy";
                for (int i = 0; i < 600 && stage() == S::playing; ++i) wait(20);
            }
        }
        limit.reset();
        EXPECT_EQ(place, row.place);
        EXPECT_EQ(stage(), row.stage);
        EXPECT_EQ(card->playStopButton()->isEnabled(), row.playOffered);
        const QStringList said = screenTexts();
        const QString told = row.action == A::play           ? kNotPlayable
                             : row.fault == F::fileSizeLimit ? kNotSavedSizeLimit
                                                             : kNotSaved;
        if (row.toldNotSaved) EXPECT_TRUE(said.contains(told)) << said.join(" | ").toStdString();
        else EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
        EXPECT_FALSE(said.contains(kNoMicrophone)) << "the microphone is there";
        EXPECT_FALSE(holdsTake(*documents)) << left(*documents).join(", ").toStdString();
        EXPECT_FALSE(holdsTake(*data)) << left(*data).join(", ").toStdString();
        if (auto* d = topAs<MySimpleDialog>()) click(d->okButton());
        delete card;
        card = nullptr;
        endRun();
        EXPECT_FALSE(holdsTake(*documents)) << left(*documents).join(", ").toStdString();
        EXPECT_FALSE(holdsTake(*data)) << left(*data).join(", ").toStdString();
        data.reset();
        documents.reset();
    }
}

// The run ends while a take records or plays: the loop ends (SIGTERM through the clean end, or the window
// closed), the application's objects end before main returns, and neither the take nor its copy stays.
TEST_F(MicTestAudioFaults, TheRunEndsMidAction) {
    if (::geteuid() != 0) GTEST_SKIP() << "the folders are tmpfs mounts, which only root can make";
    if (!chatInputListed()) GTEST_SKIP() << "no labelled chat input: run under scripts/test-env.sh with PulseAudio";
    struct End {
        const char* what;
        Action action;
        TakeFault how;
    } ends[] = {
        {"window closed while recording", Action::record, TakeFault::windowClosed},
        {"window closed while playing", Action::play, TakeFault::windowClosed},
        {"SIGTERM while recording", Action::record, TakeFault::sigterm},
        {"SIGTERM while playing", Action::play, TakeFault::sigterm},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.what);
        nav.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
        documents = std::make_unique<SmallFilesystem>(SmallFilesystem::Kind::best, 8 << 20);
        data = std::make_unique<SmallFilesystem>(SmallFilesystem::Kind::best, 8 << 20);
        build();
        if (e.action == Action::play) {
            recordGoodTake();
            click(card->playStopButton());
            ASSERT_EQ(stage(), ProcessingState::playing);
        } else {
            click(card->recordButton());
            ASSERT_EQ(stage(), ProcessingState::recording);
        }
        if (e.action == Action::record)
            for (int i = 0; i < 1000 && takeOnDisk() < 50000; ++i) wait(20);
        else
            wait(200);
        ASSERT_EQ(placeNow(), Place::documents);
        // The application's own loop, ended as the application's is: by the clean end or the last window.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        std::unique_ptr<CleanExit> cleanExit;
        if (e.how == TakeFault::sigterm) {
            cleanExit = std::make_unique<CleanExit>([] {});
            ASSERT_TRUE(cleanExit->signalsCaught());
            ::raise(SIGTERM);
        } else {
            QTimer::singleShot(0, &nav, [this] { nav.close(); });
        }
        EXPECT_EQ(QCoreApplication::exec(), 0) << "the loop ended by the signal or the close, not the watchdog";
        watchdog.stop();
        cleanExit.reset();
        EXPECT_FALSE(holdsTake(*documents)) << "gone when the loop ended: " << left(*documents).join(", ").toStdString();
        delete card;
        card = nullptr;
        endRun();
        EXPECT_FALSE(holdsTake(*documents)) << left(*documents).join(", ").toStdString();
        EXPECT_FALSE(holdsTake(*data)) << left(*data).join(", ").toStdString();
        data.reset();
        documents.reset();
    }
}
