/*
 * Builds the desktop guidance for adding a device as three pages that follow one another: product
 * choice, USB connection and sound settings. choose() stores the product in _targetModel() and
 * opens the connection page; both later pages read that value while they build, so it has to be
 * set before they are opened. Those two return their title, progress, body and button as
 * GuidanceBaseScreenFields, while the product page lays itself out and rebuilds its body on a
 * rescale. Navigation goes through the Navigator found from the page at the moment of the press,
 * and nothing is opened if there is none.
 */
#include "view/guidance/add_device_screens.h"

#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "platform/platform_kind.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/my_app_bar.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/guidance/bluetooth_screens.h"
#include "view/guidance/guidance_progress.h"
#include "view/navigation/navigator.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/size_extension.h"

// Returns a reference to a function-local static, so callers both read and assign the one shared
// value; it is initialised on the first call.
Model& _targetModel() {
    static Model model = Model::tkvrm20;
    return model;
}

bool isVrm20Family(Model model) { return model == Model::tkvrm20 || model == Model::tkvrm20x; }

namespace {
// The back arrow of the USB pages is offered unless the phone pairing guidance runs.
bool showBackArrow(StateHolders& state) { return !state.bluetoothPairingGuidance.value(); }
}  // namespace

// ---- top

AddDeviceTopScreen::AddDeviceTopScreen(StateHolders& state, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AddDeviceTopScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The platform decides once, at construction. The product choice needs no state holders, so
    // only the Bluetooth page receives them.
    if (isDesktopPlatform()) _content = new USBSelectTargetProductScreen(this);
    else _content = new BluetoothAddDeviceScreen(state, this);
    layout->addWidget(_content);
}

// ---- product choice

USBSelectTargetProductScreen::USBSelectTargetProductScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("USBSelectTargetProductScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new MyAppBar(new TwoLineTitle(&AppLocalizations::addDeviceTitle), {}, true, this));
    _body = buildBody();
    layout->addWidget(_body, 1);
    // Built in the scaled lengths: built again for every new scale, colour or language.
    SizeExtension::onRescaleRebuild(this, [this, layout] {
        QWidget* old = _body;
        // buildBody() also points _first and _second at the new buttons, so neither refers to a
        // child of the old body when that is deleted below.
        _body = buildBody();
        // replaceWidget() keeps the position and stretch in the layout and returns the old layout
        // item, which the caller owns. Deleting that item doesn't delete the widget, so the old
        // body needs its own delete.
        delete layout->replaceWidget(old, _body);
        delete old;
    });
}

QWidget* USBSelectTargetProductScreen::buildBody() {
    const auto& t = AppLocalizations::of();
    // The bar at the top; the scrolling column lies over it and starts with 100 of space the bar shows through.
    auto* area = new QWidget;
    auto* stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* bar = new UsbProgress(0, area);
    stack->addWidget(bar, 0, 0, Qt::AlignTop);
    auto* scroll = new QScrollArea(area);
    scroll->setObjectName(QStringLiteral("productScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(scroll);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(content);
    column->setMaximumWidth(int(std::lround(SizeExtension::wMax(414))));
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(20, 0, 20, 0);
    col->setSpacing(0);
    col->addSpacing(100);
    col->addWidget(guidanceText(t.addDeviceSelectProduct(), MyTextStyles::displaySettingAddDevice()));

    // Adds one product button to the column, with 16 of space above it, so the order of the calls
    // is the order on the page. The picture and the name are laid out inside the button as its
    // face.
    auto makeButton = [&](const AssetGenImage& picture, const QString& name, Model model) {
        auto* b = new ElevatedButton(MyElevatedButtonStyles::positiveSub(look().myColorPrimary()), column);
        auto* face = new QVBoxLayout(b);
        face->setContentsMargins(0, 8, 0, 8);
        face->setSpacing(4);
        auto* pic = guidancePicture(picture, SizeExtension::wMax(186), SizeExtension::wMax(80));
        // Picture and label let mouse events through, so a press on either one reaches the button
        // beneath.
        pic->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->addWidget(pic, 0, Qt::AlignHCenter);
        auto* label = guidanceText(name, MyTextStyles::displaySettingAddDevice());
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->addWidget(label);
        b->setAccessibleName(name);
        // wMax(382) wide, centred; the whole column's width on a window narrower than that.
        b->setMaximumWidth(int(std::lround(SizeExtension::wMax(382))));
        // Reserves the height of the face explicitly: the picture, the label and 20 for the
        // margins of 8 above and below plus the spacing of 4. With a scaled picture height of 80
        // and a label of 24 that makes 124.
        b->setMinimumHeight(int(std::lround(SizeExtension::wMax(80))) + label->sizeHint().height() + 20);
        // The model is captured by value, since the lambda outlives this call; capturing by
        // reference would leave it dangling.
        connect(b, &QPushButton::clicked, this, [this, model] { choose(model); });
        col->addSpacing(16);
        col->addWidget(b);
        return b;
    };
    _first = makeButton(Assets::images.a038SettingsVrm40TxRx, QStringLiteral("TK-VRM40"), Model::tkvrm40);
    _first->setObjectName(QStringLiteral("productVrm40"));
    // One button stands for the whole family and stores tkvrm20; the later pages test with
    // isVrm20Family(), so they need no finer choice.
    _second = makeButton(Assets::images.a037SettingsVrm20TxRx, QStringLiteral("TK-VRM20X-LM/VRM20X/VRM20"), Model::tkvrm20);
    _second->setObjectName(QStringLiteral("productVrm20"));
    col->addStretch(1);
    row->addStretch(1);
    // The large stretch lets the column take nearly the whole row until it reaches its maximum
    // width; the rest is split between the sides. With a maximum of 414 in a row of 1014, each
    // side gets 300.
    row->addWidget(column, 100);
    row->addStretch(1);
    scroll->setWidget(content);
    ScrollAreaLook::apply(scroll);
    // Shares cell 0,0 with the progress bar. Being created after the bar, the scroll area lies
    // above it.
    stack->addWidget(scroll, 0, 0);
    return area;
}

void USBSelectTargetProductScreen::choose(Model model) {
    // Stored before navigating, because the next page picks its steps from this value when it is
    // built.
    _targetModel() = model;
    if (auto* nav = Navigator::of(this)) nav->pushReplacementNamed(QStringLiteral("/home/add_device/usb_connect"));
}

void USBSelectTargetProductScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(GuidanceBaseScreen::background));
}

// ---- USB connection

USBConnectGuidanceScreen::USBConnectGuidanceScreen(StateHolders& state, QWidget* parent)
    : GuidancePage(state, QStringLiteral("USBConnectGuidanceScreen"), parent) {
    // Called here and not left to the base constructor, where the virtual build() would not yet
    // reach this class.
    rebuild();
}

GuidanceBaseScreenFields USBConnectGuidanceScreen::build() {
    const auto& t = AppLocalizations::of();
    const TextStyle style = MyTextStyles::displaySettingAddDevice();
    std::vector<GuidanceStep> steps;
    auto step = [&](const QString& number, const QString& text, QWidget* picture) {
        steps.push_back({number, guidanceColumn({guidanceText(text, style), guidanceCentred(picture)}, 8)});
    };
    // The VRM20 family has a single step, other models have two. The step numbers are literal
    // text, so an inserted step means renumbering the ones after it.
    if (isVrm20Family(_targetModel())) {
        step(QStringLiteral("1. "), t.addDeviceUsbVrm20Step1(),
             guidancePicture(Assets::images.a031103TransmitterAndUsbCable, SizeExtension::wMax(138), SizeExtension::wMax(110)));
    } else {
        step(QStringLiteral("1. "), t.addDeviceUsbVrm40Step1(),
             guidancePicture(Assets::images.a060001Vrm40Acadapter, SizeExtension::wMax(200), std::nullopt));
        step(QStringLiteral("2. "), t.addDeviceUsbVrm40Step2(),
             guidancePicture(Assets::images.a061001Vrm40Usb, SizeExtension::wMax(400), std::nullopt));
    }
    GuidanceBaseScreenFields f;
    f.title = t.addDeviceTitle();
    // The three pages pass 0, 2 and 4 in turn, so a page added between them needs a value that
    // keeps the order.
    f.progress = new UsbProgress(2);
    f.body = guidanceColumn({guidanceSpace(16), guidanceSteps(steps, style, 16)});
    f.buttonText = t.guidanceNext();
    f.onPressed = [this] {
        if (auto* nav = Navigator::of(this))
            nav->pushReplacementNamed(QStringLiteral("/home/add_device/speaker_setting_guidance"));
    };
    f.primary = false;
    f.showBack = showBackArrow(_state);
    return f;
}

// ---- speaker setting

USBSpeakerSettingGuidanceScreen::USBSpeakerSettingGuidanceScreen(StateHolders& state, QWidget* parent)
    : GuidancePage(state, QStringLiteral("USBSpeakerSettingGuidanceScreen"), parent) {
    rebuild();
}

// Picks one of four pictures by family and language. For example, tkvrm20x with a code that
// doesn't reduce to "ja" gives the 070_001 picture.
AssetGenImage USBSpeakerSettingGuidanceScreen::screenshotFor(Model model, const QString& languageCode) {
    const bool ja = canonicalLanguageCode(languageCode) == QStringLiteral("ja");
    if (isVrm20Family(model))
        return ja ? AssetGenImage("images/069_001_windows_setting_vrm20xja.png")
                  : AssetGenImage("images/070_001_windows_setting_vrm20xen.png");
    return ja ? AssetGenImage("images/067_001_windows_setting_vrm40ja.png")
              : AssetGenImage("images/068_001_windows_setting_vrm40en.png");
}

GuidanceBaseScreenFields USBSpeakerSettingGuidanceScreen::build() {
    const auto& t = AppLocalizations::of();
    const TextStyle style = MyTextStyles::displaySettingAddDevice();
    const Model model = _targetModel();
    const bool vrm20 = isVrm20Family(model);
    // The parts appear in the order they are pushed: introduction, then the optional screenshot
    // and note, then the steps.
    std::vector<QWidget*> parts{guidanceSpace(16), guidanceText(t.speakerSettingIntroduction(), style)};
    std::vector<GuidanceStep> steps;
    auto step = [&](const QString& number, const QString& text) { steps.push_back({number, guidanceText(text, style)}); };
    // macOS gets two steps and no screenshot; the other platforms get the screenshot and three
    // steps.
    if (platformKind() == PlatformKind::macos) {
        step(QStringLiteral("1. "), t.speakerSettingMacStep1());
        step(QStringLiteral("2. "), vrm20 ? t.speakerSettingMacStep2Vrm20() : t.speakerSettingMacStep2Vrm40());
    } else {
        // Windows, and the Linux desktops with their own first two steps.
        auto* shot = guidancePicture(screenshotFor(model, _state.locale.value()), std::nullopt, std::nullopt);
        shot->setObjectName(QStringLiteral("speakerSettingScreenshot"));
        parts.push_back(guidanceSpace(12));
        parts.push_back(guidanceCentred(shot));
        if (vrm20) {
            auto* note = guidanceText(t.speakerSettingVrm20xNote(), MyTextStyles::displayHint());
            note->setObjectName(QStringLiteral("speakerSettingNote"));
            parts.push_back(note);
        }
        const bool onLinux = platformKind() == PlatformKind::linux;
        step(QStringLiteral("1. "), onLinux ? t.speakerSettingLinuxStep1() : t.speakerSettingWindowsStep1());
        step(QStringLiteral("2. "), onLinux ? t.speakerSettingLinuxStep2() : t.speakerSettingWindowsStep2());
        // Windows and Linux share this step; only the product family changes its text.
        step(QStringLiteral("3. "), vrm20 ? t.speakerSettingWindowsStep3Vrm20() : t.speakerSettingWindowsStep3Vrm40());
    }
    parts.push_back(guidanceSpace(12));
    parts.push_back(guidanceSteps(steps, style, 8));

    GuidanceBaseScreenFields f;
    f.title = t.addDeviceTitle();
    f.progress = new UsbProgress(4);
    f.body = guidanceColumn(parts, 8);
    f.buttonText = t.guidanceEnd();
    f.onPressed = [this] {
        // Earlier guidance pages were replaced rather than stacked, so this returns to home
        // without passing through them.
        if (auto* nav = Navigator::of(this)) nav->popUntil(QStringLiteral("/home"));
    };
    f.primary = true;
    f.showBack = showBackArrow(_state);
    return f;
}
