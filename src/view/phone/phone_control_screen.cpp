#include "view/phone/phone_control_screen.h"

#include <cmath>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/common/my_tooltip.h"
#include "view/common/qor_widget.h"
#include "view/phone/phone_control_mic_test_card.h"
#include "view/phone/phone_control_status_row.h"
#include "view/phone/phone_eq_card.h"
#include "view/phone/phone_small_cards.h"
#include "view/shared/confirm_power_off_dialog.h"
#include "view/shared/control_values.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/disconnected_screen.h"
#include "view/shared/known_devices.h"
#include "view/shared/mic_test_rights_line.h"
#include "view/shared/new_firmware_update_available_button.h"
#include "view/shared/painted_icon.h"
#include "view/shared/qor_selector.h"
#include "view/shared/slider_card.h"
#include "view/shared/switch_card.h"
#include "view/shared/windows_speaker_dialog_handler.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/theme/themed_buttons.h"
#include "view/util/my_consumer_state.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace phone {

namespace {
int px(double v) { return int(std::lround(v)); }
QorControlViewModel& vm() { return qorControlViewModelProvider(); }
constexpr int cardGap = 8;
constexpr int contentMargin = 16;

class PageBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), look().myColorMainBackgroundBase());
    }
};

// A layer whose parts are placed by its owner whenever its width changes.
class LayerBox : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (onResize) onResize();
    }
};

// A card that takes the equal share of its row whatever its content.
QWidget* shared(QWidget* w) {
    QSizePolicy sp = w->sizePolicy();
    sp.setHorizontalPolicy(QSizePolicy::Ignored);
    sp.setHorizontalStretch(1);
    w->setSizePolicy(sp);
    return w;
}

// A picture over a word beside the speaker-balance slider.
QWidget* balanceSide(const AssetGenImage& image, QLabel** word) {
    auto* col = new QWidget;
    auto* l = new QVBoxLayout(col);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const double s = SizeExtension::wMax(17);
    l->addWidget(image.image(s, s, std::nullopt, BoxFit::contain, Qt::AlignCenter, col), 0, Qt::AlignHCenter);
    *word = new QLabel(col);
    (*word)->setTextFormat(Qt::PlainText);
    (*word)->setAlignment(Qt::AlignCenter);
    MyTextStyles::displaySpeakerBalanceFrontRear().applyTo(*word);
    l->addWidget(*word, 0, Qt::AlignHCenter);
    return col;
}

// A slider's two reports: the raw value while dragging, the rounded one at the end.
template <class Op>
std::function<void(double)> whileDragging(Op op) {
    return [op](double v) { (vm().actions().*op)(v); };
}
template <class Op>
std::function<void(double)> atTheEnd(Op op) {
    return [op](double v) { (vm().actions().*op)(double(roundHalfAway(v))); };
}
}  // namespace

ControlScreen::ControlScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ControlScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(_scroll);
    auto* page = new PageBackground;
    page->setObjectName(QStringLiteral("phoneControlPage"));
    _scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _status = new PhoneControlStatusRow(page);
    column->addWidget(_status);
    buildHeader(page);
    column->addWidget(_header);
    buildConnectedContent(page);
    column->addWidget(_connected);
    _disconnected = new DisconnectedScreen(false, page);
    column->addWidget(_disconnected);
    column->addStretch(1);

    retext();
    bind();
    // One listener for the life of the page: every new record is bound and may bring the playback advice.
    vm().holder().watch(this, [this](const CorvaneModelPtr&) {
        bind();
        WindowsSpeakerDialogHandler::showSpeakerSettingDialogIfNeeded(this);
    });
    localeProvider().watch(this, [this](const QString&) {
        retext();
        bind();
    });
    myColorPrimaryProvider().watch(this, [this](const QColor&) {
        restylePower();
        bind();
    });
    SizeExtension::onRescale(this, [this] {
        if (_volume && _volume->isTablet() != BuildContextExtension::isTablet()) makeVolumeCard();
        // The header follows the window at once, not at the next record.
        restylePower();
        _header->setFixedHeight(headerHeight());
        _dropdown->updateGeometry();
        placeHeader();
    });
    // After the first frame.
    scheduler().nextTurn(this, [this] { WindowsSpeakerDialogHandler::showSpeakerSettingDialogIfNeeded(this); });
}

void ControlScreen::buildHeader(QWidget* page) {
    auto* layer = new LayerBox(page);
    layer->onResize = [this] { placeHeader(); };
    _header = layer;
    _header->setObjectName(QStringLiteral("phoneHeaderLayer"));
    _dropdown = new DeviceSelectDropdownButtonMenu(_header);
    _power = ThemedButtons::powerButton(QIcon(), [this] { askPowerOff(); });
    _power->setObjectName(QStringLiteral("powerButtonBox"));
    _powerTip = new MyTooltip(QString(), _power, Millis(1000), _header);
    restylePower();
    _header->setFixedHeight(headerHeight());
}

int ControlScreen::headerHeight() const {
    return std::max(_dropdown->sizeHint().height() + 24, 8 + px(SizeExtension::wMax(28)));
}

void ControlScreen::restylePower() {
    auto* button = _power ? _power->findChild<ElevatedButton*>() : nullptr;
    if (!button) return;
    const double side = SizeExtension::wMax(28);
    const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
    button->setIcon(QIcon(PaintedIcon::pixmap(PaintedIconKind::power, side, look().myColorPrimary(), dpr)));
    button->setIconSize(QSize(px(side), px(side)));
}

void ControlScreen::buildConnectedContent(QWidget* page) {
    _connected = new QWidget(page);
    _connected->setObjectName(QStringLiteral("connectedContent"));
    auto* col = new QVBoxLayout(_connected);
    col->setContentsMargins(contentMargin, 0, contentMargin, contentMargin);
    col->setSpacing(cardGap);
    const CorvaneModelPtr r = vm().state();
    const CorvaneModel blank;
    const CorvaneModel& m = r ? *r : blank;

    _banner = new NewFirmwareUpdateAvailableButton(_connected);
    col->addWidget(_banner);
    _selector = new QorSelector(_connected);
    col->addWidget(_selector);
    _eq = new PhoneEqCard(this, _connected);
    col->addWidget(_eq);
    _volumeHolder = new QWidget(_connected);
    auto* vh = new QVBoxLayout(_volumeHolder);
    vh->setContentsMargins(0, 0, 0, 0);
    col->addWidget(_volumeHolder);
    makeVolumeCard();

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(cardGap);
    _speakerBalance = new PhoneSmallSliderCard(m.speakerBalance, 0, 6, true,
                                               whileDragging(&ControlActions::setSpeakerBalance),
                                               atTheEnd(&ControlActions::setSpeakerBalance), _connected);
    _speakerBalance->setObjectName(QStringLiteral("speakerBalanceCard"));
    _speakerBalance->setLabelFor(speakerBalanceLabel);
    _speakerBalance->setSideColumns(balanceSide(Assets::images.a016010BalanceFrontIcon, &_frontLabel),
                                    balanceSide(Assets::images.a017011BalanceSurroundIcon, &_rearLabel));
    row1->addWidget(shared(_speakerBalance), 1);
    _bassLevel = new PhoneSmallSliderCard(m.bassLevel, 1, 5, false, whileDragging(&ControlActions::setBassLevel),
                                          atTheEnd(&ControlActions::setBassLevel), _connected);
    _bassLevel->setObjectName(QStringLiteral("bassLevelCard"));
    _bassLevel->setLabelFor(bassLevelLabel);
    row1->addWidget(shared(_bassLevel), 1);
    col->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    row2->setSpacing(cardGap);
    _surround = new SwitchCard(
        QString(), m.virtualSurround, [](bool on) { vm().actions().setVirtualSurround(on); }, false, QString(), _connected);
    _surround->setObjectName(QStringLiteral("virtualSurroundCard"));
    row2->addWidget(shared(_surround), 1);
    _chatVolume = new PhoneSmallSliderCard(m.chatVolume, 0, 6, true, whileDragging(&ControlActions::setChatVolume),
                                           atTheEnd(&ControlActions::setChatVolume), _connected);
    _chatVolume->setObjectName(QStringLiteral("chatVolumeCard"));
    _chatVolume->setLabelFor(chatVolumeLabel);
    row2->addWidget(shared(_chatVolume), 1);
    _volumeBalance = new PhoneSmallSliderCard(m.volumeBalance, 0, 10, true,
                                              whileDragging(&ControlActions::setVolumeBalance),
                                              atTheEnd(&ControlActions::setVolumeBalance), _connected);
    _volumeBalance->setObjectName(QStringLiteral("volumeBalanceCard"));
    _volumeBalance->setEndTexts([](double v) -> std::pair<QString, QString> {
        const auto n = volumeBalanceNumbers(v);
        if (!n) return {};
        const auto& t = AppLocalizations::of();
        return {t.controlVolumeBalanceSound(QString::number(n->sound)), t.controlVolumeBalanceChat(QString::number(n->chat))};
    });
    row2->addWidget(shared(_volumeBalance), 1);
    col->addLayout(row2);

    _micTest = new PhoneMicTestCard(this, nullptr, _connected);
    col->addWidget(_micTest);
    _rights = new RightsLineSlot(nullptr, _connected);
    col->addWidget(_rights);
}

void ControlScreen::makeVolumeCard() {
    const CorvaneModelPtr r = vm().state();
    const double value = r ? r->volume : 0.0;
    if (_volume) {
        _volume->hide();
        _volume->deleteLater();
    }
    _volume = new SliderCard(
        AppLocalizations::of().controlVolume(), value, 0, 16, whileDragging(&ControlActions::setVolume),
        atTheEnd(&ControlActions::setVolume),
        [](double v, QWidget* parent) { return QorWidget::volumeIconImage(roundHalfAway(v), parent); },
        BuildContextExtension::isTablet(), _volumeHolder);
    _volume->setObjectName(QStringLiteral("volumeCard"));
    _volume->setIconKey([](double v) { return QorWidget::volumeIconAsset(roundHalfAway(v)).path(); });
    _volumeHolder->layout()->addWidget(_volume);
}

void ControlScreen::retext() {
    const auto& t = AppLocalizations::of();
    _volume->setTitle(t.controlVolume());
    _speakerBalance->setTitle(t.controlSpeakerBalance());
    _frontLabel->setText(t.controlFront());
    _rearLabel->setText(t.controlRear());
    _bassLevel->setTitle(t.controlBassLevel());
    _surround->setTitle(t.controlVirtualSurround());
    _chatVolume->setTitle(t.controlChatVolume());
    _volumeBalance->setTitle(t.controlVolumeBalance());
    _volumeBalance->setInfoText(t.controlVolumeBalanceInfo());
    _powerTip->setMessage(t.controlPowerOffHint());
}

void ControlScreen::bind() {
    const CorvaneModelPtr r = vm().state();
    const CorvaneModel blank;
    const CorvaneModel& m = r ? *r : blank;
    const bool ready = MyConsumerState::isReady(m);
    const auto& t = AppLocalizations::of();

    _status->bind(m, ready);
    _dropdown->setVisible(!knownDevices().empty());
    _dropdown->bind(m);
    _powerTip->setVisible(ready);
    placeHeader();

    _connected->setVisible(ready);
    _disconnected->setVisible(!ready);
    _selector->setVisible(DeviceFeatureConfig::isFeatureSupported(m, DeviceFeatureKind::selector));
    _selector->bind(m);
    _volume->setValue(m.volume);
    _speakerBalance->setValue(m.speakerBalance);
    _bassLevel->setValue(m.bassLevel);
    _surround->setValue(m.virtualSurround);
    _surround->setTooltipText(t.controlVirtualSurroundInfo(virtualSurroundModeWord(m)));
    _chatVolume->setVisible(DeviceFeatureConfig::isFeatureSupported(m, DeviceFeatureKind::chatVolume));
    _chatVolume->setValue(m.chatVolume);
    _volumeBalance->setVisible(DeviceFeatureConfig::isFeatureSupported(m, DeviceFeatureKind::volumeBalance));
    _volumeBalance->setValue(m.volumeBalance);
}

void ControlScreen::askPowerOff() {
    ConfirmPowerOffDialog::show(this, [](bool ok) {
        if (ok) vm().actions().powerOff();
    });
}

void ControlScreen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeHeader();
}

void ControlScreen::placeHeader() {
    if (!_header) return;
    const int w = _header->width();
    const QSize d = _dropdown->sizeHint();
    _dropdown->setGeometry((w - d.width()) / 2, 0, d.width(), d.height());
    _powerTip->adjustSize();
    const QSize p = _powerTip->sizeHint();
    _powerTip->setGeometry(w - 12 - p.width(), 8, p.width(), p.height());
    _powerTip->raise();
}

}  // namespace phone
