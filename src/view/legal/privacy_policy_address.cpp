#include "view/legal/privacy_policy_address.h"

#include "platform/network_settings.h"

// The policy is published on the product-support web site, whose host is the application's setting.
QUrl PrivacyPolicyAddress::forLanguage(const QString& language) {
    return networkSettings().supportSiteUrl(language == QStringLiteral("ja") ? japanesePath : englishPath);
}
