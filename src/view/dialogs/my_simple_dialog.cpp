/*
 * Fills the MyDialog frame with a title, a wrapped plain-text message and an OK button in the left
 * cell, leaving the right cell blank.
 */
#include "view/dialogs/my_simple_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/navigation/keyboard_focus.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"

namespace {
QWidget* message(const QString& text) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(8, 0, 8, 24);
    l->addWidget(dialogLabel(text, &MyTextStyles::displayMediumClip, true));
    return box;
}

ElevatedButton* makeOkButton() {
    auto* b = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    b->setText(AppLocalizations::of().dialogOk());
    b->setTextStyle(MyTextStyles::displayDialogOk());
    keepStyled(b, &positiveInPrimary, &MyTextStyles::displayDialogOk);
    return b;
}
}  // namespace

MySimpleDialog::MySimpleDialog(const QString& title, const QString& text, QWidget* parent)
    : MyDialog(dialogLabel(title, &MyTextStyles::displayMedium, false), message(text), makeOkButton(), nullptr,
               parent) {
    // The cast holds because the constructor passes makeOkButton()'s result as the left element;
    // another kind of widget there would break it.
    _ok = static_cast<ElevatedButton*>(leftElement());
    // MyDialog gives Escape by itself only to a button in the negative style, and this one has the
    // positive style.
    KeyboardFocus::setAnswersEscape(_ok);  // its only answer, a message read
    connect(_ok, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(true)); });
}
