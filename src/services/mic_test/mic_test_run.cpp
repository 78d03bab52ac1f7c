/*
 * Ties the microphone test to the application's lifetime. The constructor builds the service over
 * the shared file keeper and connects the quit and session-save signals. Quitting and destruction
 * both lead to end(), whose flag makes the clean-up run once.
 */
#include "services/mic_test/mic_test_run.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>

#include "services/mic_test/audio_services.h"

namespace {
MicTestRun*& theRun() {
    static MicTestRun* run = nullptr;
    return run;
}
}  // namespace

MicTestRun::MicTestRun()
    : _service(std::make_unique<MicTestService>(AudioRecordServiceBuilder::build(_files),
                                                AudioPlayServiceBuilder::build(_files))) {
    if (!theRun()) theRun() = this;
    if (auto* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, &_context, [this] { end(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::commitDataRequest, &_context, [this](QSessionManager&) {
            // stop() publishes the stop stage even from initial, so an idle test is left alone
            // here.
            const ProcessingState stage = _service->value().stage;
            if (stage == ProcessingState::recording || stage == ProcessingState::playing) _service->stop();
        });
}

MicTestRun::~MicTestRun() {
    end();
    if (theRun() == this) theRun() = nullptr;
}

void MicTestRun::end() {
    if (_ended) return;
    _ended = true;
    // The service goes first: it ends a take or playback that may still use the files removed
    // next.
    _service->dispose();
    _files.end();
}

MicTestRun& micTestRun() {
    if (!theRun()) theRun() = new MicTestRun;  // kept for the whole program
    return *theRun();
}

MicTestService& micTestServiceProvider() { return micTestRun().service(); }
