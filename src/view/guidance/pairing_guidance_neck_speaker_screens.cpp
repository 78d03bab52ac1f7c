// The neck-speaker steps of the pairing guidance: the neck speaker on USB (desktop platforms), and the phone
// platforms' start page and neck-speaker page with its blinking lamp pictures.
#include "view/guidance/pairing_guidance_screens.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/corvane_device.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/guidance/guidance_progress.h"
#include "view/guidance/pairing_guidance_parts.h"
#include "view/navigation/navigator.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/size_extension.h"

using namespace pairingGuidance;

// ---- desktop neck-speaker page

PairingGuidanceNeckSpeakerWindowsScreen::PairingGuidanceNeckSpeakerWindowsScreen(StateHolders& state,
                                                                                 FirmwareUpdateService& firmware,
                                                                                 QWidget* parent)
    : GuidancePage(state, QStringLiteral("PairingGuidanceNeckSpeakerWindowsScreen"), parent),
      _firmwareStateSource(firmwareStateNeckSpeakerSource(firmware)),
      _scrollController(new ScrollController(this)) {
    // A change of the neck speaker or its firmware state lays the page out again, so build() and
    // the handlers read the current state instead of keeping a copy.
    usbNeckSpeakerSource(*_firmwareStateSource).watch(this, [this] { rebuild(); });
    rebuild();
}

// Returns a changed copy, the source is untouched. Callers can rely on a ready state coming with a
// model, though the model's corvaneDevice may still be null.
UsbNeckSpeaker PairingGuidanceNeckSpeakerWindowsScreen::neckSpeaker() const {
    UsbNeckSpeaker n = usbNeckSpeakerSource(*_firmwareStateSource).current();
    // Without a record there is nothing to pair: not ready.
    if (!n.model && n.state == QorConnectionState::ready) n.state = QorConnectionState::connected;
    return n;
}

// Sends the pairing request at most once while the flag is set. The flag also keeps steps 2 and 3
// on the page after the neck speaker disconnects, which is the state next() waits for.
void PairingGuidanceNeckSpeakerWindowsScreen::startPairing() {
    if (_pairingStarted) return;
    const UsbNeckSpeaker n = neckSpeaker();
    if (n.model && n.model->corvaneDevice) n.model->corvaneDevice->skyworksPairingRequest(3);
    _pairingStarted = true;
    rebuild();
}

// Sends 0 through the call startPairing() makes with 3, but only to a ready neck speaker without
// new firmware pending. Leaving the page does not depend on that: the route is popped in every
// case where a navigator is found.
void PairingGuidanceNeckSpeakerWindowsScreen::goBack() {
    const UsbNeckSpeaker n = neckSpeaker();
    if (n.state == QorConnectionState::ready && n.model && !n.model->isNewFirmwareAvailable && n.model->corvaneDevice)
        n.model->corvaneDevice->skyworksPairingRequest(0);
    if (auto* nav = Navigator::of(this)) nav->pop();
}

void PairingGuidanceNeckSpeakerWindowsScreen::next() {
    const UsbNeckSpeaker n = neckSpeaker();
    // Tests the condition build() used for the button again, on a fresh reading, because the neck
    // speaker may have been reconnected since the page was laid out.
    if (!(n.state == QorConnectionState::disconnected && _pairingStarted)) return;
    // A disconnected neck speaker may have no model left; that counts as no new firmware and leads
    // to the transmitter route.
    const bool newFirmware = n.model && n.model->isNewFirmwareAvailable;
    replaceWith(this, !newFirmware ? transmitterRoute() : selectTransmitterRoute());
}

// Called from within build(), when the new body has not reached the frame yet, so the scroll has
// to wait for the next turn.
void PairingGuidanceNeckSpeakerWindowsScreen::_animateScroll() {
    // After the frame, once the new body is laid out and its scroll range known.
    scheduler().nextTurn(this, [this] {
        // Delivers the layout requests of the new body now; animateTo() holds its target to the
        // scroll range, and an old, shorter range would stop it too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        _scrollController->animateTo(scrollTarget, scrollDuration);
    });
}

GuidanceBaseScreenFields PairingGuidanceNeckSpeakerWindowsScreen::build() {
    const auto& t = AppLocalizations::of();
    const UsbNeckSpeaker n = neckSpeaker();
    // The steps grow with the state: step 1 alone at first, steps 1 and 2 once ready, and all
    // three once pairing has started. The flag is part of the test because the connection state
    // leaves ready when the cable is pulled.
    const bool ready = n.state == QorConnectionState::ready || _pairingStarted;
    const bool newFirmware = n.model && n.model->isNewFirmwareAvailable;

    std::vector<GuidanceStep> steps;
    steps.push_back({QStringLiteral("1. "),
                     stepContent(t.pairingNeckUsbStep1(), doneOr(ready, bodyStyle()),
                                 guidancePicture(Assets::images.a028100NeckspeakerAndUsbCable, SizeExtension::wMax(138),
                                                 SizeExtension::wMax(110))),
                     doneOr(ready, bodyStyle())});
    // The old button belongs to the body being replaced, so the pointer is cleared first and set
    // again only if this build makes a button.
    _startButton = nullptr;
    if (ready) {
        QWidget* content;
        // With new firmware waiting, step 2 holds the update texts in place of the start button,
        // so pairing cannot be started from this layout.
        if (!newFirmware) {
            auto* b = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
            b->setObjectName(QStringLiteral("startPairingButton"));
            b->setText(t.pairingStartPairing());
            b->setTextStyle(MyTextStyles::displayDialogOk());
            b->setFixedSize(int(std::lround(SizeExtension::wMax(300))), int(std::lround(SizeExtension::wMax(32))));
            // After the start the button stays in its place but takes no more taps.
            b->setEnabled(!_pairingStarted);
            connect(b, &QPushButton::clicked, this, [this] { startPairing(); });
            _startButton = b;
            content = guidanceColumn({guidanceText(t.pairingNeckStartText(), doneOr(_pairingStarted, bodyStyle())),
                                      guidanceCentred(b)},
                                     8);
        } else {
            content = guidanceColumn({guidanceText(t.pairingNewFirmware(t.pairingTitle()), MyTextStyles::displayMediumClip()),
                                      guidanceText(t.pairingUpdateFirmware(), MyTextStyles::displayMediumClip())},
                                     8);
        }
        steps.push_back({QStringLiteral("2. "), content, doneOr(_pairingStarted, bodyStyle())});
    }
    if (_pairingStarted)
        steps.push_back({QStringLiteral("3. "), guidanceText(t.pairingNeckUsbStep3(), MyTextStyles::displayMediumClip()),
                         bodyStyle()});

    GuidanceBaseScreenFields f;
    f.title = t.pairingTitle();
    // Step 2 makes items 0 to 2 active: the first station, its connector and the second station.
    f.progress = new PairingGuidanceProgress(2);
    f.body = guidanceColumn({guidanceText(t.pairingNeckIntro(), doneOr(ready, bodyStyle())),
                             guidanceText(t.pairingPrepareNeckSpeaker(), doneOr(ready, bodyStyle())),
                             guidanceSteps(steps, bodyStyle(), 24)},
                            16);
    f.buttonText = t.guidanceNext();
    // The action is present only after pairing was started and the neck speaker was disconnected;
    // until then the frame shows the button as disabled.
    if (n.state == QorConnectionState::disconnected && _pairingStarted) f.onPressed = [this] { next(); };
    f.onBack = [this] { goBack(); };
    f.scrollController = _scrollController;
    f.primary = false;
    f.showBack = true;
    // Runs on each build in this state, so a change reported by the source scrolls the page to the
    // target again, not just the first one.
    if (ready) _animateScroll();
    return f;
}

// ---- phone start page

PairingGuidanceAndroidTop::PairingGuidanceAndroidTop(StateHolders& state, QWidget* parent)
    : GuidancePage(state, QStringLiteral("PairingGuidanceAndroidTop"), parent) {
    rebuild();
}

GuidanceBaseScreenFields PairingGuidanceAndroidTop::build() {
    const auto& t = AppLocalizations::of();
    // Returns the widget it was given so that it can be used inside the list below. The margin
    // lies inside the label, so wrapped lines are indented as well as the first.
    auto indented = [](QWidget* w) {
        w->setContentsMargins(20, 0, 0, 0);
        return w;
    };
    GuidanceBaseScreenFields f;
    f.title = t.pairingTitle();
    // Step 1 makes the first station and the connector after it active, while the second station
    // and its label stay inactive.
    f.progress = new PairingGuidanceProgress(1);
    f.body = guidanceColumn({guidanceText(t.pairingPhoneIntro(), bodyStyle()),
                             guidanceText(t.pairingPhoneVrm40OrVrm20x(), bodyStyle()),
                             indented(guidanceText(t.pairingPhoneSelectNext(), bodyStyle())),
                             guidanceText(t.pairingPhoneVrm20(), bodyStyle()),
                             indented(guidanceText(t.pairingPhoneVrm20Text(t.pairingTitle()), bodyStyle())),
                             guidanceText(t.pairingPhoneExit(), bodyStyle())},
                            16);
    f.buttonText = t.guidanceNext();
    // The action is always present, so the button is enabled from the start. No onBack is set,
    // which leaves the arrow to pop the route.
    f.onPressed = [this] { replaceWith(this, phoneNeckSpeakerRoute()); };
    f.primary = false;
    f.showBack = true;
    return f;
}

// ---- phone neck-speaker page

PairingGuidanceNeckSpeakerScreen::PairingGuidanceNeckSpeakerScreen(StateHolders& state, QWidget* parent)
    : GuidancePage(state, QStringLiteral("PairingGuidanceNeckSpeakerScreen"), parent), _gate(new ScrollGate(this)) {
    // Each tick moves both lamps and lays out the whole page again. The scroll position survives
    // because the gate's controller is kept, and an opened gate stays open.
    _lampTimer = scheduler().periodic(lampPeriod, this, [this] {
        // The lamp of step 2 simply alternates, so a full on and off cycle takes two periods.
        _lampOn = !_lampOn;
        // The entry is read before the index moves on, so the first tick shows entry 0; after
        // entry 8 the index returns to 0.
        _patternLampOn = _blinkPattern[_patternIndex];
        _patternIndex = (_patternIndex + 1) % 9;
        rebuild();
    });
    // The gate must exist by now, since build() reads its state and passes on its controller.
    rebuild();
}

// Stops the ticks before the members their callback uses are destroyed.
PairingGuidanceNeckSpeakerScreen::~PairingGuidanceNeckSpeakerScreen() { _lampTimer.cancel(); }

GuidanceBaseScreenFields PairingGuidanceNeckSpeakerScreen::build() {
    const auto& t = AppLocalizations::of();
    const double w = SizeExtension::wMax(350), h = SizeExtension::wMax(200);
    // Copied so that the pictures' conditions hold plain values: a picture keeps the lamp state of
    // its own build, and the blinking comes from the next build replacing it.
    const bool lamp = _lampOn, pattern = _patternLampOn;
    std::vector<GuidanceStep> steps{
        {QStringLiteral("1. "), stepContent(t.pairingPhoneNeckStep1(), stepStyle(),
                                            guidancePicture(Assets::images.a613NeckspeakerPowerKey3s, w, h))},
        {QStringLiteral("2. "), stepContent(t.pairingPhoneNeckStep2(), stepStyle(),
                                            guidanceOverlayPicture(Assets::images.a702NeckspeakerLedOff,
                                                                   Assets::images.a701NeckspeakerLedBlue, w, h,
                                                                   [lamp] { return lamp; }))},
        {QStringLiteral("3. "), stepContent(t.pairingPhoneNeckStep3(), stepStyle(),
                                            guidancePicture(Assets::images.a703NeckspeakerMuteKey, w, h))},
        {QStringLiteral("4. "), stepContent(t.pairingPhoneNeckStep4(), stepStyle(),
                                            guidanceOverlayPicture(Assets::images.a709NeckspeakerLedOff,
                                                                   Assets::images.a708NeckspeakerLedBlue, w, h,
                                                                   [pattern] { return pattern; }))},
    };
    GuidanceBaseScreenFields f;
    f.title = t.pairingTitle();
    f.progress = new PairingGuidanceProgress(2);
    f.body = guidanceColumn({guidanceText(t.pairingPrepareNeckSpeaker(), bodyStyle()), guidanceSteps(steps, stepStyle(), 24)}, 16);
    f.buttonText = t.guidanceNext();
    f.disabledButtonMessage = t.guidanceScrollHint();
    // Until the gate opens the action is absent, so the button looks disabled and the scroll hint
    // is there for a tap. The gate's own rebuild is what brings the action in.
    if (_gate->scrolledToEnd()) f.onPressed = [this] { replaceWith(this, selectTransmitterRoute()); };
    // The frame must get the gate's controller; with another one the gate would see no scrolling
    // and never open.
    f.scrollController = _gate->controller();
    f.primary = false;
    f.showBack = true;
    return f;
}

