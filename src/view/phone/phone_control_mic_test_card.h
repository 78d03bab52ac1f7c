#pragma once
// The microphone-test card of the phone control page (wMax(80) high on a tablet-sized window, else wMax(72)):
// the title with its information icon over the progress bar, then the record and the play/stop buttons.
// The buttons' handlers are the shared ones, tied to the page: a handler that resumes after the page is
// gone shows nothing.
#include <optional>
#include <utility>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "services/mic_test/mic_test_state.h"

class ElevatedButton;
class MicTestProgressIndicator;
class MicTestService;
class MyTooltipInfoIcon;
class QLabel;

class PhoneMicTestCard : public QWidget {
    Q_OBJECT
public:
    // page: the context of the handlers' dialogs; service: the process-wide one when null.
    explicit PhoneMicTestCard(QWidget* page, MicTestService* service = nullptr, QWidget* parent = nullptr);

    ElevatedButton* recordButton() const { return _record; }
    ElevatedButton* playStopButton() const { return _playStop; }
    MicTestProgressIndicator* progress() const { return _progress; }
    QLabel* titleLabel() const { return _title; }

    static double heightFor(bool isTablet);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();
    MicTestService& service() const;

    QPointer<QWidget> _page;
    MicTestService* _service;
    QLabel* _title = nullptr;
    MyTooltipInfoIcon* _info = nullptr;
    QWidget* _buttonHolder = nullptr;
    QPointer<QWidget> _buttons;
    std::optional<std::pair<ProcessingState, bool>> _builtFor;
    QPointer<ElevatedButton> _record;
    QPointer<ElevatedButton> _playStop;
    MicTestProgressIndicator* _progress = nullptr;
};
