#pragma once
// The banner that announces newer firmware for the connected speaker system, at the top of the control page
// and the settings list. Shown while the selected device's record says newer firmware is published and its
// banner is not closed, the neck speaker is linked, the transmitter is ready and the privacy policy is
// agreed; otherwise it takes no space. A press opens the download page of the firmware section; its cross
// hides it until the next version report finds newer firmware again.
#include <QWidget>

#include "model/corvane_model.h"
#include "view/util/control_context.h"

class ElevatedButton;
class FirmwareUpdateService;
class QorControlViewModel;
class QToolButton;

class NewFirmwareUpdateAvailableButton : public QWidget {
    Q_OBJECT
public:
    // firmware: the update a press starts.
    NewFirmwareUpdateAvailableButton(const ControlContext& services, FirmwareUpdateService& firmware,
                                     QWidget* parent = nullptr);

    // Whether a record and agreement show the banner.
    static bool isShownFor(const CorvaneModel* model, bool privacyAgreed);

    ElevatedButton* button() const { return _button; }
    QToolButton* closeButton() const { return _close; }
    void press();
    void pressClose();

private:
    void refresh();

    ControlContext _services;
    FirmwareUpdateService& _firmware;
    ElevatedButton* _button;
    QToolButton* _close;
};
