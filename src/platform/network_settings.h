#pragma once
// Where the application's web requests go and how much they may take, in one place: the host of the version
// files and firmware images, the host of the product-support web site, the salt shared with the publisher
// of the version files, each kind of request's limits and an extra trusted CA. The defaults are reserved names
// that resolve nowhere; the environment may point the hosts (and one extra CA file) elsewhere:
//   CORVANE_VERSION_HOST, CORVANE_SUPPORT_HOST   host or host:port
//   CORVANE_EXTRA_CA_FILE                         PEM file of CA certificates trusted besides the system's
// Tests set the values directly.
#include <QString>
#include <QUrl>

#include "platform/scheduler.h"

// What one request may take. It fails once it transfers nothing for `inactivity`, once `deadline` has passed
// since it was sent (a server trickling bytes never keeps it open), and once its body (announced or
// received) passes maxBodyBytes; no more than that is ever held. A GET with a low-speed limit also fails once
// fewer than lowSpeedBytesPerSecond on average arrive in a lowSpeedWindow (windows back to back from the
// send), so a download that is alive but hopeless ends long before its deadline; 0 switches it off.
struct RequestLimits {
    Millis inactivity{15000};
    Millis deadline{15000};
    qint64 maxBodyBytes = 0;
    qint64 lowSpeedBytesPerSecond = 0;
    Millis lowSpeedWindow{0};

    bool operator==(const RequestLimits&) const = default;
};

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

    // The largest version file and application version file taken (each is a few hundred bytes).
    static constexpr qint64 kMaxVersionFileBytes = 32 * 1024;
    // The largest firmware image file taken, downloaded or read from disk: the 64-byte header of the
    // eight-slot container (the largest image set) and eight images of at most kMaxImageSlotBytes each. The
    // container's 32-bit slot lengths would allow 32 GiB, which no memory holds; the chips' images are far
    // below 8 MiB.
    static constexpr qint64 kMaxImageSlotBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxImageBytes = 64 + 8 * kMaxImageSlotBytes;
    // An image download slower than this on average over the window fails (a healthy link moves the largest
    // file in seconds; 1 KiB/s would take 18 hours for it).
    static constexpr qint64 kImageLowSpeedBytesPerSecond = 1024;
    static constexpr Millis kImageLowSpeedWindow{30000};

    // The limits of each kind of request. Defaults: a version file 15 s inactivity, 15 s in all, 32 KiB (a
    // run of five then ends within 75 s, plus the connectivity check's 15 s); the application version file 5 s,
    // 5 s, 32 KiB; an image 30 s, 10 min, kMaxImageBytes, at least 1 KiB/s over each 30 s; the connectivity
    // check (HEAD) 15 s, 15 s.
    RequestLimits versionFileLimits() const { return {_versionFileTimeout, _versionFileDeadline, _versionFileMaxBytes}; }
    RequestLimits appVersionLimits() const { return {_appVersionTimeout, _appVersionDeadline, _versionFileMaxBytes}; }
    RequestLimits imageLimits() const {
        return {_imageTimeout, _imageDeadline, _imageMaxBytes, _imageLowSpeedBytesPerSecond, _imageLowSpeedWindow};
    }
    RequestLimits connectivityLimits() const { return {_connectivityTimeout, _connectivityTimeout, _versionFileMaxBytes}; }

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
    void setVersionFileDeadline(Millis t) { _versionFileDeadline = t; }
    void setAppVersionDeadline(Millis t) { _appVersionDeadline = t; }
    void setImageDeadline(Millis t) { _imageDeadline = t; }
    // Version files and the application version file share one size limit.
    void setVersionFileMaxBytes(qint64 n) { _versionFileMaxBytes = n; }
    void setImageMaxBytes(qint64 n) { _imageMaxBytes = n; }
    void setImageLowSpeed(qint64 bytesPerSecond, Millis window) {
        _imageLowSpeedBytesPerSecond = bytesPerSecond;
        _imageLowSpeedWindow = window;
    }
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
    Millis _versionFileDeadline{15000};
    Millis _appVersionDeadline{5000};
    Millis _imageDeadline{600000};
    qint64 _versionFileMaxBytes = kMaxVersionFileBytes;
    qint64 _imageMaxBytes = kMaxImageBytes;
    qint64 _imageLowSpeedBytesPerSecond = kImageLowSpeedBytesPerSecond;
    Millis _imageLowSpeedWindow = kImageLowSpeedWindow;
};

NetworkSettings& networkSettings();
