#pragma once
// The desktop control page's "Microphone Test" card (wMax(120) high): the title with its information icon,
// and a row of the progress bar, the record button and the play/stop button. Follows the microphone test's
// state and the selected device's record, and takes the new scale on a rescale. The buttons with their
// handlers (MicTestButtons) are shared with the phone layout.
#include <optional>
#include <utility>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "services/mic_test/mic_test_state.h"
#include "view/shared/mic_test_playback.h"

#include "view/shared/control_card.h"
#include "view/shared/mic_test_widgets.h"
#include "view/theme/elevated_button.h"

class QLabel;

class MicTestHandlers {
public:
    // Record: over USB awaits the start and reports a failure; over Bluetooth needs the classic link.
    static void onRecordPressed(const MicTestServices& services, QWidget* context);
    // Play/stop: stops a running test; in stage stop plays on the transport's selector.
    static void onPlayStopPressed(const MicTestServices& services, QWidget* context);
    // A take or its playback copy could not be written: a 5-s message bar says so.
    static void showNotSaved(const MicTestServices& services, QWidget* context);
    static bool recordEnabled(ProcessingState stage);
    static bool playStopEnabled(ProcessingState stage);
};

// The record and the play/stop button of both microphone-test cards, 10 apart. They follow the test's state
// and the selected device's record, and so does the card's progress bar; the buttons are made again when the
// stage or the edition look changes and on restyle(). Their handlers act for the page and do nothing once it
// is gone. A take or playback copy that could not be written is told on the page's message bar.
class MicTestButtons : public QWidget {
    Q_OBJECT
public:
    // page: the handlers' context.
    MicTestButtons(const MicTestServices& services, QWidget* page, MicTestProgressIndicator* progress,
                   QWidget* parent = nullptr);

    ElevatedButton* recordButton() const { return _record; }
    ElevatedButton* playStopButton() const { return _playStop; }
    // The buttons again in the window's scale.
    void restyle();

private:
    void sync();
    void rebuild(ProcessingState stage, const CorvaneModel& record);
    QorControlViewModel& vm() const { return _services.vm; }
    MicTestService& service() const { return _services.micTest; }

    MicTestServices _services;
    QPointer<QWidget> _page;
    MicTestProgressIndicator* _progress;
    QPointer<QWidget> _buttons;
    // What the buttons were built for: the stage and the edition look.
    std::optional<std::pair<ProcessingState, bool>> _builtFor;
    QPointer<ElevatedButton> _record;
    QPointer<ElevatedButton> _playStop;
};

class MicTestCard : public ControlCard {
    Q_OBJECT
public:
    // parentContext: the page.
    MicTestCard(const MicTestServices& services, QWidget* parentContext, QWidget* parent = nullptr);

    ElevatedButton* recordButton() const { return _buttons->recordButton(); }
    ElevatedButton* playStopButton() const { return _buttons->playStopButton(); }
    MicTestProgressIndicator* progress() const { return _progress; }
    QLabel* titleLabel() const { return _title; }

protected:
    void restyle() override;

private:
    QLabel* _title = nullptr;
    MicTestProgressIndicator* _progress = nullptr;
    MicTestButtons* _buttons = nullptr;
};
