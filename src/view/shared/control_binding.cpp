/*
 * Connects the controls of a page with the selected device in both directions. User input goes
 * through the ControlSends callbacks to the view-model's actions; records come back through a
 * RecordFollower into ControlBinding::bind(), which touches the controls whose fields changed.
 * followRecord() sets up that return path together with the language, colour and playback-advice
 * watches, so the page must have made its controls and filled the binding before calling it.
 * ControlPage holds the binding and has the header placed again on resize and show.
 */
#include "view/shared/control_binding.h"

#include <cmath>

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gen/asset_gen_image.h"
#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "platform/scheduler.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "view/common/my_tooltip.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/qor_widget.h"
#include "view/common/scroll_area_look.h"
#include "view/shared/confirm_power_off_dialog.h"
#include "view/shared/control_values.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/disconnected_screen.h"
#include "view/shared/known_devices.h"
#include "view/shared/main_background.h"
#include "view/shared/qor_selector.h"
#include "view/shared/slider_card.h"
#include "view/shared/switch_card.h"
#include "view/shared/windows_speaker_dialog_handler.h"
#include "view/theme/my_text_styles.h"
#include "view/util/my_consumer_state.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
// Both callbacks share one send and differ in rounding alone: a drag at 3.6 sends 3.6, and letting
// go there sends 4.
SliderSends sends(std::function<void(double)> send) {
    return {send, [send](double v) { send(double(roundHalfAway(v))); }};
}
}  // namespace

// The callbacks here and in the functions below keep a bare pointer to the view-model, so it must
// outlive every card that holds them.
SliderSends ControlSends::volume(QorControlViewModel& vm) {
    return sends([vm = &vm](double v) { vm->actions().setVolume(v); });
}
SliderSends ControlSends::speakerBalance(QorControlViewModel& vm) {
    return sends([vm = &vm](double v) { vm->actions().setSpeakerBalance(v); });
}
SliderSends ControlSends::bassLevel(QorControlViewModel& vm) {
    return sends([vm = &vm](double v) { vm->actions().setBassLevel(v); });
}
SliderSends ControlSends::chatVolume(QorControlViewModel& vm) {
    return sends([vm = &vm](double v) { vm->actions().setChatVolume(v); });
}
SliderSends ControlSends::volumeBalance(QorControlViewModel& vm) {
    return sends([vm = &vm](double v) { vm->actions().setVolumeBalance(v); });
}
std::function<void(bool)> ControlSends::virtualSurround(QorControlViewModel& vm) {
    return [vm = &vm](bool on) { vm->actions().setVirtualSurround(on); };
}

// A no does nothing. The view-model is captured by pointer and must still exist when the answer
// comes.
void ControlSends::askPowerOff(const ControlContext& services, QWidget* page) {
    ConfirmPowerOffDialog::show(services, page, [vm = &services.vm](bool ok) {
        if (ok) vm->actions().powerOff();
    });
}

// Dereferences the control pointers without a check, so the page must have set them all, and
// registry too, before the first bind.
void ControlBinding::bind(const CorvaneModel& m, const RecordChanges& c) const {
    using M = CorvaneModel;
    // Stands outside the field checks because the known devices live in the registry: the list can
    // change while no field of this record does.
    dropdown->setVisible(!knownDevices(*registry).empty());
    if (c.has(&M::uuid, &M::name, &M::transmitterConnectionState)) dropdown->bind(m);
    // The power button's tooltip and the controls show together, and the disconnected view is
    // their exact opposite, so one flag drives all three.
    if (c.has(&M::neckspeakerConnected, &M::transmitterConnectionState)) {
        const bool ready = MyConsumerState::isReady(m);
        powerTip->setVisible(ready);
        connected->setVisible(ready);
        disconnected->setVisible(!ready);
    }
    // What the model and its firmware support.
    if (c.has(&M::model, &M::region, &M::isFirstNeckspeakerMain, &M::txNxpVersion, &M::rxMcuVersion, &M::rx2ndMcuVersion)) {
        // The condition has to name every field the support check reads. If a support rule comes
        // to depend on another field, add it there, or the cards keep their old visibility until a
        // bind of all fields.
        selector->setVisible(DeviceFeatureConfig::isFeatureSupported(m, DeviceFeatureKind::selector));
        chatVolume->setVisible(DeviceFeatureConfig::isFeatureSupported(m, DeviceFeatureKind::chatVolume));
        volumeBalance->setVisible(DeviceFeatureConfig::isFeatureSupported(m, DeviceFeatureKind::volumeBalance));
    }
    if (c.has(&M::selector, &M::currentChatSelector)) selector->bind(m);
    if (c.has(&M::volume)) volume->setValue(m.volume);
    if (c.has(&M::speakerBalance)) speakerBalance->setValue(m.speakerBalance);
    if (c.has(&M::bassLevel)) bassLevel->setValue(m.bassLevel);
    if (c.has(&M::virtualSurround)) surround->setValue(m.virtualSurround);
    // This text depends on the language as well as on the record, and retext() does not set it; a
    // new language reaches it through rebindAll().
    if (c.has(&M::model, &M::region))
        surround->setTooltipText(AppLocalizations::of().controlVirtualSurroundInfo(virtualSurroundModeWord(m)));
    if (c.has(&M::chatVolume)) chatVolume->setValue(m.chatVolume);
    if (c.has(&M::volumeBalance)) volumeBalance->setValue(m.volumeBalance);
}

// Sets the texts that depend on the language alone. Texts that also need a record are left to
// bind(), so a language change needs both.
void ControlBinding::retext() const {
    const auto& t = AppLocalizations::of();
    volume->setTitle(t.controlVolume());
    speakerBalance->setTitle(t.controlSpeakerBalance());
    frontLabel->setText(t.controlFront());
    rearLabel->setText(t.controlRear());
    bassLevel->setTitle(t.controlBassLevel());
    surround->setTitle(t.controlVirtualSurround());
    chatVolume->setTitle(t.controlChatVolume());
    volumeBalance->setTitle(t.controlVolumeBalance());
    volumeBalance->setInfoText(t.controlVolumeBalanceInfo());
    powerTip->setMessage(t.controlPowerOffHint());
}

// The blank record is static, so a reference to it stays valid. A reference to a real record is
// good only while something still holds that record.
const CorvaneModel& ControlBinding::record(const CorvaneModelPtr& selected) {
    static const CorvaneModel blank;
    return selected ? *selected : blank;
}

CorvaneModelPtr ControlBinding::selected(QorControlViewModel& vm) { return vm.state(); }

// The watches and the delayed check are tied to page. storedFlags is kept as a pointer and must
// outlive them. The follower is returned so that the page can ask for further binds.
RecordFollower* ControlBinding::followRecord(const ControlContext& services, StateHolder<QColor>& primaryColor,
                                             GlobalStateManager& storedFlags, QWidget* page, RecordFollower::Bind bind,
                                             std::function<void()> retext, std::function<void()> recolour) {
    auto* follower = new RecordFollower(page, services.vm.holder(), std::move(bind));
    // Runs bind at once, before this function returns, so the controls it touches must exist by
    // now.
    follower->bindNow();
    // Every new record may bring the playback advice, whether or not the page shows.
    GlobalStateManager* flags = &storedFlags;
    services.vm.holder().watch(page, [services, flags, page](const CorvaneModelPtr&) {
        WindowsSpeakerDialogHandler::showSpeakerSettingDialogIfNeeded(services, *flags, page);
    });
    // The fixed texts come first, then a bind of every field, which renews the texts that bind()
    // makes from the record.
    services.state.locale.watch(page, [follower, retext](const QString&) {
        retext();
        follower->rebindAll();
    });
    primaryColor.watch(page, [recolour](const QColor&) { recolour(); });
    // After the first frame.
    scheduler().nextTurn(page, [services, flags, page] {
        WindowsSpeakerDialogHandler::showSpeakerSettingDialogIfNeeded(services, *flags, page);
    });
    return follower;
}

// page must not have a layout yet, since Qt refuses a second one, and scroll must not be null
// because it is written unchecked. The scroll area takes ownership of the content.
QWidget* ControlBinding::scrollingPage(QWidget* page, QScrollArea** scroll) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(page);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport. With the horizontal bar switched off, content
    // wider than that could not be reached by a bar.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(area);
    outer->addWidget(area);
    auto* content = new MainBackground;
    area->setWidget(content);
    ScrollAreaLook::apply(area);
    *scroll = area;
    return content;
}

// The slider runs from 0 to 16. The icon is chosen from the rounded value, so 7.5 already gets the
// picture for 8.
SliderCard* ControlBinding::makeVolumeCard(QorControlViewModel& vm, const QString& title, double value, bool isTablet,
                                           QWidget* parent) {
    const SliderSends s = ControlSends::volume(vm);
    auto* card = new SliderCard(
        title, value, 0, 16, s.whileDragging, s.atTheEnd,
        [](double v, QWidget* p) { return QorWidget::volumeIconImage(roundHalfAway(v), p); }, isTablet, parent);
    card->setObjectName(QStringLiteral("volumeCard"));
    // Values with the same picture give the same key: 7.6 and 8.2 both round to 8 and yield one
    // path.
    card->setIconKey([](double v) { return QorWidget::volumeIconAsset(roundHalfAway(v)).path(); });
    return card;
}

// Made without title and info text: retext() supplies the first and bind() the second, so both
// must run before the card is complete.
SwitchCard* ControlBinding::makeSurroundCard(QorControlViewModel& vm, bool value, bool isTablet, QWidget* parent) {
    auto* card = new SwitchCard(QString(), value, ControlSends::virtualSurround(vm), isTablet, QString(), parent);
    card->setObjectName(QStringLiteral("virtualSurroundCard"));
    return card;
}

// The language is looked up inside the callback, so each call uses the current one. Without
// numbers both texts are empty.
StepSliderCard::EndTexts ControlBinding::volumeBalanceTexts() {
    return [](double v) -> std::pair<QString, QString> {
        const auto n = volumeBalanceNumbers(v);
        if (!n) return {};
        const auto& t = AppLocalizations::of();
        return {t.controlVolumeBalanceSound(QString::number(n->sound)), t.controlVolumeBalanceChat(QString::number(n->chat))};
    };
}

// word receives the label so that the page can set its text later; it must not be null. style is a
// function, not a finished style, because the font has to be fetched again at each new scale.
QWidget* ControlBinding::balanceSide(const AssetGenImage& image, QLabel** word, double side, TextStyle (*style)(),
                                     double width, QWidget* parent) {
    auto* col = new QWidget(parent);
    auto* l = new QVBoxLayout(col);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const double first = SizeExtension::wMax(side);
    QWidget* picture = image.image(first, first, std::nullopt, BoxFit::contain, Qt::AlignCenter, col);
    l->addWidget(picture, 0, Qt::AlignHCenter);
    QLabel* text = new QLabel(col);
    *word = text;
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    l->addWidget(text);
    SizeExtension::onRescale(col, [col, picture, text, side, style, width] {
        if (width > 0) col->setFixedWidth(int(std::round(SizeExtension::wMax(width))));
        const int s = int(std::lround(SizeExtension::wMax(side)));
        picture->setFixedSize(s, s);
        style().applyTo(text);
    });
    return col;
}

// Ignored makes the layout disregard the card's size hint, and the equal stretch then divides the
// row: two such cards in 600 free pixels get 300 each. The vertical policy stays as it was.
QWidget* ControlBinding::equalShare(QWidget* card) {
    QSizePolicy sp = card->sizePolicy();
    sp.setHorizontalPolicy(QSizePolicy::Ignored);
    sp.setHorizontalStretch(1);
    card->setSizePolicy(sp);
    return card;
}

// The callback may be unset; a resize that arrives before the owner sets it is passed over.
void PlacedOnResize::resizeEvent(QResizeEvent*) {
    if (onResize) onResize();
}

// bind() dereferences registry, so it is set here, before a derived page can start following
// records. The other pointers are for that page to fill.
ControlPage::ControlPage(const PageServices& services, QWidget* parent) : QWidget(parent), _services(services) {
    _c.registry = &_services.registry;
}

void ControlPage::askPowerOff() { ControlSends::askPowerOff(control(), this); }

// placeHeader() runs again for each resize and show, so an override must work from the current
// sizes and not add to an earlier placement.
void ControlPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeHeader();
}

void ControlPage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    placeHeader();
}
