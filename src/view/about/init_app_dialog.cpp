/*
 * Puts together the reset confirmation and the end notice from shared local helpers. Each
 * constructor hands MyDialog a title label, a padded message and its buttons, then takes the
 * buttons back through leftElement() and rightElement() to connect their clicks. A click closes
 * the dialog with a QVariant holding a bool, which is how the answer travels out.
 */
#include "view/about/init_app_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
QWidget* message(const QString& text, QMargins margins) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(margins);
    l->addWidget(dialogLabel(text, &MyTextStyles::displayMediumClip, true));
    return box;
}

ElevatedButton* makeOkButton() {
    auto* b = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    b->setObjectName(QStringLiteral("okButton"));
    b->setText(AppLocalizations::of().dialogOk());
    b->setTextStyle(MyTextStyles::displayDialogOk());
    keepStyled(b, &positiveInPrimary, &MyTextStyles::displayDialogOk);
    // The height is set inside the rescale callback because wMax(38) is a scaled length; a value
    // set once would go stale when the scale changes.
    SizeExtension::onRescale(b, [b] { b->setMinimumHeight(int(std::lround(SizeExtension::wMax(38)))); });
    return b;
}

ElevatedButton* makeCancelButton() {
    auto* b = new ElevatedButton(MyElevatedButtonStyles::negative());
    b->setObjectName(QStringLiteral("cancelButton"));
    b->setText(AppLocalizations::of().aboutCancel());
    b->setTextStyle(MyTextStyles::displayMedium());
    // negative() takes no colour, unlike the OK button's positive(), so there is no style function
    // to pass here, only the text style.
    keepStyled(b, {}, &MyTextStyles::displayMedium);
    SizeExtension::onRescale(b, [b] { b->setMinimumHeight(int(std::lround(SizeExtension::wMax(38)))); });
    return b;
}
}  // namespace

InitAppDialog::InitAppDialog(QWidget* parent)
    : MyDialog(dialogLabel(AppLocalizations::of().aboutInitApp(), &MyTextStyles::displayPhoneEditLabel, false),
               message(AppLocalizations::of().aboutInitAppMessage(), QMargins(16, 16, 16, 16)), makeOkButton(),
               makeCancelButton(), parent) {
    setObjectName(QStringLiteral("InitAppDialog"));
    // The casts are unchecked: they hold because makeOkButton() and makeCancelButton() supplied
    // these elements, in this order. Swapping the constructor arguments would swap the answers.
    _ok = static_cast<ElevatedButton*>(leftElement());
    _cancel = static_cast<ElevatedButton*>(rightElement());
    connect(_ok, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(true)); });
    connect(_cancel, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(false)); });
}

// The null fourth argument leaves the notice without a Cancel button, so rightElement() is not
// used here.
EndAppDialog::EndAppDialog(bool complete, QWidget* parent)
    : MyDialog(dialogLabel(AppLocalizations::of().aboutInitApp(), &MyTextStyles::displayPhoneEditLabel, false),
               message(complete ? AppLocalizations::of().aboutEndAppMessage() : AppLocalizations::of().aboutEndAppFailedMessage(),
                       QMargins(30, 20, 30, 20)),
               makeOkButton(), nullptr, parent) {
    setObjectName(QStringLiteral("EndAppDialog"));
    _ok = static_cast<ElevatedButton*>(leftElement());
    connect(_ok, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(false)); });
}
