#include "view/control/control_screen.h"

#include <cmath>

#include <QHBoxLayout>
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
#include "view/control/control_card_slots.h"
#include "view/control/labeled_slider_card.h"
#include "view/shared/confirm_power_off_dialog.h"
#include "view/shared/control_values.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/disconnected_screen.h"
#include "view/shared/known_devices.h"
#include "view/shared/painted_icon.h"
#include "view/shared/qor_selector.h"
#include "view/shared/slider_card.h"
#include "view/shared/switch_card.h"
#include "view/shared/windows_speaker_dialog_handler.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/my_consumer_state.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace tablet {

namespace {
constexpr QRgb badgeBorder = 0xE6FFFFFF;

QorControlViewModel& vm() { return qorControlViewModelProvider(); }

// The page's background.
class PageBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), look().myColorMainBackgroundBase());
    }
};

class BadgeBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(QColor::fromRgba(badgeBorder), 1));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// The header lays its parts out itself whenever its width changes.
class HeaderBar : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (onResize) onResize();
    }
};

// A control that takes the equal share of its row whatever its content.
QWidget* shared(QWidget* w) {
    QSizePolicy sp = w->sizePolicy();
    sp.setHorizontalPolicy(QSizePolicy::Ignored);
    sp.setHorizontalStretch(1);
    w->setSizePolicy(sp);
    return w;
}

// A column of a picture over a word beside the speaker-balance slider.
QWidget* balanceSide(const AssetGenImage& image, QLabel** word, QWidget* parent) {
    auto* col = new QWidget(parent);
    col->setFixedWidth(int(std::round(SizeExtension::wMax(50))));
    auto* l = new QVBoxLayout(col);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const double s = SizeExtension::wMax(24);
    l->addWidget(image.image(s, s, std::nullopt, BoxFit::contain, Qt::AlignCenter, col), 0, Qt::AlignHCenter);
    *word = new QLabel(col);
    (*word)->setTextFormat(Qt::PlainText);
    (*word)->setAlignment(Qt::AlignCenter);
    MyTextStyles::displaySpeakerBalanceFrontRearTablet().applyTo(*word);
    l->addWidget(*word);
    return col;
}

// The slider's two reports: the raw value while dragging, the rounded one at the end.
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
    _scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    const int margin = int(std::round(SizeExtension::wMax(24)));
    column->setContentsMargins(0, 0, margin, margin);
    column->setSpacing(0);

    buildHeader(page);
    column->addWidget(_header);
    column->addSpacing(25);
    buildConnectedContent(page);
    // Centred, as wide as the page allows up to its own width.
    auto* centred = new QHBoxLayout;
    centred->setSpacing(0);
    centred->addStretch(1);
    centred->addWidget(_connected, 1000);
    centred->addStretch(1);
    column->addLayout(centred);
    _disconnected = new DisconnectedScreen(true, page);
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
    myColorPrimaryProvider().watch(this, [this](const QColor&) { bind(); });
    // A resize lays the page out at once, not at the next record.
    SizeExtension::onRescale(this, [this] { restyle(); });
    // After the first frame.
    scheduler().nextTurn(this, [this] { WindowsSpeakerDialogHandler::showSpeakerSettingDialogIfNeeded(this); });
}

void ControlScreen::buildHeader(QWidget* page) {
    auto* header = new HeaderBar(page);
    header->onResize = [this] { placeHeader(); };
    _header = header;
    _header->setObjectName(QStringLiteral("controlHeader"));
    _dropdown = new DeviceSelectDropdownButtonMenu(_header);
    _rightCluster = new QWidget(_header);
    auto* row = new QHBoxLayout(_rightCluster);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _badge = new BadgeBox;
    _badge->setObjectName(QStringLiteral("audioChannelBadge"));
    auto* bl = new QHBoxLayout(_badge);
    bl->setContentsMargins(8, 2, 8, 2);
    _badgeLabel = new QLabel(_badge);
    _badgeLabel->setTextFormat(Qt::PlainText);
    bl->addWidget(_badgeLabel);
    _badgeTip = new MyTooltip(QString(), _badge, Millis(1000), _rightCluster);
    row->addWidget(_badgeTip, 0, Qt::AlignVCenter);
    row->addSpacing(int(std::round(SizeExtension::wMax(8))));
    const double side = SizeExtension::wMax(32);
    ButtonStyle round;
    round.background = Qt::transparent;
    round.circle = true;
    round.shadowColor = Qt::transparent;
    round.elevation = 0;
    _power = new ElevatedButton(round);
    _power->setObjectName(QStringLiteral("powerButton"));
    _power->setFixedSize(int(std::round(side)), int(std::round(side)));
    _power->setCursor(Qt::PointingHandCursor);
    auto* icon = new PaintedIcon(PaintedIconKind::power, side, look().myColorPrimary(), _power);
    icon->setObjectName(QStringLiteral("powerIcon"));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_power, &QPushButton::clicked, this, [this] { askPowerOff(); });
    _powerTip = new MyTooltip(QString(), _power, Millis(1000), _rightCluster);
    row->addWidget(_powerTip, 0, Qt::AlignVCenter);
    _badgeGap = row->itemAt(1)->spacerItem();
}

void ControlScreen::restyle() {
    const int margin = int(std::round(SizeExtension::wMax(24)));
    if (auto* page = _scroll->widget(); page && page->layout()) page->layout()->setContentsMargins(0, 0, margin, margin);
    _connected->setMaximumWidth(int(std::round(SizeExtension::wMax(969))));
    const double side = SizeExtension::wMax(32);
    _power->setFixedSize(int(std::round(side)), int(std::round(side)));
    if (auto* icon = _power->findChild<PaintedIcon*>()) {
        icon->setIconSize(side);
        icon->resize(_power->size());
    }
    if (_badgeGap) _badgeGap->changeSize(int(std::round(SizeExtension::wMax(8))), 0);
    MyTextStyles::displayMedium().applyTo(_badgeLabel);
    _badge->adjustSize();
    _rightCluster->layout()->invalidate();
    _dropdown->updateGeometry();
    _dropdown->update();
    // Tall enough for the drop-down and for the badge and power button below their top gap.
    const double cluster = std::max(side, double(_badgeTip->sizeHint().height()));
    const int h = int(std::round(std::max(double(_dropdown->sizeHint().height()), SizeExtension::wMax(4) + cluster)));
    _header->setFixedHeight(h);
    placeHeader();
}

void ControlScreen::buildConnectedContent(QWidget* page) {
    _connected = new QWidget(page);
    _connected->setObjectName(QStringLiteral("connectedContent"));
    _connected->setMaximumWidth(int(std::round(SizeExtension::wMax(969))));
    _connected->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(_connected);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    const CorvaneModelPtr r = vm().state();
    const CorvaneModel blank;
    const CorvaneModel& m = r ? *r : blank;

    _banner = newFirmwareBannerSlot(_connected);
    col->addWidget(_banner);
    _selector = new QorSelector(_connected);
    col->addWidget(_selector);
    _soundMode = soundModeCardSlot(_connected);
    col->addWidget(_soundMode);

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(10);
    _volume = new SliderCard(
        QString(), m.volume, 0, 16, whileDragging(&ControlActions::setVolume),
        atTheEnd(&ControlActions::setVolume),
        [](double v, QWidget* parent) { return QorWidget::volumeIconImage(roundHalfAway(v), parent); }, true, _connected);
    _volume->setObjectName(QStringLiteral("volumeCard"));
    _volume->setIconKey([](double v) { return QorWidget::volumeIconAsset(roundHalfAway(v)).path(); });
    row1->addWidget(shared(_volume), 1);

    _speakerBalance = new LabeledSliderCard(QString(), m.speakerBalance, 0, 6, true,
                                            whileDragging(&ControlActions::setSpeakerBalance),
                                            atTheEnd(&ControlActions::setSpeakerBalance), _connected);
    _speakerBalance->setObjectName(QStringLiteral("speakerBalanceCard"));
    std::vector<ValueLabel> plus;
    for (const char* t : {"+3", "+2", "+1", "0", "+1", "+2", "+3"}) plus.push_back({QString::fromLatin1(t), 1, Qt::AlignHCenter});
    _speakerBalance->setLabels(plus, 48, speakerBalanceLabelIndex);
    _speakerBalance->setSideColumns(balanceSide(Assets::images.a016010BalanceFrontIcon, &_frontLabel, _speakerBalance),
                                    balanceSide(Assets::images.a017011BalanceSurroundIcon, &_rearLabel, _speakerBalance));
    row1->addWidget(shared(_speakerBalance), 1);

    _bassLevel = new LabeledSliderCard(QString(), m.bassLevel, 1, 5, false,
                                       whileDragging(&ControlActions::setBassLevel),
                                       atTheEnd(&ControlActions::setBassLevel), _connected);
    _bassLevel->setObjectName(QStringLiteral("bassLevelCard"));
    _bassLevel->setLabels({{QStringLiteral("1"), 1, Qt::AlignLeft},
                           {QStringLiteral("2"), 2, Qt::AlignHCenter},
                           {QStringLiteral("3"), 2, Qt::AlignHCenter},
                           {QStringLiteral("4"), 2, Qt::AlignHCenter},
                           {QStringLiteral("5"), 1, Qt::AlignRight}},
                          0, bassLevelLabelIndex);
    row1->addWidget(shared(_bassLevel), 1);
    col->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    row2->setSpacing(10);
    _surround = new SwitchCard(
        QString(), m.virtualSurround, [](bool on) { vm().actions().setVirtualSurround(on); }, true, QString(), _connected);
    _surround->setObjectName(QStringLiteral("virtualSurroundCard"));
    row2->addWidget(shared(_surround), 1);
    _chatVolume = new LabeledSliderCard(QString(), m.chatVolume, 0, 6, true,
                                        whileDragging(&ControlActions::setChatVolume),
                                        atTheEnd(&ControlActions::setChatVolume), _connected);
    _chatVolume->setObjectName(QStringLiteral("chatVolumeCard"));
    std::vector<ValueLabel> chat;
    int i = 0;
    for (const char* t : {"-3", "-2", "-1", "0", "+1", "+2", "+3"}) {
        chat.push_back({QString::fromLatin1(t), (i == 0 || i == 6) ? 1 : 2,
                        i == 0 ? Qt::AlignLeft : (i == 6 ? Qt::AlignRight : Qt::AlignHCenter)});
        ++i;
    }
    _chatVolume->setLabels(chat, 0, chatVolumeLabelIndex);
    row2->addWidget(shared(_chatVolume), 1);
    _volumeBalance = new LabeledSliderCard(QString(), m.volumeBalance, 0, 10, true,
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
    _micTest = micTestCardSlot(_connected);
    row2->addWidget(shared(_micTest), 1);
    col->addLayout(row2);
    col->addWidget(rightsLineSlot(_connected));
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

    // Header.
    _dropdown->setVisible(!knownDevices().empty());
    _dropdown->bind(m);
    _rightCluster->setVisible(ready);
    const bool badge = m.currentAudioChannel != AudioChannel::unknown;
    _badgeTip->setVisible(badge);
    const QString badgeText = m.currentAudioChannel == AudioChannel::two ? t.controlAudioChannelTwo() : t.controlAudioChannelMulti();
    if (_badgeLabel->text() != badgeText) _badgeLabel->setText(badgeText);
    MyTextStyles::displayMedium().applyTo(_badgeLabel);
    _badgeTip->setMessage(m.currentAudioChannel == AudioChannel::two ? t.controlAudioChannelTwoHint()
                                                                     : t.controlAudioChannelMultiHint());
    if (auto* icon = _power->findChild<PaintedIcon*>()) icon->setColor(look().myColorPrimary());
    placeHeader();

    // Content.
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
    _dropdown->setGeometry((w - d.width()) / 2, (_header->height() - d.height()) / 2, d.width(), d.height());
    _rightCluster->adjustSize();
    const QSize c = _rightCluster->sizeHint();
    _rightCluster->setGeometry(w - c.width(), int(std::round(SizeExtension::wMax(4))), c.width(), c.height());
}

}  // namespace tablet
