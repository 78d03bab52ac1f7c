#pragma once
// The desktop control page: a header with the device drop-down and, while the device is ready, the
// audio-channel badge and the power button; below it the speaker's controls in a fixed order of cards, or
// the disconnected views while it is not ready. Every control sends its change for the selected device
// through the control view-model. The page binds the record to controls made once: a new record never makes
// a control report a change, and a slider held by the mouse keeps its gesture when the device goes.
#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "view/shared/control_binding.h"

class AudioChannelBadge;
class ElevatedButton;
class LabeledSliderCard;
class MyTooltip;
class QLabel;
class QSpacerItem;
class QScrollArea;

namespace tablet {

class ControlScreen : public ControlPage {
    Q_OBJECT
public:
    explicit ControlScreen(const PageServices& services, QWidget* parent = nullptr);

    // Applies the selected device's record to the controls (also what a new record does).
    void bind(const CorvaneModel& record, const RecordChanges& changes);

    QWidget* audioChannelBadge() const;
    QLabel* audioChannelLabel() const;
    ElevatedButton* powerButton() const { return _power; }
    QWidget* bannerSlot() const { return _banner; }
    QWidget* soundModeSlot() const { return _soundMode; }
    LabeledSliderCard* speakerBalanceCard() const;
    LabeledSliderCard* bassLevelCard() const;
    LabeledSliderCard* chatVolumeCard() const;
    LabeledSliderCard* volumeBalanceCard() const;
    QWidget* micTestSlot() const { return _micTest; }

private:
    void buildHeader(QWidget* page);
    void buildConnectedContent(QWidget* page);
    void placeHeader() override;
    // Lengths and fonts that follow the window: run at once on every rescale.
    void restyle();

    QWidget* _header = nullptr;
    QSpacerItem* _badgeGap = nullptr;
    QWidget* _rightCluster = nullptr;
    AudioChannelBadge* _badge = nullptr;
    MyTooltip* _badgeTip = nullptr;
    ElevatedButton* _power = nullptr;
    QWidget* _banner = nullptr;
    QWidget* _soundMode = nullptr;
    QWidget* _micTest = nullptr;
};

}  // namespace tablet
