#pragma once
// Renames a custom preset. The name is held to 128 UTF-8 bytes of committed text (input-method pre-edit text
// does not count): an edit that would grow the name beyond that is undone as a whole, the cursor placed one
// before where it was, and a warning shown until the next accepted change (a cursor move counts). An edit
// that does not lengthen the name is always taken, so an over-long name from the device can be shortened.
// "Register" closes with the last accepted name, "Cancel" with no result.
#include <functional>
#include <optional>

#include <QWidget>

class QLabel;
class QLineEdit;
class ElevatedButton;
class MyDialog;

class EditCustomNameDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxBytes = 128;

    explicit EditCustomNameDialog(const QString& initialName, QWidget* parent = nullptr);

    // Shows the dialog over context's navigator (a tap outside does not close it); onName gets the name,
    // or nothing for Cancel. Dropped when context is gone by then.
    static void show(QWidget* context, const QString& initialName, std::function<void(std::optional<QString>)> onName);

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
    // The field's value as last handled; a signal that changes neither is no change.
    QString _seenText;
    int _seenCursor = 0;
};
