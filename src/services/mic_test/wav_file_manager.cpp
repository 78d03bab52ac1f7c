#include "services/mic_test/wav_file_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/app_info.h"
#include "platform/atomic_file.h"
#include "platform/logger.h"
#include "platform/wav_writer.h"

WavFileManager& WavFileManager::instance() {
    static WavFileManager manager;
    return manager;
}

void WavFileManager::init(const QString& folder, const QString& fallbackFolder) {
    _primaryPath = (folder.isEmpty() ? AppInfo::documentsFolder() : folder) + QLatin1Char('/') + fileName;
    _fallbackPath = (fallbackFolder.isEmpty() ? AppInfo::appDataFolder() : fallbackFolder) + QLatin1Char('/') + fileName;
    // Recordings left over from an earlier run, in either place.
    _filePath = _fallbackPath;
    removeOurFile();
    _filePath = _primaryPath;
    removeOurFile();
    // The place is settled (and a missing documents folder made) only when a recording starts.
    if (!isFree(_primaryPath) && isFree(_fallbackPath)) _filePath = _fallbackPath;
    logger().info(QStringLiteral("WavFileManager: recording file %1").arg(*_filePath));
}

bool WavFileManager::isFree(const QString& path) { return !QFile::exists(path) || WavFile::isOurRecording(path); }

bool WavFileManager::pathIsFree() const { return !_filePath || isFree(*_filePath); }

bool WavFileManager::canCreate(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return info.isFile() && info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        logger().warning(QStringLiteral("WavFileManager: cannot create %1: %2").arg(path, probe.errorString()));
        return false;
    }
    probe.close();
    probe.remove();
    return true;
}

bool WavFileManager::usable(const QString& path) {
    if (!isFree(path)) return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        logger().warning(QStringLiteral("WavFileManager: cannot create the folder %1").arg(folder));
        return false;
    }
    return canCreate(path);
}

bool WavFileManager::choosePath() {
    if (!_filePath) return false;
    // The documents folder first (made when missing); the application's data folder when a file that is not
    // ours is there or the folder cannot be made or written.
    if (usable(_primaryPath)) {
        _filePath = _primaryPath;
        return true;
    }
    if (usable(_fallbackPath)) {
        if (*_filePath != _fallbackPath)
            logger().warning(QStringLiteral("WavFileManager: %1 cannot be used; using %2").arg(_primaryPath, _fallbackPath));
        _filePath = _fallbackPath;
        return true;
    }
    return false;
}

void WavFileManager::removeOurFile() const {
    if (!_filePath || !QFile::exists(*_filePath)) return;
    if (!WavFile::isOurRecording(*_filePath)) {
        logger().warning(QStringLiteral("WavFileManager: %1 is not our recording; left in place").arg(*_filePath));
        return;
    }
    if (!QFile::remove(*_filePath)) logger().error(QStringLiteral("WavFileManager: cannot delete %1").arg(*_filePath));
}

QString WavFileManager::startRecord() {
    if (!_filePath) return {};
    if (!choosePath()) {
        logger().error(QStringLiteral("WavFileManager: no place for %1 can be written; not recording").arg(fileName));
        return {};
    }
    return *_filePath;
}

void WavFileManager::stopRecord() {
    if (!_filePath) return;
    QFile f(*_filePath);
    if (!f.exists() || !WavFile::isOurRecording(*_filePath)) {
        logger().warning(QStringLiteral("WavFileManager: no recording at %1").arg(*_filePath));
        _recordedBytes.reset();
        return;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        logger().error(QStringLiteral("WavFileManager: cannot read %1: %2").arg(*_filePath, f.errorString()));
        _recordedBytes.reset();
        return;
    }
    _recordedBytes = f.readAll();
    f.close();
    logger().info(QStringLiteral("WavFileManager: read %1 bytes").arg(_recordedBytes->size()));
    removeOurFile();
}

QString WavFileManager::startPlayback() {
    if (!_filePath || !_recordedBytes) return {};
    if (!choosePath()) {
        logger().error(QStringLiteral("WavFileManager: no place for %1 can be written; not played").arg(fileName));
        return {};
    }
    if (!_recordedBytes->isEmpty()) {
        QString error;
        if (!AtomicFile::writeFile(*_filePath, *_recordedBytes, false, &error)) {
            logger().error(QStringLiteral("WavFileManager: cannot write %1: %2").arg(*_filePath, error));
            return {};  // nothing to play: no partial file is handed out
        }
    }
    return *_filePath;
}

void WavFileManager::stopPlayback() { removeOurFile(); }
