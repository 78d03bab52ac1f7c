/*
 * Assembles the closing question from a MyDialog frame, a message and two buttons, and opens it
 * through the navigator. Returning closes the dialog and, by way of the navigator's result
 * callback, reaches the caller's onClosed; exiting runs the function held by exitFunction().
 */
#include "view/shared/on_window_close_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/navigation/keyboard_focus.h"
#include "view/dialogs/my_dialog.h"
#include "view/navigation/navigator.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/theme/my_text_styles.h"
#include "view/util/window_service.h"

// One function object for the whole process, made at the first call. It is handed out by
// reference, so an assignment to it also applies to dialogs that are already open.
std::function<void(int)>& OnWindowCloseDialog::exitFunction() {
    static std::function<void(int)> f = [](int code) { exitApplication(code); };
    return f;
}

OnWindowCloseDialog::OnWindowCloseDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OnWindowCloseDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    const auto& t = AppLocalizations::of();
    auto* message = new QWidget;
    auto* ml = new QVBoxLayout(message);
    ml->setContentsMargins(20, 0, 20, 0);
    ml->addWidget(dialogLabel(t.windowCloseMessage(), &MyTextStyles::displayMediumClip, true));
    ml->addSpacing(50);
    _return = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()));
    _return->setObjectName(QStringLiteral("returnButton"));
    _return->setText(t.windowCloseReturn());
    _return->setTextStyle(MyTextStyles::displayDialogOk());
    // Takes the style functions, not their results, so the styles can be worked out again when the
    // look changes.
    keepStyled(_return, &positiveInPrimary, &MyTextStyles::displayDialogOk);
    _exit = new ElevatedButton(MyElevatedButtonStyles::negative());
    _exit->setObjectName(QStringLiteral("exitButton"));
    _exit->setText(t.windowCloseExit());
    _exit->setTextStyle(MyTextStyles::displayPhoneEditLabel());
    // The negative style takes no primary colour, so no style function is passed and just the text
    // style is given.
    keepStyled(_exit, {}, &MyTextStyles::displayPhoneEditLabel);
    _frame = new MyDialog(dialogLabel(t.windowCloseTitle(), &MyTextStyles::displayMediumClip, true), message, _return,
                          _exit, this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(_frame);
    // Escape keeps the update running: the question is put away, the application is not closed.
    KeyboardFocus::setAnswersEscape(_exit, false);
    KeyboardFocus::setAnswersEscape(_return);
    connect(_return, &QPushButton::clicked, this, [this] { MyDialog::close(this); });
    connect(_exit, &QPushButton::clicked, this, [] {
        // Looked up at the moment of the click, not when the dialog was built. An empty function
        // makes the click do nothing.
        if (auto& f = exitFunction()) f(0);
    });
}

// The layout has no margins, so the frame's size is the size of the whole dialog.
QSize OnWindowCloseDialog::sizeHint() const { return _frame->sizeHint(); }

void OnWindowCloseDialog::show(QWidget* context, std::function<void()> onClosed) {
    Navigator* nav = Navigator::of(context);
    // Without a navigator no dialog opens, and onClosed is not called either.
    if (!nav) return;
    // Becomes null when the context widget is destroyed while the question is open; onClosed is
    // then skipped, as it may use that widget.
    QPointer<QWidget> alive(context);
    nav->showDialog([] { return new OnWindowCloseDialog(); },
                    [alive, onClosed](const QVariant&) {
                        if (alive && onClosed) onClosed();
                    },
                    false);
}
