#pragma once
// The loading dialog of the firmware download: a modal layer of black at alpha 102 over the whole window with
// a centred circular progress indicator; a tap outside does nothing. An overlay route of its own (the
// toolkit's dialogs keep their own barrier colour).
#include <QPointer>
#include <QWidget>

#include "platform/scheduler.h"

class FirmwareLoadingSpinner : public QWidget {
    Q_OBJECT
public:
    explicit FirmwareLoadingSpinner(QWidget* parent = nullptr);
    ~FirmwareLoadingSpinner() override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TimerHandle _ticker;
    int _angle = 0;
};

// Shows the dialog over context's navigator; the spinner (the dialog's content), or null without navigator.
QPointer<QWidget> showFirmwareLoadingDialog(QWidget* context);
// Closes the dialog whenever it still exists (once dialogs shown over it have gone); a message showing on it
// moves to the page beneath for the rest of its time.
void closeFirmwareLoadingDialog(const QPointer<QWidget>& dialog);
// Context of the download's waits: lives for the process, so the waits end whatever became of the page.
QObject* firmwareFlowContext();
