#pragma once
// The check for a newer version of the application itself: the application version file on the version
// server, its digest over the shared salt, and the comparison of four dot-separated numbers. No widgets:
// the notice is the caller's.
#include <functional>

#include <QObject>
#include <QString>
#include <QUrl>

class AppVersionCheck {
public:
    static QString versionFilePath() { return QStringLiteral("/vovizoz/CORVANE/qor_windows_version.json"); }

    // The running version padded with "0" to three segments, then the build number as the fourth; only the
    // first four segments count (1.2.3 + 45 -> 1.2.3.45, 1.2 + 7 -> 1.2.0.7, 1.2.3.4.5 + 9 -> 1.2.3.4).
    static QString normalizeToFourSegments(const QString& version, const QString& buildNumber);
    // The offered version padded with "0" to four segments; only the first four count.
    static QString normalizeIncomingVersion(const QString& version);
    // Position by position, each segment a decimal number (anything else counts 0, a missing one 0).
    static bool isNewerVersion(const QString& remote, const QString& local);
    // MD5 over salt, version, Japanese and English message, low 8 bits per character, lower-case hex.
    static QString digest(const QString& salt, const QString& version, const QString& messageJp, const QString& messageEn);

    // The application's download page on the support site: the Japanese page for "ja", else the global one.
    static QUrl downloadPageUrl(bool japanese);

    // Fetches the version file (5-s time-out) and calls onNewer with the message of locale's language when a
    // correctly signed newer version is offered. Every failure is logged and ends the check silently. Nothing
    // runs when context (if given) is gone by the answer.
    static void run(const QString& localVersion, const QString& buildNumber, const QString& locale, QObject* context,
                    std::function<void(const QString& message)> onNewer);
};
