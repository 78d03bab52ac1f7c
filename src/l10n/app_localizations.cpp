/*
 * Chooses the text set for a locale, always after reducing the locale to its language code.
 * appLocalizationsFor() hands out shared instances and falls back to English, while
 * lookupAppLocalizations() makes a new one and throws for an unsupported language. of() reads the
 * current locale at each call, so a text fetched earlier does not change with the language.
 */
#include "l10n/app_localizations.h"

#include <utility>

#include <QStringList>

#include "platform/corvane_error.h"
#include "state/providers.h"

const QStringList& supportedLanguages() {
    static const QStringList languages = {QStringLiteral("en"), QStringLiteral("ja")};
    return languages;
}

bool isSupportedLocale(const QString& locale) { return supportedLanguages().contains(canonicalLanguageCode(locale)); }

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& locale) {
    const QString code = canonicalLanguageCode(locale);
    if (code == QLatin1String("en")) return std::make_unique<AppLocalizationsEn>();
    if (code == QLatin1String("ja")) return std::make_unique<AppLocalizationsJa>();
    throw CorvaneError(
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\".")
            .arg(locale));
}

const AppLocalizations& appLocalizationsFor(const QString& locale) {
    // Both sets live until the program ends, so the returned reference may be kept.
    static const AppLocalizationsEn en;
    static const AppLocalizationsJa ja;
    if (canonicalLanguageCode(locale) == QLatin1String("ja")) return ja;
    return en;
}

const AppLocalizations& AppLocalizations::of() { return appLocalizationsFor(localeProvider().value()); }

QString AppLocalizations::text(std::string_view name) const {
    using Text = QString (AppLocalizations::*)() const;
    const std::pair<std::string_view, Text> byName[] = {
        {"controlChatSourceUsbChat", &AppLocalizations::controlChatSourceUsbChat},
        {"controlChatSourceBluetooth", &AppLocalizations::controlChatSourceBluetooth},
        {"homeLumenfallThemeHint", &AppLocalizations::homeLumenfallThemeHint},
        {"homeDuskmireLedColorHint", &AppLocalizations::homeDuskmireLedColorHint},
    };
    for (const auto& [key, accessor] : byName)
        if (key == name) return (this->*accessor)();
    return {};
}
