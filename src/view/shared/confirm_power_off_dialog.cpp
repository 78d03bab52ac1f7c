/*
 * Asks for a yes or no before the power-off and turns the answer into a bool. show() hands the
 * navigator a builder for the dialog and a callback for its result; the constructor puts the
 * message and both buttons into a MyDialog frame, and each button closes the dialog with its own
 * bool. The widget only asks: the power-off itself is left to the caller's onResult.
 */
#include "view/shared/confirm_power_off_dialog.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/dialogs/my_dialog.h"
#include "view/navigation/navigator.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

ConfirmPowerOffDialog::ConfirmPowerOffDialog(const ControlContext& services, QWidget* parent)
    : QWidget(parent), MyConsumerState(services, this) {
    setObjectName(QStringLiteral("ConfirmPowerOffDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    const auto& t = AppLocalizations::of();
    auto* message = new QWidget;
    auto* ml = new QVBoxLayout(message);
    ml->setContentsMargins(20, 20, 20, 20);
    auto* text = dialogLabel(t.controlPowerOffMessage(), &MyTextStyles::displayMediumClip, true);
    // As wide as the text, at most 400 scaled, and no wider than the window leaves, at every scale (after the
    // label took its new font).
    auto* column = new UpToWidth(0);
    column->layout()->addWidget(text);
    // The smaller of limit and text width wins: with a limit of 400, a text 250 pixels wide gives
    // 252, one of 600 gives 400.
    SizeExtension::onRescale(column, [text, column] {
        const int most = int(std::round(SizeExtension::wMax(400)));
        column->setWidth(std::min(most, text->fontMetrics().horizontalAdvance(text->text()) + 2));
    });
    ml->addWidget(column);
    _ok = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    _ok->setObjectName(QStringLiteral("okButton"));
    _ok->setText(t.dialogOk());
    _ok->setTextStyle(MyTextStyles::displayDialogOk());
    keepStyled(_ok, &positiveInPrimary, &MyTextStyles::displayDialogOk);
    _cancel = new ElevatedButton(MyElevatedButtonStyles::negative());
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setText(t.controlCancel());
    _cancel->setTextStyle(MyTextStyles::displayPhoneEditLabel());
    keepStyled(_cancel, {}, &MyTextStyles::displayPhoneEditLabel);
    _frame = new MyDialog(dialogLabel(t.controlPowerOffTitle(), &MyTextStyles::displayMedium, false), message, _ok,
                          _cancel, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(_frame);
    connect(_ok, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(true)); });
    connect(_cancel, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(false)); });
    // Comes last because the frame and both buttons must exist before the connection state is
    // acted on.
    onConnectionStateUpdated();
}

QSize ConfirmPowerOffDialog::sizeHint() const { return _frame->sizeHint(); }

void ConfirmPowerOffDialog::show(const ControlContext& services, QWidget* context, std::function<void(bool)> onResult) {
    // Without a navigator nothing opens and onResult is not called, so a caller cannot count on an
    // answer.
    Navigator* nav = Navigator::of(context);
    if (!nav) return;
    QPointer<QWidget> alive(context);
    nav->showDialog([services] { return new ConfirmPowerOffDialog(services); },
                    [alive, onResult](const QVariant& result) {
                        // The type is checked as well as the value, because QVariant converts:
                        // QVariant(1) would pass toBool() but counts as a no here.
                        if (!alive || !onResult) return;
                        // Anything but true is a no.
                        onResult(result.isValid() && result.typeId() == QMetaType::Bool && result.toBool());
                    },
                    false);
}
