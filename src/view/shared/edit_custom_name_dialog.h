#pragma once
// Renames a custom preset. The name is held to 128 UTF-8 bytes of committed text (input-method pre-edit text
// does not count): an edit that would grow the name beyond that is undone as a whole, the cursor placed one
// before where it was, and a warning shown until the next accepted change (a cursor move counts). An edit
// that does not lengthen the name is always taken, so an over-long name from the device can be shortened.
// "Register" closes with the last accepted name, "Cancel" with no result. Given the selected device's record
// holder, it is bound to that device: once the device stops being ready it returns to "/home" with no result, as
// the other device dialogs do, so a name typed for a device that went is never taken for a rename.
#include <functional>
#include <optional>

#include <QWidget>

#include "model/corvane_model.h"
#include "platform/state_holder.h"

class QLabel;
class QLineEdit;
class ElevatedButton;
class MyDialog;

class EditCustomNameDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxBytes = 128;

    // device: the selected device's record holder the dialog is bound to (none: bound to nothing).
    explicit EditCustomNameDialog(const QString& initialName, StateHolder<CorvaneModelPtr>* device = nullptr,
                                  QWidget* parent = nullptr);

    // Shows the dialog over context's navigator (a tap outside does not close it), bound to device; onName gets
    // the name, or nothing for Cancel or a device that went. Dropped when context is gone by then.
    static void show(QWidget* context, const QString& initialName, StateHolder<CorvaneModelPtr>* device,
                     std::function<void(std::optional<QString>)> onName);

    QLineEdit* field() const { return _field; }
    QLabel* warning() const { return _warning; }
    bool nameTooLong() const { return _nameTooLong; }
    QString lastName() const { return _lastName; }
    ElevatedButton* registerButton() const { return _register; }
    ElevatedButton* cancelButton() const { return _cancel; }
    MyDialog* frame() const { return _frame; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent*) override;

private:
    void onValueChanged();

    QLineEdit* _field = nullptr;
    QLabel* _warning = nullptr;
    ElevatedButton* _register = nullptr;
    ElevatedButton* _cancel = nullptr;
    MyDialog* _frame = nullptr;
    QString _lastName;
    bool _nameTooLong = false;
    bool _restoring = false;
    bool _left = false;  // returned to "/home" because the device went
    // The field's value as last handled; a signal that changes neither is no change.
    QString _seenText;
    int _seenCursor = 0;
};
