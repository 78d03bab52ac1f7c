#pragma once
// The question before the neck speaker is switched off: OK closes with true, Cancel with false. It closes
// itself without a result once the selected device stops being ready.
#include <functional>

#include <QWidget>

#include "view/util/my_consumer_state.h"

class MyDialog;
class ElevatedButton;

class ConfirmPowerOffDialog : public QWidget, public MyConsumerState {
    Q_OBJECT
public:
    explicit ConfirmPowerOffDialog(const ControlContext& services, QWidget* parent = nullptr);

    // Opens the dialog over context's navigator (a tap outside does not close it); onResult hears whether
    // the answer was OK. It is not called once context is gone.
    static void show(const ControlContext& services, QWidget* context, std::function<void(bool ok)> onResult);

    MyDialog* frame() const { return _frame; }
    ElevatedButton* okButton() const { return _ok; }
    ElevatedButton* cancelButton() const { return _cancel; }
    QSize sizeHint() const override;

private:
    MyDialog* _frame;
    ElevatedButton* _ok;
    ElevatedButton* _cancel;
};
