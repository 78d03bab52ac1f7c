/*
 * Builds the phone's control page as one scrolling column: status row, header, the cards for a
 * connected device, and the disconnected view. Widgets are created once, and followRecord then
 * calls back with the record and what changed in it, which bind passes on to the status row and
 * the shared binding _c. The header is placed by hand instead of by a layout, so whatever changes
 * its width, its scale or the device name must lead to placeHeader. The volume card is the
 * exception to building once: it is replaced when the window crosses between phone and tablet
 * size.
 */
#include "view/phone/phone_control_screen.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/common/my_tooltip.h"
#include "view/phone/phone_control_mic_test_card.h"
#include "view/phone/phone_control_status_row.h"
#include "view/phone/phone_eq_card.h"
#include "view/phone/phone_small_cards.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/disconnected_screen.h"
#include "view/shared/mic_test_playback.h"
#include "view/shared/mic_test_rights_line.h"
#include "view/shared/new_firmware_update_available_button.h"
#include "view/shared/painted_icon.h"
#include "view/shared/qor_selector.h"
#include "view/shared/slider_card.h"
#include "view/shared/switch_card.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/theme/themed_buttons.h"
#include "view/util/my_consumer_state.h"
#include "view/util/size_extension.h"

namespace phone {

namespace {
int px(double v) { return int(std::lround(v)); }
constexpr int cardGap = 8;
constexpr int contentMargin = 16;

// A picture over a word beside the speaker-balance slider.
QWidget* balanceSide(const AssetGenImage& image, QLabel** word) {
    return ControlBinding::balanceSide(image, word, 17, &MyTextStyles::displaySpeakerBalanceFrontRear, 0, nullptr);
}
}  // namespace

// The order matters: the header, the cards and the disconnected view must exist before retext and
// followRecord, whose callbacks reach into them.
ControlScreen::ControlScreen(const PageServices& services, QWidget* parent) : ControlPage(services, parent) {
    setObjectName(QStringLiteral("ControlScreen"));
    QWidget* page = ControlBinding::scrollingPage(this, &_scroll);
    page->setObjectName(QStringLiteral("phoneControlPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _status = new PhoneControlStatusRow(page);
    column->addWidget(_status);
    buildHeader(page);
    column->addWidget(_header);
    buildConnectedContent(page);
    column->addWidget(_c.connected);
    _c.disconnected = new DisconnectedScreen(control(), _services.registry, false, page);
    column->addWidget(_c.disconnected);
    // Takes up spare height, so the content stays at the top of a tall window.
    column->addStretch(1);

    _c.retext();
    // The first callback brings record changes, the second renews the texts. The third repaints
    // the power icon, which is a picture in a fixed colour that no rebinding would recolour, and
    // then binds everything again.
    _follow = ControlBinding::followRecord(
        control(), _services.primaryColor, _services.globalState, this,
        [this](const CorvaneModel& m, const RecordChanges& c) { bind(m, c); },
        [this] { _c.retext(); },
        [this] {
            restylePower();
            _follow->rebindAll();
        });
    SizeExtension::onRescale(this, [this] {
        // The card is built for one of the two window kinds, so it is replaced only when that kind
        // flips and not on every rescale.
        if (_c.volume && _c.volume->isTablet() != BuildContextExtension::isTablet()) makeVolumeCard();
        // The header follows the window at once, not at the next record.
        restylePower();
        // The icon comes first because the height and the placing both follow size hints.
        // placeHeader is called outright, since an unchanged header size would bring no resize
        // event.
        _header->setFixedHeight(headerHeight());
        _c.dropdown->updateGeometry();
        placeHeader();
    });
}

// These four casts are unchecked and hold because buildConnectedContent stores a
// PhoneSmallSliderCard in each of the slots. Another card type there would need a change here.
PhoneSmallSliderCard* ControlScreen::speakerBalanceCard() const { return static_cast<PhoneSmallSliderCard*>(_c.speakerBalance); }
PhoneSmallSliderCard* ControlScreen::bassLevelCard() const { return static_cast<PhoneSmallSliderCard*>(_c.bassLevel); }
PhoneSmallSliderCard* ControlScreen::chatVolumeCard() const { return static_cast<PhoneSmallSliderCard*>(_c.chatVolume); }
PhoneSmallSliderCard* ControlScreen::volumeBalanceCard() const { return static_cast<PhoneSmallSliderCard*>(_c.volumeBalance); }

void ControlScreen::buildHeader(QWidget* page) {
    auto* layer = new PlacedOnResize(page);
    layer->onResize = [this] { placeHeader(); };
    _header = layer;
    _header->setObjectName(QStringLiteral("phoneHeaderLayer"));
    _c.dropdown = new DeviceSelectDropdownButtonMenu(_services.vm, _services.registry, _header);
    // Created with an empty icon; restylePower paints it a few lines down, once _power is set.
    _power = ThemedButtons::powerButton(QIcon(), [this] { askPowerOff(); });
    _power->setObjectName(QStringLiteral("powerButtonBox"));
    _c.powerTip = new MyTooltip(QString(), _power, Millis(1000), _header);
    restylePower();
    // Needs the dropdown, whose size hint goes into the height.
    _header->setFixedHeight(headerHeight());
}

// Room for the taller of the dropdown plus 24 and the power icon below its top offset of 8, the
// same 8 that placeHeader uses. With a dropdown of 40 and an icon of 28 that is max(64, 36) = 64.
int ControlScreen::headerHeight() const {
    return std::max(_c.dropdown->sizeHint().height() + 24, 8 + px(SizeExtension::wMax(28)));
}

// The icon is a pixmap painted for one size, colour and pixel ratio, so it is made anew here
// instead of being scaled. The button sits inside the box that powerButton returns, hence the
// search; without one there is nothing to do.
void ControlScreen::restylePower() {
    auto* button = _power ? _power->findChild<ElevatedButton*>() : nullptr;
    if (!button) return;
    const double side = SizeExtension::wMax(28);
    const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
    button->setIcon(QIcon(PaintedIcon::pixmap(PaintedIconKind::power, side, look().myColorPrimary(), dpr)));
    button->setIconSize(QSize(px(side), px(side)));
}

void ControlScreen::buildConnectedContent(QWidget* page) {
    auto* connected = new QWidget(page);
    _c.connected = connected;
    connected->setObjectName(QStringLiteral("connectedContent"));
    auto* col = new QVBoxLayout(connected);
    col->setContentsMargins(contentMargin, 0, contentMargin, contentMargin);
    col->setSpacing(cardGap);
    // The cards start from the values of the selected record; later changes reach them through
    // bind.
    const CorvaneModel& m = ControlBinding::record(ControlBinding::selected(_services.vm));

    _banner = new NewFirmwareUpdateAvailableButton(control(), _services.firmware, connected);
    col->addWidget(_banner);
    _c.selector = new QorSelector(_services.vm, connected);
    col->addWidget(_c.selector);
    _eq = new PhoneEqCard(control(), _services.primaryColor, this, connected);
    col->addWidget(_eq);
    // Holds the volume card's place in the column, so that a replacement lands in the same spot
    // between the equalizer and the small cards.
    _volumeHolder = new QWidget(connected);
    auto* vh = new QVBoxLayout(_volumeHolder);
    vh->setContentsMargins(0, 0, 0, 0);
    col->addWidget(_volumeHolder);
    makeVolumeCard();

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(cardGap);
    // s is refilled before each slider with that slider's own pair of senders, one for dragging
    // and one for its end. When moving a card, move its assignment too, or it would send its value
    // as another setting.
    SliderSends s = ControlSends::speakerBalance(_services.vm);
    auto* speakerBalance = new PhoneSmallSliderCard(m.speakerBalance, 0, 6, true, s.whileDragging, s.atTheEnd, connected);
    speakerBalance->setObjectName(QStringLiteral("speakerBalanceCard"));
    speakerBalance->setLabelFor(speakerBalanceLabel);
    speakerBalance->setSideColumns(balanceSide(Assets::images.a016010BalanceFrontIcon, &_c.frontLabel),
                                   balanceSide(Assets::images.a017011BalanceSurroundIcon, &_c.rearLabel));
    _c.speakerBalance = speakerBalance;
    // Two cards share this row and three the next, with the same stretch of 1 throughout.
    row1->addWidget(ControlBinding::equalShare(speakerBalance), 1);
    s = ControlSends::bassLevel(_services.vm);
    auto* bassLevel = new PhoneSmallSliderCard(m.bassLevel, 1, 5, false, s.whileDragging, s.atTheEnd, connected);
    bassLevel->setObjectName(QStringLiteral("bassLevelCard"));
    bassLevel->setLabelFor(bassLevelLabel);
    _c.bassLevel = bassLevel;
    row1->addWidget(ControlBinding::equalShare(bassLevel), 1);
    col->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    row2->setSpacing(cardGap);
    _c.surround = ControlBinding::makeSurroundCard(_services.vm, m.virtualSurround, false, connected);
    row2->addWidget(ControlBinding::equalShare(_c.surround), 1);
    s = ControlSends::chatVolume(_services.vm);
    auto* chatVolume = new PhoneSmallSliderCard(m.chatVolume, 0, 6, true, s.whileDragging, s.atTheEnd, connected);
    chatVolume->setObjectName(QStringLiteral("chatVolumeCard"));
    chatVolume->setLabelFor(chatVolumeLabel);
    _c.chatVolume = chatVolume;
    row2->addWidget(ControlBinding::equalShare(chatVolume), 1);
    s = ControlSends::volumeBalance(_services.vm);
    auto* volumeBalance = new PhoneSmallSliderCard(m.volumeBalance, 0, 10, true, s.whileDragging, s.atTheEnd, connected);
    volumeBalance->setObjectName(QStringLiteral("volumeBalanceCard"));
    volumeBalance->setEndTexts(ControlBinding::volumeBalanceTexts());
    _c.volumeBalance = volumeBalance;
    row2->addWidget(ControlBinding::equalShare(volumeBalance), 1);
    col->addLayout(row2);

    // The page, not the card, is passed as the context for the handlers' dialogs.
    _micTest = new PhoneMicTestCard({_services.vm, _services.state, _services.micTest}, this, connected);
    col->addWidget(_micTest);
    _rights = new RightsLineSlot(_services.vm, connected);
    col->addWidget(_rights);
}

// Runs once while the page is built and again when the window kind flips. With no device selected
// the slider starts at 0.
void ControlScreen::makeVolumeCard() {
    const CorvaneModelPtr r = ControlBinding::selected(_services.vm);
    const double value = r ? r->volume : 0.0;
    if (_c.volume) {
        // Hiding takes the old card out of the layout at once, while deleteLater leaves the object
        // alive until control is back in the event loop, in case one of its own events is still
        // being handled.
        _c.volume->hide();
        _c.volume->deleteLater();
    }
    // Overwrites the pointer in _c, so later records go to the new card.
    _c.volume = ControlBinding::makeVolumeCard(_services.vm, AppLocalizations::of().controlVolume(), value,
                                               BuildContextExtension::isTablet(), _volumeHolder);
    _volumeHolder->layout()->addWidget(_c.volume);
}

void ControlScreen::bind(const CorvaneModel& m, const RecordChanges& c) {
    using M = CorvaneModel;
    if (c.has(&M::currentAudioChannel, &M::batteryLevel, &M::neckspeakerConnected, &M::transmitterConnectionState))
        _status->bind(m, MyConsumerState::isReady(m));
    // Comes before placeHeader, which measures the dropdown: a new device name has to be in it
    // first, or the old width would be used.
    _c.bind(m, c);
    if (c.has(&M::neckspeakerConnected, &M::transmitterConnectionState, &M::uuid, &M::name)) placeHeader();
}

void ControlScreen::placeHeader() {
    // Can be called by a resize or a rescale as well as by a record, hence the check.
    if (!_header) return;
    const int w = _header->width();
    // No wider than the header (an edition's wide font at the narrowest window): the name is shortened.
    const QSize d(std::min(_c.dropdown->sizeHint().width(), w), _c.dropdown->sizeHint().height());
    // Centred: a header of 400 and a dropdown of 200 give x = 100. In a header of 180 the same
    // dropdown is cut to 180 and starts at 0.
    _c.dropdown->setGeometry((w - d.width()) / 2, 0, d.width(), d.height());
    _c.powerTip->adjustSize();
    const QSize p = _c.powerTip->sizeHint();
    // Kept 12 from the right edge and 8 from the top: 28 wide in a header of 400, it starts at
    // 360. It is raised next because a wide dropdown can reach beneath it and would otherwise
    // cover the button.
    _c.powerTip->setGeometry(w - 12 - p.width(), 8, p.width(), p.height());
    _c.powerTip->raise();
}

}  // namespace phone
