/*
 * Keeps one clickable banner in step with two sources: the device record held by the view model
 * and the privacy agreement. Both watchers lead to refresh(), which reads the current values again
 * and sets the visibility through isShownFor(). A press on the banner fills the firmware service
 * before it switches the navigation, while a press on the cross goes through the view model's
 * actions and leaves a short hint in a message bar.
 */
#include "view/shared/new_firmware_update_available_button.h"

#include <cmath>

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/icon_glyph.h"
#include "view/common/message_bar_host_widget.h"
#include "view/shared/firmware_update_container.h"
#include "view/theme/elevated_button.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

namespace {
constexpr char16_t kIconClose = 0xE5CD;
// Rounds to the nearest whole pixel, halves upwards for these sizes: 22.5 becomes 23.
int px(double v) { return int(std::lround(v)); }
}  // namespace

NewFirmwareUpdateAvailableButton::NewFirmwareUpdateAvailableButton(const ControlContext& services,
                                                                   FirmwareUpdateService& firmware, QWidget* parent)
    : QWidget(parent), _services(services), _firmware(firmware) {
    setObjectName(QStringLiteral("NewFirmwareUpdateAvailableButton"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* l = new QVBoxLayout(this);
    // The 16 below the button belong to this widget, so the gap disappears together with the
    // hidden banner.
    l->setContentsMargins(0, 0, 0, 16);
    l->setSpacing(0);
    _button = new ElevatedButton(MyElevatedButtonStyles::newFirmware(look().myColorPrimary()), this);
    _button->setObjectName(QStringLiteral("newFirmwareButton"));
    l->addWidget(_button);
    // A child of the banner button, so a left click on the cross is taken here and does not also
    // count as a press of the banner.
    _close = new QToolButton(_button);
    _close->setObjectName(QStringLiteral("closeBannerButton"));
    _close->setAutoRaise(true);
    _close->setCursor(Qt::PointingHandCursor);
    _close->setStyleSheet(QStringLiteral("QToolButton{background:transparent;border:none;}"));
    auto* cross = new IconGlyph(kIconClose, SizeExtension::wMax(16), QColor(255, 255, 255, 230), _close);
    // The glyph covers the whole tool button, so it has to let the mouse through to the button
    // under it.
    cross->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The banner's colour, words, height, text and cross follow every rescale, theme and language at once.
    SizeExtension::onRescale(this, [this, cross] {
        _button->setButtonStyle(MyElevatedButtonStyles::newFirmware(look().myColorPrimary()));
        _button->setText(AppLocalizations::of().firmwareNewAvailable());
        _button->setTextStyle(MyTextStyles::displayMediumClip());
        _button->setFixedHeight(px(SizeExtension::wMax(32)));
        // The cross sits at the right end, 20 from the edge.
        const int side = px(SizeExtension::wMax(16));
        cross->setIconSize(SizeExtension::wMax(16));
        _close->setFixedSize(side, side);
        cross->setGeometry(0, 0, side, side);
    });
    auto* inner = new QHBoxLayout(_button);
    inner->setContentsMargins(0, 0, 20, 0);
    inner->addStretch(1);
    inner->addWidget(_close, 0, Qt::AlignVCenter);
    connect(_button, &QPushButton::clicked, this, [this] { press(); });
    connect(_close, &QToolButton::clicked, this, [this] { pressClose(); });

    _services.vm.holder().watch(this, [this](const CorvaneModelPtr&) { refresh(); });
    _services.state.privacyPolicyAgreement.watch(this, [this](const bool&) { refresh(); });
    // Sets the first visibility from the present values instead of waiting for a change.
    refresh();
}

// The null test comes first because the other terms read the record. One failing term is enough:
// with everything ready but no privacy agreement the result is false.
bool NewFirmwareUpdateAvailableButton::isShownFor(const CorvaneModel* m, bool privacyAgreed) {
    return m && m->isNewFirmwareAvailable && m->isNewFirmwareAvailableButtonVisible && m->neckspeakerConnected &&
           m->transmitterConnectionState == QorConnectionState::ready && privacyAgreed;
}

void NewFirmwareUpdateAvailableButton::refresh() {
    const auto model = _services.vm.state();
    setVisible(isShownFor(model.get(), _services.state.privacyPolicyAgreement.value()));
}

// Record and screen are set before the navigation changes, so the firmware section finds both in
// place when it opens. The conditions of isShownFor() are not tested again here.
void NewFirmwareUpdateAvailableButton::press() {
    const auto model = _services.vm.state();
    auto& service = _firmware;
    service.updateCorvaneModel(model);
    service.setScreen(FirmwareUpdateScreenType::download);
    _services.state.navigation.set(NavigationSection::firmwareUpdate);
}

void NewFirmwareUpdateAvailableButton::pressClose() {
    auto& vm = _services.vm;
    // Nothing is hidden directly here: the banner goes when the changed record reaches the watcher
    // and refresh() runs.
    vm.actions().updateNewFirmwareAvailableButtonVisible(false);
    MessageBarHost* host = MessageBarHostWidget::of(this);
    // The home context stands in when no host is found from this widget. With neither, the close
    // request has still been made and only the hint is left out.
    if (!host) host = vm.homeContext();
    if (!host) return;
    host->hideCurrentMessageBar();
    MessageBar bar;
    bar.text = AppLocalizations::of().firmwareBannerClosedHint();
    bar.durationS = 5;
    host->showMessageBar(bar);
}
