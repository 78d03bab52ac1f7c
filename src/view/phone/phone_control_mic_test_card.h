#pragma once
// The microphone-test card of the phone control page (wMax(80) high on a tablet-sized window, else wMax(72)):
// the title with its information icon over the progress bar, then the record and the play/stop buttons
// (the shared MicTestButtons, tied to the page: a handler that resumes after the page is gone shows nothing).
// It takes the new scale on a rescale.
#include "view/shared/control_card.h"

class ElevatedButton;
class MicTestButtons;
class MicTestProgressIndicator;
struct MicTestServices;
class MyTooltipInfoIcon;
class QLabel;

class PhoneMicTestCard : public ControlCard {
    Q_OBJECT
public:
    // page: the context of the handlers' dialogs.
    PhoneMicTestCard(const MicTestServices& services, QWidget* page, QWidget* parent = nullptr);

    ElevatedButton* recordButton() const;
    ElevatedButton* playStopButton() const;
    MicTestProgressIndicator* progress() const { return _progress; }
    QLabel* titleLabel() const { return _title; }

    static double heightFor(bool isTablet);

protected:
    void restyle() override;

private:
    QLabel* _title = nullptr;
    MyTooltipInfoIcon* _info = nullptr;
    MicTestProgressIndicator* _progress = nullptr;
    MicTestButtons* _buttons = nullptr;
};
