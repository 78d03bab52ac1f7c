/*
 * Composes the refusal message in Japanese or English and reports it twice, first on standard
 * error and then in a modal dialog.
 */
#include "view/shell/second_session_notice.h"

#include <cstdio>

#include <QLocale>
#include <QMessageBox>

#include "l10n/app_localizations.h"

namespace {
// Only Japanese is told apart; a French system, for instance, gets "en".
QString systemLanguage() { return QLocale::system().language() == QLocale::Japanese ? QStringLiteral("ja") : QStringLiteral("en"); }
}  // namespace

QString secondSessionRefusalText(const QString& holder, const QString& language) {
    return appLocalizationsFor(language).secondSessionRefused(holder.isEmpty() ? QStringLiteral("?") : holder);
}

void showSecondSessionRefusal(const QString& lockPath, const QString& holder) {
    const QString language = systemLanguage();
    const QString text = secondSessionRefusalText(holder, language);
    // Printed before the dialog blocks, so the text and the lock file's path are already out while
    // it is open.
    std::fprintf(stderr, "%s\n(lock file: %s)\n", text.toLocal8Bit().constData(), lockPath.toLocal8Bit().constData());
    QMessageBox box(QMessageBox::Warning, appLocalizationsFor(language).secondSessionTitle(), text, QMessageBox::Ok);
    box.exec();
}
