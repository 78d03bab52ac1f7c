// CORVANE Engine: start-up, then the root of the screens in the application window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QApplication>
#include <QByteArray>
#include <QDateTime>

#include "model/firmware/version_files.h"
#include "model/managers/corvane_manager.h"
#include "model/managers/usb_hid_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/app_info.h"
#include "platform/clean_exit.h"
#include "platform/single_instance.h"
#include "platform/storage_report.h"
#include "platform/write_leftovers.h"
#include "services/device_objects.h"
#include "services/mic_test/mic_test_run.h"
#include "services/mic_test/wav_file_manager.h"
#include "view/common/file_dialog.h"
#include "view/common/storage_notice.h"
#include "view/home/start_discovery_once.h"
#include "view/shell/app_version_check_service.h"
#include "view/shell/initialize_app.h"
#include "view/shell/my_app.h"
#include "view/shell/second_session_notice.h"
#include "view/theme/font_config.h"
#include "view/util/app_window.h"
#include "view/util/window_service.h"
#include "view_model/firmware_update_service.h"

namespace {

constexpr char noDisplayLine[] = "no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run\n";

// Qt's messages while its display platform starts are held back. When no platform could be started and one
// that was found failed to connect (a DISPLAY that answers nothing, a WAYLAND_DISPLAY without a compositor),
// Qt's fatal message and abort become the one line and exit status 1; when the platform asked for has no plugin
// here (QT_QPA_PLATFORM=wayland without Qt's Wayland plugin), one line that names it and exit status 1 as well.
// Once the platform runs, what was held is passed on as it came.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QtMessageHandler qtHandler = nullptr;
std::vector<HeldMessage>* heldMessages = nullptr;

// What the libraries under Qt write to standard error themselves while the platform starts (libwayland's
// "XDG_RUNTIME_DIR is invalid or not set", Xlib's "Authorization required…") is held as well: descriptor 2
// points at a memory file until the platform runs.
class HeldStandardError {
public:
    HeldStandardError() {
        held_ = memfd_create("corvane-startup-stderr", MFD_CLOEXEC);
        // A memory file numbered 0-2 means standard error (or input, output) was closed: leave it so.
        saved_ = held_ <= STDERR_FILENO ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        std::fflush(stderr);
        if (saved_ < 0 || dup2(held_, STDERR_FILENO) < 0) close();
    }
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;
    ~HeldStandardError() { release(true); }

    // Standard error is itself again; with `passOn`, what was held is written to it first.
    void release(bool passOn) {
        if (held_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        if (passOn && lseek(held_, 0, SEEK_SET) == 0) {
            char buffer[4096];
            ssize_t n;
            while ((n = read(held_, buffer, sizeof buffer)) > 0)
                if (write(STDERR_FILENO, buffer, static_cast<size_t>(n)) != n) break;
        }
        close();
    }

private:
    void close() {
        if (saved_ >= 0) ::close(saved_);
        if (held_ >= 0) ::close(held_);
        saved_ = held_ = -1;
    }
    int held_ = -1;
    int saved_ = -1;
};
HeldStandardError* heldStandardError = nullptr;

void passOn(QtMsgType type, const char* category, const QString& text) {
    const QMessageLogContext context(nullptr, 0, nullptr, category);
    if (qtHandler) qtHandler(type, context, text);
}

// Qt says `Could not find the Qt platform plugin "NAME" in ...` for each platform asked for that has no plugin,
// and lists the plugins it has in its fatal message. The one line: the first name asked for and what is there.
QString missingPlatformLine(const std::vector<HeldMessage>& held, const QString& fatal) {
    static const QLatin1String marker("Could not find the Qt platform plugin \"");
    QString name;
    for (const HeldMessage& m : held)
        if (const int at = m.text.indexOf(marker); at >= 0) {
            const int from = at + marker.size(), to = m.text.indexOf(QLatin1Char('"'), from);
            if (to > from) name = m.text.mid(from, to - from);
            break;
        }
    if (name.isEmpty()) return {};
    static const QLatin1String available("Available platform plugins are: ");
    QString installed;
    if (const int at = fatal.indexOf(available); at >= 0)
        installed = fatal.mid(at + available.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (installed.endsWith(QLatin1Char('.'))) installed.chop(1);
    return QStringLiteral("no display platform \"%1\": Qt has no plugin for it here (it has: %2); for Wayland "
                          "install qt6-wayland, or unset QT_QPA_PLATFORM\n")
        .arg(name, installed.isEmpty() ? QStringLiteral("none") : installed);
}

void holdPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        heldMessages->push_back({type, QByteArray(context.category), text});
        return;
    }
    const bool foundButFailed = std::any_of(heldMessages->begin(), heldMessages->end(), [](const HeldMessage& m) {
        return m.text.contains(QLatin1String("even though it was found"));
    });
    const bool noneStarted = text.contains(QLatin1String("no Qt platform plugin could be initialized"));
    if (foundButFailed && noneStarted) {
        heldStandardError->release(false);
        std::fputs(noDisplayLine, stderr);
        std::_Exit(1);
    }
    if (noneStarted) {
        if (const QString line = missingPlatformLine(*heldMessages, text); !line.isEmpty()) {
            heldStandardError->release(false);
            std::fputs(qPrintable(line), stderr);
            std::_Exit(1);
        }
    }
    heldStandardError->release(true);
    for (const HeldMessage& m : *heldMessages) passOn(m.type, m.category.constData(), m.text);
    passOn(type, context.category, text);
}

}  // namespace

int main(int argc, char** argv) {
    // A write past a file-size limit fails as an error its writer reports, instead of ending the process.
    ignoreFileSizeSignal();
    const QDateTime runStart = QDateTime::currentDateTime();
    // Without a display and with no platform named (QT_QPA_PLATFORM, -platform), Qt would abort: say so instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        std::none_of(argv + 1, argv + argc,
                     [](const char* a) { return !std::strcmp(a, "-platform") || !std::strcmp(a, "--platform"); })) {
        std::fputs(noDisplayLine, stderr);
        return 1;
    }
#if defined(__GLIBC__)
    // Two heaps for every thread: otherwise each thread the libraries start (D-Bus, audio, the X connection, the
    // keyring's) keeps a heap of its own, megabytes resident in all for threads that are idle nearly always.
    mallopt(M_ARENA_MAX, 2);
#endif
    // The toolkit first, so platform services can be used before any screen exists.
    std::vector<HeldMessage> held;
    heldMessages = &held;
    HeldStandardError heldError;
    heldStandardError = &heldError;
    qtHandler = qInstallMessageHandler(holdPlatformMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    heldError.release(true);
    heldStandardError = nullptr;
    for (const HeldMessage& m : held) passOn(m.type, m.category.constData(), m.text);
    heldMessages = nullptr;
    QCoreApplication::setOrganizationName(AppInfo::organizationName());
    QCoreApplication::setApplicationName(AppInfo::applicationName());
    QCoreApplication::setApplicationVersion(AppInfo::version());
    // One copy per user, decided before any store is opened: a later start brings the running copy to the front.
    SingleInstance instance(SingleInstance::defaultFolders(), SingleInstance::defaultStoreFolders(), std::chrono::seconds(3));
    switch (instance.claim()) {
    case SingleInstance::Claim::first:
        // No other copy runs: what interrupted writes of earlier runs left in the application's folders goes.
        removeWriteLeftovers(applicationWritePlaces(AppInfo::documentsFolder(), WavFileManager::fileName), runStart);
        break;
    case SingleInstance::Claim::handedOver:
        return 0;
    case SingleInstance::Claim::unanswered:
        std::fprintf(stderr, "CORVANE Engine is already running for this user but does not answer; not starting "
                             "a second copy.\n");
        return 1;
    case SingleInstance::Claim::otherSession:
        // Another session (another runtime folder, or another machine on a shared home) runs on these stores.
        showSecondSessionRefusal(instance.otherLockPath(), instance.otherHolder());
        return 1;
    case SingleInstance::Claim::unguarded:
        std::fprintf(stderr, "CORVANE Engine: no lock file could be made; a second copy would not be noticed, so "
                             "the stored device list is read again before each save.\n");
        corvaneListManager().setSharedWithOtherCopies(true);
        break;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        windowService().show();
        windowService().focus();
    });
    // The installed desktop entry's name, so the desktop shows the window under its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.halvetra.CorvaneEngine"));
    installFontSubstitutions();
    // Settings written in the last moments still reach the disk when the process ends, also on SIGTERM, SIGINT,
    // SIGHUP and the session's end.
    CleanExit cleanExit(&writePendingSaves);
    // The microphone test's recorder and player end with this scope, before the toolkit does: a take or a
    // playback still running when the loop ends is stopped and its files removed.
    MicTestRun micTest;

    // The firmware file choice opens the application's file dialog.
    FirmwareUpdateService::setDefaultFileChooser([](const QString& extension) {
        return fileDialog().getOpenFileName(windowService().window(), QString(), QString(),
                                            QStringLiteral("*.%1").arg(extension));
    });

    // The firmware version files are fetched at start-up when the privacy policy was agreed.
    setFirmwareDownloadStarter([&files = versionFiles()] { files.download(); });
    // The first home page starts USB discovery, whose sessions report to the manager the pages are handed.
    discoveryStarter() = [](CorvaneManager& manager) { manager.start(usbHidManager()); };
    initializeApp();
    // A signal during start-up ended the wait it came in (the saves due then are written); the run ends here.
    if (CleanExit::endRequested()) return 0;

    // The root: the screens in the window prepared by start-up.
    auto* window = qobject_cast<AppWindow*>(windowService().window());
    if (!window) return 1;
    VersionCheckService::setFactory([] { return std::make_unique<AppVersionCheckService>(); });
    window->setContent(new MyApp);
    // A save that fails, or a file that cannot be read, is shown until a save succeeds again.
    new StorageNotice(storageReport(), window);
    // A save held for the keyring is tried again when the keyring may answer otherwise (a new service, an unlock).
    retryHeldSavesOnKeyringChanges(window);
    cleanExit.mainLoopRuns();
    const int code = app.exec();
    delete window;
    return code;
}
