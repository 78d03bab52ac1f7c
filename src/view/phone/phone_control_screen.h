#pragma once
// The phone layout's control page: the status row, the device drop-down and power button, then while the
// device is ready the controls in one column with the equaliser card; otherwise the disconnected views.
// The controls are made once and bound to each new record, so a record never makes a control send; only a
// user's gesture calls the view-model, and a slider sends each change of its rounded value once.
#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "view/shared/control_binding.h"

class NewFirmwareUpdateAvailableButton;
class PhoneControlStatusRow;
class PhoneEqCard;
class PhoneMicTestCard;
class PhoneSmallSliderCard;
class QScrollArea;
class RightsLineSlot;

namespace phone {

class ControlScreen : public ControlPage {
    Q_OBJECT
public:
    explicit ControlScreen(const PageServices& services, QWidget* parent = nullptr);

    // Applies the selected device's record to the controls (what every new record does).
    void bind(const CorvaneModel& record, const RecordChanges& changes);

    PhoneControlStatusRow* statusRow() const { return _status; }
    QWidget* headerLayer() const { return _header; }
    QWidget* powerButton() const { return _power; }
    NewFirmwareUpdateAvailableButton* banner() const { return _banner; }
    PhoneEqCard* eqCard() const { return _eq; }
    PhoneSmallSliderCard* speakerBalanceCard() const;
    PhoneSmallSliderCard* bassLevelCard() const;
    PhoneSmallSliderCard* chatVolumeCard() const;
    PhoneSmallSliderCard* volumeBalanceCard() const;
    PhoneMicTestCard* micTestCard() const { return _micTest; }
    RightsLineSlot* rightsLine() const { return _rights; }

private:
    void buildHeader(QWidget* page);
    void buildConnectedContent(QWidget* page);
    void makeVolumeCard();
    void placeHeader() override;
    void restylePower();
    int headerHeight() const;

    PhoneControlStatusRow* _status = nullptr;
    QWidget* _header = nullptr;
    QWidget* _power = nullptr;
    NewFirmwareUpdateAvailableButton* _banner = nullptr;
    PhoneEqCard* _eq = nullptr;
    QWidget* _volumeHolder = nullptr;
    PhoneMicTestCard* _micTest = nullptr;
    RightsLineSlot* _rights = nullptr;
};

}  // namespace phone
