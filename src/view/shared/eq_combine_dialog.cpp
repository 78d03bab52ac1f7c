/*
 * Sets up the sound-mode confirm dialog with the texts of the combine question and, when rotated,
 * moves its frame out of the layout into a QuarterTurnView that takes its place.
 */
#include "view/shared/eq_combine_dialog.h"

#include <QLayout>

#include "l10n/app_localizations.h"
#include "view/common/quarter_turn_view.h"
#include "view/dialogs/my_dialog.h"

ConfirmToCombineFrontRearDialog::ConfirmToCombineFrontRearDialog(const ControlContext& services,
                                                                 StateHolder<CorvaneModelPtr>* source, bool rotated,
                                                                 QWidget* parent)
    : SoundModeConfirmDialog(services, AppLocalizations::of().eqCombineTitle(),
                             AppLocalizations::of().eqCombineMessage(), AppLocalizations::of().dialogOk(),
                             AppLocalizations::of().eqCombineCancel(), source, parent),
      _rotated(rotated) {
    setObjectName(QStringLiteral("ConfirmToCombineFrontRearDialog"));
    if (_rotated) {
        // The same frame and buttons, drawn turned; the buttons still close this dialog's route.
        MyDialog* f = frame();
        layout()->removeWidget(f);
        f->setParent(nullptr);
        _turned = new QuarterTurnView(f);
        layout()->addWidget(_turned);
    }
}

QSize ConfirmToCombineFrontRearDialog::sizeHint() const {
    // Once turned, the frame no longer sits directly in this dialog's layout, so the size comes
    // from the view around it; _turned stays null when the dialog is not rotated.
    return _turned ? _turned->sizeHint() : SoundModeConfirmDialog::sizeHint();
}
