/*
 * Builds a two-button question inside a MyDialog frame and carries the answer back to the caller.
 * Each button closes the dialog with a bool in a QVariant; showControlDialog passes the route's
 * result to the caller's callback, and answerFrom turns such a result into true, false or nothing.
 */
#include "view/shared/sound_mode_confirm_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "state/theme/look.h"
#include "view/dialogs/my_dialog.h"
#include "view/navigation/navigator.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view_model/qor_control_view_model.h"

SoundModeConfirmDialog::SoundModeConfirmDialog(const ControlContext& services, const QString& title,
                                               const QString& message, const QString& positive, const QString& negative,
                                               StateHolder<CorvaneModelPtr>* source, QWidget* parent)
    : QWidget(parent), MyConsumerState(services, this), _title(title), _message(message) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* content = new QWidget;
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 24);
    cl->addWidget(dialogLabel(message, &MyTextStyles::displayMediumClip, true));

    _positive = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    _positive->setObjectName(QStringLiteral("positiveButton"));
    _positive->setText(positive);
    _positive->setTextStyle(MyTextStyles::displayDialogOk());
    keepStyled(_positive, &positiveInPrimary, &MyTextStyles::displayDialogOk);
    _negative = new ElevatedButton(MyElevatedButtonStyles::negative());
    _negative->setObjectName(QStringLiteral("negativeButton"));
    _negative->setText(negative);
    _negative->setTextStyle(MyTextStyles::displayPhoneEditLabel());
    keepStyled(_negative, {}, &MyTextStyles::displayPhoneEditLabel);
    connect(_positive, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(true)); });
    connect(_negative, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(false)); });

    _frame = new MyDialog(dialogLabel(title, &MyTextStyles::displayMedium, false), content, _positive, _negative, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(_frame);
    // Runs last, when the frame and both buttons exist. A null source means the view model's own
    // record holder decides whether the question may stay open.
    onConnectionStateUpdated(source ? *source : services.vm.holder());
}

QSize SoundModeConfirmDialog::sizeHint() const { return _frame->sizeHint(); }

std::optional<bool> SoundModeConfirmDialog::answerFrom(const QVariant& result) {
    // The type is checked before toBool because QVariant converts: an invalid result would read as
    // false and the text "yes" as true, and either would pass for a pressed button.
    if (!result.isValid() || result.typeId() != QMetaType::Bool) return std::nullopt;
    return result.toBool();
}

void showControlDialog(QWidget* context, std::function<QWidget*()> builder,
                       std::function<void(const QVariant&)> onResult, QObject* guard) {
    // Without a context or a navigator nothing is shown and onResult is never called, so a caller
    // must not wait for an answer.
    Navigator* nav = context ? Navigator::of(context) : nullptr;
    if (!nav) return;
    // A QPointer becomes null when its object is destroyed, so a late result is dropped instead of
    // running a callback whose captures may be gone.
    QPointer<QObject> alive = guard ? guard : context;
    nav->showDialog(std::move(builder),
                    [alive, onResult](const QVariant& r) {
                        if (alive && onResult) onResult(r);
                    },
                    false);
}
