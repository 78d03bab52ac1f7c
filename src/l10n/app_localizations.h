#pragma once
// The user texts of the program in the current language: one accessor per text, English and Japanese.
//
// Texts are kept in one section file per area, so areas add texts without touching each other's lines:
//   l10n/texts_<area>.h    one line per text: CORVANE_TEXT(name()) or CORVANE_TEXT(name(const QString& x))
//   l10n/texts_<area>.cpp  its two definitions: QString AppLocalizationsEn::name() const { ... } and
//                          QString AppLocalizationsJa::name() const { ... }
// A text with a value inside takes the value as a parameter and joins it in the language's own order.
// A missing definition in either language is a link error, so both languages always exist.
#include <memory>
#include <string_view>

#include <QString>
#include <QStringList>

#include "state/language_code.h"

class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // "en" or "ja".
    virtual QString localeName() const = 0;

    // The text set of the current language (the value of localeProvider). Always present.
    static const AppLocalizations& of();

    // The text of the accessor named `name`, for texts that data names (a device setting's choices, the home
    // panel hint of a product); empty for a name the table does not hold.
    QString text(std::string_view name) const;

#define CORVANE_TEXT(signature) virtual QString signature const = 0;
#include "l10n/texts_common.h"
#include "l10n/texts_vm.h"
#include "l10n/texts_shell.h"
#include "l10n/texts_controls.h"
#include "l10n/texts_screens.h"
#include "l10n/texts_app_version.h"
#include "l10n/texts_guidance.h"
#include "l10n/texts_home.h"
#include "l10n/texts_control.h"
#include "l10n/texts_settings.h"
#include "l10n/texts_legal.h"
#include "l10n/texts_soundmode.h"
#include "l10n/texts_firmware.h"
#include "l10n/texts_phone_editor.h"
#include "l10n/texts_phone_home.h"
#undef CORVANE_TEXT
};

class AppLocalizationsEn : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("en"); }
#define CORVANE_TEXT(signature) QString signature const override;
#include "l10n/texts_common.h"
#include "l10n/texts_vm.h"
#include "l10n/texts_shell.h"
#include "l10n/texts_controls.h"
#include "l10n/texts_screens.h"
#include "l10n/texts_app_version.h"
#include "l10n/texts_guidance.h"
#include "l10n/texts_home.h"
#include "l10n/texts_control.h"
#include "l10n/texts_settings.h"
#include "l10n/texts_legal.h"
#include "l10n/texts_soundmode.h"
#include "l10n/texts_firmware.h"
#include "l10n/texts_phone_editor.h"
#include "l10n/texts_phone_home.h"
#undef CORVANE_TEXT
};

class AppLocalizationsJa : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("ja"); }
#define CORVANE_TEXT(signature) QString signature const override;
#include "l10n/texts_common.h"
#include "l10n/texts_vm.h"
#include "l10n/texts_shell.h"
#include "l10n/texts_controls.h"
#include "l10n/texts_screens.h"
#include "l10n/texts_app_version.h"
#include "l10n/texts_guidance.h"
#include "l10n/texts_home.h"
#include "l10n/texts_control.h"
#include "l10n/texts_settings.h"
#include "l10n/texts_legal.h"
#include "l10n/texts_soundmode.h"
#include "l10n/texts_firmware.h"
#include "l10n/texts_phone_editor.h"
#include "l10n/texts_phone_home.h"
#undef CORVANE_TEXT
};

// The supported languages, in order: "en", "ja".
const QStringList& supportedLanguages();

// True when the locale's language (after the replacement) is "en" or "ja".
bool isSupportedLocale(const QString& locale);

// A new text set for the locale; throws CorvaneError "AppLocalizations.delegate failed to load unsupported
// locale ..." for any other language.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString& locale);

// The localisation source of the root: supported check and loading, never a reload.
class AppLocalizationsDelegate {
public:
    bool isSupported(const QString& locale) const { return isSupportedLocale(locale); }
    std::unique_ptr<AppLocalizations> load(const QString& locale) const { return lookupAppLocalizations(locale); }
    bool shouldReload(const AppLocalizationsDelegate&) const { return false; }
};

// The shared English or Japanese instance for a supported locale; English for anything else (the toolkit's
// fallback to the first supported language).
const AppLocalizations& appLocalizationsFor(const QString& locale);
