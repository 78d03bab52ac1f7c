/*
 * Keeps at most one Qt catalogue installed, matching the application's language. The constructor
 * applies the current locale and then watches for changes; both go through follow(), which removes
 * the old catalogue before it loads another.
 */
#include "l10n/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/logger.h"
#include "state/language_code.h"

QString QtTranslations::defaultFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QtTranslations::QtTranslations(StateHolder<QString>& locale, const QString& folder, QObject* parent)
    : QObject(parent), _folder(folder) {
    follow(locale.value());
    locale.watch(this, [this](const QString& l) { follow(l); });
}

QtTranslations::~QtTranslations() {
    // Qt must let go of the translator before the pointer deletes it.
    if (_translator) QCoreApplication::removeTranslator(_translator.get());
}

void QtTranslations::follow(const QString& locale) {
    const QString code = canonicalLanguageCode(locale);
    // English maps to the same empty value as "nothing installed", so starting in English does
    // nothing.
    const QString wanted = code == QLatin1String("en") ? QString() : code;
    if (wanted == _installed) return;
    if (_translator) {
        QCoreApplication::removeTranslator(_translator.get());
        _translator.reset();
    }
    _installed.clear();
    if (wanted.isEmpty()) return;
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the widgets' texts; the "qt" meta catalogue would load it and the other modules' too.
    if (!translator->load(QStringLiteral("qtbase_") + wanted, _folder)) {
        logger().warning(QStringLiteral("No Qt translation for \"%1\" in %2").arg(wanted, _folder));
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    _translator = std::move(translator);
    // Set only after success, so after a failed load the next call for that language tries again.
    _installed = wanted;
}
