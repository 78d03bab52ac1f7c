/*
 * Builds the custom-registration button and opens the dialog behind it. The two are separate: the
 * caller passes the button's action as onPressed, and the dialog hands the chosen slot to the
 * view-model.
 */
#include "view/shared/custom_registration.h"

#include <QPointer>

#include "l10n/app_localizations.h"
#include "model/sound_mode.h"
#include "view/common/my_tooltip.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_dialog.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"
#include "view/theme/themed_buttons.h"
#include "view_model/qor_control_view_model.h"

MyTooltip* makeCustomRegistrationButton(const CorvaneModel& r, std::function<void()> onPressed, QWidget** button) {
    const AppLocalizations& t = AppLocalizations::of();
    QWidget* custom = ThemedButtons::themedButton(t.soundModeCustomRegistration(), std::move(onPressed), r);
    custom->setObjectName(QStringLiteral("customRegistrationButton"));
    // The caption style goes to the ElevatedButton found inside the themed widget; if there is
    // none, the widget keeps its own style.
    if (auto* b = custom->findChild<ElevatedButton*>())
        b->setTextStyle(ThemedButtons::getThemedTextStyle(r, MyTextStyles::displayMedium(),
                                                          MyTextStyles::displayMediumInverted()));
    // Pass null when the button itself is not needed.
    if (button) *button = custom;
    return new MyTooltip(t.soundModeCustomRegistrationHint(SoundModeUtils::getCurrentSoundModeName(r)), custom,
                         Millis(1000));
}

// An empty slot copies nothing. The view-model is held by a bare pointer and must outlive the
// dialog.
void openCustomRegistrationDialog(const ControlContext& services, QWidget* context) {
    QorControlViewModel* vm = &services.vm;
    QPointer<QWidget> page = context;
    CustomDialog::show(
        services, context,
        [vm, page](std::optional<int> slot) {
            if (slot && page) vm->actions().copyToCustomEq(*slot);
        },
        &vm->holder());
}
