#pragma once
// The microphone test's dialogs: the question before the selector is changed for playback, and the notice
// that the Bluetooth link is missing.
#include "view/dialogs/my_dialog.h"
#include "view/shared/sound_mode_confirm_dialog.h"

class MicTestSelectorChangeDialog : public SoundModeConfirmDialog {
    Q_OBJECT
public:
    // selectorName: "USB" or "Bluetooth".
    MicTestSelectorChangeDialog(const ControlContext& services, const QString& selectorName,
                                StateHolder<CorvaneModelPtr>* source = nullptr, QWidget* parent = nullptr);
    QString selectorName() const { return _selectorName; }

private:
    QString _selectorName;
};

// One "OK" button on the left that closes with true; the right-hand place stays empty.
class BluetoothClassicNotConnectedDialog : public MyDialog {
    Q_OBJECT
public:
    explicit BluetoothClassicNotConnectedDialog(const QString& message, QWidget* parent = nullptr);
    QString message() const { return _message; }
    QString text() const;
    ElevatedButton* okButton() const { return _ok; }

private:
    QString _message;
    ElevatedButton* _ok = nullptr;
};
