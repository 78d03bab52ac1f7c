#pragma once
// Where the application's web requests go and how long they may take, in one place: the host of the version
// files and firmware images, the host of the product-support web site, the salt shared with the publisher
// of the version files, the inactivity time-outs and an extra trusted CA. The defaults are reserved names
// that resolve nowhere; the environment may point the hosts (and one extra CA file) elsewhere:
//   CORVANE_VERSION_HOST, CORVANE_SUPPORT_HOST   host or host:port
//   CORVANE_EXTRA_CA_FILE                         PEM file of CA certificates trusted besides the system's
// Tests set the values directly.
#include <QString>
#include <QUrl>

#include "platform/scheduler.h"

class NetworkSettings {
public:
    // Reads the environment over the defaults.
    NetworkSettings();

    static QString defaultVersionHost() { return QStringLiteral("versions.halvetra.example"); }
    static QString defaultSupportHost() { return QStringLiteral("support.halvetra.example"); }

    // host or host:port.
    const QString& versionHost() const { return _versionHost; }
    const QString& supportHost() const { return _supportHost; }
    // The 8 ASCII characters that start every version file's digest. Never logged.
    const QString& salt() const { return _salt; }
    const QString& extraCaFile() const { return _extraCaFile; }

    Millis versionFileTimeout() const { return _versionFileTimeout; }
    Millis imageTimeout() const { return _imageTimeout; }
    Millis connectivityTimeout() const { return _connectivityTimeout; }
    Millis appVersionTimeout() const { return _appVersionTimeout; }

    // https://<version host><path> and https://<support host><path>.
    QUrl versionServerUrl(const QString& path) const { return url(_versionHost, path); }
    QUrl supportSiteUrl(const QString& path) const { return url(_supportHost, path); }

    // A host text accepted for the hosts: a host name or address with an optional port, nothing else.
    static bool isValidHost(const QString& host);

    void setVersionHost(const QString& host) { _versionHost = host; }
    void setSupportHost(const QString& host) { _supportHost = host; }
    void setSalt(const QString& salt) { _salt = salt; }
    void setExtraCaFile(const QString& path) { _extraCaFile = path; }
    void setVersionFileTimeout(Millis t) { _versionFileTimeout = t; }
    void setImageTimeout(Millis t) { _imageTimeout = t; }
    void setConnectivityTimeout(Millis t) { _connectivityTimeout = t; }
    void setAppVersionTimeout(Millis t) { _appVersionTimeout = t; }
    // Back to the defaults and the environment.
    void reset() { *this = NetworkSettings(); }

private:
    static QUrl url(const QString& host, const QString& path);

    QString _versionHost;
    QString _supportHost;
    QString _salt;
    QString _extraCaFile;
    Millis _versionFileTimeout{15000};
    Millis _imageTimeout{30000};
    Millis _connectivityTimeout{15000};
    Millis _appVersionTimeout{5000};
};

NetworkSettings& networkSettings();
