#pragma once
// The one process-wide logger. Silent unless CORVANE_LOG names a level (debug, info, warning, error);
// then events at that level and above go to standard error. Never pass key material to it.
#include <QString>

class Logger {
public:
    enum class Level { debug = 0, info = 1, warning = 2, error = 3, off = 4 };

    Logger();
    void debug(const QString& message) const { write(Level::debug, message); }
    void info(const QString& message) const { write(Level::info, message); }
    void warning(const QString& message) const { write(Level::warning, message); }
    void error(const QString& message) const { write(Level::error, message); }

    bool enabled(Level level) const { return level >= _threshold && _threshold != Level::off; }
    void setThreshold(Level level) { _threshold = level; }
    Level threshold() const { return _threshold; }

private:
    void write(Level level, const QString& message) const;
    Level _threshold = Level::off;
};

Logger& logger();
