/*
 * Hands http and https addresses to the desktop, or only collects them while recording is on.
 */
#include "platform/browser_opener.h"

#include <QDesktopServices>

#include "platform/logger.h"

bool BrowserOpener::openUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        logger().warning(QStringLiteral("Refused to open a non-web address"));
        return false;
    }
    // Tested after the scheme check, so a refused address returns false and stays unlisted while
    // recording too.
    if (_recording) {
        _opened.append(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

BrowserOpener& browserOpener() {
    static BrowserOpener instance;
    return instance;
}
