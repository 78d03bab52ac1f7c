/*
 * Builds the settings list as a column of named rows and keeps it in step with the view-model's
 * record. A new record reaches _onRecord, which reacts to certain changes at once and leaves the
 * drawing to _rebuildIfNeeded; that compares _shapeKey with the key of the last build and runs
 * either _build or just the updaters in _refresh. Rows register their updaters through _bind
 * during _build, so both are replaced together. User gestures go the other way: to the
 * view-model's actions, to a pushed route, or to settingSubDisplay, the state that also selects
 * the pane beside the list.
 */
#include "view/settings/setting_screen.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/device_feature_config.h"
#include "model/device_settings.h"
#include "services/message_bar_host.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/my_slider.h"
#include "view/common/my_switch_list_tile.h"
#include "view/common/my_tooltip.h"
#include "view/navigation/navigator.h"
#include "view/settings/setting_screen_parts.h"
#include "view/settings/settings_slots.h"
#include "view/settings/settings_widgets.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

using namespace setting_parts;

SettingScreen::SettingScreen(const ControlContext& services, StateHolder<QColor>& primaryColor,
                             FirmwareUpdateService& firmware, QWidget* parent)
    : QWidget(parent), _services(services), _primaryColor(primaryColor), _firmware(firmware) {
    setObjectName(QStringLiteral("SettingScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    // Read before the watchers are set, so that the first published record already has a previous
    // one for _listen to compare with.
    _record = _services.vm.state();
    // Record changes draw through this callable, whereas the locale, colour and scale handlers
    // below call _rebuildIfNeeded directly, shown or not.
    _rebuildOnShow = bindOnShow(this, [this] { _rebuildIfNeeded(); });
    _services.vm.holder().watch(this, [this](const CorvaneModelPtr& next) { _onRecord(next); });
    _services.state.locale.watch(this, [this](const QString&) { _rebuildIfNeeded(); });
    _primaryColor.watch(this, [this](const QColor&) { _rebuildIfNeeded(); });
    // The pane state is not part of the shape key: it changes just which row is drawn as selected,
    // and the updaters do that.
    _services.state.settingSubDisplay.watch(this, [this](SettingSubDisplay) { _refresh(); });
    SizeExtension::onRescale(this, [this] {
        // An empty key equals no shape key, since those start with the layout's name, so the next
        // call has to build.
        _builtKey.clear();  // every scaled length is taken anew
        _rebuildIfNeeded();
    });
}

// Stops a lamp re-read that is still waiting for its delay, as its callback uses this object.
SettingScreen::~SettingScreen() { _reRead.cancel(); }

bool SettingScreen::isConnected(const CorvaneModel& r) {
    return r.neckspeakerConnected && r.transmitterConnectionState == QorConnectionState::ready;
}

double SettingScreen::shownAutoOffDuration(double minutes) { return std::clamp(minutes, 0.0, 20.0); }

// Zero is tested before the clamp, which would lift it to 1 and turn "OFF" into the lowest volume.
// Other values end up in 1 to 4: 0.3 gives 1 and 7 gives 4.
double SettingScreen::shownNotificationVolume(double level) { return level == 0 ? 0 : std::clamp(level, 1.0, 4.0); }

double SettingScreen::shownAudioDelay(double ms) { return std::clamp(ms, 0.0, 150.0); }

// Works in steps of 5: 7 / 5 = 1.4 rounds to 1 and gives 5, while 7.5 / 5 = 1.5 rounds to 2 and
// gives 10. Values below 2.5 round to 0 and read "OFF"; 35 is clamped to 20 first.
QString SettingScreen::autoOffDurationText(double minutes, const AppLocalizations& t) {
    const long n = roundHalfAway(shownAutoOffDuration(minutes) / 5) * 5;
    if (n < 1) return QStringLiteral("OFF");
    return t.settingsAutoOffOn(QString::number(n));
}

// The zero test uses the raw level, so 0.3 is not "OFF" but "1", the lowest value after the clamp;
// 2.5 rounds up to "3".
QString SettingScreen::notificationVolumeText(double level) {
    if (level == 0) return QStringLiteral("OFF");
    return QString::number(roundHalfAway(shownNotificationVolume(level)));
}

// Rounds to tens after the clamp: 44 gives "40 ms", 45 gives "50 ms" and 200 gives "150 ms".
QString SettingScreen::audioDelayText(double ms) {
    return QString::number(roundHalfAway(shownAudioDelay(ms) / 10) * 10) + QStringLiteral(" ms");
}

// Each part is clamped and rounded by itself, so 0, 44 and 200 give "USB 0 ms : HDMI 40 ms : TV
// 150 ms".
QString SettingScreen::audioDelaySummary(double usb, double hdmi, double tv) {
    return QStringLiteral("USB ") + audioDelayText(usb) + QStringLiteral(" : HDMI ") + audioDelayText(hdmi) +
           QStringLiteral(" : TV ") + audioDelayText(tv);
}

QString SettingScreen::chatSelectorText(ChatSelector s) {
    return choiceText(device_settings::chatSelectorSetting, static_cast<int>(s));
}

// The old record is held in a local while _record moves on, since _listen needs both. _listen runs
// at once, hidden or not; the drawing goes through _rebuildOnShow.
void SettingScreen::_onRecord(const CorvaneModelPtr& next) {
    const CorvaneModelPtr previous = _record;
    _record = next;
    _listen(previous, next);
    _rebuildOnShow();
}

// Compares two records of the same device. With a different uuid the fields may differ because
// another device was selected and not because a setting changed, so nothing is done; the same goes
// for a missing record on either side.
void SettingScreen::_listen(const CorvaneModelPtr& previous, const CorvaneModelPtr& next) {
    if (!previous || !next || previous->uuid != next->uuid) return;
    // The step from on to off counts, not the state, so further records that still say "off" do
    // not bring the message again. Without a home context the note is dropped.
    if (previous->autoOff && !next->autoOff) {
        if (MessageBarHost* host = _services.vm.homeContext()) {
            host->hideCurrentMessageBar();
            host->showMessageBar({AppLocalizations::of().settingsAutoOffNote(), 5, {}, {}});
        }
    }
    // _built is the record last drawn, so the feature test follows what the list shows and not the
    // incoming record.
    if (_built && DeviceFeatureConfig::isFeatureSupported(*_built, K::operationLampColor) && _lampOpen &&
        previous->ledIndex != next->ledIndex) {
        // A further change restarts the delay: index 0 to 1 and, 400 ms later, 1 to 2 lead to one
        // getPrimaryColor call, 1000 ms after the second change.
        _reRead.cancel();
        _reRead = scheduler().singleShot(lampReReadDelay, this, [this] { _services.vm.actions().getPrimaryColor(); });
    }
}

// Writes down what decides which rows exist and how they are built; equal keys mean the rows can
// stay and take new values in place. Anything new that adds, removes or restyles a row has to
// enter this key or be handled by an updater, or the list would keep its old form. The scale is
// not in it, which is why the rescale handler clears _builtKey.
QString SettingScreen::_shapeKey(const CorvaneModel& r) const {
    QString key = look().isPhoneScreen() ? QStringLiteral("phone") : QStringLiteral("desktop");
    key += AppLocalizations::of().localeName();
    key += QString::number(_primaryColor.value().rgba(), 16);
    // One digit per panel: the lamp panel open alone gives "|0001".
    key += QStringLiteral("|%1%2%3%4").arg(_audioDelayOpen).arg(_autoOffDurationOpen).arg(_notificationVolumeOpen).arg(_lampOpen);
    // Without a connection no device row is built, so model and gates are left out and a change in
    // them causes no rebuild.
    if (!isConnected(r)) return key + QStringLiteral("|off");
    key += QStringLiteral("|%1").arg(int(r.model));
    // One digit per table row, in the table's order: records of one model that offer the same rows
    // give the same digits even when their other values differ.
    for (const DeviceRow& row : _deviceRows()) key += row.offered(r) ? QLatin1Char('1') : QLatin1Char('0');
    return key;
}

void SettingScreen::_rebuildIfNeeded() {
    // With no record yet a default one stands in, so that _build can dereference _record without a
    // test.
    const CorvaneModelPtr record = _record ? _record : std::make_shared<CorvaneModel>();
    _record = record;
    // _content is null before the first build, when there are no rows to update whatever the key
    // says.
    if (_content && _shapeKey(*record) == _builtKey) {
        _refresh();
        return;
    }
    _build();
}

// The object name is what rowNames and row find the row by. Needs _content with its layout in
// place, which _build sets up before it adds the first row.
void SettingScreen::_addRow(QWidget* row, const QString& name) {
    row->setObjectName(name);
    row->setParent(_content);
    _content->layout()->addWidget(row);
}

// An updater may hold plain pointers to rows, so it has to belong to the current _content.
void SettingScreen::_bind(std::function<void(const CorvaneModel&)> update) { _updaters.push_back(std::move(update)); }

// Resets the choice of pane; the watchers of this state then take the selection off the rows and
// put the hint in the pane.
void SettingScreen::_setPaneInit() { _services.state.settingSubDisplay.set(SettingSubDisplay::init); }

// Does nothing when no Navigator is found for this widget.
void SettingScreen::_push(const QString& route) {
    if (Navigator* nav = Navigator::of(this)) nav->pushNamed(route);
}

void SettingScreen::_build() {
    ++_buildCount;
    // Dropped first, because the updaters hold plain pointers to rows that go with the old
    // content.
    _updaters.clear();
    if (_content) {
        // The old content leaves the layout and is hidden at once, so it takes no room beside the
        // new one, but it is deleted later: a rebuild can start in the tap handler of one of its
        // own panels, which has to return first.
        _column->removeWidget(_content);
        _content->hide();
        _content->deleteLater();
    }
    _content = new QWidget(this);
    auto* col = new QVBoxLayout(_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    _column->addWidget(_content);

    const CorvaneModel& record = *_record;
    const AppLocalizations& t = AppLocalizations::of();
    _addRow(makeNewFirmwareBannerSlot(_services, _firmware, nullptr), QStringLiteral("banner"));
    _addRow(settingsSectionTitle(t.settingsAction()), QStringLiteral("section.action"));
    _addNavigationRows(t);
    _addRow(settingsDivider(), QStringLiteral("divider"));
    // The same test as in _shapeKey, so a change of connection changes the key and leads back
    // here.
    if (isConnected(record)) {
        _addRow(settingsSectionTitle(t.settingsSystem()), QStringLiteral("section.system"));
        _addDeviceRows(record, t);
        _addRow(settingsDivider(), QStringLiteral("divider"));
    }
    _addRow(settingsSectionTitle(t.settingsHelp()), QStringLiteral("section.help"));
    _addHelpRows(record, t);
    auto* end = new QWidget;
    end->setFixedHeight(50);
    _addRow(end, QStringLiteral("end"));

    _builtKey = _shapeKey(record);
    _refresh();
    // Shown last, when the updaters have already put the values in.
    _content->show();
}

// Brings the existing rows up to _record without making or removing any. An updater must not start
// a rebuild: _build clears _updaters, which this loop would still be walking.
void SettingScreen::_refresh() {
    if (!_content || !_record) return;
    _built = _record;
    for (const auto& update : _updaters) update(*_record);
}

// Registering a device pushes a page in both layouts, whereas choosing another one pushes a page
// on a phone and switches the pane otherwise.
void SettingScreen::_addNavigationRows(const AppLocalizations& t) {
    auto* plus = new IconGlyph(SettingsIcons::addCircleOutline, SizeExtension::wMax(24), QColor::fromRgba(0xE6FFFFFF));
    _addRow(new SettingsNavigationRow(t.settingsRegisterDevice(), [this] {
                _push(QStringLiteral("/home/add_device/top"));
                _setPaneInit();
            }, plus),
            QStringLiteral("nav.registerDevice"));
    auto* another = new SettingsNavigationRow(t.settingsUseAnotherDevice(), [this] {
        if (look().isPhoneScreen()) _push(QStringLiteral("/home/select_device"));
        else _services.state.settingSubDisplay.set(SettingSubDisplay::selectDevice);
    });
    _addRow(another, QStringLiteral("nav.useAnotherDevice"));
    _bind([this, another](const CorvaneModel&) {
        // On a phone the tap opens a page, so no row is marked there even if the pane state still
        // says selectDevice.
        another->setSelected(!look().isPhoneScreen() && _services.state.settingSubDisplay.value() == SettingSubDisplay::selectDevice,
                             selectionColor(_primaryColor));
    });
    _addRow(new SettingsNavigationRow(t.settingsTwoNeckSpeakers(), [this] {
                _push(QStringLiteral("/home/pairing_guidance/top"));
                _setPaneInit();
            }),
            QStringLiteral("nav.pairingGuidance"));
}

// Ties a tile to one field of the record in both directions: the updater moves the switch when a
// record arrives, and the handler passes on the user's change and resets the pane.
QWidget* SettingScreen::_switchRow(const QString& label, const QString& description,
                                   std::function<bool(const CorvaneModel&)> field, std::function<void(bool)> change) {
    auto* tile = new MySwitchListTile(plainLabel(label, MyTextStyles::displayPhoneEditLabel()), field(*_record), {});
    // The tile lets taps through its title; the information icon stands beside it so it still gets the hover.
    if (auto* row = qobject_cast<QHBoxLayout*>(tile->layout())) {
        // The title gives up its stretch so that the icon at index 1 stands right beside it; the
        // new stretch at index 2 takes the free width and pushes the switch to the far end.
        row->setStretch(0, 0);
        auto* info = new MyTooltipInfoIcon(description, tile);
        info->setObjectName(QStringLiteral("info"));
        row->insertWidget(1, info, 0, Qt::AlignVCenter);
        row->insertStretch(2, 1);
        row->setSpacing(6);
    }
    tile->setOnChanged([this, change = std::move(change)](bool value) {
        change(value);
        _setPaneInit();
    });
    // field is moved away here, so the direct call that gives the tile its first value has to come
    // before this line.
    _bind([tile, field = std::move(field)](const CorvaneModel& m) { tile->setValue(field(m)); });
    return tile;
}

// Makes a collapsible row whose open state survives rebuilds if openFlag is given. The handler
// keeps that pointer, so the flag has to outlive the panel, as a member of this screen does.
QWidget* SettingScreen::_panel(const QString& label, const QString& description, QWidget* value, QWidget* body,
                               bool* openFlag, std::function<void()> onOpen) {
    const bool open = openFlag ? *openFlag : false;
    auto* panel = new SettingsExpansionPanel(labelWithInfo(label, description), value, body, open,
                                             [this, openFlag, onOpen = std::move(onOpen)](bool nowOpen) {
                                                 _setPaneInit();
                                                 // Runs on opening, not on closing, and before the
                                                 // rebuild, while the flag still holds the old state.
                                                 if (nowOpen && onOpen) onOpen();
                                                 // A panel without a flag causes no rebuild here and
                                                 // is made closed again when something else rebuilds
                                                 // the list.
                                                 if (!openFlag) return;
                                                 *openFlag = nowOpen;
                                                 _rebuildIfNeeded();  // the old rows go after this tap
                                             });
    return panel;
}

// The selected speaker's rows, top to bottom. Each row is offered where any of its features is and, for the row
// of a table entry, where the entry is; the list and its shape key read the same gates.
std::vector<SettingScreen::DeviceRow> SettingScreen::_deviceRows() {
    using R = DeviceRow;
    using T = const AppLocalizations&;
    using device_settings::gateOf;
    // The two powerOnSound rows change the same setting; their different gates decide which
    // wording is offered. Rows without gates of their own, such as "switch.lighting", rely on
    // their table entry, while dividers and section titles have no entry and so carry gates
    // themselves.
    return {
        {.kind = R::Kind::custom, .name = "switch.autoOff", .gates = gateOf(K::autoOff), .add = &SettingScreen::_addAutoOffSwitch},
        {.kind = R::Kind::custom, .name = "panel.autoOffDuration", .gates = gateOf(K::autoOffAdvanced),
         .add = &SettingScreen::_addAutoOffDurationPanel},
        {.kind = R::Kind::onOff, .name = "switch.lighting", .onOff = &device_settings::lighting,
         .label = [](T t) { return t.settingsLightingSettings(); }, .description = [](T t) { return t.settingsLightingDescription(); }},
        {.kind = R::Kind::onOff, .name = "switch.selectorIndication", .gates = gateOf(K::selectorNameNotification),
         .onOff = &device_settings::powerOnSound, .label = [](T t) { return t.settingsSelectorIndication(); },
         .description = [](T t) { return t.settingsSelectorIndicationDescription(); }},
        {.kind = R::Kind::onOff, .name = "switch.startupSound", .gates = gateOf(K::powerOnSound),
         .onOff = &device_settings::powerOnSound, .label = [](T t) { return t.settingsStartupSound(); },
         .description = [](T t) { return t.settingsStartupSoundDescription(); }},
        {.kind = R::Kind::custom, .name = "panel.notificationVolume", .gates = gateOf(K::operationSoundLevel),
         .add = &SettingScreen::_addNotificationVolumePanel},
        {.kind = R::Kind::custom, .name = "panel.indicatorLamp", .gates = gateOf(K::operationLampColor),
         .add = &SettingScreen::_addLampPanel},
        {.kind = R::Kind::custom, .name = "panel.audioDelay", .gates = gateOf(K::selector), .add = &SettingScreen::_addAudioDelayPanel},
        {.kind = R::Kind::divider, .name = "divider", .gates = gateOf(K::bluetooth)},
        {.kind = R::Kind::section, .name = "section.connect", .gates = gateOf(K::bluetooth),
         .label = [](T t) { return t.settingsConnect(); }},
        {.kind = R::Kind::onOff, .name = "switch.btAutoConnect", .onOff = &device_settings::btAutoConnect,
         .label = [](T t) { return t.settingsBtAutoConnect(); }, .description = [](T t) { return t.settingsBtAutoConnectDescription(); }},
        {.kind = R::Kind::choices, .name = "panel.preferredChat", .value = &device_settings::chatSelectorSetting,
         .label = [](T t) { return t.settingsPreferredChat(); },
         .description = [](T t) { return t.settingsPreferredChatDescription(); }, .choicePrefix = "chat"},
        {.kind = R::Kind::divider, .name = "divider", .gates = gateOf(K::hdmi)},
        {.kind = R::Kind::section, .name = "section.hdmi", .gates = gateOf(K::hdmi), .label = [](T) { return QStringLiteral("HDMI"); }},
        {.kind = R::Kind::onOff, .name = "switch.hdmiControl", .onOff = &device_settings::cecOnOff,
         .label = [](T) { return QStringLiteral("HDMI Control"); },
         .description = [](T t) { return t.settingsHdmiControlDescription(); }},
    };
}

// The tests add up: a row with both gates and an entry has to pass both. A row with neither would
// be offered for every record.
bool SettingScreen::DeviceRow::offered(const CorvaneModel& record) const {
    if (gates && !device_settings::offeredBy(gates, record)) return false;
    if (onOff && !onOff->offered(record)) return false;
    if (value && !value->offered(record)) return false;
    return true;
}

// Which members of a row have to be set depends on its kind, and they are used here without a
// test: a section needs label, an on/off row needs label, description and onOff, and a custom row
// needs add.
void SettingScreen::_addDeviceRows(const CorvaneModel& record, const AppLocalizations& t) {
    auto& vm = _services.vm;
    for (const DeviceRow& row : _deviceRows()) {
        if (!row.offered(record)) continue;
        const QString name = QString::fromLatin1(row.name);
        switch (row.kind) {
            case DeviceRow::Kind::divider: _addRow(settingsDivider(), name); break;
            case DeviceRow::Kind::section: _addRow(settingsSectionTitle(row.label(t)), name); break;
            case DeviceRow::Kind::onOff: {
                // Refers to the setting's entry and not to the row: the vector of rows is gone
                // after the loop, while the switch's lambdas go on using the entry.
                const DeviceSwitch& entry = *row.onOff;
                _addRow(_switchRow(row.label(t), row.description(t),
                                   [&entry](const CorvaneModel& m) { return m.*entry.field; },
                                   [&vm, &entry](bool v) { vm.actions().setSwitch(entry, v); }),
                        name);
                break;
            }
            case DeviceRow::Kind::choices: _addChoicesPanel(row, t); break;
            case DeviceRow::Kind::custom: (this->*row.add)(record, t); break;
        }
    }
}

// Product information is listed just for a connected speaker, between the two rows that are there
// in any case.
void SettingScreen::_addHelpRows(const CorvaneModel& record, const AppLocalizations& t) {
    struct Pane {
        const char* name;
        QString title;
        const char* route;
        SettingSubDisplay pane;
    };
    std::vector<Pane> panes{{"nav.helpWebsite", t.settingsHelpWebsite(), "/home/help_website", SettingSubDisplay::helpWebsite}};
    if (isConnected(record))
        panes.push_back({"nav.productInfo", t.settingsProductInformation(), "/home/product_info", SettingSubDisplay::productInfo});
    panes.push_back({"nav.aboutApp", t.settingsAboutThisApp(), "/home/about_app", SettingSubDisplay::aboutApp});
    for (const Pane& p : panes) {
        // Copied out of the entry, because the vector ends with this method and the handlers run
        // later.
        const QString route = QString::fromLatin1(p.route);
        const SettingSubDisplay pane = p.pane;
        auto* row = new SettingsNavigationRow(p.title, [this, route, pane] {
            if (look().isPhoneScreen()) _push(route);
            else _services.state.settingSubDisplay.set(pane);
        });
        _addRow(row, QString::fromLatin1(p.name));
        _bind([this, row, pane](const CorvaneModel&) {
            row->setSelected(!look().isPhoneScreen() && _services.state.settingSubDisplay.value() == pane, selectionColor(_primaryColor));
        });
    }
}

// Layout items without a widget, such as spacings, are skipped.
QStringList SettingScreen::rowNames() const {
    QStringList names;
    if (!_content) return names;
    auto* l = _content->layout();
    for (int i = 0; i < l->count(); ++i)
        if (QWidget* w = l->itemAt(i)->widget()) names << w->objectName();
    return names;
}

// Gives the first match from the top. For "divider", a name several rows share, that is the one
// below the navigation rows.
QWidget* SettingScreen::row(const QString& name) const {
    if (!_content) return nullptr;
    auto* l = _content->layout();
    for (int i = 0; i < l->count(); ++i)
        if (QWidget* w = l->itemAt(i)->widget(); w && w->objectName() == name) return w;
    return nullptr;
}
