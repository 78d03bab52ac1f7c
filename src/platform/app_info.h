#pragma once
// Facts about this installation of the application: its version and the folders it uses.
#include <QString>

class AppInfo {
public:
    static QString organizationName() { return QStringLiteral("Halvetra"); }
    static QString applicationName() { return QStringLiteral("CORVANE Engine"); }
    // Version text ("1.0.0") and build number ("1"), fixed at build time.
    static QString version();
    static QString buildNumber();
    // The user's documents folder (the home folder when the system names none).
    static QString documentsFolder();
    // The application's own data folder: "<user data folder>/Halvetra/CORVANE Engine", whatever names the
    // running QCoreApplication carries. Not created here.
    static QString appDataFolder();
};
