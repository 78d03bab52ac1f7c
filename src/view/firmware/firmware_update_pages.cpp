/*
 * Implements the page for choosing a firmware file, the page for downloading one, and a card that
 * flips between two images. The page constructors lay out their widgets and pass them to setFrame;
 * build then maps a FirmwareUpdateState onto the controls. User actions go to the firmware
 * service, and the state it holds decides which buttons are enabled. A file choice or download can
 * outlast its page, so its callbacks hold the page through a QPointer and reach the services
 * directly.
 */
#include "view/firmware/firmware_update_pages.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/firmware/version_files.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/browser_opener.h"
#include "platform/logger.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/icon_glyph.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_app_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/firmware/firmware_loading_dialog.h"
#include "view/firmware/firmware_page_parts.h"
#include "view/firmware/firmware_update_screen.h"
#include "view/navigation/navigator.h"
#include "view/shared/firmware_update_container.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

using namespace firmware_page_parts;

// ---------------------------------------------------------------- page base

FirmwareUpdatePage::FirmwareUpdatePage(const PageServices& services, QWidget* parent)
    : QWidget(parent), _services(services) {}

// Meant to be called once per page, from its constructor: column installs the page's layout, and
// Qt refuses a second layout on the same widget. The left slot may be null, as on the top page.
void FirmwareUpdatePage::setFrame(QWidget* content, QWidget* left, QWidget* right, double height) {
    _container = new FirmwareUpdateContainer(content, left, right, height, this);
    auto* l = column(this);
    l->addWidget(_container);
}

// ---------------------------------------------------------------- detection card

FlipCard::FlipCard(bool front, QWidget* parent) : QWidget(parent), _front(front) {
    setObjectName(QStringLiteral("FlipCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    SizeExtension::onRescale(this, [this] { setFixedSize(px(SizeExtension::wMax(44)), px(SizeExtension::wMax(44))); });
    _notDetected = Assets::images.a035102NotDetected.load();
    // The detected mark is a mask: its shape in the primary colour of the theme in use.
    SizeExtension::onRescale(this, [this] {
        // The format must have an alpha channel: SourceIn keeps the alpha of what is already there
        // and replaces its colour. Without alpha the fill would cover the whole rectangle instead
        // of the mark's shape.
        QImage mask = Assets::images.a030102Detected.load().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A painter cannot begin on a null image, so a mark that failed to load stays null and
        // simply draws nothing.
        if (!mask.isNull()) {
            QPainter p(&mask);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(mask.rect(), look().myColorPrimary());
        }
        _detected = mask;
        update();
    });
}

FlipCard::~FlipCard() = default;

// Switches the target side at once and restarts the clock; paintEvent works out the look of the
// turn from the elapsed time alone. A toggle during a turn begins the turn again from zero.
void FlipCard::toggleCard() {
    _front = !_front;
    ++_turns;
    _started = scheduler().now();
    // Created on the first toggle and reused afterwards. The callback asks for a repaint before it
    // tests the progress, so the tick that reaches 1 still paints the new side at full width.
    if (!_ticker) {
        _ticker = new FrameTicker(this, [this] {
            update();
            return progress() < 1;
        });
    }
    _ticker->start();
    update();
}

// Goes from 0 to 1 over turnMs and is capped there. Until the first toggle has set _started there
// is no turn to measure, so 1 is returned and the card is drawn at rest.
double FlipCard::progress() const {
    if (_turns == 0) return 1;
    return std::min(1.0, double((scheduler().now() - _started).count()) / turnMs);
}

void FlipCard::paintEvent(QPaintEvent*) {
    const double progress = this->progress();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // During a turn the old side narrows to an edge, then the new side widens from it.
    const bool firstHalf = progress < 0.5;
    // _front already names the side being turned to, so the first half has to show its opposite.
    const bool showFront = firstHalf ? !_front : _front;
    // The magnitude of the cosine runs from 1 down to 0 and back to 1. At progress 0.25 it is
    // about 0.71, so a card 44 wide draws the old side about 31 wide, with some 6.4 free on either
    // side. At 0.5 the width is 0, which hides the swap of images.
    const double scale = std::abs(std::cos(progress * M_PI));
    const QImage& img = showFront ? _detected : _notDetected;
    const double w = width() * scale;
    p.drawImage(QRectF((width() - w) / 2, 0, w, height()), img);
}

// ---------------------------------------------------------------- top page

FirmwareUpdateScreenPortal::FirmwareUpdateScreenPortal(const PageServices& services,
                                                       TextEditingController* pathController, QWidget* parent)
    : FirmwareUpdatePage(services, parent), _pathController(pathController) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenPortal"));
    auto* content = new QWidget;
    auto* c = column(content);
    c->addWidget(label(&AppLocalizations::firmwareTitle, &MyTextStyles::titleMedium, false));
    c->addWidget(gap(10));
    c->addWidget(label(&AppLocalizations::firmwarePortalExplanation, &MyTextStyles::displayHint, true));
    _link = label(QString(), &MyTextStyles::displayUrl, true);
    _link->setObjectName(QStringLiteral("downloadLink"));
    _link->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter picks up the mouse release instead.
    _link->installEventFilter(this);
    c->addWidget(_link);
    c->addStretch(1);
    auto* row = new QWidget;
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(8);
    _path = new QLineEdit;
    _path->setObjectName(QStringLiteral("pathField"));
    spoken(_path, &AppLocalizations::a11yFirmwareFile);
    SizeExtension::onRescale(_path, [f = _path] {
        f->setFixedHeight(px(SizeExtension::wMax(32)));
        MyTextStyles::displayMediumClip().applyTo(f);
    });
    _path->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;border:none;border-bottom:1px solid "
                                        "rgba(255,255,255,128);color:white;}"));
    r->addWidget(_path, 1);
    _select = new QPushButton;
    _select->setObjectName(QStringLiteral("selectFilesButton"));
    _select->setCursor(Qt::PointingHandCursor);
    // Its height, its words and its border in the primary colour of the theme in use.
    SizeExtension::onRescale(_select, [b = _select] {
        b->setFixedHeight(px(SizeExtension::wMax(32)));
        b->setText(L().firmwareSelectFiles());
        MyTextStyles::displayMediumClip().withColor(look().myColorPrimary()).applyTo(b);
        b->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:1px solid %1;border-radius:5px;"
                                        "padding:0 12px;color:%1;}")
                             .arg(look().myColorPrimary().name()));
    });
    r->addWidget(_select);
    c->addWidget(row);
    c->addWidget(gap(8));
    _next = worded(firmwareForwardButton(QString()), &AppLocalizations::firmwareNext);
    _next->setObjectName(QStringLiteral("nextButton"));
    setFrame(content, nullptr, _next);

    connect(_select, &QPushButton::clicked, this, [this] { selectFiles(); });
    connect(_next, &QPushButton::clicked, this, [this] { _services.firmware.onPressedNextOnPortal(); });
    connect(_pathController, &TextEditingController::textChanged, _path, &QLineEdit::setText);
    // The connection above carries later changes only; text the controller already holds is copied
    // here once.
    _path->setText(_pathController->text());

    // Start step: a top page without a chosen file offers no Next; one shown again keeps its file's validity.
    scheduler().nextTurn(this, [this] {
        // Deferred by a turn, so the state does not change while the page is still being
        // constructed.
        if (_services.firmware.value().path.isEmpty()) _services.firmware.updateFirmwareFileIsValid(false);
    });
}

// The path reaches the field indirectly: the controller's textChanged signal, connected in the
// constructor, sets _path.
void FirmwareUpdateScreenPortal::build(const FirmwareUpdateState& state) {
    _pathController->setText(state.path);
    const auto model = _services.vm.state();
    // Without a view model state the address for tkvrm40 is used. _url keeps the exact address for
    // opening, and only the displayed copy below receives break characters.
    _url = getFirmwareDownloadUrl(_services.registry, L().localeName(), model ? model->model : Model::tkvrm40);
    // A zero-width space after each '/' lets the address wrap in a narrow window instead of widening the page.
    QString shown = _url;
    shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    _link->setText(shown);
    _next->setEnabled(state.firmwareFileIsValid);
}

void FirmwareUpdateScreenPortal::selectFiles() {
    // The flag belongs to the class, not to this page, so a page that replaces this one cannot
    // open a second picker while the first choice is still running.
    if (FirmwareUpdateScreen::isPickingFile) return;
    FirmwareUpdateScreen::isPickingFile = true;
    _services.state.loading.update(true);
    // The dialog runs inside and the file is read in steps after it; the page may be replaced meanwhile, the
    // flags are cleared in any case, once.
    QPointer<FirmwareUpdateScreenPortal> self(this);
    // Shared because finish is copied when it is handed to the service. All copies see the same
    // flag, so the call in the catch block does nothing if the service had already answered before
    // it threw.
    auto ended = std::make_shared<bool>(false);
    auto finish = [self, ended, loading = &_services.state.loading](FirmwareUpdateService::FileChoice choice) {
        if (*ended) return;
        *ended = true;
        FirmwareUpdateScreen::isPickingFile = false;
        // Reached through its own pointer rather than through self, so the loading state is
        // cleared even when the page has been destroyed.
        loading->update(false);
        // A damaged or unusable file is refused in words (Next stays disabled by the state).
        if (choice == FirmwareUpdateService::FileChoice::damaged && self && self->isShown()) self->showDamaged();
    };
    try {
        _services.firmware.onPressedSelectFile(finish);
    } catch (const std::exception& e) {
        // A choice that failed before it could answer leaves nothing waiting.
        logger().error(QStringLiteral("firmware file choice: ") + QString::fromUtf8(e.what()));
        // Reported as cancelled, which clears both flags without showing the message for a damaged
        // file.
        finish(FirmwareUpdateService::FileChoice::cancelled);
    }
}

void FirmwareUpdateScreenPortal::showDamaged() {
    if (auto* host = MessageBarHostWidget::of(this)) {
        host->hideCurrentMessageBar();
        MessageBar bar;
        bar.text = L().firmwareFileDamaged();
        bar.durationS = 5;
        host->showMessageBar(bar);
    }
}

// The link opens the page in a new browser window.
bool FirmwareUpdateScreenPortal::eventFilter(QObject* watched, QEvent* e) {
    // _url is opened rather than the label's text, which contains the zero-width spaces. Returning
    // true ends the handling of the release here, so the label itself does not see it.
    if (watched == _link && e->type() == QEvent::MouseButtonRelease) {
        browserOpener().openUrl(_url);
        return true;
    }
    return FirmwareUpdatePage::eventFilter(watched, e);
}

// ---------------------------------------------------------------- download page

FirmwareUpdateDownloadScreen::FirmwareUpdateDownloadScreen(const PageServices& services, QWidget* parent)
    : FirmwareUpdatePage(services, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateDownloadScreen"));
    auto* content = new QWidget;
    auto* c = column(content);
    c->addWidget(label(&AppLocalizations::firmwareTitle, &MyTextStyles::titleMedium, false));
    c->addWidget(gap(30));
    c->addWidget(label(&AppLocalizations::firmwareDownloadMessage, &MyTextStyles::displayMediumClip, true));
    c->addWidget(gap(50));
    c->addStretch(1);
    _cancel = worded(firmwareCancelButton(QString()), &AppLocalizations::firmwareCancel);
    _start = worded(firmwareForwardButton(QString()), &AppLocalizations::firmwareUpdateStart);
    _start->setObjectName(QStringLiteral("updateStartButton"));
    setFrame(content, _cancel, _start);
    connect(_cancel, &QPushButton::clicked, this, [this] { _services.firmware.setScreen(S::top); });
    connect(_start, &QPushButton::clicked, this, [this] { updateStart(); });
    // Both resets wait a turn, as on the top page. They clear the validity of an earlier file and
    // the percentage of an earlier run.
    scheduler().nextTurn(this, [this] {
        _services.firmware.updateFirmwareFileIsValid(false);
        _services.firmware.updateProgressPercent(0);
    });
}

// Both conditions must hold. Once downloadFinished has cleared the flag after a failure, a
// transmitter that becomes ready does not enable the button again.
void FirmwareUpdateDownloadScreen::build(const FirmwareUpdateState& state) {
    _start->setEnabled(_isUpdateStartEnabled && state.transmitterConnectionState == QorConnectionState::ready);
}

// Gives the time still to wait so that the loading dialog stays up for at least three seconds.
// Elapsed time is cut to whole seconds, so the total can run longer: after 1400 ms s is 1, the
// wait is 2000 ms and the total 3400 ms. From 3000 ms on the result is zero.
Millis FirmwareUpdateDownloadScreen::minimumWait(Millis start, Millis now) {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
    return s <= 3 ? Millis((3 - s) * 1000) : Millis(0);
}

void FirmwareUpdateDownloadScreen::updateStart() {
    // One run per showing of the page: a second press cannot start a second run on the same device.
    if (_pressed || !_start->isEnabled()) return;
    // Without a known device the press has no effect, and because _pressed is still false a later
    // press can start the run.
    const auto device = _services.firmware.value().corvaneModel;
    if (!device) return;
    _pressed = true;
    const auto info = _services.versionFiles.getFirmwareDownloadInfoForModel(device->model, device->region);
    _dialog = showFirmwareLoadingDialog(this);
    // Every minimumWait of this run counts from here. The dialog goes up before the record is
    // checked, so a missing record also keeps it visible for the minimum time.
    const Millis start = scheduler().now();
    if (!info || info->firmware.isEmpty()) {
        // No published record for this model: handled like a failed download, nothing is requested.
        logger().warning(QStringLiteral("firmware download: no version information for the device"));
        downloadFinished(false, start);
        return;
    }
    QPointer<FirmwareUpdateDownloadScreen> page(this);
    // Copied out of the member, since the callback may run when the page and its _dialog no longer
    // exist.
    QPointer<QWidget> dialog = _dialog;
    // The services outlive the page; what follows a download runs on them whether or not the page is still shown.
    FirmwareUpdateService* service = &_services.firmware;
    QorControlViewModel* vm = &_services.vm;
    service->onDownloadFile(info->firmware, [page, dialog, start, info, service, vm](bool ok) {
        if (!ok) {
            // A failure is reported only on a page that is still shown. Otherwise there is just
            // the dialog to close, after the same minimum time.
            if (page && page->isShown()) {
                page->downloadFinished(false, start);
            } else {
                scheduler().singleShot(minimumWait(start, scheduler().now()), firmwareFlowContext(),
                                       [dialog] { closeFirmwareLoadingDialog(dialog); });
            }
            return;
        }
        // Applies to each successful download, even if the page has gone. With the path empty, a
        // newly created top page marks the file as not valid in its start step.
        service->updatePath(QString());
        // When the page was left during the download, no update is started and the dialog closes
        // without the minimum wait.
        if (!page || !page->isShown()) {
            closeFirmwareLoadingDialog(dialog);
            return;
        }
        const auto model = vm->state();
        // The wait and what follows do not depend on the page: starting the update replaces it.
        scheduler().singleShot(minimumWait(start, scheduler().now()), firmwareFlowContext(),
                               [model, info, dialog, service] {
            Scheduler::runGuarded(
                [&] {
                    // Without a model state all three stay false, which leads to the upToDate
                    // screen.
                    bool tx = false, rx1 = false, rx2 = false;
                    if (model) {
                        tx = info->isTransmitterNewFirmwareAvailable({model->txNxpVersion, model->txSkyworksVersion,
                                                                      model->txDspVersion, model->txHdmiVersion,
                                                                      model->txBluetoothVersion});
                        rx1 = info->isNeckspeakerNewFirmwareAvailable(
                            {model->rxMcuVersion, model->rxSkyworksVersion, model->rxIntelligoVersion});
                        // The second neckspeaker goes through the same check with its own
                        // versions; one of the two being behind is enough to include the
                        // neckspeaker step.
                        rx2 = info->isNeckspeakerNewFirmwareAvailable(
                            {model->rx2ndMcuVersion, model->rx2ndSkyworksVersion, model->rx2ndIntelligoVersion});
                    }
                    service->updateIncludeTransmitter(tx);
                    service->updateIncludeNeckspeaker(rx1 || rx2);
                    // Both include flags are set before any screen changes, and the transmitter
                    // takes precedence. If tx and rx2 are true, both parts are marked and the
                    // transmitter update starts; if only rx2 is true, the neckspeaker screen opens
                    // directly.
                    if (tx) service->onPressedUpdateStart(QorDeviceType::transmitter, true);
                    else if (rx1 || rx2) service->setScreen(S::neckspeaker);
                    else service->setScreen(S::upToDate);
                },
                "firmware download start");
            // Closed only after the next screen has been chosen, so the dialog covers the change
            // of page.
            closeFirmwareLoadingDialog(dialog);
        });
    });
}

void FirmwareUpdateDownloadScreen::downloadFinished(bool ok, Millis start) {
    if (ok) return;
    // The message is raised while the dialog is still up; closeFirmwareLoadingDialog hands it to
    // the page beneath if it is still showing by then.
    if (auto* host = MessageBarHostWidget::of(this)) {
        host->hideCurrentMessageBar();
        MessageBar bar;
        bar.text = L().firmwareDownloadFailed();
        bar.durationS = 4;  // the toolkit's standard time
        host->showMessageBar(bar);
    }
    QPointer<FirmwareUpdateDownloadScreen> page(this);
    QPointer<QWidget> dialog = _dialog;
    // The timer hangs on firmwareFlowContext, not on the page, so the dialog closes even if the
    // page is destroyed during the wait. Only the steps after the page check need the page.
    scheduler().singleShot(minimumWait(start, scheduler().now()), firmwareFlowContext(), [page, dialog] {
        closeFirmwareLoadingDialog(dialog);
        if (!page) return;
        page->_isUpdateStartEnabled = false;
        // Clearing the flag does not touch the button by itself; build applies it with the current
        // state. _pressed also stays set, so this page starts no further run.
        page->build(page->_services.firmware.value());
    });
}
