// The pairing guidance's top page, the first step's choice of layout, the transmitter steps, the result and the
// spinner of the wait; the neck-speaker steps are in pairing_guidance_neck_speaker_screens.cpp.
#include "view/guidance/pairing_guidance_screens.h"

#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/managers/corvane_manager.h"
#include "model/product_identity.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/logger.h"
#include "platform/platform_kind.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/scroll_area_look.h"
#include "view/guidance/guidance_links.h"
#include "view/common/link_label.h"
#include "view/guidance/guidance_progress.h"
#include "view/guidance/pairing_guidance_parts.h"
#include "view/navigation/navigator.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

using namespace pairingGuidance;

// ---- top page

PairingGuidanceTopScreen::PairingGuidanceTopScreen(StateHolders& state, GlobalStateManager& storedFlags,
                                                   QWidget* parent)
    : GuidancePage(state, QStringLiteral("PairingGuidanceTopScreen"), parent) {
    storedFlags.pairingGuidanceOpen = true;
    // The first build is started here because build() is virtual: while the GuidancePage
    // constructor runs, a call would not yet reach this class's version.
    rebuild();
}

// The locale decides two things at once: whether TK-VRM20X-LM is listed and whether the rows carry
// an address. A Japanese locale gives four rows with addresses; "en" gives three rows whose
// addresses are empty, so pressing them does nothing. The release labels come from
// AppLocalizations::of() and not from the argument, so a caller that passes another locale than
// the current one gets mixed results.
std::vector<PairingGuidanceTopScreen::ProductRow> PairingGuidanceTopScreen::productRows(const QString& locale) {
    const auto& t = AppLocalizations::of();
    const bool ja = canonicalLanguageCode(locale) == QStringLiteral("ja");
    auto address = [ja](const char* path) { return ja ? supportSiteUrl(QString::fromLatin1(path)).toString() : QString(); };
    std::vector<ProductRow> rows;
    if (ja)
        rows.push_back({QStringLiteral("TK-VRM20X-LM"), t.pairingReleased2025(),
                        address("/corvane/products/TK-VRM20X-LM/feature.html")});
    rows.push_back({QStringLiteral("TK-VRM40"), t.pairingReleased2025(), address("/corvane/products/TK-VRM40.html")});
    rows.push_back({QStringLiteral("TK-VRM20X"), t.pairingReleased2025(), address("/corvane/products/TK-VRM20X.html")});
    rows.push_back({QStringLiteral("TK-VRM20(※)"), t.pairingReleased2023(), address("/corvane/products/TK-VRM20.html")});
    return rows;
}

void PairingGuidanceTopScreen::pressRow(const ProductRow& row) {
    if (row.address.isEmpty()) return;
    // This runs from a clicked handler, and Qt does not support exceptions that leave a slot, so a
    // std::exception ends here.
    try {
        _launchURL(row.address);
    } catch (const std::exception& e) {
        logger().error(QString::fromUtf8(e.what()));
    }
}

GuidanceBaseScreenFields PairingGuidanceTopScreen::build() {
    const auto& t = AppLocalizations::of();
    std::vector<QWidget*> rows;
    for (const auto& row : productRows(_state.locale.value())) {
        auto* b = new ElevatedButton(MyElevatedButtonStyles::productInfo());
        b->setObjectName(QStringLiteral("productRow"));
        // The button has no text of its own, since the name sits in a child label; assistive tools
        // need the name set on the button itself.
        b->setAccessibleName(row.name);
        b->setFixedHeight(int(std::lround(SizeExtension::wMax(40))));
        auto* line = new QHBoxLayout(b);
        line->setContentsMargins(12, 0, 12, 0);
        auto* name = guidanceText(row.name, MyTextStyles::displayMediumClip());
        // The row has a fixed height, so both texts stay on one line; a wrapped second line would
        // not fit.
        name->setWordWrap(false);
        auto* label = guidanceText(row.label, MyTextStyles::displaySpeakerBalanceFrontRearTablet());
        label->setWordWrap(false);
        // The labels lie on top of the button. With mouse events passing through them, a press on
        // the text counts as a press on the row.
        for (auto* l : {name, label}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(name);
        line->addStretch(1);
        line->addWidget(label);
        // The row is captured by value because the vector from productRows() is a temporary that
        // ends with the loop, while the button lives on.
        connect(b, &QPushButton::clicked, b, [row] { pressRow(row); });
        rows.push_back(b);
    }
    auto* list = guidanceColumn(rows, int(std::lround(SizeExtension::wMax(16))));
    list->setObjectName(QStringLiteral("productRows"));
    const QString note = isDesktopPlatform() ? t.pairingTopNoteDesktop() : t.pairingTopNotePhone();

    GuidanceBaseScreenFields f;
    f.title = t.pairingTitle();
    f.progress = new PairingGuidanceProgress(0);
    f.body = guidanceColumn({guidanceCentred(guidancePicture(Assets::images.a704NeckspeakerTop, SizeExtension::wMax(350),
                                                             SizeExtension::wMax(200))),
                             guidanceText(t.pairingTopIntro(), bodyStyle()),
                             guidanceText(t.pairingApplicableProduct(), MyTextStyles::displayMediumClip()), list,
                             guidanceText(note, MyTextStyles::displayMediumClip())},
                            16);
    f.buttonText = t.pairingTryIt();
    f.onPressed = [this] { replaceWith(this, firstRoute()); };
    f.primary = true;
    f.showBack = true;
    return f;
}

// ---- first step

PairingGuidanceFirstScreen::PairingGuidanceFirstScreen(StateHolders& state, FirmwareUpdateService& firmware,
                                                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PairingGuidanceFirstScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The platform is looked at once, here, and the chosen page does its own building, so this
    // container has nothing to rebuild. The firmware service goes to the desktop page only.
    if (isDesktopPlatform()) _content = new PairingGuidanceNeckSpeakerWindowsScreen(state, firmware, this);
    else _content = new PairingGuidanceAndroidTop(state, this);
    layout->addWidget(_content);
}

// ---- transmitter page

PairingGuidanceTransmitter::PairingGuidanceTransmitter(const ControlContext& services, CorvaneListManager& registry,
                                                       CorvaneManager& manager, QWidget* parent)
    : GuidancePage(services.state, QStringLiteral("PairingGuidanceTransmitter"), parent),
      _waitContext(new QObject(this)), _vm(services.vm), _registry(registry), _manager(manager) {
    // A lookup that throws must not keep the page from opening. selectedUuid then stays empty, and
    // the phone list starts without a match for a known device until the user picks one.
    try {
        selectedUuid = _registry.get(QString())->uuid;
    } catch (const std::exception& e) {
        logger().warning(QStringLiteral("pairing guidance: no selected device: ") + QString::fromUtf8(e.what()));
    }
    // Registration is paired with removeListener() in the destructor; the two have to stay
    // together, or the manager would be left with a listener that no longer exists.
    _manager.addListener(this);
    // Each state change rebuilds the page. This is what enables the Next button once the
    // transmitter becomes ready, and it also refreshes _builtWith, from which next() takes its
    // baseline.
    _vm.holder().watch(this, [this](const CorvaneModelPtr&) { rebuild(); });
    rebuild();
}

PairingGuidanceTransmitter::~PairingGuidanceTransmitter() {
    // The wait is cancelled explicitly because _waitContext is a child object: Qt deletes children
    // in the base destructor, after this class's own members are already gone.
    _wait.cancel();
    _manager.removeListener(this);
}

void PairingGuidanceTransmitter::_onChanged(const QString& uuid) {
    // The choice is stored before rebuilding, since build() checks the radio button whose uuid
    // equals selectedUuid; in the other order the old row would be checked again.
    selectedUuid = uuid;
    rebuild();
    _vm.selectCorvane(uuid);
}

void PairingGuidanceTransmitter::next() {
    // A second press during a wait is ignored. Otherwise it would put another spinner on top,
    // restart the count and send the pairing request again.
    if (_wait.isActive()) return;
    auto* nav = Navigator::of(this);
    if (nav) {
        nav->showDialog([] {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("pairingSpinnerDialog"));
            auto* l = new QVBoxLayout(box);
            l->addWidget(new CircularSpinner(box), 0, Qt::AlignCenter);
            return box;
        });
    }
    _count = 0;
    // The baseline is the number of linked neck speakers the page was last built with, or 0
    // without a state. With one speaker already linked, the wait therefore succeeds only when the
    // count reaches 2.
    _baseline = _builtWith ? _builtWith->numConnectedNeckSpeakers : 0;
    // The wait ends with the page: a tick after it has gone touches nothing.
    _wait = scheduler().periodic(tick, _waitContext, [this] { onTick(); });
    // The request goes out last, when the baseline is fixed and the timer runs, so a speaker
    // linked because of it is measured against the count from before.
    _vm.actions().skyworksPairing();
}

void PairingGuidanceTransmitter::onTick() {
    // The page has left the navigation stack: the wait ends there.
    const Route* own = Navigator::routeOf(this);
    // The spinner dialog lies above this page during the wait, so the test is whether the page's
    // own route is still active, not whether it is the current one.
    if (!own || !own->isActive()) {
        _wait.cancel();
        return;
    }
    // previous is the count before this tick, so "previous > 5" first holds at 6, which is tick 7,
    // and "_count > 30" first holds at tick 31. A speaker linked at tick 3 is thus reported only
    // at tick 7. If one is found on tick 31 itself, success wins because it is tested first. These
    // limits match firstLookingTick and lastTick in the header and must change with them.
    const int previous = _count;
    _count += 1;
    // The live state is read here, not _builtWith, which follows rebuilds. Without a state nothing
    // counts as linked, and the ticks simply go on towards the limit.
    const CorvaneModelPtr current = _vm.state();
    const bool more = current && current->numConnectedNeckSpeakers > _baseline;
    QString route;
    // From the 7th tick on a further linked neck speaker ends the wait; the 31st tick gives up.
    if (previous > 5 && more) route = resultOkRoute();
    else if (_count > 30) route = resultNgRoute();
    if (route.isEmpty()) return;
    // The timer stops before any navigation, so no further tick can navigate a second time, and
    // the wait also ends when no navigator is found.
    _wait.cancel();
    Navigator* nav = Navigator::of(this);
    if (!nav) return;
    // The spinner has to go first, because pushReplacementNamed() would otherwise replace the
    // dialog and leave this page beneath the result. The overlay test covers a dialog that is
    // already closed: an unconditional pop would then remove the page itself.
    if (nav->currentRoute() && nav->currentRoute()->isOverlay()) nav->pop();  // the spinner
    nav->pushReplacementNamed(route);
}

GuidanceBaseScreenFields PairingGuidanceTransmitter::build() {
    const auto& t = AppLocalizations::of();
    // The state is kept for next(), so the baseline belongs to what the user saw when pressing the
    // button.
    _builtWith = _vm.state();
    const bool ready = _builtWith && _builtWith->transmitterConnectionState == QorConnectionState::ready;
    std::vector<GuidanceStep> steps;
    std::vector<QWidget*> parts{guidanceText(t.pairingOperateTransmitter(), bodyStyle())};
    // Each build starts without a list, so transmitterList() gives null on desktop platforms and
    // never an old list after a rebuild.
    _list = nullptr;
    if (isDesktopPlatform()) {
        steps.push_back({QStringLiteral("1. "), guidanceText(t.pairingTransmitterStep1(), stepStyle())});
        // On desktop the second step is left out until the transmitter is ready; the phone layout
        // below keeps step 2 in place and uses it to say what to check.
        if (ready) steps.push_back({QStringLiteral("2. "), guidanceText(t.pairingTransmitterStep2(), stepStyle())});
    } else {
        // One radio row per known device; the list is as high as its rows and always shows its scroll bar.
        auto* rows = new QWidget;
        auto* col = new QVBoxLayout(rows);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(0);
        const int rowHeight = int(std::lround(SizeExtension::wMax(48)));
        const auto records = _registry.list();
        for (const auto& r : records) {
            // Radio buttons with the same parent exclude each other in Qt, so giving them all
            // "rows" as parent makes them one group without a QButtonGroup.
            auto* radio = new QRadioButton(rows);
            radio->setText(r->name);  // plain text
            MyTextStyles::displayMediumClip().applyTo(radio);
            radio->setFixedHeight(rowHeight);
            radio->setMaximumWidth(400);
            // Case is ignored so that the same uuid written in upper and lower case still marks
            // its row.
            radio->setChecked(r->uuid.compare(selectedUuid, Qt::CaseInsensitive) == 0);
            radio->setProperty("uuid", r->uuid);
            const QString uuid = r->uuid;
            // clicked is emitted for user action and not for setChecked(), so rebuilding the list
            // does not call _onChanged() again and start a loop.
            connect(radio, &QRadioButton::clicked, this, [this, uuid] { _onChanged(uuid); });
            col->addWidget(radio);
        }
        _list = new QScrollArea;
        _list->setObjectName(QStringLiteral("transmitterList"));
        _list->setFrameShape(QFrame::NoFrame);
        _list->setWidgetResizable(true);
        _list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        _list->setWidget(rows);
        ScrollAreaLook::apply(_list);
        // The height uses the same rounded row height as the rows, so the two agree exactly: three
        // devices at 48 give 144. Without known devices the list has height 0.
        _list->setFixedHeight(rowHeight * int(records.size()));
        steps.push_back({QStringLiteral("1. "),
                         guidanceColumn({guidanceText(t.pairingPhoneSelectTransmitterStep1(), stepStyle()), _list}, 8)});
        QWidget* second;
        if (ready) {
            second = guidanceText(t.pairingTransmitterStep2(), stepStyle());
        } else {
            // The AC adapter hint is added only when the state names a TK-VRM40. For another
            // model, or with no state at all, that entry is null.
            second = guidanceColumn({guidanceText(t.pairingPhoneNotConnected(), stepStyle()),
                                     guidanceText(t.pairingPhoneCheckUsb(), stepStyle()),
                                     _builtWith && _builtWith->model == Model::tkvrm40
                                         ? guidanceText(t.pairingPhoneCheckAcAdapter(), stepStyle())
                                         : nullptr},
                                    4);
        }
        steps.push_back({QStringLiteral("2. "), second});
    }
    parts.push_back(guidanceSteps(steps, stepStyle(), 24));

    GuidanceBaseScreenFields f;
    f.title = t.pairingTitle();
    f.progress = new PairingGuidanceProgress(4);
    f.body = guidanceColumn(parts, 16);
    f.buttonText = t.guidanceNext();
    // While the transmitter is not ready, onPressed stays empty and the button cannot start a
    // wait; the rebuild after a state change fills it in.
    if (ready) f.onPressed = [this] { next(); };
    f.primary = false;
    f.showBack = true;
    return f;
}

// ---- transmitter choice

PairingGuidanceSelectTransmitter::PairingGuidanceSelectTransmitter(StateHolders& state, QWidget* parent)
    : GuidancePage(state, QStringLiteral("PairingGuidanceSelectTransmitter"), parent) {
    rebuild();
}

// The choice separates two ways of pairing: TK-VRM40 leads to the page that sends the request and
// waits, while the other three products share one page of manual steps.
GuidanceBaseScreenFields PairingGuidanceSelectTransmitter::build() {
    const auto& t = AppLocalizations::of();
    auto button = [this](const AssetGenImage& picture, const QString& name, const QString& route) {
        auto* b = new ElevatedButton(MyElevatedButtonStyles::positiveSub(look().myColorPrimary()));
        b->setAccessibleName(name);
        auto* face = new QVBoxLayout(b);
        face->setContentsMargins(0, 8, 0, 8);
        auto* pic = guidancePicture(picture, SizeExtension::wMax(198), SizeExtension::wMax(108));
        auto* label = guidanceText(name, MyTextStyles::displayMediumClip());
        label->setAlignment(Qt::AlignCenter);
        for (auto* w : {pic, static_cast<QWidget*>(label)}) w->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->addWidget(pic, 0, Qt::AlignHCenter);
        face->addWidget(label);
        // QPushButton works out its size from its own text and icon, not from a layout placed
        // inside it, so the height is set by hand. The 24 covers the margins of 8 above and below
        // and leaves 8 between picture and label: 108 + 20 + 24 = 152 for a label 20 high.
        b->setMinimumHeight(int(std::lround(SizeExtension::wMax(108))) + label->sizeHint().height() + 24);
        // The route is copied into the handler because the parameter ends when this helper
        // returns.
        connect(b, &QPushButton::clicked, this, [this, route] { replaceWith(this, route); });
        // 382 wide, or the column's width where the column is narrower (374 at the design size).
        return guidanceCentredUpTo(b, int(std::lround(SizeExtension::wMax(382))));
    };
    GuidanceBaseScreenFields f;
    f.title = t.pairingTitle();
    f.progress = new PairingGuidanceProgress(3);
    // The column's own spacing of 8 falls on both sides of a space entry, which is why the gap
    // between the two buttons is written as 50 - 16: 8 + 34 + 8 = 50.
    f.body = guidanceColumn({guidanceText(t.pairingOperateTransmitter(), bodyStyle()),
                             guidanceText(t.pairingSelectTransmitter(), bodyStyle()), guidanceSpace(30 - 8),
                             button(Assets::images.a038SettingsVrm40TxRx, QStringLiteral("TK-VRM40"), transmitterRoute()),
                             guidanceSpace(50 - 16),
                             button(Assets::images.a037SettingsVrm20TxRx, QStringLiteral("TK-VRM20X-LM/VRM20X/VRM20"),
                                    transmitterBleRoute())},
                            8);
    f.primary = false;
    f.showBack = true;
    return f;
}

// ---- manual pairing on a TK-VRM20 family transmitter

PairingGuidanceTransmitterBle::PairingGuidanceTransmitterBle(StateHolders& state, QWidget* parent)
    : GuidancePage(state, QStringLiteral("PairingGuidanceTransmitterBle"), parent), _gate(new ScrollGate(this)) {
    // build() reads the gate, so it is created in the initializer list, before this first build.
    rebuild();
}

GuidanceBaseScreenFields PairingGuidanceTransmitterBle::build() {
    const auto& t = AppLocalizations::of();
    const double w = SizeExtension::wMax(350), h = SizeExtension::wMax(200);
    // Step 3 passes a condition that is constantly true, so its lamp picture does not change over
    // time and needs no timer on this page.
    std::vector<GuidanceStep> steps{
        {QStringLiteral("1. "),
         stepContent(t.pairingBleStep1(), stepStyle(),
                     guidancePicture(Assets::images.a031103TransmitterAndUsbCable, SizeExtension::wMax(138), SizeExtension::wMax(110)))},
        {QStringLiteral("2. "),
         stepContent(t.pairingBleStep2(), stepStyle(), guidancePicture(Assets::images.a705NeckspeakerTransmitterPress3sec, w, h))},
        {QStringLiteral("3. "),
         stepContent(t.pairingBleStep3(), stepStyle(),
                     guidanceOverlayPicture(Assets::images.a707NeckspeakerTransmitterLedOff,
                                            Assets::images.a706NeckspeakerTransmitterLedOn, w, h, [] { return true; }))},
    };
    GuidanceBaseScreenFields f;
    f.title = t.pairingTitle();
    // This is the same progress value as on PairingGuidanceTransmitter, because the two pages are
    // alternatives for one step.
    f.progress = new PairingGuidanceProgress(4);
    f.body = guidanceColumn({guidanceSpace(SizeExtension::wMax(30)), guidanceSteps(steps, stepStyle(), 24)});
    f.buttonText = t.guidanceNext();
    f.disabledButtonMessage = t.guidanceScrollHint();
    // The gate is asked while building, so a change in scroll position takes effect with the next
    // rebuild. The pairing is done by hand on the devices and this page does not wait for a link,
    // so Next goes straight to the success result.
    if (_gate->scrolledToEnd()) f.onPressed = [this] { replaceWith(this, resultOkRoute()); };
    f.scrollController = _gate->controller();
    f.primary = false;
    f.showBack = true;
    return f;
}

// ---- result

PairingGuidancePairingResult::PairingGuidancePairingResult(const ControlContext& services, bool success,
                                                           QWidget* parent)
    : GuidancePage(services.state, QStringLiteral("PairingGuidancePairingResult"), parent), _vm(services.vm),
      _success(success) {
    _vm.holder().watch(this, [this](const CorvaneModelPtr&) { rebuild(); });
    rebuild();
}

// Only Japanese selects the Japanese manual page; "en" and any other language both ask for
// manualPage(false). The result depends on the arguments alone, so it can be had without a page.
QString PairingGuidancePairingResult::resetInstructionsAddress(Model model, const QString& languageCode) {
    const bool ja = canonicalLanguageCode(languageCode) == QStringLiteral("ja");
    return supportSiteUrl(productIdentity(model).manualPage(ja).toString()).toString();
}

void PairingGuidancePairingResult::openResetInstructions() {
    // The model is read at the moment of the press, not when the page was built, so the link
    // follows a device change. Without a state the TK-VRM20 instructions are opened.
    const CorvaneModelPtr m = _vm.state();
    const QString address = resetInstructionsAddress(m ? m->model : Model::tkvrm20, AppLocalizations::of().localeName());
    try {
        _launchURL(address);
    } catch (const std::exception& e) {
        logger().error(QString::fromUtf8(e.what()));
    }
}

GuidanceBaseScreenFields PairingGuidancePairingResult::build() {
    const auto& t = AppLocalizations::of();
    std::vector<QWidget*> parts{guidanceSpace(SizeExtension::wMax(28))};
    if (_success) {
        parts.push_back(guidanceText(t.pairingComplete(), bodyStyle()));
        parts.push_back(guidanceSpace(SizeExtension::wMax(48)));
        parts.push_back(guidanceText(t.pairingNoticeHeading(), bodyStyle()));
        auto* notes = guidanceColumn({guidanceText(t.pairingNotice1(), bodyStyle()), guidanceText(t.pairingNotice2(), bodyStyle())}, 8);
        // The left margin of 16 indents both notices under their heading.
        notes->setContentsMargins(16, 0, 0, 0);
        parts.push_back(notes);
        parts.push_back(guidanceSpace(SizeExtension::wMax(32)));
        parts.push_back(guidanceText(t.pairingHowToReset(), bodyStyle()));
        auto* link = new LinkLabel(t.pairingSeeInstructions(), MyTextStyles::displayLinkManualUrl(), [this] { openResetInstructions(); });
        link->setObjectName(QStringLiteral("resetInstructionsLink"));
        parts.push_back(link);
    } else {
        parts.push_back(guidanceText(t.pairingNotCompleted(), bodyStyle()));
    }
    GuidanceBaseScreenFields f;
    f.title = t.pairingTitle();
    f.progress = new PairingGuidanceProgress(6);
    f.body = guidanceColumn(parts, 8);
    f.buttonText = t.dialogOk();
    // Each step has replaced the one before, so a single pop leaves the whole guidance. The value
    // is false after success as well as failure, so the opener cannot tell the outcome from it.
    f.onPressed = [this] {
        if (auto* nav = Navigator::of(this)) nav->pop(false);
    };
    f.primary = true;
    f.showBack = true;
    return f;
}

// ---- spinner

CircularSpinner::CircularSpinner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CircularSpinner"));
    setFixedSize(40, 40);
    setAttribute(Qt::WA_TranslucentBackground);
    // A step of 20 degrees every 50 ms makes a full turn in 18 steps, or 900 ms. The remainder
    // keeps the angle between 0 and 340.
    _timer = scheduler().periodic(Millis(50), this, [this] {
        _angle = (_angle + 20) % 360;
        update();
    });
}

// The callback changes _angle and repaints, so it is stopped before the members go.
CircularSpinner::~CircularSpinner() { _timer.cancel(); }

void CircularSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(look().myColorPrimary(), 4, Qt::SolidLine, Qt::RoundCap));
    // drawArc() counts in sixteenths of a degree and anticlockwise, so the negative start makes
    // the three-quarter arc turn clockwise; an angle of 20 starts at -320. The inset of 4 leaves
    // room for the pen, which is 4 wide and reaches 2 beyond the rectangle.
    p.drawArc(QRectF(4, 4, width() - 8, height() - 8), -_angle * 16, 270 * 16);
}
