#include "view/shared/eq_not_custom_snack_bar.h"

#include <QPointer>

#include "l10n/app_localizations.h"
#include "services/message_bar_host.h"
#include "view/common/message_bar_host_widget.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_dialog.h"
#include "view/theme/elevated_button.h"
#include "view_model/qor_control_view_model.h"

void showNotCustomModeSnackBar(const ControlContext& services, QWidget* context, const QString& modeName) {
    QorControlViewModel& viewModel = services.vm;
    MessageBarHost* host = viewModel.homeContext();
    if (!host && context) host = MessageBarHostWidget::of(context);
    if (!host) return;
    const AppLocalizations& t = AppLocalizations::of();
    host->hideCurrentMessageBar();
    MessageBar bar;
    bar.text = t.eqNotCustomMode(modeName);
    bar.durationS = 5;
    bar.actionLabel = t.soundModeCustomRegistration();
    QPointer<QWidget> page = context;
    QorControlViewModel* vm = &viewModel;
    bar.onAction = [services, page, vm] {
        if (!page) return;
        CustomDialog::show(
            services, page,
            [page, vm](std::optional<int> slot) {
                if (slot && page) vm->actions().copyToCustomEq(*slot);
            },
            &vm->holder());
    };
    host->showMessageBar(bar);
}
