#pragma once
// The phone layout's control page: the status row, the device drop-down and power button, then while the
// device is ready the controls in one column with the equaliser card; otherwise the disconnected views.
// The controls are made once and bound to each new record, so a record never makes a control send; only a
// user's gesture calls the view-model, and a slider sends each change of its rounded value once.
#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"

class DeviceSelectDropdownButtonMenu;
class DisconnectedScreen;
class MyTooltip;
class NewFirmwareUpdateAvailableButton;
class PhoneControlStatusRow;
class PhoneEqCard;
class PhoneMicTestCard;
class PhoneSmallSliderCard;
class QLabel;
class QScrollArea;
class QorSelector;
class RightsLineSlot;
class SliderCard;
class SwitchCard;

namespace phone {

class ControlScreen : public QWidget {
    Q_OBJECT
public:
    explicit ControlScreen(QWidget* parent = nullptr);

    // Applies the selected device's record to the controls (what every new record does).
    void bind();
    // The power button: the question, and the power-off only after OK.
    void askPowerOff();

    PhoneControlStatusRow* statusRow() const { return _status; }
    QWidget* headerLayer() const { return _header; }
    DeviceSelectDropdownButtonMenu* dropdown() const { return _dropdown; }
    QWidget* powerButton() const { return _power; }
    QWidget* connectedContent() const { return _connected; }
    DisconnectedScreen* disconnectedScreen() const { return _disconnected; }
    NewFirmwareUpdateAvailableButton* banner() const { return _banner; }
    QorSelector* selector() const { return _selector; }
    PhoneEqCard* eqCard() const { return _eq; }
    SliderCard* volumeCard() const { return _volume; }
    PhoneSmallSliderCard* speakerBalanceCard() const { return _speakerBalance; }
    PhoneSmallSliderCard* bassLevelCard() const { return _bassLevel; }
    SwitchCard* virtualSurroundCard() const { return _surround; }
    PhoneSmallSliderCard* chatVolumeCard() const { return _chatVolume; }
    PhoneSmallSliderCard* volumeBalanceCard() const { return _volumeBalance; }
    PhoneMicTestCard* micTestCard() const { return _micTest; }
    RightsLineSlot* rightsLine() const { return _rights; }
    QScrollArea* scrollArea() const { return _scroll; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void buildHeader(QWidget* page);
    void buildConnectedContent(QWidget* page);
    void makeVolumeCard();
    void placeHeader();
    void restylePower();
    int headerHeight() const;
    void retext();

    QScrollArea* _scroll = nullptr;
    PhoneControlStatusRow* _status = nullptr;
    QWidget* _header = nullptr;
    DeviceSelectDropdownButtonMenu* _dropdown = nullptr;
    QWidget* _power = nullptr;
    MyTooltip* _powerTip = nullptr;
    QWidget* _connected = nullptr;
    DisconnectedScreen* _disconnected = nullptr;
    NewFirmwareUpdateAvailableButton* _banner = nullptr;
    QorSelector* _selector = nullptr;
    PhoneEqCard* _eq = nullptr;
    QWidget* _volumeHolder = nullptr;
    SliderCard* _volume = nullptr;
    PhoneSmallSliderCard* _speakerBalance = nullptr;
    PhoneSmallSliderCard* _bassLevel = nullptr;
    SwitchCard* _surround = nullptr;
    PhoneSmallSliderCard* _chatVolume = nullptr;
    PhoneSmallSliderCard* _volumeBalance = nullptr;
    PhoneMicTestCard* _micTest = nullptr;
    RightsLineSlot* _rights = nullptr;
    QLabel* _frontLabel = nullptr;
    QLabel* _rearLabel = nullptr;
};

}  // namespace phone
