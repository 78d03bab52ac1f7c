#pragma once
// The process's resident memory from /proc/self/status, and its peak since the last reset (Linux).
#include <QByteArray>
#include <QFile>

namespace residentmemory {

// The value of a "VmRSS:"/"VmHWM:" line in bytes, -1 when unreadable.
inline qint64 statusBytes(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}
inline qint64 now() { return statusBytes("VmRSS"); }
inline qint64 peak() { return statusBytes("VmHWM"); }
// Sets the peak back to the current resident size; false when the kernel does not allow it.
inline bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

}  // namespace residentmemory
