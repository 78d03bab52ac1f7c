#pragma once
// The firmware section in the desktop home page, over a firmware update service of the test's own (handed to
// the pages with the run's other services): its file dialog answers with the test's file, its downloads wait
// for the test to answer them (on the fake clock) and its exits are recorded, as are the error page's and the
// browser's.
#include <QFile>
#include <QTemporaryDir>

#include "model/firmware/version_files.h"
#include "platform/browser_opener.h"
#include "platform/close_guard.h"
#include "support/firmware_transfer_files.h"
#include "view/firmware/firmware_update_pages.h"
#include "view/firmware/firmware_update_screen.h"
#include "view/home/home_fixture.h"
#include "view/shared/firmware_update_container.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/theme/elevated_button.h"
#include "view/shell/services_with.h"

// Publishes one record for every model, whatever a fetch stores.
class FixedPublished : public VersionFiles {
public:
    std::optional<FirmwareDownloadInfo> info;
    std::optional<FirmwareDownloadInfo> forModel(Model, Region) const override { return info; }
};

class FirmwareFixture : public HomeFixture {
protected:
    using S = FirmwareUpdateScreenType;
    using C = QorConnectionState;

    void SetUp() override {
        HomeFixture::SetUp();
        closeGuard().setPreventClose(false);
        FirmwareUpdateScreen::isPickingFile = false;
        FirmwareUpdateScreen::isWindowCloseDialogShown = false;
        // The neck-speaker slot is the one the fixture's discovery fills.
        FirmwareUpdateService::Dependencies deps{corvaneManager(), corvaneListManager(), receivers, published};
        deps.chooseFile = [this](const QString& ext) {
            ++chooserCalls;
            if (duringChoice) duringChoice();
            return ext == QStringLiteral("bin") ? nextFile : QString();
        };
        deps.exitProcess = [this](int code) { exits.push_back(code); };
        deps.download = [this](const QUrl& url, QObject*, FirmwareFile::DownloadCallback done) {
            downloads << url.toString();
            pendingDownload = std::move(done);
        };
        service = std::make_unique<FirmwareUpdateService>(deps);
        OnWindowCloseDialog::exitFunction() = [this](int code) { exits.push_back(code); };
        browserOpener().setRecordingForTesting(true);
        published.info.reset();
    }

    void TearDown() override {
        HomeFixture::TearDown();
        service.reset();
        OnWindowCloseDialog::exitFunction() = nullptr;
        browserOpener().setRecordingForTesting(false);
        closeGuard().setPreventClose(false);
    }

    FirmwareUpdateService& svc() { return *service; }

    // The run's services with the test's firmware update service and the published records the pages read.
    PageServices servicesWith(FirmwareUpdateService& firmware) const {
        return ::servicesWith(services(), {.firmware = &firmware, .versionFiles = pageFiles});
    }
    PageServices appServices() override { return servicesWith(*service); }

    // The home page showing the firmware section.
    FirmwareUpdateScreen* openSection() {
        home = openHome();
        navigationProvider().set(NavigationSection::firmwareUpdate);
        clock->runPending();
        auto* screen = qobject_cast<FirmwareUpdateScreen*>(home->sectionPage(NavigationSection::firmwareUpdate));
        EXPECT_NE(screen, nullptr);
        section = screen;
        return screen;
    }

    template <class P>
    P* page() {
        clock->runPending();
        return qobject_cast<P*>(section->page());
    }

    // Writes bytes as a .bin file for the next file dialog.
    void offerFile(const QByteArray& bytes, const QString& name = QStringLiteral("fw.bin")) {
        nextFile = dir.filePath(name);
        QFile f(nextFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The top route is the firmware loading dialog.
    bool loadingDialogUp() const {
        Route* r = app->navigator()->currentRoute();
        return r && r->isOverlay() && r->page() && r->page()->objectName() == QStringLiteral("FirmwareLoadingDialog");
    }
    int overlayCount() const {
        int n = 0;
        for (Route* r : app->navigator()->routes())
            if (r->isOverlay()) ++n;
        return n;
    }

    FixedPublished published;
    // What the pages read: the fixture's record unless a test hands them other version files.
    VersionFiles* pageFiles = &published;
    std::unique_ptr<FirmwareUpdateService> service;
    HomeTablet* home = nullptr;
    FirmwareUpdateScreen* section = nullptr;
    QTemporaryDir dir;
    QString nextFile;
    std::function<void()> duringChoice;
    int chooserCalls = 0;
    std::vector<int> exits;
    QStringList downloads;
    FirmwareFile::DownloadCallback pendingDownload;
};
