// The settings list's panels for the device's values: the auto-off duration, the notification volume, the
// indicator lamp, the audio delays and the choices of a value setting.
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

namespace {
// A choice line: its text and the selected and unselected marks, of which the binding shows one.
TapArea* choiceLine(const QString& text, std::function<void()> onTap, QWidget* parent, QWidget** on, QWidget** off) {
    // Both marks are handed back through on and off. They start out alike, so the caller has to
    // bind their visibility before the line makes sense.
    auto* line = new TapArea(std::move(onTap), parent);
    line->setAccessibleName(text);
    line->setMinimumHeight(48);
    auto* l = new QHBoxLayout(line);
    l->setContentsMargins(0, 0, 16, 0);
    auto* name = plainLabel(text, MyTextStyles::displayPhoneEditLabel(), line);
    // The label and the marks let the mouse through, so the whole line acts as one tap target.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(name, 1);
    const double w = SizeExtension::wMax(24);
    // The two marks share one box. A hidden widget takes no room in a layout, so whichever mark is
    // shown stands in the same place at the right edge.
    auto* marks = new QWidget(line);
    marks->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* ml = new QHBoxLayout(marks);
    ml->setContentsMargins(0, 0, 0, 0);
    *on = Assets::images.a082001RadioButtonSelect.image(w, w, look().myColorPrimary());
    (*on)->setObjectName(QStringLiteral("selectedMark"));
    *off = Assets::images.a083001RadioButtonUnselect.image(w, w);
    (*off)->setObjectName(QStringLiteral("unselectedMark"));
    // The images are made without a parent; the box takes ownership of them here.
    for (QWidget* m : {*on, *off}) {
        m->setParent(marks);
        ml->addWidget(m);
    }
    l->addWidget(marks);
    return line;
}
}  // namespace

// The row gets a reader and a writer instead of a start value, so the record passed in is not
// needed.
void SettingScreen::_addAutoOffSwitch(const CorvaneModel&, const AppLocalizations& t) {
    auto& vm = _services.vm;
    _addRow(_switchRow(t.settingsAutoOff(), t.settingsAutoOffDescription(),
                       [](const CorvaneModel& m) { return m.autoOff; }, [&vm](bool v) { vm.actions().updateAutoOff(v); }),
            QStringLiteral("switch.autoOff"));
}

// Width of the value beside a slider; the panels that use it pass it on to sliderWithValue.
double SettingScreen::_valueBox() { return SizeExtension::wMax(look().isPhoneScreen() ? 100 : 80); }

// The record gives only the slider's first position. After that the bound function sets the
// header, the value and the slider from the model, so what is shown follows the record and not the
// last slider movement.
void SettingScreen::_addAutoOffDurationPanel(const CorvaneModel& record, const AppLocalizations& t) {
    auto& vm = _services.vm;
    const double valueBox = _valueBox();

    auto* header = valueLabel();
    // "ON(20 min)" is wider than the 80 box at the design size: it shrinks to fit instead of being cut.
    auto* text = new FittedTextLabel(MyTextStyles::displayPhoneEditLabel(), Qt::AlignCenter);
    text->setObjectName(QStringLiteral("sliderValue"));
    // The scale runs from 0 to 20 in steps of 5. The first callback sends the value as it comes,
    // the second the nearest step: 12 / 5 = 2.4 rounds to 2 and sends 10, while 13 / 5 = 2.6
    // rounds to 3 and sends 15.
    auto* slider = new MySlider(
        shownAutoOffDuration(record.autoOffDuration),
        [&vm](double v) { vm.actions().setValue(device_settings::autoOffDuration, v); },
        [&vm](double v) { vm.actions().setValue(device_settings::autoOffDuration, double(roundHalfAway(v / 5) * 5)); },
        0, 20, 5, true);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setAccessibleName(t.settingsAutoOff());
    // The localizations are asked for on each call and t is not captured, so the binding does not
    // depend on the reference this method was given. The widgets are captured as plain pointers
    // and must live as long as the binding.
    _bind([header, text, slider](const CorvaneModel& m) {
        const QString s = autoOffDurationText(m.autoOffDuration, AppLocalizations::of());
        header->setText(s);
        text->setText(s);
        slider->setValue(shownAutoOffDuration(m.autoOffDuration));
    });
    // The open state is a member of the screen and the panel gets its address, so it does not go
    // away with the panel when the rows are built again.
    _addRow(_panel(t.settingsAutoOff(), t.settingsAutoOffDurationDescription(), header,
                   indented(sliderWithValue(slider, text, valueBox), 30, 16), &_autoOffDurationOpen),
            QStringLiteral("panel.autoOffDuration"));
}

// Works like the auto-off duration panel, but on a scale from 1 to 4 in steps of 1, and both
// callbacks send the slider's value as it is.
void SettingScreen::_addNotificationVolumePanel(const CorvaneModel& record, const AppLocalizations& t) {
    auto& vm = _services.vm;
    const double valueBox = _valueBox();

    auto* header = valueLabel();
    auto* text = valueLabel(Qt::AlignCenter);
    auto* slider = new MySlider(
        shownNotificationVolume(record.opSoundLevel),
        [&vm](double v) { vm.actions().setValue(device_settings::opSoundLevel, v); },
        [&vm](double v) { vm.actions().setValue(device_settings::opSoundLevel, v); }, 1, 4, 1, true);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setAccessibleName(t.settingsNotificationVolume());
    // The start value and the later updates both go through shownNotificationVolume, so the slider
    // follows one rule from the beginning. The texts are made from the stored level instead.
    _bind([header, text, slider](const CorvaneModel& m) {
        const QString s = notificationVolumeText(m.opSoundLevel);
        header->setText(s);
        text->setText(s);
        slider->setValue(shownNotificationVolume(m.opSoundLevel));
    });
    _addRow(_panel(t.settingsNotificationVolume(), t.settingsNotificationVolumeDescription(), header,
                   indented(sliderWithValue(slider, text, valueBox), 30, 16), &_notificationVolumeOpen),
            QStringLiteral("panel.notificationVolume"));
}

void SettingScreen::_addLampPanel(const CorvaneModel&, const AppLocalizations& t) {
    auto& vm = _services.vm;

    // Seen from the front: the slider left of the picture sets the right lamp, and the other the left.
    auto lampSlider = [this, &vm, &t](Side side) {
        // The index is read when a slider moves, not when it is made, so a write goes to the LED
        // of the record in _built at that moment; without a record it is 0.
        auto ledIndex = [this] { return _built ? _built->ledIndex : 0; };
        auto* s = new MySlider(
            2, [&vm, side, ledIndex](double v) { vm.actions().setPrimaryColorSetting(ledIndex(), side, v); },
            [&vm, side, ledIndex](double v) {
                vm.actions().setPrimaryColorSetting(ledIndex(), side, double(roundHalfAway(v)));
            },
            0, 4, 1, true);
        // The slider starts at 2, the middle of 0 to 4, until the binding gives it the device's
        // level. Its second callback rounds to whole levels: 2.6 is sent as 3.
        s->setCentreTrack(true);
        // Both names follow the lamp and not the place on the screen: "lampRight" is the slider to
        // the left of the picture.
        s->setObjectName(side == Side::right ? QStringLiteral("lampRight") : QStringLiteral("lampLeft"));
        s->setAccessibleName(t.a11yNamed(t.settingsIndicatorLamp(), side == Side::right ? t.a11yRight() : t.a11yLeft()));
        return s;
    };
    auto* right = lampSlider(Side::right);
    auto* left = lampSlider(Side::left);
    // In the levels, index 0 is the left lamp and index 1 the right. Levels of 1 and 3 put the
    // slider left of the picture at 3 and the other at 1. Without levels both stand in the middle,
    // at 2.
    _bind([right, left](const CorvaneModel& m) {
        const auto* levels = lampLevels(m);
        right->setValue(levels ? (*levels)[1] : 2);
        left->setValue(levels ? (*levels)[0] : 2);
    });
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // The sliders were made without a parent. The row takes them over, and equal stretch on both
    // sides keeps the picture in the middle.
    right->setParent(row);
    l->addWidget(right, 1);
    l->addSpacing(int(std::lround(SizeExtension::wMax(16))));
    const double pictureWidth = SizeExtension::wMax(100);
    // The height is three quarters of the width, so 100 wide gives 75 high before scaling.
    QWidget* picture = Assets::images.a803Neckspeaker.image(pictureWidth, pictureWidth * 0.75);
    picture->setParent(row);
    picture->setObjectName(QStringLiteral("neckspeakerPicture"));
    l->addWidget(picture, 0, Qt::AlignVCenter);
    l->addSpacing(int(std::lround(SizeExtension::wMax(16))));
    left->setParent(row);
    l->addWidget(left, 1);
    // There is no header value, as two lamp levels have no single text here. The last argument is
    // a function that requests the lamp colour from the device, which the other panels in these
    // methods do not need.
    _addRow(_panel(t.settingsIndicatorLamp(), t.settingsIndicatorLampDescription(), nullptr, indented(row, 30, 20),
                   &_lampOpen, [&vm] { vm.actions().getPrimaryColor(); }),
            QStringLiteral("panel.indicatorLamp"));
}

// The three inputs differ only in their label and their DeviceValue, so one loop builds each line,
// and the entry does both the reading and the writing. The header sums up all three delays.
void SettingScreen::_addAudioDelayPanel(const CorvaneModel& record, const AppLocalizations& t) {
    auto& vm = _services.vm;

    auto* summary = new FittedTextLabel(MyTextStyles::displayPhoneEditLabel(), Qt::AlignRight | Qt::AlignVCenter);
    summary->setObjectName(QStringLiteral("value"));
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    std::vector<std::function<void(const CorvaneModel&)>> updates;
    struct Input {
        const char* label;
        const DeviceValue* entry;
    };
    for (const Input& in : {Input{"USB", &device_settings::usbAudioDelay}, Input{"HDMI", &device_settings::hdmiAudioDelay},
                            Input{"TV", &device_settings::tvAudioDelay}}) {
        auto* line = new QWidget(body);
        auto* l = new QHBoxLayout(line);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* name = plainLabel(QString::fromLatin1(in.label), MyTextStyles::displayPhoneEditLabel(), line);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->addWidget(name, 1);
        l->addSpacing(24);
        // The callbacks and the binding capture this by reference. It names the entry in
        // device_settings and not the loop's Input, so it stays valid after the loop has ended.
        const DeviceValue& entry = *in.entry;
        // The scale runs from 0 to 150 in steps of 10. The second callback rounds to a step: 47 /
        // 10 = 4.7 becomes 5 and sends 50.
        auto* slider = new MySlider(
            shownAudioDelay(entry.get(record)), [&vm, &entry](double v) { vm.actions().setValue(entry, v); },
            [&vm, &entry](double v) { vm.actions().setValue(entry, double(roundHalfAway(v / 10) * 10)); }, 0, 150,
            10, true, line);
        slider->setObjectName(QStringLiteral("delay") + QString::fromLatin1(in.label));
        slider->setAccessibleName(t.a11yNamed(t.settingsAudioDelay(), QString::fromLatin1(in.label)));
        l->addWidget(slider, 5);
        l->addSpacing(24);
        auto* value = valueLabel(Qt::AlignRight | Qt::AlignVCenter);
        value->setParent(line);
        // With a fixed width for the value and the same 1 to 5 stretch in each line, the three
        // sliders line up however long the value texts are.
        value->setFixedWidth(int(std::lround(SizeExtension::wMax(55))));
        l->addWidget(value);
        rows->addWidget(line);
        // The slider gets the delay as changed by shownAudioDelay, but the text is made from the
        // stored value, so the two need not agree for a value off the slider's scale.
        _bind([slider, value, &entry](const CorvaneModel& m) {
            slider->setValue(shownAudioDelay(entry.get(m)));
            value->setText(audioDelayText(entry.get(m)));
        });
    }
    // Bound apart from the lines because it needs all three delays at once.
    _bind([summary](const CorvaneModel& m) {
        summary->setText(audioDelaySummary(m.usbAudioDelay, m.hdmiAudioDelay, m.tvAudioDelay));
    });
    _addRow(_panel(t.settingsAudioDelay(), t.settingsAudioDelayDescription(), summary, indented(body, 30, 16),
                   &_audioDelayOpen),
            QStringLiteral("panel.audioDelay"));
}

// A value setting's choices: always built closed; a choice neither closes it nor changes the pane. The
// header shows the choice the device is sent for the value (a value outside the choices, kept as the device
// gave it, shows as the choice with its request byte, else as its number).
void SettingScreen::_addChoicesPanel(const DeviceRow& row, const AppLocalizations& t) {
    auto& vm = _services.vm;
    // The bindings and tap handlers below hold this reference, so the entry row.value points to
    // must outlive the panel.
    const DeviceValue& entry = *row.value;
    const QString prefix = QString::fromLatin1(row.choicePrefix) + QLatin1Char('.');
    const bool phone = look().isPhoneScreen();
    auto* current = valueLabel();
    QWidget* title = labelWithInfo(row.label(t), row.description(t));
    QWidget* headerValue = current;
    if (phone) {
        // The choice stands on its own line below the label.
        auto* stack = new QWidget;
        auto* v = new QVBoxLayout(stack);
        v->setContentsMargins(0, 0, 0, 0);
        title->setParent(stack);
        v->addWidget(title);
        current->setParent(stack);
        v->addWidget(current);
        // From here the stack is the title and already contains the value label. The header value
        // is cleared so that the same label is not placed a second time.
        title = stack;
        headerValue = nullptr;
    }
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const DeviceChoice& choice : entry.choices) {
        // Copied so that the handlers hold a plain number and nothing that belongs to the loop.
        const int value = choice.value;
        QWidget* on = nullptr;
        QWidget* off = nullptr;
        auto* line = choiceLine(t.text(choice.textKey), [&vm, &entry, value] { vm.actions().setValue(entry, value); },
                                body, &on, &off);
        line->setObjectName(prefix + QLatin1String(choice.key));
        rows->addWidget(line);
        // Only an exact match is marked. For a stored value outside the choices no line is
        // selected, even when the header names a choice through its request byte. The checked
        // state is set with the marks so that the two always agree.
        _bind([line, on, off, &entry, value](const CorvaneModel& m) {
            on->setVisible(entry.get(m) == value);
            off->setVisible(entry.get(m) != value);
            line->setCheckedState(entry.get(m) == value);
        });
    }
    _bind([current, &entry](const CorvaneModel& m) {
        current->setText(choiceText(entry, static_cast<int>(entry.get(m))));
    });
    // The panel starts closed and its open state is not kept in a member, unlike in the panels
    // above. Opening and closing alike call _setPaneInit.
    auto* panel = new SettingsExpansionPanel(title, headerValue, indented(body, 30, 0), false,
                                             [this](bool) { _setPaneInit(); });
    panel->setValueAlwaysShown(true);
    _addRow(panel, QString::fromLatin1(row.name));
}

// Looks for the value itself first, so a choice always shows its own text even if another one
// shares its request byte. Only then does the request byte decide: with choices 0 and 1 and a
// stored 3 whose request equals that of 1, the text of 1 is returned. If nothing matches, the
// result is "3".
QString SettingScreen::choiceText(const DeviceValue& entry, int value) {
    const AppLocalizations& t = AppLocalizations::of();
    for (const DeviceChoice& c : entry.choices)
        if (c.value == value) return t.text(c.textKey);
    for (const DeviceChoice& c : entry.choices)
        if (entry.toRequest(c.value) == entry.toRequest(value)) return t.text(c.textKey);
    return QString::number(value);
}
