#pragma once
// The diagnostic page, a section of the home pages while diagnostic mode is on: the application's, the
// system's and the selected speaker system's versions (copied to the clipboard on request, with or without
// the whole device record), the TK-VRM40's internal log saved to a file, and two service panels: a free lamp
// colour picker and firmware switches that force the new-firmware banner or the update of single chips.
#include <tuple>
#include <vector>

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "model/corvane_model.h"
#include "view/util/page_services.h"

class ColorPicker;
class DeviceSelectDropdownButtonMenu;
class MySwitchListTile;
class QLabel;
class QVBoxLayout;

class DiagnosticScreen : public QWidget {
    Q_OBJECT
public:
    explicit DiagnosticScreen(const PageServices& services, bool isPhoneLayout = false, QWidget* parent = nullptr);

    static constexpr QRgb initialPickerColor = 0xFF443A49;
    static QString osName();
    static QString osVersion();
    static QString modelNumber(const CorvaneModel& m);
    static QString transmitterText(const CorvaneModel& m);
    // Label and value of the ten information rows, in order (labels of the current language).
    static std::vector<std::pair<QString, QString>> informationRows(const CorvaneModel& m);
    // The text both copy actions use: "label : value" per row, a line break for a row without a label.
    static QString versionText(const CorvaneModel& m);
    // RRGGBB in upper case, each channel × 255 truncated.
    static QString hexOf(const CorvaneColor& c);
    // "vrm40_log" + local time yyyyMMddHHmmss + ".txt".
    static QString defaultLogFileName(const QDateTime& now);

    void copyVersionInfo();
    void copyDebugInfo();
    void downloadLog();
    void setLampPanelOpen(bool open);
    void setFirmwarePanelOpen(bool open);
    void setLeftLamp(bool on);
    void setRightLamp(bool on);
    void pickColor(const QColor& c);

    bool leftLamp() const { return _left; }
    bool rightLamp() const { return _right; }
    QColor pickerColor() const { return _pickerColor; }
    ColorPicker* picker() const { return _picker; }
    DeviceSelectDropdownButtonMenu* dropdown() const { return _dropdown; }
    QWidget* downloadButton() const { return _download; }
    QWidget* firmwarePanelBody() const { return _firmwareBody; }

private:
    void refresh();
    void bindInfo();
    void buildInfo(const CorvaneModel& record);
    void rebuildFirmware();
    void addForceUpdateSwitches(QVBoxLayout* l, QWidget* body, const CorvaneModel& r);
    void followRecordColour();
    CorvaneModelPtr record() const;

    PageServices _services;
    bool _phone;
    QColor _pickerColor{QColor::fromRgba(initialPickerColor)};
    bool _left = true;
    bool _right = true;
    bool _lampOpen = false;
    bool _firmwareOpen = false;
    QVBoxLayout* _column = nullptr;
    DeviceSelectDropdownButtonMenu* _dropdown = nullptr;
    QPointer<QWidget> _info;
    // The information rows, by their index in informationRows (a row not shown has none).
    struct InfoRow {
        QWidget* box = nullptr;
        QLabel* label = nullptr;
        QLabel* value = nullptr;
    };
    std::vector<InfoRow> _infoRows;
    bool _infoFor40 = false;
    QLabel* _copyVersionText = nullptr;
    QLabel* _copyDebugText = nullptr;
    QLabel* _downloadText = nullptr;
    QWidget* _infoSlot = nullptr;
    QPointer<QWidget> _download;
    QWidget* _lampHeader = nullptr;
    QWidget* _firmwareHeader = nullptr;
    QWidget* _lampBody = nullptr;
    MySwitchListTile* _leftRow = nullptr;
    MySwitchListTile* _rightRow = nullptr;
    QLabel* _leftHex = nullptr;
    QLabel* _rightHex = nullptr;
    ColorPicker* _picker = nullptr;
    QWidget* _firmwareSlot = nullptr;
    QPointer<QWidget> _firmwareBody;
    // What the firmware panel was made for: the model, its edition and the banner switch.
    std::tuple<Model, Region, bool> _firmwareFor{};
};
