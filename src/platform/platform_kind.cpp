/*
 * Answers which system the program runs on: a kind fixed at compile time, unless a test has stored
 * another in a function-local static, which then wins until it is reset.
 */
#include "platform/platform_kind.h"

#include <optional>

namespace {
std::optional<PlatformKind>& testKind() {
    static std::optional<PlatformKind> kind;
    return kind;
}

constexpr PlatformKind runningKind() {
#if defined(Q_OS_WIN) || defined(_WIN32)
    return PlatformKind::windows;
#elif defined(__APPLE__)
    return PlatformKind::macos;
#elif defined(__ANDROID__)
    return PlatformKind::android;
#else
    // Any system not matched above counts as linux.
    return PlatformKind::linux;
#endif
}
}  // namespace

PlatformKind platformKind() { return testKind().value_or(runningKind()); }
void setPlatformKindForTesting(PlatformKind kind) { testKind() = kind; }
void resetPlatformKindForTesting() { testKind().reset(); }

QString platformKindName(PlatformKind kind) {
    switch (kind) {
    case PlatformKind::windows: return QStringLiteral("windows");
    case PlatformKind::macos: return QStringLiteral("macos");
    case PlatformKind::linux: return QStringLiteral("linux");
    case PlatformKind::android: return QStringLiteral("android");
    case PlatformKind::ios: return QStringLiteral("ios");
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return QStringLiteral("linux");
}
