/*
 * Supplies the version texts and builds the paths of the folders the application uses.
 */
#include "platform/app_info.h"

#include <QDir>
#include <QStandardPaths>

#ifndef CORVANE_VERSION
// Used only when the build defines no version. A value from the build must be a string literal
// too, quotes included, because QStringLiteral accepts nothing else.
#define CORVANE_VERSION "0.0.0"
#endif
#ifndef CORVANE_BUILD_NUMBER
#define CORVANE_BUILD_NUMBER "0"
#endif

QString AppInfo::version() { return QStringLiteral(CORVANE_VERSION); }

QString AppInfo::buildNumber() { return QStringLiteral(CORVANE_BUILD_NUMBER); }

QString AppInfo::documentsFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

QString AppInfo::appDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') +
           organizationName() + QLatin1Char('/') + applicationName();
}
