#pragma once
// The run's microphone test: the recording's keeper and the test over the platform's recorder and player.
// main builds it after the toolkit and before start-up, and it ends before main returns: when the event
// loop ends (the window closed, SIGTERM, SIGINT or SIGHUP through the clean end) or at the latest when it is
// destroyed, a running take is dropped, a playback stopped and the files of the run removed. When the
// session manager asks for the data (logout), a running take or playback is stopped as the user's stop
// would, so no file of it is on disk.
#include <memory>

#include <QObject>

#include "services/mic_test/mic_test_service.h"
#include "services/mic_test/wav_file_manager.h"

class MicTestRun {
public:
    // The first one built is the run's.
    MicTestRun();
    ~MicTestRun();
    MicTestRun(const MicTestRun&) = delete;
    MicTestRun& operator=(const MicTestRun&) = delete;

    WavFileManager& files() { return _files; }
    MicTestService& service() { return *_service; }
    // Drops a running take, stops a playback and removes the files; later calls do nothing.
    void end();

private:
    WavFileManager _files;
    std::unique_ptr<MicTestService> _service;
    QObject _context;
    bool _ended = false;
};

// The run's microphone test (the MicTestRun main built). A program that builds none (a test, a benchmark)
// gets one made at first use that is kept, never ended: those programs do not record.
MicTestRun& micTestRun();
MicTestService& micTestServiceProvider();
