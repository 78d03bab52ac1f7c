/*
 * Builds the pages that ask for Bluetooth to be switched on and the pages that lead through
 * pairing. The activation pages lay out their own widgets, while the guidance pages return a
 * GuidanceBaseScreenFields from build() and start the first build in their own constructors.
 * Guidance steps move on by replacing their route, so the stack does not grow with them. One
 * shared ApplicationLifecycle signal reports the return to the foreground, and the iOS activation
 * pages and the pairing page leave on it. The shared bluetoothPairingGuidance flag decides whether
 * back arrows show and how the guidance ends.
 */
#include "view/guidance/bluetooth_screens.h"

#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/managers/ble_manager.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/platform_kind.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/my_app_bar.h"
#include "view/common/link_label.h"
#include "view/guidance/guidance_progress.h"
#include "view/guidance/pairing_guidance_screens.h"
#include "view/navigation/navigator.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/size_extension.h"

namespace {
// Must be called from the paintEvent of w, because Qt lets a QPainter open on a widget only there.
// It uses the guidance pages' colour, so the activation pages match them.
void paintBackground(QWidget* w) {
    QPainter p(w);
    p.fillRect(w->rect(), QColor::fromRgba(GuidanceBaseScreen::background));
}

// While the flag is set the guidance stands in for the home page, so there is no earlier page for
// an arrow to lead to.
bool showBackArrow(StateHolders& state) { return !state.bluetoothPairingGuidance.value(); }

// The end of the phone add-device guidance: back to "/home" while the home page shows the guidance, else
// the guidance's own route goes; the guidance flag is cleared either way.
void leaveGuidance(QWidget* page, StateHolders& state) {
    // The flag is read here, before the update below clears it; in the other order the guidance
    // would always end with a pop. Without a navigator the page stays, but the flag is still
    // cleared.
    if (auto* nav = Navigator::of(page)) {
        if (state.bluetoothPairingGuidance.value()) nav->pushReplacementNamed(QStringLiteral("/home"));
        else nav->pop();
    }
    state.bluetoothPairingGuidance.update();
}

// The width limit sits on the inner column and not on the returned row. Stretch 100 against 1 and
// 1 gives the column nearly all the width until it reaches that limit; after that the two outer
// stretches share the rest equally and keep it centred.
QWidget* centredColumn(const std::vector<QWidget*>& children, int spacing) {
    auto* column = guidanceColumn(children, spacing);
    column->setMaximumWidth(int(std::lround(guidanceBodyMaxWidth())));
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(20, 0, 20, 0);
    l->addStretch(1);
    l->addWidget(column, 100);
    l->addStretch(1);
    return row;
}

}  // namespace

// ---- lifecycle

ApplicationLifecycle::ApplicationLifecycle() {
    // The connection is made once, in the constructor, so the first call of instance() has to come
    // after the QGuiApplication exists. Otherwise the cast yields null and resumed() is never
    // emitted during the run.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) Q_EMIT resumed();
        });
    }
}

ApplicationLifecycle& ApplicationLifecycle::instance() {
    static ApplicationLifecycle* lifecycle = new ApplicationLifecycle;  // lives for the whole run
    return *lifecycle;
}

// The page is the QObject parent, so the mixin and its connection to the long-lived lifecycle
// object go away with the page and no signal reaches a deleted one.
BluetoothActivationMixin::BluetoothActivationMixin(QWidget* page, StateHolders& state)
    : QObject(page), _page(page), _state(state) {
    connect(&ApplicationLifecycle::instance(), &ApplicationLifecycle::resumed, this, [this] { onResumed(); });
}

void BluetoothActivationMixin::onResumed() {
    // With the adapter still off the user came back without switching it on, so the page stays and
    // waits for the next return.
    if (!_state.bluetoothAdapter.value()) return;
    const Route* route = Navigator::routeOf(_page);
    if (!route || !route->isActive()) return;
    // A pop removes whatever is on top, so it is made only while this page's route is the top one.
    // If another page covers this one, that page would be closed instead.
    if (auto* nav = Navigator::of(_page); nav && nav->currentRoute() == route) nav->pop();
}

// ---- activation

BluetoothActivationScreen::BluetoothActivationScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BluetoothActivationScreen"));
    const auto& t = AppLocalizations::of();
    _android = platformKind() == PlatformKind::android;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The cast picks the constructor that takes a title widget, here with none; the heading below
    // serves as the title.
    layout->addWidget(new MyAppBar(static_cast<QWidget*>(nullptr), {}, false, this));
    auto* heading = guidanceText(t.btRequired(), MyTextStyles::titleMedium());
    auto* text = guidanceText(_android ? t.btAndroidText() : t.btIosText(), MyTextStyles::displaySettingAddDevice());
    layout->addWidget(centredColumn({heading, text}, 16));
    layout->addStretch(1);
    _button = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()), this);
    _button->setObjectName(QStringLiteral("turnOnBluetooth"));
    _button->setText(t.btTurnOn());
    _button->setTextStyle(MyTextStyles::firmwareUpdatePositive());
    _button->setFixedHeight(int(std::lround(SizeExtension::wMax(52))));
    layout->addWidget(_button);
    // On Android the button only closes the page. On the other platforms it pushes the next page
    // on top, so this one is still there when that page pops.
    connect(_button, &QPushButton::clicked, this, [this] {
        auto* nav = Navigator::of(this);
        if (!nav) return;
        if (_android) nav->pop();
        else nav->pushNamed(QStringLiteral("/home/bluetooth_activation"));
    });
}

void BluetoothActivationScreen::paintEvent(QPaintEvent*) { paintBackground(this); }

BluetoothActivateiOS::BluetoothActivateiOS(StateHolders& state, QWidget* parent)
    : QWidget(parent), _mixin(new BluetoothActivationMixin(this, state)) {
    setObjectName(QStringLiteral("BluetoothActivateiOS"));
    const auto& t = AppLocalizations::of();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyAppBar(&AppLocalizations::btTurnOn, {}, true, this));
    auto* link = new LinkLabel(t.btIosSettingLink(), MyTextStyles::displaySettingAddDeviceHyperLink(),
                                   [this] { openSecondPage(); });
    link->setObjectName(QStringLiteral("activationLink"));
    layout->addWidget(centredColumn({guidanceCentred(guidancePicture(Assets::images.a617BluetoothPairingIosSetting,
                                                                     SizeExtension::wMax(350), SizeExtension::wMax(250))),
                                     guidanceText(t.btIosSettingText(), MyTextStyles::displaySettingAddDevice()), link},
                                    16));
    layout->addStretch(1);
}

void BluetoothActivateiOS::openSecondPage() {
    // Replaces this page instead of covering it, so the single pop made by the mixin of the next
    // page leads to the page below both and not back here.
    if (auto* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/home/bluetooth_activation2"));
}

void BluetoothActivateiOS::paintEvent(QPaintEvent*) { paintBackground(this); }

BluetoothActivateiOS2::BluetoothActivateiOS2(StateHolders& state, QWidget* parent)
    : QWidget(parent), _mixin(new BluetoothActivationMixin(this, state)) {
    setObjectName(QStringLiteral("BluetoothActivateiOS2"));
    const auto& t = AppLocalizations::of();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyAppBar(&AppLocalizations::btAllowTitle, {}, true, this));
    layout->addWidget(centredColumn({guidanceText(t.btAllowText(), MyTextStyles::displaySettingAddDevice())}, 16));
    layout->addStretch(1);
    auto* b = new ElevatedButton(MyElevatedButtonStyles::positiveSub(look().myColorPrimary()), this);
    b->setObjectName(QStringLiteral("accessPermissionSettings"));
    b->setText(t.btAccessPermissionSettings());
    b->setTextStyle(MyTextStyles::displaySettingAddDevice());
    // 382 wide, or the window's width less 16 at each side where the window is narrower (a 382 button at 414).
    b->setFixedHeight(int(std::lround(SizeExtension::wMax(52))));
    // The row takes the full width for its side margins while the button inside it stops at the
    // given maximum.
    auto* row = guidanceCentredUpTo(b, int(std::lround(SizeExtension::wMax(382))));
    row->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(row);
    layout->addSpacing(int(std::lround(SizeExtension::wMax(50))));
}

void BluetoothActivateiOS2::paintEvent(QPaintEvent*) { paintBackground(this); }

// ---- start page

BluetoothAddDeviceScreen::BluetoothAddDeviceScreen(StateHolders& state, QWidget* parent)
    : GuidancePage(state, QStringLiteral("BluetoothAddDeviceScreen"), parent) {
    // The first build is started here because a virtual call from the base constructor would not
    // yet reach this class's build(). The later guidance pages do the same.
    rebuild();
}

GuidanceBaseScreenFields BluetoothAddDeviceScreen::build() {
    const auto& t = AppLocalizations::of();
    GuidanceBaseScreenFields f;
    f.title = t.addDeviceTitle();
    f.progress = new BluetoothProgress(0);
    f.body = guidanceColumn({guidanceCentred(guidancePicture(Assets::images.a601BluetoothPairingTop, SizeExtension::wMax(350),
                                                             SizeExtension::wMax(200))),
                             guidanceText(t.btAddDeviceText(), MyTextStyles::displaySettingAddDevice())},
                            16);
    f.buttonText = t.btPairNewDevice();
    // The action captures the page itself, so it may only run while the page lives. The button
    // that triggers it belongs to the page.
    f.onPressed = [this] {
        if (auto* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/home/add_device/ready_for_device"));
    };
    f.primary = true;
    f.showBack = showBackArrow(_state);
    return f;
}

// ---- preparation

BluetoothDeviceInPairingGuidanceScreen::BluetoothDeviceInPairingGuidanceScreen(StateHolders& state,
                                                                               QWidget* parent)
    : GuidancePage(state, QStringLiteral("BluetoothDeviceInPairingGuidanceScreen"), parent),
      _gate(new ScrollGate(this)) {
    // Every 500 ms the lamp flips and the whole page is built again, so a full on and off cycle
    // takes one second. All widgets made in build() are short-lived for that reason; what has to
    // last, such as the scroll gate, is a member.
    _timer = scheduler().periodic(lampPeriod, this, [this] {
        _lampOn = !_lampOn;
        rebuild();
    });
    rebuild();
}

// Stops the ticks before the members go, so no rebuild can run on a page that is being taken
// apart.
BluetoothDeviceInPairingGuidanceScreen::~BluetoothDeviceInPairingGuidanceScreen() { _timer.cancel(); }

GuidanceBaseScreenFields BluetoothDeviceInPairingGuidanceScreen::build() {
    const auto& t = AppLocalizations::of();
    const TextStyle style = MyTextStyles::displaySettingAddDevice();
    const double w = SizeExtension::wMax(350);
    // The optional extra widget goes between text and picture. Steps 1 to 3 leave it null and hand
    // that null on in the column's list; step 4 uses it for its small note.
    auto step = [&](const QString& title, const QString& text, QWidget* picture, QWidget* extra = nullptr) {
        return guidanceColumn({guidanceText(title, style), guidanceText(text, style), extra, guidanceCentred(picture)}, 8);
    };
    // The picture's callback gets a copy, so a picture keeps the lamp state of the build that made
    // it. The next flip brings a new picture with the new state.
    const bool lamp = _lampOn;
    std::vector<GuidanceStep> steps{
        {QStringLiteral("1. "), step(t.btStep1Title(), t.btStep1Text(),
                                     guidancePicture(Assets::images.a612Vrm40AcAdapter, w, SizeExtension::wMax(130)))},
        {QStringLiteral("2. "), step(t.btStep2Title(), t.btStep2Text(),
                                     guidancePicture(Assets::images.a613NeckspeakerPowerKey3s, w, SizeExtension::wMax(200)))},
        {QStringLiteral("3. "), step(t.btStep3Title(), t.btStep3Text(),
                                     guidancePicture(Assets::images.a616Vrm40TransmitterKey3s, w, std::nullopt))},
        {QStringLiteral("4. "), step(t.btStep4Title(), t.btStep4Text(),
                                     guidanceOverlayPicture(Assets::images.a614Vrm40Transmitter,
                                                            Assets::images.a615Vrm40TransmitterLedBlue, w, std::nullopt,
                                                            [lamp] { return lamp; }),
                                     guidanceText(t.btStep4SubNote(), MyTextStyles::displaySettingAddDeviceSubNote()))},
    };
    GuidanceBaseScreenFields f;
    f.title = t.addDeviceTitle();
    f.progress = new BluetoothProgress(1);
    f.body = guidanceSteps(steps, style, 24);
    f.buttonText = t.guidanceNext();
    f.disabledButtonMessage = t.guidanceScrollHint();
    // Until the gate reports the end of the text, onPressed stays empty. GuidanceBaseScreen then
    // draws the button as disabled and answers a tap with disabledButtonMessage. Each rebuild asks
    // the gate again.
    if (_gate->scrolledToEnd()) {
        f.onPressed = [this] {
            const Route* route = Navigator::routeOf(this);
            // Replaces the top route only if it is this page's own, so a second tap during the
            // change cannot replace the page that follows.
            if (auto* nav = Navigator::of(this); route && nav && nav->currentRoute() == route)
                nav->pushReplacementNamed(QStringLiteral("/home/add_device/pairing_guide"));
        };
    }
    // The gate's controller has to be the one attached to the page's scroll bar, or the gate would
    // never see the user scroll.
    f.scrollController = _gate->controller();
    f.primary = false;
    f.showBack = showBackArrow(_state);
    return f;
}

// ---- pairing page

BluetoothiOSPairingGuidanceScreen::BluetoothiOSPairingGuidanceScreen(StateHolders& state, CorvaneListManager& registry,
                                                                     QWidget* parent)
    : GuidancePage(state, QStringLiteral("BluetoothiOSPairingGuidanceScreen"), parent), _registry(registry) {
    connect(&ApplicationLifecycle::instance(), &ApplicationLifecycle::resumed, this, [this] { onResumed(); });
    rebuild();
}

void BluetoothiOSPairingGuidanceScreen::onResumed() {
    // Registration comes first because the check below reads the list it may fill. An empty list
    // means nothing is paired yet, and the page stays with its flag untouched. A device that was
    // already in the list counts as well.
    _registry.registerFromNativePairingInfAndConnect();
    if (_registry.list().empty()) return;
    const Route* route = Navigator::routeOf(this);
    auto* nav = Navigator::of(this);
    // Navigation needs this page on top, but the flag below is cleared even when another page
    // covers it. As in leaveGuidance, the flag is read before it is cleared.
    if (route && nav && nav->currentRoute() == route) {
        if (_state.bluetoothPairingGuidance.value()) nav->pushReplacementNamed(QStringLiteral("/home"));
        else nav->pop();
    }
    _state.bluetoothPairingGuidance.update();
}

GuidanceBaseScreenFields BluetoothiOSPairingGuidanceScreen::build() {
    const auto& t = AppLocalizations::of();
    const bool ios = platformKind() == PlatformKind::ios;
    GuidanceBaseScreenFields f;
    f.title = t.addDeviceTitle();
    f.progress = new BluetoothProgress(3);
    const AssetGenImage picture = ios ? Assets::images.a603BluetoothPairingIos : Assets::images.a604BluetoothPairingAndroid;
    f.body = guidanceColumn({guidanceCentred(guidancePicture(picture, SizeExtension::wMax(350), SizeExtension::wMax(250))),
                             guidanceText(ios ? t.btIosPairingText() : t.btAndroidPairingText(),
                                          MyTextStyles::displaySettingAddDevice())},
                            16);
    // On iOS buttonText stays unset, so the base screen makes neither band nor button and the page
    // is left through onResumed() or the back arrow.
    if (!ios) f.buttonText = t.btOpenSettingScreen();
    // An empty lambda is still a set action, so the Android button looks enabled and a tap shows
    // no hint.
    f.onPressed = [] {};  // the system settings are not opened from here
    f.primary = true;
    f.showBack = showBackArrow(_state);
    return f;
}

// ---- search page

BluetoothAndroidPairingGuidanceScreen::BluetoothAndroidPairingGuidanceScreen(StateHolders& state, BleManager& bluetooth,
                                                                             QWidget* parent)
    : GuidancePage(state, QStringLiteral("BluetoothAndroidPairingGuidanceScreen"), parent), _bluetooth(bluetooth) {
    rebuild();
    // Started once the page is on the stack, so its answer can replace the page's route.
    scheduler().nextTurn(this, [this] {
        // The answer may arrive long after the page was closed. The QPointer turns null when the
        // page is deleted, and the callback then does nothing.
        QPointer<QWidget> self(this);
        _bluetooth.startCompanionDevicePairingAndroidOnly([self](bool ok) {
            if (!self) return;
            // Both outcomes replace the search page, so going back from the result does not start
            // another search.
            if (auto* nav = Navigator::of(self))
                nav->pushReplacementNamed(ok ? QStringLiteral("/home/add_device/pairing_complete_ok")
                                             : QStringLiteral("/home/add_device/pairing_complete_ng"));
        });
    });
}

GuidanceBaseScreenFields BluetoothAndroidPairingGuidanceScreen::build() {
    const auto& t = AppLocalizations::of();
    auto* text = guidanceText(t.btLookingForDevice(), MyTextStyles::displaySettingAddDevice());
    text->setAlignment(Qt::AlignCenter);
    GuidanceBaseScreenFields f;
    f.title = t.addDeviceTitle();
    f.progress = new BluetoothProgress(3);
    // With no buttonText there is no button to press; the page waits behind the spinner until the
    // pairing callback moves it on.
    f.body = guidanceColumn({guidanceSpace(40), text, guidanceCentred(new CircularSpinner)}, 16);
    f.primary = true;
    f.showBack = showBackArrow(_state);
    return f;
}

// ---- result

BluetoothAndroidPairingCompleteScreen::BluetoothAndroidPairingCompleteScreen(StateHolders& state,
                                                                             CorvaneListManager& registry, bool success,
                                                                             QWidget* parent)
    : GuidancePage(state, QStringLiteral("BluetoothAndroidPairingCompleteScreen"), parent), _registry(registry),
      _success(success) {
    // Runs after the initialiser list has set _success, which build() reads to choose its parts.
    rebuild();
}

GuidanceBaseScreenFields BluetoothAndroidPairingCompleteScreen::build() {
    const auto& t = AppLocalizations::of();
    std::vector<QWidget*> parts;
    // Success shows a picture above its text, failure the text alone. The button below is the same
    // for both.
    if (_success) {
        parts.push_back(guidanceCentred(guidancePicture(Assets::images.a605BluetoothPairingComplete, SizeExtension::wMax(350),
                                                        SizeExtension::wMax(250))));
        parts.push_back(guidanceText(t.btPairingComplete(), MyTextStyles::displaySettingAddDevice()));
    } else {
        parts.push_back(guidanceText(t.btPairingFailed(), MyTextStyles::displaySettingAddDevice()));
    }
    GuidanceBaseScreenFields f;
    f.title = t.addDeviceTitle();
    f.progress = new BluetoothProgress(4);
    f.body = guidanceColumn(parts, 16);
    f.buttonText = t.btBackToSettingScreen();
    f.onPressed = [this] {
        // Registers before leaving, so the list is up to date when the next page appears, and it
        // does so after a failed pairing too. leaveGuidance comes last because it takes this
        // page's route away.
        _registry.registerFromNativePairingInfAndConnect();
        leaveGuidance(this, _state);
    };
    f.primary = true;
    f.showBack = showBackArrow(_state);
    return f;
}
