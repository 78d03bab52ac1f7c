#pragma once
// Failures are exceptions with fixed messages, caught and logged at service and callback boundaries.
#include <stdexcept>
#include <string>

#include <QString>

class CorvaneError : public std::runtime_error {
public:
    explicit CorvaneError(const QString& message) : std::runtime_error(message.toStdString()) {}
    explicit CorvaneError(const std::string& message) : std::runtime_error(message) {}
    explicit CorvaneError(const char* message) : std::runtime_error(message) {}
    QString text() const { return QString::fromStdString(what()); }
};

// An index or argument outside its allowed range.
class CorvaneRangeError : public CorvaneError {
public:
    using CorvaneError::CorvaneError;
};

// An operation asked of an object in a state that does not allow it.
class CorvaneStateError : public CorvaneError {
public:
    using CorvaneError::CorvaneError;
};
