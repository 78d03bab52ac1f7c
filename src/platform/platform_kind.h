#pragma once
// The operating system the application runs on. Pages with a desktop and a phone branch choose by it; a
// desktop build never takes the phone branches, whatever the window's width. Tests may set another kind.
#include <QString>

enum class PlatformKind { windows, macos, linux, android, ios };

// The running system's kind (linux on our builds), or the one a test set.
PlatformKind platformKind();
void setPlatformKindForTesting(PlatformKind kind);
// Back to the running system's kind.
void resetPlatformKindForTesting();

inline bool isDesktopPlatform(PlatformKind kind) {
    return kind == PlatformKind::windows || kind == PlatformKind::macos || kind == PlatformKind::linux;
}
inline bool isDesktopPlatform() { return isDesktopPlatform(platformKind()); }
inline bool isPhonePlatform() { return !isDesktopPlatform(); }
QString platformKindName(PlatformKind kind);
