#pragma once
// The addresses of the published privacy policy, one page per language on the product-support web site.
#include <QString>
#include <QUrl>

struct PrivacyPolicyAddress {
    static inline const QString japanesePath = QStringLiteral("/support/software/qor/privacy/index.html");
    static inline const QString englishPath = QStringLiteral("/support/global/cs/audio/download/qor/privacy/index.html");
    // The page for the interface language ("ja": the Japanese page, anything else the English one).
    static QUrl forLanguage(const QString& language);
};
