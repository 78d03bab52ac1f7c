/*
 * _launchURL opens nothing but valid http and https addresses, and throws a CorvaneError naming
 * the address both when one is refused and when the browser opener reports failure.
 */
#include "view/guidance/guidance_links.h"

#include "platform/browser_opener.h"
#include "platform/corvane_error.h"
#include "platform/network_settings.h"

QUrl supportSiteUrl(const QString& path) { return networkSettings().supportSiteUrl(path); }

void _launchURL(const QString& address) {
    const QUrl url(address);
    const bool openable = url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
    if (!openable || !browserOpener().openUrl(url)) throw CorvaneError(QStringLiteral("Could not launch ") + address);
}
