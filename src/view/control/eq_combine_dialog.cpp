/*
 * Supplies the localized title, message and two button texts to the general sound-mode
 * confirmation, which receives the record source and parent as well; the rotated flag is only
 * stored for callers to read.
 */
#include "view/control/eq_combine_dialog.h"

#include "l10n/app_localizations.h"

ConfirmToCombineFrontRearDialog::ConfirmToCombineFrontRearDialog(StateHolder<CorvaneModelPtr>* source, bool rotated,
                                                                 QWidget* parent)
    : SoundModeConfirmDialog(AppLocalizations::of().eqCombineTitle(), AppLocalizations::of().eqCombineMessage(),
                             AppLocalizations::of().dialogOk(), AppLocalizations::of().eqCombineCancel(), source,
                             parent),
      _rotated(rotated) {
    setObjectName(QStringLiteral("ConfirmToCombineFrontRearDialog"));
}
