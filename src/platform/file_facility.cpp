/*
 * Creates, appends to and deletes files by path, telling failure by false; creating and appending
 * share one helper and make missing parent folders.
 */
#include "platform/file_facility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/logger.h"

namespace {
bool writeMode(const QString& path, QIODevice::OpenMode mode, const QByteArray& bytes) {
    if (path.isEmpty()) return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    if (!file.open(mode)) {
        logger().warning(QStringLiteral("File %1 not opened: %2").arg(path, file.errorString()));
        return false;
    }
    if (!bytes.isEmpty() && file.write(bytes) != bytes.size()) {
        logger().warning(QStringLiteral("File %1 not written: %2").arg(path, file.errorString()));
        return false;
    }
    // QFile buffers writes, so an error such as a full disk may show only here.
    return file.flush();
}
}  // namespace

bool FileFacility::deleteFile(const QString& path) {
    if (path.isEmpty()) return false;
    QFileInfo info(path);
    // exists() follows links, so a dangling link is caught by isSymLink() and still removed; a
    // path already gone counts as deleted.
    if (!info.exists() && !info.isSymLink()) return true;
    if (info.isDir()) return false;
    return QFile::remove(path);
}

// A file already there is emptied.
bool FileFacility::createFile(const QString& path) {
    return writeMode(path, QIODevice::WriteOnly | QIODevice::Truncate, {});
}

bool FileFacility::appendToFile(const QString& path, const QByteArray& bytes) {
    return writeMode(path, QIODevice::WriteOnly | QIODevice::Append, bytes);
}
