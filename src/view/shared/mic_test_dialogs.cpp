/*
 * Supplies the texts and buttons for two dialogs built on shared bases. The selector question
 * leaves its behaviour to SoundModeConfirmDialog and adds only wording and the selector's name.
 * The Bluetooth notice assembles its title, content and single button while its base is being
 * constructed, then connects the button in its own body.
 */
#include "view/shared/mic_test_dialogs.h"

#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"

// The texts are fetched once, here, in the language current when the dialog is made. The name is
// put into the message and also kept for selectorName().
MicTestSelectorChangeDialog::MicTestSelectorChangeDialog(const ControlContext& services, const QString& selectorName,
                                                         StateHolder<CorvaneModelPtr>* source, QWidget* parent)
    : SoundModeConfirmDialog(services, AppLocalizations::of().micTestSelectorChangeTitle(),
                             AppLocalizations::of().micTestSelectorChangeMessage(selectorName),
                             AppLocalizations::of().dialogOk(), AppLocalizations::of().micTestSelectorChangeCancel(),
                             source, parent),
      _selectorName(selectorName) {
    setObjectName(QStringLiteral("MicTestSelectorChangeDialog"));
}

namespace {
// The general sentence comes first and the caller's message starts on a new line beneath it.
QString notConnectedText(const QString& message) {
    return AppLocalizations::of().micTestBluetoothNotConnectedText() + QStringLiteral("\n") + message;
}
QWidget* notConnectedContent(const QString& message) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 24);
    l->addWidget(dialogLabel(notConnectedText(message), &MyTextStyles::displayMediumClip, true));
    return box;
}
// Named apart from the dialog's okButton() accessor, which the constructor would otherwise call on itself.
ElevatedButton* newOkButton() {
    auto* b = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    b->setObjectName(QStringLiteral("positiveButton"));
    b->setText(AppLocalizations::of().dialogOk());
    b->setTextStyle(MyTextStyles::displayDialogOk());
    // Style functions are handed over here besides the values set above, which lets the style be
    // worked out again later.
    keepStyled(b, &positiveInPrimary, &MyTextStyles::displayDialogOk);
    return b;
}
}  // namespace

// The free helpers can run before the base exists, as they use no member of the dialog.
BluetoothClassicNotConnectedDialog::BluetoothClassicNotConnectedDialog(const QString& message, QWidget* parent)
    : MyDialog(dialogLabel(AppLocalizations::of().micTestBluetoothNotConnectedTitle(), &MyTextStyles::displayMedium,
                           false),
               notConnectedContent(message), newOkButton(), nullptr, parent),
      _message(message) {
    setObjectName(QStringLiteral("BluetoothClassicNotConnectedDialog"));
    // The left element is the button passed to the base above, so the cast matches its real type;
    // the null after it is the right-hand place.
    _ok = static_cast<ElevatedButton*>(leftElement());
    connect(_ok, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(true)); });
}

// Built anew on each call, so the first line follows the current language while the stored message
// stays as it was given.
QString BluetoothClassicNotConnectedDialog::text() const { return notConnectedText(_message); }
