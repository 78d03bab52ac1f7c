#include "view/shell/initialize_app.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

#include "model/repositories/corvane_list_manager.h"
#include "platform/app_info.h"
#include "platform/clean_exit.h"
#include "platform/logger.h"
#include "platform/scheduler.h"
#include "repositories/app_settings_repository.h"
#include "repositories/window_settings_repository.h"
#include "services/device_objects.h"
#include "services/mic_test/mic_test_run.h"
#include "state/preferences_service.h"
#include "state/theme/look_owner.h"
#include "view/shell/quit_path.h"
#include "view/shell/window_rules.h"
#include "view/util/window_service.h"

namespace {
// Step 3.
void setAppVersion(StartupSteps& steps) {
    publishLook(look().withAppVersion(steps.platformVersion() + QStringLiteral("(") + steps.platformBuildNumber() +
                                      QStringLiteral(")")));
}

// Step 4. The files are fetched only with a standing agreement: when the agreed licence version is not this
// version, step 6 withdraws the agreement in this same run, and fetching before the user agrees again would
// not be consent.
void checkPrivacyAndFirmware(StartupSteps& steps) {
    if (steps.storedPrivacyPolicyAgreement() != true) return;
    if (steps.storedEulaAgreedVersion() != look().appVersion()) {
        logger().info(QStringLiteral("Licence agreed for another version; firmware files not fetched"));
        return;
    }
    steps.startFirmwareDownload();
}

// Step 6.
void checkEulaVersion(StartupSteps& steps) {
    if (steps.storedEulaAgreedVersion() != look().appVersion()) steps.removePrivacyPolicyAgreement();
}
}  // namespace

void StartupSteps::preferencesInit() { PreferencesService::init(); }
void StartupSteps::initWindowManager() { ::initWindowManager(); }
QString StartupSteps::platformVersion() { return AppInfo::version(); }
QString StartupSteps::platformBuildNumber() { return AppInfo::buildNumber(); }
std::optional<bool> StartupSteps::storedPrivacyPolicyAgreement() {
    return AppSettingsRepository::instance().getPrivacyPolicyAgreement();
}
std::optional<QString> StartupSteps::storedEulaAgreedVersion() {
    return AppSettingsRepository::instance().getEulaAgreedVersion();
}
void StartupSteps::removePrivacyPolicyAgreement() { AppSettingsRepository::instance().removePrivacyPolicyAgreement(); }
void StartupSteps::startFirmwareDownload() { startFirmwareVersionDownload(); }
void StartupSteps::loadDeviceList() { corvaneListManager().load(); }
void StartupSteps::initWavFile() { micTestRun().files().init(); }

bool StartupSteps::endRequested() { return CleanExit::endRequested(); }

void initializeApp(StartupSteps& steps) {
    // A signal is handled inside a step's wait (the keyring's, say); what comes after it is not begun.
    const std::function<void(StartupSteps&)> order[] = {
        [](StartupSteps& s) { s.preferencesInit(); },  [](StartupSteps& s) { s.initWindowManager(); },
        [](StartupSteps& s) { setAppVersion(s); },     [](StartupSteps& s) { checkPrivacyAndFirmware(s); },
        [](StartupSteps& s) { s.loadDeviceList(); },   [](StartupSteps& s) { checkEulaVersion(s); },
        [](StartupSteps& s) { s.initWavFile(); },
    };
    for (const auto& step : order) {
        if (steps.endRequested()) return;
        step(steps);
    }
}

void initializeApp() {
    StartupSteps steps;
    initializeApp(steps);
    installQuitPath();
}

void initWindowManager() {
    auto& ws = windowService();
    ws.ensureInitialized();
    ws.waitUntilReadyToShow([&ws] {
        const auto& repo = WindowSettingsRepository::instance();
        QSizeF screen;
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            screen = s->availableGeometry().size();
            // Under a fractional scale the screen's logical size is rounded (1366 pixels at 1.5 read as 911):
            // half a pixel less is what surely fits, and the content takes the whole pixels of that.
            const double ratio = s->devicePixelRatio();
            if (ratio != std::floor(ratio)) screen -= QSizeF(0.5, 0.5);
        }
        const QSizeF content = WindowRules::contentSize(repo.getWindowWidth(), repo.getWindowHeight(), screen);
        ws.setTitleBarStyleHidden(true);
        ws.setTitle(QStringLiteral("CORVANE Engine"));
        ws.setSize(WindowRules::windowSize(content));
        ws.setMinimumSize(WindowRules::minimumWindowSize());
        ws.show();
        ws.focus();
    });
}
