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
#include "view/firmware/firmware_update_screen.h"
#include "view/navigation/navigator.h"
#include "view/shared/firmware_update_container.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

namespace {
using S = FirmwareUpdateScreenType;

constexpr char16_t kIconLink = 0xE157;
constexpr char16_t kIconLinkOff = 0xE16F;

int px(double v) { return int(std::lround(v)); }
const AppLocalizations& L() { return AppLocalizations::of(); }

// A plain-text label in a style (device names, paths and versions are never read as markup), styled again after
// every change of scale, look or language.
QLabel* label(const QString& text, TextStyle (*style)(), bool wrap, QWidget* parent = nullptr) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setWordWrap(wrap);
    SizeExtension::onRescale(l, [l, style] { style().applyTo(l); });
    return l;
}

// Words set now and again after every change of language (and of look or scale).
template <class W>
W* worded(W* w, QString (AppLocalizations::*text)() const) {
    SizeExtension::onRescale(w, [w, text] { w->setText((L().*text)()); });
    return w;
}

// A label whose words follow the language.
QLabel* label(QString (AppLocalizations::*text)() const, TextStyle (*style)(), bool wrap) {
    return worded(label(QString(), style, wrap), text);
}

QWidget* gap(double h) {
    auto* w = new QWidget;
    w->setFixedHeight(px(h));
    return w;
}

// A gap of wMax(design), sized again on every rescale.
QWidget* scaledGap(double design) {
    auto* w = new QWidget;
    SizeExtension::onRescale(w, [w, design] { w->setFixedHeight(px(SizeExtension::wMax(design))); });
    return w;
}

QVBoxLayout* column(QWidget* w) {
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    return c;
}

// A button whose text is one line that shrinks to fit.
ElevatedButton* shrinkingButton(ElevatedButton* b, const TextStyle& style, ShrinkToFitLabel** out = nullptr) {
    auto* text = new ShrinkToFitLabel(b->text(), style, 1, b);
    text->setObjectName(QStringLiteral("buttonText"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setText(QString());
    auto* l = new QHBoxLayout(b);
    l->setContentsMargins(6, 0, 6, 0);
    l->addWidget(text);
    if (out) *out = text;
    return b;
}
}  // namespace

// ---------------------------------------------------------------- page base

FirmwareUpdatePage::FirmwareUpdatePage(const PageServices& services, QWidget* parent)
    : QWidget(parent), _services(services) {}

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
        QImage mask = Assets::images.a030102Detected.load().convertToFormat(QImage::Format_ARGB32_Premultiplied);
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

void FlipCard::toggleCard() {
    _front = !_front;
    ++_turns;
    _started = scheduler().now();
    if (!_ticker) {
        _ticker = new FrameTicker(this, [this] {
            update();
            return progress() < 1;
        });
    }
    _ticker->start();
    update();
}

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
    const bool showFront = firstHalf ? !_front : _front;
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
    _link->installEventFilter(this);
    c->addWidget(_link);
    c->addStretch(1);
    auto* row = new QWidget;
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(8);
    _path = new QLineEdit;
    _path->setObjectName(QStringLiteral("pathField"));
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
    _path->setText(_pathController->text());

    // Start step: a top page without a chosen file offers no Next; one shown again keeps its file's validity.
    scheduler().nextTurn(this, [this] {
        if (_services.firmware.value().path.isEmpty()) _services.firmware.updateFirmwareFileIsValid(false);
    });
}

void FirmwareUpdateScreenPortal::build(const FirmwareUpdateState& state) {
    _pathController->setText(state.path);
    const auto model = _services.vm.state();
    _url = getFirmwareDownloadUrl(_services.registry, L().localeName(), model ? model->model : Model::tkvrm40);
    // A zero-width space after each '/' lets the address wrap in a narrow window instead of widening the page.
    QString shown = _url;
    shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    _link->setText(shown);
    _next->setEnabled(state.firmwareFileIsValid);
}

void FirmwareUpdateScreenPortal::selectFiles() {
    if (FirmwareUpdateScreen::isPickingFile) return;
    FirmwareUpdateScreen::isPickingFile = true;
    _services.state.loading.update(true);
    // The dialog runs inside and the file is read in steps after it; the page may be replaced meanwhile, the
    // flags are cleared in any case, once.
    QPointer<FirmwareUpdateScreenPortal> self(this);
    auto ended = std::make_shared<bool>(false);
    auto finish = [self, ended, loading = &_services.state.loading](FirmwareUpdateService::FileChoice choice) {
        if (*ended) return;
        *ended = true;
        FirmwareUpdateScreen::isPickingFile = false;
        loading->update(false);
        // A damaged or unusable file is refused in words (Next stays disabled by the state).
        if (choice == FirmwareUpdateService::FileChoice::damaged && self && self->isShown()) self->showDamaged();
    };
    try {
        _services.firmware.onPressedSelectFile(finish);
    } catch (const std::exception& e) {
        // A choice that failed before it could answer leaves nothing waiting.
        logger().error(QStringLiteral("firmware file choice: ") + QString::fromUtf8(e.what()));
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
    scheduler().nextTurn(this, [this] {
        _services.firmware.updateFirmwareFileIsValid(false);
        _services.firmware.updateProgressPercent(0);
    });
}

void FirmwareUpdateDownloadScreen::build(const FirmwareUpdateState& state) {
    _start->setEnabled(_isUpdateStartEnabled && state.transmitterConnectionState == QorConnectionState::ready);
}

Millis FirmwareUpdateDownloadScreen::minimumWait(Millis start, Millis now) {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(now - start).count();
    return s <= 3 ? Millis((3 - s) * 1000) : Millis(0);
}

void FirmwareUpdateDownloadScreen::updateStart() {
    // One run per showing of the page: a second press cannot start a second run on the same device.
    if (_pressed || !_start->isEnabled()) return;
    const auto device = _services.firmware.value().corvaneModel;
    if (!device) return;
    _pressed = true;
    const auto info = _services.versionFiles.getFirmwareDownloadInfoForModel(device->model, device->region);
    _dialog = showFirmwareLoadingDialog(this);
    const Millis start = scheduler().now();
    if (!info || info->firmware.isEmpty()) {
        // No published record for this model: handled like a failed download, nothing is requested.
        logger().warning(QStringLiteral("firmware download: no version information for the device"));
        downloadFinished(false, start);
        return;
    }
    QPointer<FirmwareUpdateDownloadScreen> page(this);
    QPointer<QWidget> dialog = _dialog;
    // The services outlive the page; what follows a download runs on them whether or not the page is still shown.
    FirmwareUpdateService* service = &_services.firmware;
    QorControlViewModel* vm = &_services.vm;
    service->onDownloadFile(info->firmware, [page, dialog, start, info, service, vm](bool ok) {
        if (!ok) {
            if (page && page->isShown()) {
                page->downloadFinished(false, start);
            } else {
                scheduler().singleShot(minimumWait(start, scheduler().now()), firmwareFlowContext(),
                                       [dialog] { closeFirmwareLoadingDialog(dialog); });
            }
            return;
        }
        service->updatePath(QString());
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
                    bool tx = false, rx1 = false, rx2 = false;
                    if (model) {
                        tx = info->isTransmitterNewFirmwareAvailable({model->txNxpVersion, model->txSkyworksVersion,
                                                                      model->txDspVersion, model->txHdmiVersion,
                                                                      model->txBluetoothVersion});
                        rx1 = info->isNeckspeakerNewFirmwareAvailable(
                            {model->rxMcuVersion, model->rxSkyworksVersion, model->rxIntelligoVersion});
                        rx2 = info->isNeckspeakerNewFirmwareAvailable(
                            {model->rx2ndMcuVersion, model->rx2ndSkyworksVersion, model->rx2ndIntelligoVersion});
                    }
                    service->updateIncludeTransmitter(tx);
                    service->updateIncludeNeckspeaker(rx1 || rx2);
                    if (tx) service->onPressedUpdateStart(QorDeviceType::transmitter, true);
                    else if (rx1 || rx2) service->setScreen(S::neckspeaker);
                    else service->setScreen(S::upToDate);
                },
                "firmware download start");
            closeFirmwareLoadingDialog(dialog);
        });
    });
}

void FirmwareUpdateDownloadScreen::downloadFinished(bool ok, Millis start) {
    if (ok) return;
    if (auto* host = MessageBarHostWidget::of(this)) {
        host->hideCurrentMessageBar();
        MessageBar bar;
        bar.text = L().firmwareDownloadFailed();
        bar.durationS = 4;  // the toolkit's standard time
        host->showMessageBar(bar);
    }
    QPointer<FirmwareUpdateDownloadScreen> page(this);
    QPointer<QWidget> dialog = _dialog;
    scheduler().singleShot(minimumWait(start, scheduler().now()), firmwareFlowContext(), [page, dialog] {
        closeFirmwareLoadingDialog(dialog);
        if (!page) return;
        page->_isUpdateStartEnabled = false;
        page->build(page->_services.firmware.value());
    });
}

// ---------------------------------------------------------------- connect pages

FirmwareConnectPage::FirmwareConnectPage(const PageServices& services, QorDeviceType type, QWidget* parent)
    : FirmwareUpdatePage(services, parent), _type(type) {
    auto* content = new QWidget;
    auto* c = column(content);
    _instruction = label(QString(), &MyTextStyles::displayMediumClip, true);
    _instruction->setObjectName(QStringLiteral("instruction"));
    c->addWidget(_instruction);
    c->addWidget(gap(20));
    _pictureRow = new QWidget;
    auto* r = new QHBoxLayout(_pictureRow);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(20);
    r->addStretch(1);
    r->addStretch(1);
    c->addWidget(_pictureRow);
    c->addStretch(1);
    _wasReady = stateOf(_services.firmware.value()) == QorConnectionState::ready;
    _card = new FlipCard(_wasReady);
    _cancel = worded(firmwareCancelButton(QString()), &AppLocalizations::firmwareCancel);
    _start = worded(firmwareForwardButton(QString()), &AppLocalizations::firmwareUpdateStart);
    _start->setObjectName(QStringLiteral("updateStartButton"));
    auto* left = new QWidget;
    auto* ll = column(left);
    ll->addWidget(_cancel);
    setFrame(content, left, _start);
    connect(_cancel, &QPushButton::clicked, this, [this] { _services.firmware.setScreen(S::top); });
    connect(_start, &QPushButton::clicked, this, [this] {
        Scheduler::runGuarded([this] { _services.firmware.onPressedUpdateStart(_type); }, "update start");
    });
}

QorConnectionState FirmwareConnectPage::stateOf(const FirmwareUpdateState& s) const {
    return _type == QorDeviceType::transmitter ? s.transmitterConnectionState : s.neckspeakerConnectionState;
}

void FirmwareConnectPage::buildConnect(const FirmwareUpdateState& state, const QString& instruction,
                                       bool cancelOffered) {
    _instruction->setText(instruction);
    const bool vrm40 = _type == QorDeviceType::transmitter && _services.firmware.isTKVRM40();
    if (!_modelSet || vrm40 != _vrm40) {
        _modelSet = true;
        _vrm40 = vrm40;
        auto* r = static_cast<QHBoxLayout*>(_pictureRow->layout());
        if (_picture) _picture->deleteLater();
        const AssetGenImage& asset = _type == QorDeviceType::neckspeaker ? Assets::images.a028100NeckspeakerAndUsbCable
                                     : vrm40 ? Assets::images.a032104TransmitterAndUsbCableVrm40
                                             : Assets::images.a031103TransmitterAndUsbCable;
        const double designWidth = vrm40 && _type != QorDeviceType::neckspeaker ? 160 : 138;
        _picture = asset.image(SizeExtension::wMax(designWidth), SizeExtension::wMax(110));
        SizeExtension::onRescale(_picture, [p = static_cast<AssetImageWidget*>(_picture), designWidth] {
            p->setBox(SizeExtension::wMax(designWidth), SizeExtension::wMax(110));
        });
        _picture->setObjectName(QStringLiteral("devicePicture"));
        r->insertWidget(1, _picture);
        if (r->indexOf(_card) < 0) r->insertWidget(2, _card);
    }
    // The card turns when the device becomes ready and when it stops being so.
    const bool ready = stateOf(state) == QorConnectionState::ready;
    if (ready != _wasReady) {
        _wasReady = ready;
        _card->toggleCard();
    }
    _cancel->setVisible(cancelOffered);
    _start->setEnabled(ready);
}

FirmwareUpdateScreenTransmitter::FirmwareUpdateScreenTransmitter(const PageServices& services, QWidget* parent)
    : FirmwareConnectPage(services, QorDeviceType::transmitter, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenTransmitter"));
}

void FirmwareUpdateScreenTransmitter::build(const FirmwareUpdateState& state) {
    auto& service = _services.firmware;
    const QString name = service.targetModelName();
    buildConnect(state,
                 service.isTKVRM40() ? L().firmwareConnectTransmitterAcAdapter(name)
                                     : L().firmwareConnectTransmitter(name),
                 true);
}

FirmwareUpdateScreenNeckspeaker::FirmwareUpdateScreenNeckspeaker(const PageServices& services, QWidget* parent)
    : FirmwareConnectPage(services, QorDeviceType::neckspeaker, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenNeckspeaker"));
}

void FirmwareUpdateScreenNeckspeaker::build(const FirmwareUpdateState& state) {
    buildConnect(state, L().firmwareConnectNeckspeaker(), !state.includeTransmitter);
}

// ---------------------------------------------------------------- updating page

FirmwareProgressBar::FirmwareProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FirmwareProgressBar"));
    setFixedHeight(4);
    setAttribute(Qt::WA_TranslucentBackground);
}

void FirmwareProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRectF(0, 1, width(), 2), QColor(255, 255, 255, 128));
    p.fillRect(QRectF(0, 0, width() * std::clamp(_value, 0.0, 1.0), 4), look().myColorPrimary());
}

FirmwareUpdateScreenUpdating::FirmwareUpdateScreenUpdating(const PageServices& services, QWidget* parent)
    : FirmwareUpdatePage(services, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenUpdating"));
    auto* content = new QWidget;
    auto* c = column(content);
    _heading = new ShrinkToFitLabel(QString(), MyTextStyles::displayMedium(), 1);
    _heading->setObjectName(QStringLiteral("heading"));
    _heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SizeExtension::onRescale(_heading, [l = _heading] { l->setFixedHeight(px(MyTextStyles::displayMedium().fontSize * 1.6)); });
    c->addWidget(_heading);
    c->addWidget(gap(10));
    _message = new ShrinkToFitLabel(QString(), MyTextStyles::displayMediumClip(), 3);
    _message->setObjectName(QStringLiteral("message"));
    c->addWidget(_message);
    c->addStretch(1);
    _bar = new FirmwareProgressBar;
    c->addWidget(_bar);
    c->addWidget(gap(10));
    auto* row = new QWidget;
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(0);
    _step = label(QString(), &MyTextStyles::displayMediumClip, false);
    _step->setObjectName(QStringLiteral("step"));
    _percent = label(QString(), &MyTextStyles::displayMediumClip, false);
    _percent->setObjectName(QStringLiteral("percent"));
    _percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SizeExtension::onRescale(_percent, [l = _percent] { l->setFixedWidth(px(SizeExtension::wMax(40))); });
    r->addStretch(1);
    r->addWidget(_step);
    r->addWidget(_percent);
    r->addStretch(1);
    c->addWidget(row);
    c->addWidget(scaledGap(40));
    _forward = shrinkingButton(firmwareForwardButton(L().firmwareNext()), MyTextStyles::firmwareUpdatePositive(),
                               &_forwardLabel);
    connect(_forward, &QPushButton::clicked, this, [this] {
        Scheduler::runGuarded([this] { _services.firmware.onPressedNextOnUpToDate(); }, "update next");
    });
    setFrame(content, nullptr, _forward);
}

void FirmwareUpdateScreenUpdating::build(const FirmwareUpdateState& s) {
    const bool neck = s.deviceType != QorDeviceType::transmitter;
    const bool done = neck ? s.neckspeakerUpdateCompleted : s.transmitterUpdateCompleted;
    if (neck) _heading->setText(done ? L().firmwareUpdatedNeckspeaker() : L().firmwareUpdatingNeckspeaker());
    else _heading->setText(done ? L().firmwareUpdatedTransmitter() : L().firmwareUpdatingTransmitter());
    QString message;
    if (!done) message = L().firmwareUpdatingCaution();
    else if (!neck && s.includeNeckspeaker && s.corvaneModel &&
             s.corvaneModel->communicationType == CommunicationType::usb)
        message = L().firmwareNextNeckspeaker();
    _message->setText(message);
    _bar->setValue(s.progressPercent / 100.0);
    _step->setText(QStringLiteral("%1/%2:").arg(s.currentUpdateNumber).arg(s.totalUpdateNumber));
    _percent->setText(QStringLiteral("%1%").arg(s.progressPercent));
    _forward->setVisible(done);
    _forwardLabel->setText(!neck && s.includeNeckspeaker ? L().firmwareNext() : L().firmwareCloseApplication());
}

// ---------------------------------------------------------------- up-to-date page

FirmwareUpdateScreenUpToDate::FirmwareUpdateScreenUpToDate(const PageServices& services, QWidget* parent)
    : FirmwareUpdatePage(services, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenUpToDate"));
    auto* content = new QWidget;
    auto* c = column(content);
    _heading = label(QString(), &MyTextStyles::displayMedium, true);
    _heading->setObjectName(QStringLiteral("heading"));
    c->addWidget(_heading);
    c->addWidget(gap(10));
    _line = label(QString(), &MyTextStyles::displayMediumClip, true);
    _line->setObjectName(QStringLiteral("line"));
    c->addWidget(_line);
    c->addStretch(1);
    _forward = firmwareForwardButton(QString());
    connect(_forward, &QPushButton::clicked, this, [this] {
        Scheduler::runGuarded([this] { _services.firmware.onPressedNextOnUpToDate(); }, "up-to-date next");
    });
    setFrame(content, nullptr, _forward);
}

void FirmwareUpdateScreenUpToDate::build(const FirmwareUpdateState& s) {
    const bool neck = s.deviceType != QorDeviceType::transmitter;
    _heading->setText(neck ? L().firmwareNeckspeakerUpToDate() : L().firmwareTransmitterUpToDate());
    if (!neck && s.includeNeckspeaker) _line->setText(L().firmwareNextNeckspeaker());
    else if (neck) _line->setText(L().firmwareUnplugNeckspeaker());
    else _line->setText(QString());
    if (!neck && s.includeNeckspeaker) {
        _forward->setText(L().firmwareNext());
        _forward->setVisible(true);
    } else if (neck && s.transmitterUpdateCompleted) {
        _forward->setText(L().firmwareCloseApplication());
        _forward->setVisible(true);
    } else {
        _forward->setVisible(false);
    }
}

// ---------------------------------------------------------------- error page

FirmwareUpdateScreenError::FirmwareUpdateScreenError(const PageServices& services, QWidget* parent)
    : FirmwareUpdatePage(services, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenError"));
    auto* content = new QWidget;
    auto* c = column(content);
    _heading = label(&AppLocalizations::firmwareErrorTitle, &MyTextStyles::displayMediumClip, true);
    _heading->setObjectName(QStringLiteral("heading"));
    c->addWidget(_heading);
    c->addWidget(gap(10));
    _advice = label(QString(), &MyTextStyles::displayHint, true);
    _advice->setObjectName(QStringLiteral("advice"));
    c->addWidget(_advice);
    c->addStretch(1);
    ShrinkToFitLabel* closeText = nullptr;
    _close = shrinkingButton(firmwareCancelButton(QString()), MyTextStyles::displaySettingAddDevice(), &closeText);
    worded(closeText, &AppLocalizations::firmwareCloseApplication);
    _close->setObjectName(QStringLiteral("closeButton"));
    connect(_close, &QPushButton::clicked, this, [] { OnWindowCloseDialog::exitFunction()(0); });
    setFrame(content, nullptr, _close);
}

void FirmwareUpdateScreenError::build(const FirmwareUpdateState& s) {
    const bool vrm40 = s.corvaneModel && s.corvaneModel->model == Model::tkvrm40;
    _advice->setText(vrm40 ? L().firmwareErrorAdviceAcAdapter() : L().firmwareErrorAdviceUsb());
}

// ---------------------------------------------------------------- transmitter list page

FirmwareUpdateScreenBleTransmitter::FirmwareUpdateScreenBleTransmitter(const PageServices& services, QWidget* parent)
    : FirmwareUpdatePage(services, parent) {
    setObjectName(QStringLiteral("FirmwareUpdateScreenBleTransmitter"));
    auto* content = new QWidget;
    auto* c = column(content);
    c->addWidget(label(&AppLocalizations::firmwareSelectTransmitter, &MyTextStyles::displayMediumClip, true));
    c->addWidget(gap(20));
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("transmitterList"));
    _scroll->setFixedHeight(230);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    _rows = new QWidget;
    _rows->setAttribute(Qt::WA_TranslucentBackground);
    _rowsLayout = column(_rows);
    _scroll->setWidget(_rows);
    ScrollAreaLook::apply(_scroll);
    c->addWidget(_scroll);
    c->addStretch(1);
    _cancel = worded(firmwareCancelButton(QString()), &AppLocalizations::firmwareCancel);
    _start = worded(firmwareForwardButton(QString()), &AppLocalizations::firmwareUpdateStart);
    _start->setObjectName(QStringLiteral("updateStartButton"));
    connect(_cancel, &QPushButton::clicked, this, [this] { _services.firmware.setScreen(S::top); });
    connect(_start, &QPushButton::clicked, this, [this] {
        Scheduler::runGuarded([this] { _services.firmware.onPressedUpdateStart(QorDeviceType::transmitter); },
                              "update start");
    });
    setFrame(content, _cancel, _start, 380);
}

QString FirmwareUpdateScreenBleTransmitter::subtitleFor(FirmwareUpdateService& service, const CorvaneModel& e,
                                                        const CorvaneModelPtr& device) {
    const bool disconnected = e.transmitterConnectionState == QorConnectionState::disconnected;
    const bool deviceUsb = device && device->communicationType == CommunicationType::usb;
    if (!service.isModelRegion(e.model, e.region)) return L().firmwareNotApplicable();
    if (e.communicationType == CommunicationType::usb && disconnected && !deviceUsb)
        return L().firmwareListAcAdapterApproach();
    if (e.communicationType == CommunicationType::usb && disconnected && deviceUsb)
        return L().firmwareConnectTransmitter(service.targetModelName());
    if (e.communicationType == CommunicationType::bluetooth && disconnected) return L().firmwareListAcAdapter();
    const auto entry = std::make_shared<CorvaneModel>(e);
    return service.isUpToDate(entry) ? L().firmwareIsUpToDate() : L().firmwareNewAvailable();
}

void FirmwareUpdateScreenBleTransmitter::choose(int index) {
    const auto list = _services.registry.list();
    if (index < 0 || index >= int(list.size())) index = 0;
    _selectedIndex = index;
    if (index < int(list.size())) _services.firmware.updateCorvaneModel(list[size_t(index)]);
}

void FirmwareUpdateScreenBleTransmitter::build(const FirmwareUpdateState& state) {
    while (QLayoutItem* item = _rowsLayout->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    _radios.clear();
    const auto list = _services.registry.list();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        const CorvaneModel& e = *list[i];
        auto* row = new QWidget;
        row->setMaximumWidth(400);
        auto* r = new QHBoxLayout(row);
        r->setContentsMargins(0, 4, 8, 4);
        auto* radio = new QRadioButton;
        radio->setObjectName(QStringLiteral("radio%1").arg(i));
        radio->setChecked(int(i) == _selectedIndex);
        radio->setStyleSheet(QStringLiteral("QRadioButton::indicator:checked{background:%1;border-radius:6px;}")
                                 .arg(look().myColorPrimary().name()));
        const int index = int(i);
        connect(radio, &QRadioButton::clicked, this, [this, index] { choose(index); });
        _radios << radio;
        r->addWidget(radio, 0, Qt::AlignTop);
        auto* texts = new QWidget;
        auto* t = column(texts);
        auto* title = label(e.name, &MyTextStyles::displayMedium, false);
        title->setObjectName(QStringLiteral("title"));
        t->addWidget(title);
        auto* subtitle = label(subtitleFor(_services.firmware, e, state.corvaneModel), &MyTextStyles::displaySubtitle, true);
        subtitle->setObjectName(QStringLiteral("subtitle"));
        t->addWidget(subtitle);
        r->addWidget(texts, 1);
        auto* icon = new IconGlyph(e.transmitterConnectionState == QorConnectionState::disconnected ? kIconLinkOff : kIconLink,
                                   SizeExtension::wMax(20), QColor(255, 255, 255, 230));
        icon->setObjectName(QStringLiteral("linkIcon"));
        r->addWidget(icon);
        _rowsLayout->addWidget(row);
    }
    _rowsLayout->addStretch(1);
    _start->setEnabled(_services.firmware.canUpdate(state.corvaneModel));
}
