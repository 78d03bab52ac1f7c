#pragma once
// The desktop control page's "Microphone Test" card (wMax(120) high): the title with its information icon,
// and a row of the progress bar, the record button and the play/stop button. Follows the microphone test's
// state and the selected device's record. The button handlers are shared with the phone layout.
#include <optional>
#include <utility>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "services/mic_test/mic_test_state.h"

class QorControlViewModel;
class MicTestService;
#include "view/shared/mic_test_widgets.h"
#include "view/theme/elevated_button.h"

class MicTestHandlers {
public:
    // Record: over USB awaits the start and reports a failure; over Bluetooth needs the classic link.
    static void onRecordPressed(QWidget* context, QorControlViewModel* viewModel = nullptr,
                                MicTestService* service = nullptr);
    // Play/stop: stops a running test; in stage stop plays on the transport's selector.
    static void onPlayStopPressed(QWidget* context, QorControlViewModel* viewModel = nullptr,
                                  MicTestService* service = nullptr);
    static bool recordEnabled(ProcessingState stage);
    static bool playStopEnabled(ProcessingState stage);
};

class MicTestCard : public QWidget {
    Q_OBJECT
public:
    // parentContext: the page; viewModel, service: the process-wide ones when null.
    MicTestCard(QWidget* parentContext, QorControlViewModel* viewModel = nullptr, MicTestService* service = nullptr,
                QWidget* parent = nullptr);

    ElevatedButton* recordButton() const { return _record; }
    ElevatedButton* playStopButton() const { return _playStop; }
    MicTestProgressIndicator* progress() const { return _progress; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();
    void rebuildButtons(ProcessingState stage, const CorvaneModel& record);
    QorControlViewModel& vm() const;
    MicTestService& service() const;

    QPointer<QWidget> _parentContext;
    QorControlViewModel* _viewModel;
    MicTestService* _service;
    QWidget* _buttonHolder = nullptr;
    QPointer<QWidget> _buttons;
    // What the buttons were built for: the stage and the edition look.
    std::optional<std::pair<ProcessingState, bool>> _builtFor;
    QPointer<ElevatedButton> _record;
    QPointer<ElevatedButton> _playStop;
    QPointer<MicTestProgressIndicator> _progress;
};
