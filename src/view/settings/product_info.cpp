/*
 * Shows the selected device's model number, address and firmware versions, with buttons to blink a
 * neck speaker, check for new firmware or start an update. build() takes the current record into
 * _shown and makes the whole content anew, either a hint when the device is not ready or the
 * details followed by one status block. Model, colour, locale and scale changes lead back to it,
 * as does the end of a version check. The button handlers work through the shared services and
 * report in the message bar of the home context. The phone screen puts the same pane in a vertical
 * scroll area.
 */
#include "view/settings/product_info.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/firmware/version_files.h"
#include "model/product_identity.h"
#include "model/repositories/corvane_list_manager.h"
#include "repositories/app_settings_repository.h"
#include "services/message_bar_host.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/my_app_bar.h"
#include "view/common/my_tooltip.h"
#include "view/common/overlay_scroll_bar.h"
#include "view/common/scroll_area_look.h"
#include "view/navigation/navigator.h"
#include "view/settings/settings_widgets.h"
#include "view/theme/elevated_button.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

namespace {
// Both conditions must hold: a connected neck speaker with the transmitter in another state is not
// ready, and build() then shows the hint alone.
bool isReady(const CorvaneModel& m) {
    return m.neckspeakerConnected && m.transmitterConnectionState == QorConnectionState::ready;
}

// Without a home context the message is dropped silently. The current message is hidden first, so
// the text of a second press does not wait behind that of the first.
void showBar(QorControlViewModel& vm, const QString& text) {
    if (MessageBarHost* host = vm.homeContext()) {
        host->hideCurrentMessageBar();
        host->showMessageBar({text, 5, {}, {}});
    }
}

// Returned without a parent, like the rows and labels from the helpers below; the caller has to
// put it under a parent, which then owns it. In build() the add() lambda does this.
QWidget* gap(int h) {
    auto* w = new QWidget;
    w->setFixedHeight(h);
    return w;
}

// A label on the left and a value on the right of one line.
QWidget* labelValueRow(const QString& label, const QString& value, const QString& name) {
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(plainLabel(label, MyTextStyles::displayPhoneEditLabel(), row));
    l->addStretch(1);
    auto* v = plainLabel(value, MyTextStyles::displayPhoneEditLabel(), row);
    // The value label has this same name in every row, so it can be told apart only by searching
    // inside the row, which carries the caller's name.
    v->setObjectName(QStringLiteral("value"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(v);
    return row;
}

QLabel* rightAligned(const QString& text, const TextStyle& style, const QString& name) {
    auto* l = plainLabel(text, style);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setWordWrap(true);
    return l;
}

QLabel* centred(const QString& text, const TextStyle& style, const QString& name) {
    auto* l = plainLabel(text, style);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}
}  // namespace

ProductInfo::ProductInfo(const PageServices& services, QWidget* parent) : QWidget(parent), _services(services) {
    setObjectName(QStringLiteral("ProductInfo"));
    // build() adds the content to this layout, so the layout has to be in place before the first
    // build.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    _services.vm.holder().watch(this, [bind = bindOnShow(this, [this] { build(); })](const CorvaneModelPtr&) { bind(); });
    // The badge, the buttons and the texts take their colour and language when they are made, so a
    // change of either needs a rebuild, not just a repaint.
    _services.primaryColor.watch(this, [this](const QColor&) { build(); });
    _services.state.locale.watch(this, [this](const QString&) { build(); });
    // Built now, and again on the next turn after a rescale (never inside the teardown of the window, where a
    // layout pin let go tells of a change too).
    build();
    SizeExtension::onRescaleRebuild(this, [this] { build(); });
}

QString ProductInfo::modelNumber(Model model, Region region) {
    return productIdentity(model, region).modelNumber.toString();
}

// The HDMI and Bluetooth parts are added for the TK-VRM40 alone. Versions 1.0, 2.0 and 3.0 give
// TX-1.0-2.0-3.0 on another model; an empty version keeps its dashes, as in TX-1.0--3.0.
QString ProductInfo::transmitterVersionText(const CorvaneModel& m) {
    QString s = QStringLiteral("TX-") + m.txNxpVersion + QLatin1Char('-') + m.txDspVersion + QLatin1Char('-') +
                m.txSkyworksVersion;
    if (m.model == Model::tkvrm40) s += QLatin1Char('-') + m.txHdmiVersion + QLatin1Char('-') + m.txBluetoothVersion;
    return s;
}

// n counts from zero: 0 reads the rx fields, any other value the rx2nd fields. The order is MCU,
// Intelligo, Skyworks, so versions 1, 2 and 3 give RX-1-2-3.
QString ProductInfo::neckspeakerVersionText(const CorvaneModel& m, int n) {
    if (n == 0)
        return QStringLiteral("RX-") + m.rxMcuVersion + QLatin1Char('-') + m.rxIntelligoVersion + QLatin1Char('-') +
               m.rxSkyworksVersion;
    return QStringLiteral("RX-") + m.rx2ndMcuVersion + QLatin1Char('-') + m.rx2ndIntelligoVersion + QLatin1Char('-') +
           m.rx2ndSkyworksVersion;
}

// The message goes up without looking at a result of the request, so it says that a blink was
// asked for, not that it took place.
void ProductInfo::blink(int n) {
    _services.vm.actions().blinkLed(n);
    const AppLocalizations& t = AppLocalizations::of();
    showBar(_services.vm, t.productInfoBlinking(n == 0 ? t.productInfoNeckSpeaker1() : t.productInfoNeckSpeaker2()));
}

void ProductInfo::checkLatestFirmwareVersion() {
    // The download may end after the pane has been destroyed, so the callback captures this
    // guarded pointer, which turns null then, instead of a plain this.
    QPointer<ProductInfo> self(this);
    // The version files fetched again (every fetch ends, on its time-out at the latest).
    _services.versionFiles.download(true, [self] {
        if (!self) return;  // the pane is gone: nothing to show or compare
        // Rebuilt before the offline test, so the status block follows the new online state in
        // both outcomes; when still offline, the message bar comes in addition.
        self->build();
        if (!self->_services.versionFiles.isOnline()) {
            showBar(self->_services.vm, AppLocalizations::of().productInfoOfflineText());
            return;
        }
        auto& vm = self->_services.vm;
        auto& registry = self->_services.registry;
        for (const CorvaneModelPtr& entry : registry.list()) {
            // An entry may have gone while the files were fetched.
            if (!entry || !registry.has(entry->uuid)) continue;
            // The list entry serves only for its uuid; the versions are read from the record the
            // registry holds under it. They are passed as MCU, Skyworks, Intelligo, which differs
            // from the order in neckspeakerVersionText().
            const CorvaneModelPtr r = registry.get(entry->uuid);
            vm.actions().updateNeckspeakerVersion(self->_services.versionFiles, r->rxMcuVersion, r->rxSkyworksVersion,
                                                  r->rxIntelligoVersion, r->uuid);
        }
    });
}

void ProductInfo::updateFirmware() {
    auto& service = _services.firmware;
    // _shown is the record this content was built from, so the update concerns the device on show.
    // Record and screen are handed over before the navigation changes, so that whatever reacts to
    // the change finds both in place.
    service.updateCorvaneModel(_shown);
    service.setScreen(FirmwareUpdateScreenType::download);
    _services.state.navigation.set(NavigationSection::firmwareUpdate);
    // A route other than /home means the pane sits on a page of its own, which is popped. On
    // /home, or without a route, nothing is popped. This comes last, since popping may take the
    // pane with it.
    const Route* route = Navigator::routeOf(this);
    if (route && route->name() != QStringLiteral("/home"))
        if (Navigator* nav = Navigator::of(this)) nav->pop();
}

void ProductInfo::build() {
    ++_buildCount;
    if (_content) {  // a button of the old content may be running its press
        // Taken out of the layout and hidden right away: the deferred deletion keeps the old
        // widget alive for now, and it must not take up space beside its successor.
        layout()->removeWidget(_content);
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    layout()->addWidget(_content);
    _shown = _services.vm.state();
    const AppLocalizations& t = AppLocalizations::of();
    _information = _shown && isReady(*_shown);
    // This branch returns before _status is set, so _status describes the content only while
    // _information is true.
    if (!_information) {
        auto* l = new QHBoxLayout(_content);
        l->setContentsMargins(20, 0, 0, 0);
        auto* hint = plainLabel(t.settingsSelectFromMenu(), MyTextStyles::displayPhoneEditLabel(), _content);
        hint->setObjectName(QStringLiteral("hint"));
        hint->setWordWrap(true);
        l->addWidget(hint, 1, Qt::AlignTop);
        return;
    }
    const CorvaneModel& m = *_shown;
    auto* outer = new QHBoxLayout(_content);
    outer->setContentsMargins(24, 0, 24, 0);
    auto* info = new QWidget(_content);
    info->setMaximumWidth(int(std::lround(SizeExtension::wMax(500))));
    // The stretches 1, 100 and 1 centre the column: it gets nearly the full width up to its
    // maximum, and the surplus beyond that goes evenly to both sides.
    outer->addStretch(1);
    outer->addWidget(info, 100, Qt::AlignTop);
    outer->addStretch(1);
    auto* col = new QVBoxLayout(info);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The order of the add() calls is the order from top to bottom, and setParent() gives
    // parentless widgets their owner.
    auto add = [&](QWidget* w) {
        w->setParent(info);
        col->addWidget(w);
    };

    add(gap(32));
    add(labelValueRow(t.productInfoModelNumber(), modelNumber(m.model, m.region), QStringLiteral("modelNumber")));
    // Left out while the address is empty. A tablet has label and value on one line; elsewhere the
    // value goes below the label. Both forms use the names bluetoothAddress and value, so a lookup
    // works with either.
    if (!m.txBluetoothAddress.isEmpty()) {
        if (BuildContextExtension::isTablet()) {
            add(labelValueRow(t.productInfoBluetoothAddress(), m.txBluetoothAddress, QStringLiteral("bluetoothAddress")));
        } else {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("bluetoothAddress"));
            auto* v = new QVBoxLayout(box);
            v->setContentsMargins(0, 0, 0, 0);
            v->addWidget(plainLabel(t.productInfoBluetoothAddress(), MyTextStyles::displayPhoneEditLabel(), box));
            auto* value = rightAligned(m.txBluetoothAddress, MyTextStyles::displayPhoneEditLabel(), QStringLiteral("value"));
            value->setParent(box);
            v->addWidget(value);
            add(box);
        }
    }
    add(gap(24));
    add(settingsDivider());
    add(gap(24));
    add(plainLabel(t.productInfoFirmwareVersion(), MyTextStyles::displayPhoneEditLabel()));
    add(gap(24));
    add(plainLabel(t.productInfoTransmitter(), MyTextStyles::displayPhoneEditLabel()));
    add(rightAligned(transmitterVersionText(m), MyTextStyles::displaySettingAddDevice(), QStringLiteral("txVersion")));

    // n counts from zero, but the object names count from one: n = 0 makes mainBadge1, blink1 and
    // rxVersion1. The badge goes above the line with the speaker's name.
    auto neckspeaker = [&](int n, bool main) {
        add(settingsDivider(nullptr, 0.3));
        if (main) {
            auto* badgeRow = new QWidget;
            badgeRow->setObjectName(QStringLiteral("mainBadge%1").arg(n + 1));
            auto* bl = new QHBoxLayout(badgeRow);
            bl->setContentsMargins(0, 0, 0, 4);
            auto* badge = plainLabel(t.productInfoMain(), MyTextStyles::displayMedium(), badgeRow);
            badge->setContentsMargins(8, 2, 8, 2);
            // The badge is filled with the primary colour at about half opacity (128 of 255). The
            // label paints this palette colour only because autoFillBackground is switched on.
            QColor c = _services.primaryColor.value();
            c.setAlpha(128);
            badge->setAutoFillBackground(true);
            QPalette p = badge->palette();
            p.setColor(QPalette::Window, c);
            badge->setPalette(p);
            bl->addWidget(badge);
            bl->addStretch(1);
            add(badgeRow);
        }
        const QString name = n == 0 ? t.productInfoNeckSpeaker1() : t.productInfoNeckSpeaker2();
        auto* line = new QWidget;
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(plainLabel(name, MyTextStyles::displayPhoneEditLabel(), line));
        l->addStretch(1);
        auto* button = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()), line);
        button->setObjectName(QStringLiteral("blink%1").arg(n + 1));
        // The button has an icon and no text, so assistive tools get the tooltip's wording as its
        // name.
        button->setAccessibleName(t.productInfoBlinkTooltip(name));
        auto* bl = new QHBoxLayout(button);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->addWidget(new MyTooltipLedBlinkIcon(t.productInfoBlinkTooltip(name), button), 0, Qt::AlignCenter);
        button->setFixedSize(int(std::lround(SizeExtension::wMax(48))), int(std::lround(SizeExtension::wMax(32))));
        // The handler runs long after build() has returned, so it captures n by value; the
        // enclosing lambda may use references because it is called only inside build().
        connect(button, &QPushButton::clicked, this, [this, n] { blink(n); });
        l->addWidget(button);
        add(line);
        add(rightAligned(neckspeakerVersionText(m, n), MyTextStyles::displaySettingAddDevice(),
                         QStringLiteral("rxVersion%1").arg(n + 1)));
    };
    // One flag decides both badges, so two speakers are never both marked as main. With the flag
    // false and just the first speaker connected, no badge appears.
    if (m.firstNeckspeakerConnected) neckspeaker(0, m.isFirstNeckspeakerMain);
    if (m.secondNeckspeakerConnected) neckspeaker(1, !m.isFirstNeckspeakerMain);
    add(settingsDivider(nullptr, 0.3));

    // The firmware status, the first case that applies.
    const bool agreed = _services.appSettings.getPrivacyPolicyAgreement().value_or(false);
    add(gap(40));
    // An agreement that was never stored counts as not given. Each case hides those after it:
    // without agreement the online state is not even asked for, and new firmware is not offered
    // while offline.
    if (!agreed) {
        _status = Status::privacyNotAgreed;
        add(centred(t.productInfoPrivacyTitle(), MyTextStyles::displaySettingAddDevice(), QStringLiteral("status")));
        add(centred(t.productInfoPrivacyText(), MyTextStyles::displayMediumClip(), QStringLiteral("statusText")));
    } else if (!_services.versionFiles.isOnline()) {
        _status = Status::offline;
        add(centred(t.productInfoOfflineTitle(), MyTextStyles::displaySettingAddDevice(), QStringLiteral("status")));
        add(centred(t.productInfoOfflineText(), MyTextStyles::displayMediumClip(), QStringLiteral("statusText")));
        add(gap(16));
        // A transparent fill without elevation or shadow leaves the border and the text, both in
        // the primary colour.
        ButtonStyle outlined;
        outlined.background = Qt::transparent;
        outlined.borderWidth = 1;
        outlined.borderColor = look().myColorPrimary();
        outlined.elevation = 0;
        outlined.shadowColor = Qt::transparent;
        auto* box = new QWidget;
        auto* bl = new QHBoxLayout(box);
        bl->setContentsMargins(0, 0, 0, 0);
        auto* check = new ElevatedButton(outlined, box);
        check->setObjectName(QStringLiteral("checkLatest"));
        check->setText(t.productInfoCheckLatest());
        check->setTextStyle(MyTextStyles::displayMedium().withColor(look().myColorPrimary()));
        check->setFixedHeight(int(std::lround(SizeExtension::wMax(32))));
        // The size hint depends on the text and its style, so it is read after both are set. A
        // hint of 120 px gives a minimum width of 152 px.
        check->setMinimumWidth(check->sizeHint().width() + 32);
        connect(check, &QPushButton::clicked, this, [this] { checkLatestFirmwareVersion(); });
        bl->addWidget(check, 0, Qt::AlignHCenter);
        add(box);
    } else if (m.isNewFirmwareAvailable) {
        _status = Status::newFirmware;
        add(centred(t.productInfoNewFirmware(), MyTextStyles::newFirmwareFound(), QStringLiteral("status")));
        add(gap(40));
        add(gap(40));
        auto* update = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
        update->setObjectName(QStringLiteral("updateFirmware"));
        update->setText(t.productInfoUpdateFirmware());
        update->setTextStyle(MyTextStyles::firmwareUpdatePositive());
        update->setFixedHeight(int(std::lround(SizeExtension::wMax(52))));
        // Unlike the centred check button, this one stretches over the whole width of the column;
        // its height stays fixed.
        update->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(update, &QPushButton::clicked, this, [this] { updateFirmware(); });
        add(update);
        add(gap(40));
    } else {
        // Reached with the agreement given, the version files online and the model's new-firmware
        // flag unset. No versions are compared here; the flag alone decides.
        _status = Status::upToDate;
        add(centred(t.productInfoUpToDate(), MyTextStyles::displayPhoneEditLabel(), QStringLiteral("status")));
    }
    add(gap(24));
}

ProductInfoScreen::ProductInfoScreen(const PageServices& services, QWidget* parent)
    : QWidget(parent), MyConsumerState(services, this) {
    setObjectName(QStringLiteral("ProductInfoScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MyAppBar(&AppLocalizations::settingsProductInformation, {}, true, this));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The pane follows the width of the viewport, so its labels wrap and the page scrolls
    // vertically only.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OverlayScrollBar::attach(scroll);
    // Made without a parent, because setWidget() takes ownership of it.
    _pane = new ProductInfo(services);
    scroll->setWidget(_pane);
    ScrollAreaLook::apply(scroll);
    column->addWidget(scroll, 1);
    onConnectionStateUpdated(services.vm.holder());
}

void ProductInfoScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills the whole page with an opaque colour, so nothing behind it shows around the pane.
    p.fillRect(rect(), QColor(0xFF191919));
}
