#pragma once
// The settings list of both layouts: the new-firmware banner, the "Action" rows, the selected speaker's
// remaining settings (only while it is connected, each behind its feature gate), the TK-VRM40's connection
// and HDMI rows, and the "Help" rows. Device settings change only through the control view-model, and only
// on a user's gesture: a record change moves the controls and sends nothing.
//
// The list is rebuilt when its set of rows changes (connection, model, feature gates, open panels, layout,
// language, theme colour); any other record change updates the controls in place, so a slider keeps its
// gesture while the record it moves is published.
#include <functional>
#include <vector>

#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include "model/corvane_model.h"
#include "platform/scheduler.h"
#include "platform/state_holder.h"
#include "view/util/control_context.h"

class AppLocalizations;
struct DeviceSwitch;
struct DeviceValue;
class FirmwareUpdateService;

class SettingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr Millis lampReReadDelay{1000};

    // primaryColor: the selection colour and the list is rebuilt in a new one; firmware: the banner's update.
    SettingScreen(const ControlContext& services, StateHolder<QColor>& primaryColor, FirmwareUpdateService& firmware,
                  QWidget* parent = nullptr);
    ~SettingScreen() override;

    // The object names of the list's rows, top to bottom ("banner", "section.action", "nav.registerDevice",
    // "switch.autoOff", "panel.autoOffDuration", "divider", ...).
    QStringList rowNames() const;
    // The row with that object name, or null.
    QWidget* row(const QString& name) const;

    bool audioDelayOpen() const { return _audioDelayOpen; }
    bool autoOffDurationOpen() const { return _autoOffDurationOpen; }
    bool notificationVolumeOpen() const { return _notificationVolumeOpen; }
    bool lampOpen() const { return _lampOpen; }
    // How often the list was rebuilt (not counting in-place updates).
    int buildCount() const { return _buildCount; }

    // A device value outside its slider's range is shown as the nearest value the slider offers (the text and
    // the thumb agree); what is stored and sent stays as it is. The notification volume's 0 stays "OFF".
    static double shownAutoOffDuration(double minutes);
    static double shownNotificationVolume(double level);
    static double shownAudioDelay(double ms);
    // Value texts, of the shown values. Rounding is half away from zero.
    static QString autoOffDurationText(double minutes, const AppLocalizations& texts);
    static QString notificationVolumeText(double level);
    static QString audioDelaySummary(double usb, double hdmi, double tv);
    static QString audioDelayText(double ms);
    static QString chatSelectorText(ChatSelector selector);
    // The text of a value setting's value: its choice's, that of the choice with its request byte, or the number
    // (a value the device gave outside the choices).
    static QString choiceText(const DeviceValue& entry, int value);
    // Connected in this list's sense: neck speaker linked and transmitter ready.
    static bool isConnected(const CorvaneModel& record);

private:
    void _onRecord(const CorvaneModelPtr& next);
    void _listen(const CorvaneModelPtr& previous, const CorvaneModelPtr& next);
    QString _shapeKey(const CorvaneModel& record) const;
    void _rebuildIfNeeded();
    // The rebuild of a new record, once the screen shows (at once when it is on screen).
    std::function<void()> _rebuildOnShow;
    void _build();
    void _refresh();
    void _setPaneInit();
    void _push(const QString& route);
    void _addRow(QWidget* row, const QString& name);
    void _bind(std::function<void(const CorvaneModel&)> update);

    // Rows.
    void _addNavigationRows(const AppLocalizations& t);
    // One row of the selected speaker's settings: a divider, a section title, the row of an on/off or a
    // value setting of the table, or a row of its own.
    struct DeviceRow {
        enum class Kind { divider, section, onOff, choices, custom };
        Kind kind;
        const char* name;                                     // the row's object name
        uint32_t gates = 0;                                   // the features that offer it (any); 0: no gate
        const DeviceSwitch* onOff = nullptr;                  // its on/off setting
        const DeviceValue* value = nullptr;                   // its value setting
        QString (*label)(const AppLocalizations&) = nullptr;  // the title
        QString (*description)(const AppLocalizations&) = nullptr;
        void (SettingScreen::*add)(const CorvaneModel&, const AppLocalizations&) = nullptr;  // a row of its own
        const char* choicePrefix = nullptr;                   // object names of the choices: "<prefix>.<key>"
        bool offered(const CorvaneModel& record) const;
    };
    static std::vector<DeviceRow> _deviceRows();
    void _addDeviceRows(const CorvaneModel& record, const AppLocalizations& t);
    void _addAutoOffSwitch(const CorvaneModel& record, const AppLocalizations& t);
    void _addAutoOffDurationPanel(const CorvaneModel& record, const AppLocalizations& t);
    void _addNotificationVolumePanel(const CorvaneModel& record, const AppLocalizations& t);
    void _addLampPanel(const CorvaneModel& record, const AppLocalizations& t);
    void _addAudioDelayPanel(const CorvaneModel& record, const AppLocalizations& t);
    void _addChoicesPanel(const DeviceRow& row, const AppLocalizations& t);
    static double _valueBox();
    void _addHelpRows(const CorvaneModel& record, const AppLocalizations& t);
    QWidget* _switchRow(const QString& label, const QString& description, std::function<bool(const CorvaneModel&)> field,
                        std::function<void(bool)> change);
    QWidget* _panel(const QString& label, const QString& description, QWidget* value, QWidget* body, bool* openFlag,
                    std::function<void()> onOpen = {});

    ControlContext _services;
    StateHolder<QColor>& _primaryColor;
    FirmwareUpdateService& _firmware;
    QVBoxLayout* _column;
    QPointer<QWidget> _content;
    std::vector<std::function<void(const CorvaneModel&)>> _updaters;
    CorvaneModelPtr _record;   // the record the list shows now
    CorvaneModelPtr _built;    // the record of the last build or update
    QString _builtKey;
    TimerHandle _reRead;
    bool _audioDelayOpen = false;
    bool _autoOffDurationOpen = false;
    bool _notificationVolumeOpen = false;
    bool _lampOpen = false;
    int _buildCount = 0;
};
