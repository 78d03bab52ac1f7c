/*
 * Builds the process-wide network settings on first use, taking each host from the environment
 * only if isValidHost() accepts it and otherwise keeping the default.
 */
#include "platform/network_settings.h"

#include "platform/logger.h"

namespace {

// Shared with the publisher of the version files; a setting so that it can change without a new release.
constexpr char kDefaultSalt[] = "hV7rQ2nX";

QString hostFromEnvironment(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty()) return fallback;
    if (NetworkSettings::isValidHost(value)) return value;
    logger().warning(QStringLiteral("%1 is not a host; the default is used").arg(QLatin1String(name)));
    return fallback;
}

}  // namespace

NetworkSettings::NetworkSettings()
    : _versionHost(hostFromEnvironment("CORVANE_VERSION_HOST", defaultVersionHost())),
      _supportHost(hostFromEnvironment("CORVANE_SUPPORT_HOST", defaultSupportHost())),
      _salt(QString::fromLatin1(kDefaultSalt)),
      _extraCaFile(qEnvironmentVariable("CORVANE_EXTRA_CA_FILE")) {}

bool NetworkSettings::isValidHost(const QString& host) {
    if (host.isEmpty()) return false;
    const QUrl u(QStringLiteral("https://") + host, QUrl::StrictMode);
    // Comparing the parsed authority with the input refuses text the parser had to alter;
    // lower-casing allows for QUrl doing the same to hosts. "Example.org:8443" passes,
    // "example.org/x" fails on its path.
    return u.isValid() && !u.host().isEmpty() && u.userInfo().isEmpty() && u.path().isEmpty() && !u.hasQuery() &&
           !u.hasFragment() && u.authority() == host.toLower();
}

QUrl NetworkSettings::url(const QString& host, const QString& path) {
    QUrl u(QStringLiteral("https://") + host);
    // path must start with "/", since QUrl holds a relative path after a host invalid.
    u.setPath(path);
    return u;
}

NetworkSettings& networkSettings() {
    static NetworkSettings settings;
    return settings;
}
