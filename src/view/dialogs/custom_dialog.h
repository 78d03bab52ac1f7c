#pragma once
// Asks into which of the three custom equaliser presets the current sound mode is copied. Rebuilds on every
// new record of the selected device; closes itself without a result once the device stops being ready.
// Result: the chosen slot (0..2) from "Register", no result from "Cancel".
#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "platform/state_holder.h"
#include "view/util/my_consumer_state.h"

class MyDialog;
class ElevatedButton;

class CustomDialog : public QWidget, public MyConsumerState {
    Q_OBJECT
public:
    // source: the selected device's record holder (the control view-model's state when null).
    explicit CustomDialog(const ControlContext& services, StateHolder<CorvaneModelPtr>* source = nullptr,
                          QWidget* parent = nullptr);

    // Shows the dialog over context's navigator (a tap outside does not close it); onSlot gets the chosen
    // slot, or nothing. source as for the constructor.
    static void show(const ControlContext& services, QWidget* context, std::function<void(std::optional<int>)> onSlot,
                     StateHolder<CorvaneModelPtr>* source = nullptr);
    // The slot a route result stands for (nothing unless it is an int 0..2).
    static std::optional<int> slotFromResult(const QVariant& result);

    int selectedSlot() const { return _selectedSlot; }
    void selectSlot(int slot);
    int rowCount() const;
    QString message() const;
    MyDialog* frame() const;
    ElevatedButton* registerButton() const;
    ElevatedButton* cancelButton() const;
    QWidget* row(int index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void resultReady(const QVariant& result);

private:
    void rebuild();
    QWidget* buildContent(const CorvaneModelPtr& record);

    StateHolder<CorvaneModelPtr>& _source;
    int _selectedSlot = 0;
    QPointer<MyDialog> _frame;
    QPointer<ElevatedButton> _register;
    QPointer<ElevatedButton> _cancel;
    std::vector<QPointer<QWidget>> _rows;
};
