/*
 * Formats each event as one timestamped line and drops those below a threshold read from the
 * environment when the logger is constructed.
 */
#include "platform/logger.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QDateTime>

Logger::Logger() {
    const char* env = std::getenv("CORVANE_LOG");
    if (!env) return;
    // The match is exact and case-sensitive: "INFO" leaves the threshold at off.
    if (!std::strcmp(env, "debug")) _threshold = Level::debug;
    else if (!std::strcmp(env, "info")) _threshold = Level::info;
    else if (!std::strcmp(env, "warning")) _threshold = Level::warning;
    else if (!std::strcmp(env, "error")) _threshold = Level::error;
}

void Logger::write(Level level, const QString& message) const {
    if (!enabled(level)) return;
    // Indexed by the level's number, so the order must follow Level; off has no entry.
    static const char* names[] = {"DEBUG", "INFO", "WARNING", "ERROR"};
    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                            names[static_cast<int>(level)] + ' ' + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

Logger& logger() {
    static Logger instance;
    return instance;
}
