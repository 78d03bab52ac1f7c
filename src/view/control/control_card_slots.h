#pragma once
// The places on the control page whose cards other parts of the application provide. Each slot is one
// function; the page calls it once and lays the widget where the card belongs. Until a card exists, its slot
// holds a named, empty stand-in (CardSlotStandIn) so the page keeps its order and spacing.
//   newFirmwareBannerSlot: the new-firmware banner above the selector (empty until it exists)
//   soundModeCardSlot:     the full-width sound-mode card with the equaliser
//   micTestCardSlot:       the microphone-test card at the end of the second row
//   rightsLineSlot:        the Lumenfall edition's rights line under the controls (there only while it applies)
// The cards bind to the selected device's record themselves (the control view-model of the services handed in).
#include <QString>
#include <QWidget>

#include "view/util/page_services.h"

struct PageServices;

class CardSlotStandIn : public QWidget {
    Q_OBJECT
public:
    // name: the card's class name, also the object name; height: the place it keeps (0: none).
    CardSlotStandIn(const QString& name, int height, bool drawPlate, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool _plate;
};

QWidget* newFirmwareBannerSlot(const PageServices& services, QWidget* parent);
QWidget* soundModeCardSlot(const PageServices& services, QWidget* parent);
QWidget* micTestCardSlot(const PageServices& services, QWidget* parent);
QWidget* rightsLineSlot(const PageServices& services, QWidget* parent);
