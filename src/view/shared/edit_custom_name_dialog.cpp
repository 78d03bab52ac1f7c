/*
 * Fills a dialog frame with a name field, a warning line and two buttons. The field's text and
 * cursor signals both end in onValueChanged(), which either takes the new text into _lastName or
 * puts _lastName back, so Register can return _lastName without checking it again. The dialog
 * closes with a string or an invalid QVariant, and show() turns that into an optional name for its
 * callback.
 */
#include "view/shared/edit_custom_name_dialog.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/dialogs/my_dialog.h"
#include "view/shared/sound_mode_confirm_dialog.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/my_consumer_state.h"

EditCustomNameDialog::EditCustomNameDialog(const QString& initialName, StateHolder<CorvaneModelPtr>* device,
                                           QWidget* parent)
    : QWidget(parent), _lastName(initialName) {
    setObjectName(QStringLiteral("EditCustomNameDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    const AppLocalizations& t = AppLocalizations::of();

    auto* content = new UpToWidth(400);
    auto* cl = static_cast<QVBoxLayout*>(content->layout());
    cl->setSpacing(4);
    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("nameField"));
    _field->setAccessibleName(t.editCustomNameTitle());
    const TextStyle style = MyTextStyles::displayMedium();
    keepStyled(_field, &MyTextStyles::displayMedium);
    _field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #000000; border-radius: 4px; "
                                         "background: rgba(255,255,255,26); color: %1; padding: 8px 10px; }")
                              .arg(style.color.name()));
    _field->setText(initialName);
    _field->setCursorPosition(int(initialName.size()));
    cl->addWidget(_field);
    // Wraps on a window too narrow for its line.
    _warning = dialogLabel(t.editCustomNameTooLong(), &MyTextStyles::displayMedium, true);
    _warning->setObjectName(QStringLiteral("nameTooLong"));
    _warning->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Keeps its place while hidden, so the dialog does not jump.
    QSizePolicy keep = _warning->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    _warning->setSizePolicy(keep);
    _warning->setVisible(false);
    cl->addWidget(_warning);
    cl->addSpacing(16);

    setFocusProxy(_field);  // the navigator focuses the dialog: typing goes to the name
    _seenText = _field->text();
    _seenCursor = _field->cursorPosition();
    // Connected after the field is filled, so the initial name does not go through the length
    // check; _lastName, _seenText and _seenCursor already describe it.
    connect(_field, &QLineEdit::textChanged, this, [this] { onValueChanged(); });
    connect(_field, &QLineEdit::cursorPositionChanged, this, [this] { onValueChanged(); });

    _register = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    _register->setObjectName(QStringLiteral("registerButton"));
    _register->setText(t.editCustomNameRegister());
    _register->setTextStyle(MyTextStyles::displayDialogOk());
    keepStyled(_register, &positiveInPrimary, &MyTextStyles::displayDialogOk);
    _cancel = new ElevatedButton(MyElevatedButtonStyles::negative());
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setText(t.editCustomNameCancel());
    _cancel->setTextStyle(MyTextStyles::displayPhoneEditLabel());
    keepStyled(_cancel, {}, &MyTextStyles::displayPhoneEditLabel);
    connect(_register, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant(_lastName)); });
    connect(_cancel, &QPushButton::clicked, this, [this] { MyDialog::close(this, QVariant()); });

    _frame = new MyDialog(dialogLabel(t.editCustomNameTitle(), &MyTextStyles::displayMedium, false), content,
                          _register, _cancel, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(_frame);
    if (device) {
        device->watch(this, [this](const CorvaneModelPtr& record) {
            // A null record counts as not ready. _left is set before returnHome(), so further
            // record changes do not start a second return.
            if ((record && MyConsumerState::isReady(*record)) || _left) return;
            _left = true;
            MyConsumerState::returnHome(this);
        });
    }
}

// With this focus reason the line edit does not select its text, so typing adds to the name
// instead of replacing it.
void EditCustomNameDialog::showEvent(QShowEvent*) { _field->setFocus(Qt::OtherFocusReason); }

QSize EditCustomNameDialog::sizeHint() const { return _frame->sizeHint(); }

void EditCustomNameDialog::onValueChanged() {
    if (_restoring) return;
    const QString text = _field->text();
    const int cursor = _field->cursorPosition();
    // One edit can raise both signals. After an undone edit the second one finds the restored text
    // and cursor already recorded and stops here; handled again, it would clear the warning just
    // shown.
    if (text == _seenText && cursor == _seenCursor) return;

    const qsizetype bytes = text.toUtf8().size();
    _nameTooLong = false;
    // Bytes are counted, not characters: after 42 three-byte characters (126 bytes) a 43rd makes
    // 129 and is undone. From a device name of 140 bytes, a cut to 138 is taken, while 141 is
    // undone.
    if (bytes > maxBytes && bytes > _lastName.toUtf8().size()) {
        // Putting the text back raises the same signals; the flag makes those nested calls return
        // before they record anything.
        _restoring = true;
        _field->setText(_lastName);
        // One character typed at position 4 leaves the cursor at 5, and it goes back to 4. A paste
        // can leave it past the end of the restored name: 136 in a name of 126 characters is
        // clamped to 126.
        _field->setCursorPosition(std::clamp(cursor - 1, 0, int(_lastName.size())));
        _restoring = false;
        _nameTooLong = true;
    }
    _lastName = _field->text();
    _seenText = _lastName;
    _seenCursor = _field->cursorPosition();
    _warning->setVisible(_nameTooLong);
}

void EditCustomNameDialog::show(QWidget* context, const QString& initialName, StateHolder<CorvaneModelPtr>* device,
                                std::function<void(std::optional<QString>)> onName) {
    showControlDialog(context, [initialName, device] { return new EditCustomNameDialog(initialName, device); },
                      [onName](const QVariant& r) {
                          if (!onName) return;
                          // A registered empty name is still a valid QString and arrives as a
                          // name, while the invalid QVariant of Cancel gives nullopt.
                          if (r.isValid() && r.typeId() == QMetaType::QString) onName(r.toString());
                          else onName(std::nullopt);
                      });
}
