#include "view/legal/privacy_policy_address.h"

namespace {
// The product-support web site.
const QString supportHost = QStringLiteral("support.halvetra.example");
}

QUrl PrivacyPolicyAddress::forLanguage(const QString& language) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(supportHost);
    url.setPath(language == QStringLiteral("ja") ? japanesePath : englishPath);
    return url;
}
