/*
 * Builds the page once and from then on only updates it. The constructor makes the header and the
 * cards, fills in the texts, then follows the selected device's record, whose changes arrive in
 * bind(). The header has no layout of its own: placeHeader() positions the drop-down and the
 * right-hand cluster from their size hints, so it must run after anything that changes those
 * hints. restyle() does this for a window rescale, bind() for a record change and the header's
 * resize hook for a new width.
 */
#include "view/control/control_screen.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/common/my_tooltip.h"
#include "view/control/control_card_slots.h"
#include "view/control/labeled_slider_card.h"
#include "view/shared/audio_channel_badge.h"
#include "view/shared/control_values.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/disconnected_screen.h"
#include "view/shared/painted_icon.h"
#include "view/shared/qor_selector.h"
#include "view/shared/slider_card.h"
#include "view/shared/switch_card.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/util/my_consumer_state.h"
#include "view/util/size_extension.h"

namespace tablet {

namespace {
// A column of a picture over a word beside the speaker-balance slider.
QWidget* balanceSide(const AssetGenImage& image, QLabel** word, QWidget* parent) {
    return ControlBinding::balanceSide(image, word, 24, &MyTextStyles::displaySpeakerBalanceFrontRearTablet, 50, parent);
}
}  // namespace

// The order matters: the header and the cards must exist before the texts are set, the record is
// followed or a rescale is handled, because bind() and restyle() use their pointers without null
// checks.
ControlScreen::ControlScreen(const PageServices& services, QWidget* parent) : ControlPage(services, parent) {
    setObjectName(QStringLiteral("ControlScreen"));
    QWidget* page = ControlBinding::scrollingPage(this, &_scroll);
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
    // The stretch of 1000 against 1 on each side gives the content nearly all the width until it
    // reaches its maximum; the rest is then split evenly. With a maximum of 969 and 1169
    // available, 200 remain, so 100 go to each side.
    centred->addWidget(_c.connected, 1000);
    centred->addStretch(1);
    column->addLayout(centred);
    _c.disconnected = new DisconnectedScreen(control(), _services.registry, true, page);
    column->addWidget(_c.disconnected);
    column->addStretch(1);

    // Slider cards and tooltips are built with empty strings, so the texts are set only once all
    // of them exist.
    _c.retext();
    // The last callback reads _follow, which is assigned only when followRecord() returns, so that
    // callback must not run during the call itself.
    _follow = ControlBinding::followRecord(
        control(), _services.primaryColor, _services.globalState, this,
        [this](const CorvaneModel& m, const RecordChanges& c) { bind(m, c); },
        [this] { _c.retext(); }, [this] { _follow->rebindAll(); });
    // A resize lays the page out at once, not at the next record.
    SizeExtension::onRescale(this, [this] { restyle(); });
}

QWidget* ControlScreen::audioChannelBadge() const { return _badge; }
QLabel* ControlScreen::audioChannelLabel() const { return _badge->label(); }
// The shared set holds these cards under a more general type. The casts in these four getters hold
// because buildConnectedContent() stores a LabeledSliderCard in each of the four members; putting
// another class there would make them undefined behaviour.
LabeledSliderCard* ControlScreen::speakerBalanceCard() const { return static_cast<LabeledSliderCard*>(_c.speakerBalance); }
LabeledSliderCard* ControlScreen::bassLevelCard() const { return static_cast<LabeledSliderCard*>(_c.bassLevel); }
LabeledSliderCard* ControlScreen::chatVolumeCard() const { return static_cast<LabeledSliderCard*>(_c.chatVolume); }
LabeledSliderCard* ControlScreen::volumeBalanceCard() const { return static_cast<LabeledSliderCard*>(_c.volumeBalance); }

// The header is placed by hand so that the drop-down stays centred on the whole width, however
// wide the badge and power button are; a plain row would centre it only in the space they leave.
void ControlScreen::buildHeader(QWidget* page) {
    auto* header = new PlacedOnResize(page);
    header->onResize = [this] { placeHeader(); };
    _header = header;
    _header->setObjectName(QStringLiteral("controlHeader"));
    _c.dropdown = new DeviceSelectDropdownButtonMenu(_services.vm, _services.registry, _header);
    _rightCluster = new QWidget(_header);
    auto* row = new QHBoxLayout(_rightCluster);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _badge = new AudioChannelBadge(2, Qt::AlignLeft | Qt::AlignVCenter);
    _badgeTip = new MyTooltip(QString(), _badge, Millis(1000), _rightCluster);
    row->addWidget(_badgeTip, 0, Qt::AlignVCenter);
    row->addSpacing(int(std::round(SizeExtension::wMax(8))));
    const double side = SizeExtension::wMax(32);
    // Transparent background and shadow with no elevation: only the painted icon is seen, while
    // the button still takes the clicks.
    ButtonStyle round;
    round.background = Qt::transparent;
    round.circle = true;
    round.shadowColor = Qt::transparent;
    round.elevation = 0;
    _power = new ElevatedButton(round);
    _power->setObjectName(QStringLiteral("powerButton"));
    // The button has an icon and no text, so a screen reader would otherwise have no name for it.
    _power->setAccessibleName(AppLocalizations::of().a11yPowerOff());
    _power->setFixedSize(int(std::round(side)), int(std::round(side)));
    _power->setCursor(Qt::PointingHandCursor);
    auto* icon = new PaintedIcon(PaintedIconKind::power, side, look().myColorPrimary(), _power);
    icon->setObjectName(QStringLiteral("powerIcon"));
    // The icon covers the button, so it must let the mouse through or it would be the target of
    // the clicks.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_power, &QPushButton::clicked, this, [this] { askPowerOff(); });
    _c.powerTip = new MyTooltip(QString(), _power, Millis(1000), _rightCluster);
    row->addWidget(_c.powerTip, 0, Qt::AlignVCenter);
    // Item 0 is the badge's tooltip wrapper, item 1 the spacing and item 2 the power button's
    // wrapper. The spacer is kept so that restyle() can change its width; adding an item ahead of
    // it would shift this index.
    _badgeGap = row->itemAt(1)->spacerItem();
}

// Sizes and fonts are set first, then the header's height is derived from the resulting hints, and
// placement comes last because it centres within that height.
void ControlScreen::restyle() {
    const int margin = int(std::round(SizeExtension::wMax(24)));
    if (auto* page = _scroll->widget(); page && page->layout()) page->layout()->setContentsMargins(0, 0, margin, margin);
    _c.connected->setMaximumWidth(int(std::round(SizeExtension::wMax(969))));
    const double side = SizeExtension::wMax(32);
    _power->setFixedSize(int(std::round(side)), int(std::round(side)));
    if (auto* icon = _power->findChild<PaintedIcon*>()) {
        icon->setIconSize(side);
        icon->resize(_power->size());
    }
    // A changed spacer has no effect until its layout is invalidated, which happens below.
    if (_badgeGap) _badgeGap->changeSize(int(std::round(SizeExtension::wMax(8))), 0);
    MyTextStyles::displayMedium().applyTo(_badge->label());
    _badge->adjustSize();
    _rightCluster->layout()->invalidate();
    _c.dropdown->updateGeometry();
    _c.dropdown->update();
    // Tall enough for the drop-down and for the badge and power button below their top gap.
    const double cluster = std::max(side, double(_badgeTip->sizeHint().height()));
    // The taller of the two sides wins. With a drop-down hint of 40, a cluster of 32 and a gap of
    // 4, it is max(40, 36) = 40; with a drop-down of 30 it would be 36.
    const int h = int(std::round(std::max(double(_c.dropdown->sizeHint().height()), SizeExtension::wMax(4) + cluster)));
    _header->setFixedHeight(h);
    // Called explicitly because an unchanged header height causes no resize event, although the
    // hints may be new.
    placeHeader();
}

// Lays the cards out from top to bottom: banner, selector, sound mode, two rows of equally shared
// cards, then the rights line. The cards that bind() and retext() need later are stored in _c.
void ControlScreen::buildConnectedContent(QWidget* page) {
    auto* connected = new QWidget(page);
    _c.connected = connected;
    connected->setObjectName(QStringLiteral("connectedContent"));
    connected->setMaximumWidth(int(std::round(SizeExtension::wMax(969))));
    connected->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* col = new QVBoxLayout(connected);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // Gives the controls their starting values only; later records reach them through bind().
    const CorvaneModel& m = ControlBinding::record(ControlBinding::selected(_services.vm));

    _banner = newFirmwareBannerSlot(control(), _services.firmware, connected);
    col->addWidget(_banner);
    _c.selector = new QorSelector(_services.vm, connected);
    col->addWidget(_c.selector);
    _soundMode = soundModeCardSlot(control(), _services.primaryColor, connected);
    col->addWidget(_soundMode);

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(10);
    _c.volume = ControlBinding::makeVolumeCard(_services.vm, QString(), m.volume, true, connected);
    row1->addWidget(ControlBinding::equalShare(_c.volume), 1);

    SliderSends s = ControlSends::speakerBalance(_services.vm);
    // The range 0 to 6 has seven positions, one for each of the seven labels below.
    auto* speakerBalance = new LabeledSliderCard(QString(), m.speakerBalance, 0, 6, true, s.whileDragging, s.atTheEnd, connected);
    speakerBalance->setObjectName(QStringLiteral("speakerBalanceCard"));
    std::vector<ValueLabel> plus;
    // The labels count away from the centre in both directions: position 3 is "0", and positions 0
    // and 6 are both "+3". The pictures at the sides tell which speaker is meant.
    for (const char* t : {"+3", "+2", "+1", "0", "+1", "+2", "+3"}) plus.push_back({QString::fromLatin1(t), 1, Qt::AlignHCenter});
    speakerBalance->setLabels(plus, 48, speakerBalanceLabelIndex);
    speakerBalance->setSideColumns(balanceSide(Assets::images.a016010BalanceFrontIcon, &_c.frontLabel, speakerBalance),
                                   balanceSide(Assets::images.a017011BalanceSurroundIcon, &_c.rearLabel, speakerBalance));
    _c.speakerBalance = speakerBalance;
    row1->addWidget(ControlBinding::equalShare(speakerBalance), 1);

    s = ControlSends::bassLevel(_services.vm);
    auto* bassLevel = new LabeledSliderCard(QString(), m.bassLevel, 1, 5, false, s.whileDragging, s.atTheEnd, connected);
    bassLevel->setObjectName(QStringLiteral("bassLevelCard"));
    // The end cells have half the weight of the others and align outwards, so the numbers are
    // evenly spaced. Of 8 parts in total, "2", "3" and "4" are centred at 2, 4 and 6, with "1" and
    // "5" flush at 0 and 8.
    bassLevel->setLabels({{QStringLiteral("1"), 1, Qt::AlignLeft},
                          {QStringLiteral("2"), 2, Qt::AlignHCenter},
                          {QStringLiteral("3"), 2, Qt::AlignHCenter},
                          {QStringLiteral("4"), 2, Qt::AlignHCenter},
                          {QStringLiteral("5"), 1, Qt::AlignRight}},
                         0, bassLevelLabelIndex);
    _c.bassLevel = bassLevel;
    row1->addWidget(ControlBinding::equalShare(bassLevel), 1);
    col->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    row2->setSpacing(10);
    _c.surround = ControlBinding::makeSurroundCard(_services.vm, m.virtualSurround, true, connected);
    row2->addWidget(ControlBinding::equalShare(_c.surround), 1);
    s = ControlSends::chatVolume(_services.vm);
    auto* chatVolume = new LabeledSliderCard(QString(), m.chatVolume, 0, 6, true, s.whileDragging, s.atTheEnd, connected);
    chatVolume->setObjectName(QStringLiteral("chatVolumeCard"));
    std::vector<ValueLabel> chat;
    int i = 0;
    for (const char* t : {"-3", "-2", "-1", "0", "+1", "+2", "+3"}) {
        // The same half-width ends as on the bass card: "-3" (i = 0) gets weight 1 and aligns
        // left, "0" (i = 3) gets weight 2 and is centred, "+3" (i = 6) gets weight 1 and aligns
        // right. A different number of labels would need a different last index here.
        chat.push_back({QString::fromLatin1(t), (i == 0 || i == 6) ? 1 : 2,
                        i == 0 ? Qt::AlignLeft : (i == 6 ? Qt::AlignRight : Qt::AlignHCenter)});
        ++i;
    }
    chatVolume->setLabels(chat, 0, chatVolumeLabelIndex);
    _c.chatVolume = chatVolume;
    row2->addWidget(ControlBinding::equalShare(chatVolume), 1);
    s = ControlSends::volumeBalance(_services.vm);
    auto* volumeBalance = new LabeledSliderCard(QString(), m.volumeBalance, 0, 10, true, s.whileDragging, s.atTheEnd, connected);
    volumeBalance->setObjectName(QStringLiteral("volumeBalanceCard"));
    volumeBalance->setEndTexts(ControlBinding::volumeBalanceTexts());
    _c.volumeBalance = volumeBalance;
    row2->addWidget(ControlBinding::equalShare(volumeBalance), 1);
    _micTest = micTestCardSlot({_services.vm, _services.state, _services.micTest}, connected);
    row2->addWidget(ControlBinding::equalShare(_micTest), 1);
    col->addLayout(row2);
    col->addWidget(rightsLineSlot(_services.vm, connected));
}

// Only the parts whose fields changed are touched, and the header is placed last, once visibility
// and badge are up to date.
void ControlScreen::bind(const CorvaneModel& m, const RecordChanges& c) {
    using M = CorvaneModel;
    _c.bind(m, c);
    // Header: the badge and the power button while the device is ready, the badge only with a known channel.
    const bool header = c.has(&M::neckspeakerConnected, &M::transmitterConnectionState, &M::currentAudioChannel,
                              &M::uuid, &M::name);
    // Hides the badge and the power button together; the drop-down lies outside the cluster and
    // stays, so another device can still be chosen.
    if (c.has(&M::neckspeakerConnected, &M::transmitterConnectionState))
        _rightCluster->setVisible(MyConsumerState::isReady(m));
    if (c.has(&M::currentAudioChannel)) {
        // Hiding the wrapper takes the badge with it and frees its room in the row, so the cluster
        // becomes narrower and has to be placed again.
        _badgeTip->setVisible(m.currentAudioChannel != AudioChannel::unknown);
        _badge->bind(m, _badgeTip);
    }
    // The primary colour is no field of the record, so no change flag covers it and it is set on
    // every bind.
    if (auto* icon = _power->findChild<PaintedIcon*>()) icon->setColor(look().myColorPrimary());
    if (header) placeHeader();
}

void ControlScreen::placeHeader() {
    if (!_header) return;
    const int w = _header->width();
    const QSize d = _c.dropdown->sizeHint();
    // Centred both ways: in a header 1000 wide and 40 high, a drop-down of 300 by 30 lands at x =
    // 350, y = 5.
    _c.dropdown->setGeometry((w - d.width()) / 2, (_header->height() - d.height()) / 2, d.width(), d.height());
    // A new font, word or button size reaches the cluster's hint only when the layouts below it have run (one
    // posted turn per level, after this placement): run them now, inside out.
    const QWidget* boxes[] = {_badge, _badgeTip, _c.powerTip};
    for (const QWidget* box : boxes)
        if (box && box->layout()) box->layout()->activate();
    _rightCluster->adjustSize();
    const QSize c = _rightCluster->sizeHint();
    // Flush with the right edge: a cluster 120 wide in a header of 1000 starts at 880. The top gap
    // must equal the one restyle() adds when it computes the height, or the cluster would be cut
    // off.
    _rightCluster->setGeometry(w - c.width(), int(std::round(SizeExtension::wMax(4))), c.width(), c.height());
}

}  // namespace tablet
