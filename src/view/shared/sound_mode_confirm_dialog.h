#pragma once
// A two-button question on the MyDialog frame that needs a ready device: positive button (left) closes with
// true, negative (right) with false; once the selected device stops being ready it returns to "/home" and
// its caller gets no result. The combine question and the playback question of the control pages use it.
#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "platform/state_holder.h"
#include "view/util/my_consumer_state.h"

class ElevatedButton;
class MyDialog;

class SoundModeConfirmDialog : public QWidget, public MyConsumerState {
    Q_OBJECT
public:
    // source: the selected device's record holder (the control view-model's state when null).
    SoundModeConfirmDialog(const ControlContext& services, const QString& title, const QString& message,
                           const QString& positive, const QString& negative,
                           StateHolder<CorvaneModelPtr>* source = nullptr, QWidget* parent = nullptr);

    MyDialog* frame() const { return _frame; }
    ElevatedButton* positiveButton() const { return _positive; }
    ElevatedButton* negativeButton() const { return _negative; }
    QString title() const { return _title; }
    QString message() const { return _message; }
    QSize sizeHint() const override;

    // true or false from the buttons; nothing for any other result (the dialog closed itself).
    static std::optional<bool> answerFrom(const QVariant& result);

private:
    QString _title;
    QString _message;
    MyDialog* _frame = nullptr;
    ElevatedButton* _positive = nullptr;
    ElevatedButton* _negative = nullptr;
};

// Shows a dialog built by builder over context's navigator (a tap outside does not close it). onResult gets
// the route's result, only while guard (the caller's page) still exists.
void showControlDialog(QWidget* context, std::function<QWidget*()> builder,
                       std::function<void(const QVariant&)> onResult, QObject* guard = nullptr);
