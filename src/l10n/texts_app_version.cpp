// --- Texts: application version check --- English and Japanese definitions of l10n/texts_app_version.h.
#include "l10n/app_localizations.h"

// --- en ---
QString AppLocalizationsEn::appVersionNotice(const QString& message) const {
    // The quoted words repeat appVersionNoticeButton(), so change both together. The closing space
    // separates the message from the notice.
    return QStringLiteral("A new version of the app is available. Click \"Click here for details\" to see the contents. ") + message;
}
QString AppLocalizationsEn::appVersionNoticeButton() const { return QStringLiteral("Click here for details"); }

// --- ja ---
QString AppLocalizationsJa::appVersionNotice(const QString& message) const {
    // Here too the quoted label must match the button; Japanese needs no space before the message.
    return QStringLiteral("アプリの最新バージョンがあります。内容については「詳細はコチラ」からご覧ください。") + message;
}
QString AppLocalizationsJa::appVersionNoticeButton() const { return QStringLiteral("詳細はコチラ"); }
