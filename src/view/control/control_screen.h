#pragma once
// The desktop control page: a header with the device drop-down and, while the device is ready, the
// audio-channel badge and the power button; below it the speaker's controls in a fixed order of cards, or
// the disconnected views while it is not ready. Every control sends its change for the selected device
// through the control view-model. The page binds the record to controls made once: a new record never makes
// a control report a change, and a slider held by the mouse keeps its gesture when the device goes.
#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"

class DeviceSelectDropdownButtonMenu;
class DisconnectedScreen;
class ElevatedButton;
class LabeledSliderCard;
class MyTooltip;
class QLabel;
class QSpacerItem;
class QScrollArea;
class QorSelector;
class SliderCard;
class SwitchCard;

namespace tablet {

class ControlScreen : public QWidget {
    Q_OBJECT
public:
    explicit ControlScreen(QWidget* parent = nullptr);

    // Applies the selected device's record to the controls (also what a new record does).
    void bind();
    // What the power button does: the question, and the power-off only after OK.
    void askPowerOff();

    DeviceSelectDropdownButtonMenu* dropdown() const { return _dropdown; }
    QWidget* audioChannelBadge() const { return _badge; }
    QLabel* audioChannelLabel() const { return _badgeLabel; }
    ElevatedButton* powerButton() const { return _power; }
    QWidget* connectedContent() const { return _connected; }
    DisconnectedScreen* disconnectedScreen() const { return _disconnected; }
    QWidget* bannerSlot() const { return _banner; }
    QorSelector* selector() const { return _selector; }
    QWidget* soundModeSlot() const { return _soundMode; }
    SliderCard* volumeCard() const { return _volume; }
    LabeledSliderCard* speakerBalanceCard() const { return _speakerBalance; }
    LabeledSliderCard* bassLevelCard() const { return _bassLevel; }
    SwitchCard* virtualSurroundCard() const { return _surround; }
    LabeledSliderCard* chatVolumeCard() const { return _chatVolume; }
    LabeledSliderCard* volumeBalanceCard() const { return _volumeBalance; }
    QWidget* micTestSlot() const { return _micTest; }
    QScrollArea* scrollArea() const { return _scroll; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void buildHeader(QWidget* page);
    void buildConnectedContent(QWidget* page);
    void placeHeader();
    // Lengths and fonts that follow the window: run at once on every rescale.
    void restyle();
    void retext();

    QScrollArea* _scroll = nullptr;
    QWidget* _header = nullptr;
    QSpacerItem* _badgeGap = nullptr;
    DeviceSelectDropdownButtonMenu* _dropdown = nullptr;
    QWidget* _rightCluster = nullptr;
    QWidget* _badge = nullptr;
    MyTooltip* _badgeTip = nullptr;
    QLabel* _badgeLabel = nullptr;
    ElevatedButton* _power = nullptr;
    MyTooltip* _powerTip = nullptr;
    QWidget* _connected = nullptr;
    DisconnectedScreen* _disconnected = nullptr;
    QWidget* _banner = nullptr;
    QorSelector* _selector = nullptr;
    QWidget* _soundMode = nullptr;
    SliderCard* _volume = nullptr;
    LabeledSliderCard* _speakerBalance = nullptr;
    LabeledSliderCard* _bassLevel = nullptr;
    SwitchCard* _surround = nullptr;
    LabeledSliderCard* _chatVolume = nullptr;
    LabeledSliderCard* _volumeBalance = nullptr;
    QWidget* _micTest = nullptr;
    QLabel* _frontLabel = nullptr;
    QLabel* _rearLabel = nullptr;
};

}  // namespace tablet
