/*
 * Moves one take between a file on disk and a copy in memory. init sets two candidate paths;
 * startRecord and startPlayback each choose between them again for the size they need. stopRecord
 * reads the file into _recordedBytes and deletes it, and stopPlayback deletes the copy written for
 * the player. Until init has run there is no path, and these operations report failure or do
 * nothing. Deletions go through removeOurFile, which checks the marker first.
 */
#include "services/mic_test/wav_file_manager.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/app_info.h"
#include "platform/atomic_file.h"
#include "platform/logger.h"
#include "platform/wav_writer.h"

qint64 WavFileManager::takeBytes(int sampleRate, int channels, int milliseconds, int bitsPerSample) {
    // Widened before multiplying, as 48000 Hz over 60000 ms is already 2880000000, beyond a 32-bit
    // int. For 10000 ms at 48000 Hz this gives 480000 frames; with 2 channels of 16 bits that is
    // 480000 * 2 * 2 = 1920000 bytes, plus the header.
    const qint64 frames = qint64(sampleRate) * milliseconds / 1000;
    return frames * channels * (bitsPerSample / 8) + WavFile::header(WavFormat{}, 0).size();
}

void WavFileManager::init(const QString& folder, const QString& fallbackFolder) {
    _primaryPath = (folder.isEmpty() ? AppInfo::documentsFolder() : folder) + QLatin1Char('/') + fileName;
    _fallbackPath = (fallbackFolder.isEmpty() ? AppInfo::appDataFolder() : fallbackFolder) + QLatin1Char('/') + fileName;
    // Recordings left over from an earlier run, in either place.
    removeOurFile(_fallbackPath);
    removeOurFile(_primaryPath);
    _filePath = _primaryPath;
    // The place is settled (and a missing documents folder made) only when a recording starts.
    if (!isFree(_primaryPath) && isFree(_fallbackPath)) _filePath = _fallbackPath;
    logger().info(QStringLiteral("WavFileManager: recording file %1").arg(*_filePath));
}

// A recording of ours counts as free because it may be replaced; a file without the marker blocks
// the place.
bool WavFileManager::isFree(const QString& path) { return !QFile::exists(path) || WavFile::isOurRecording(path); }

bool WavFileManager::hasRoom(const QString& folder, qint64 bytes) {
    const QByteArray name = QFile::encodeName(folder);
    struct statvfs fs {};
    if (::statvfs(name.constData(), &fs) != 0) {
        logger().warning(QStringLiteral("WavFileManager: cannot look at %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if ((fs.f_flag & ST_RDONLY) || ::access(name.constData(), W_OK) != 0) {
        logger().warning(QStringLiteral("WavFileManager: %1 cannot be written").arg(folder));
        return false;
    }
    // f_bavail leaves out blocks reserved for the superuser and counts in units of f_frsize: 1000
    // blocks of 4096 bytes are 4096000 bytes free.
    const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    if (free < bytes) {
        logger().warning(QStringLiteral("WavFileManager: %1 has %2 bytes free, %3 needed").arg(folder).arg(free).arg(bytes));
        return false;
    }
    return true;
}

bool WavFileManager::usable(const QString& path, qint64 bytes) {
    if (!isFree(path)) return false;
    const QString folder = QFileInfo(path).absolutePath();
    // Comes before the room check because statvfs needs an existing folder; mkpath also succeeds
    // when the folder is already there.
    if (!QDir().mkpath(folder)) {
        logger().warning(QStringLiteral("WavFileManager: cannot create the folder %1").arg(folder));
        return false;
    }
    return hasRoom(folder, bytes);
}

bool WavFileManager::choosePath(qint64 bytes) {
    if (!_filePath) return false;
    // The documents folder first (made when missing); the application's data folder when a file that is not
    // ours is there or the folder cannot be made, written or hold the file.
    if (usable(_primaryPath, bytes)) {
        _filePath = _primaryPath;
        return true;
    }
    if (usable(_fallbackPath, bytes)) {
        // Logged only when the choice moves to the fallback, so later files in the same place do
        // not repeat it.
        if (*_filePath != _fallbackPath)
            logger().warning(QStringLiteral("WavFileManager: %1 cannot be used; using %2").arg(_primaryPath, _fallbackPath));
        _filePath = _fallbackPath;
        return true;
    }
    return false;
}

void WavFileManager::removeOurFile(const QString& path) {
    // The path is empty when end() runs without an earlier init.
    if (path.isEmpty() || !QFile::exists(path)) return;
    if (!WavFile::isOurRecording(path)) {
        logger().warning(QStringLiteral("WavFileManager: %1 is not our recording; left in place").arg(path));
        return;
    }
    if (!QFile::remove(path)) logger().error(QStringLiteral("WavFileManager: cannot delete %1").arg(path));
}

void WavFileManager::removeOurFile() const {
    if (_filePath) removeOurFile(*_filePath);
}

QString WavFileManager::startRecord(qint64 bytesNeeded) {
    if (!_filePath) return {};
    if (!choosePath(bytesNeeded)) {
        logger().error(QStringLiteral("WavFileManager: no place for %1 can be written; not recording").arg(fileName));
        return {};
    }
    return *_filePath;
}

bool WavFileManager::stopRecord() {
    if (!_filePath) return false;
    QFile f(*_filePath);
    if (!f.exists() || !WavFile::isOurRecording(*_filePath)) {
        logger().warning(QStringLiteral("WavFileManager: no recording at %1").arg(*_filePath));
        _recordedBytes.reset();
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        logger().error(QStringLiteral("WavFileManager: cannot read %1: %2").arg(*_filePath, f.errorString()));
        _recordedBytes.reset();
        removeOurFile();
        return false;
    }
    // Checked before reading, so an oversized file is dropped without being loaded into memory.
    if (f.size() > WavFile::maxFileBytes) {
        logger().error(QStringLiteral("WavFileManager: %1 has %2 bytes, more than a take").arg(*_filePath).arg(f.size()));
        _recordedBytes.reset();
        f.close();
        removeOurFile();
        return false;
    }
    // The limit still bounds the read if the file grows after the size check.
    _recordedBytes = f.read(WavFile::maxFileBytes + 1);
    f.close();
    logger().info(QStringLiteral("WavFileManager: read %1 bytes").arg(_recordedBytes->size()));
    removeOurFile();
    return true;
}

QString WavFileManager::startPlayback() {
    if (!_filePath || !_recordedBytes) return {};
    // Chosen anew for the size of the held take: the room may have changed since the recording, so
    // the copy can land in the other folder.
    if (!choosePath(_recordedBytes->size())) {
        logger().error(QStringLiteral("WavFileManager: no place for %1 can be written; not played").arg(fileName));
        return {};
    }
    if (!_recordedBytes->isEmpty()) {
        QString error;
        if (!AtomicFile::writeFile(*_filePath, *_recordedBytes, true, &error)) {  // private, as the take
            logger().error(QStringLiteral("WavFileManager: cannot write %1: %2").arg(*_filePath, error));
            return {};  // nothing to play: no partial file is handed out
        }
    }
    return *_filePath;
}

void WavFileManager::stopPlayback() { removeOurFile(); }

void WavFileManager::end() {
    // Both places are cleared, since _filePath names only the last choice and a recording and its
    // playback may have used different folders.
    removeOurFile(_primaryPath);
    removeOurFile(_fallbackPath);
}
