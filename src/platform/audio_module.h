#pragma once
// Loads the audio module (the Qt Multimedia side of the recorder and the player, platform/audio_backend.h) at
// the first call that needs it. The module is looked for only at fixed places beside the running program:
// next to it (the build tree) and in the private library folder of an installed program
// (<bindir>/../<libdir>/corvane-engine); never through a search path or the environment.
#include <memory>

#include <QLibrary>
#include <QStringList>

#include "platform/audio_backend.h"

class AudioModule {
public:
    // Tries paths in order; an empty list means the default places of the running program.
    explicit AudioModule(QStringList paths = {});
    ~AudioModule();
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // The module's backend, loaded at the first call; null when no path gave one (then one error is logged,
    // once, and the recorder and the player act as on a computer without audio).
    AudioBackend* backend();

    // The places the program whose executable lies in programDir looks at.
    static QStringList defaultPaths(const QString& programDir);

private:
    QStringList _paths;
    bool _tried = false;
    QLibrary _library;
    std::unique_ptr<AudioBackend> _backend;
};

// The program's module, shared by every recorder and player.
AudioModule& audioModule();
