/*
 * Finds the audio library at the first call of backend(), resolves its factory and keeps the
 * backend that makes. The paths are tried in order, and each one's error is collected for a single
 * log entry if none works. The outcome, good or bad, holds for the life of the object.
 */
#include "platform/audio_module.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/logger.h"

AudioModule::AudioModule(QStringList paths) : _paths(std::move(paths)) {}

// The library stays mapped for the life of the process: Qt Multimedia keeps threads and objects of its own.
AudioModule::~AudioModule() = default;

QStringList AudioModule::defaultPaths(const QString& programDir) {
    const QString file = QStringLiteral(CORVANE_AUDIO_MODULE_FILE);
    return {QDir::cleanPath(programDir + '/' + file),
            QDir::cleanPath(programDir + QStringLiteral("/" CORVANE_AUDIO_MODULE_INSTALL_DIR "/") + file)};
}

AudioBackend* AudioModule::backend() {
    if (_tried) return _backend.get();
    // Set before the attempt, so a failure is remembered too: later calls return null without
    // loading or logging again.
    _tried = true;
    // applicationDirPath() needs the QCoreApplication, so with default paths the first call must
    // come after it exists.
    const QStringList paths = _paths.isEmpty() ? defaultPaths(QCoreApplication::applicationDirPath()) : _paths;
    QStringList errors;
    for (const QString& path : paths) {
        _library.setFileName(path);
        if (!_library.load()) {
            errors << _library.errorString();
            continue;
        }
        auto factory = reinterpret_cast<AudioBackendFactory>(_library.resolve(CORVANE_AUDIO_BACKEND_FACTORY));
        if (!factory) {
            errors << QStringLiteral("%1 has no %2").arg(path, QStringLiteral(CORVANE_AUDIO_BACKEND_FACTORY));
            _library.unload();
            continue;
        }
        _backend.reset(factory());
        if (_backend) return _backend.get();
        errors << QStringLiteral("%1 made no backend").arg(path);
    }
    logger().error(QStringLiteral("AudioModule: no audio module loaded, audio is off: %1").arg(errors.join("; ")));
    return nullptr;
}

AudioModule& audioModule() {
    // Constructed at the first call; the library itself waits for backend().
    static AudioModule module;
    return module;
}
