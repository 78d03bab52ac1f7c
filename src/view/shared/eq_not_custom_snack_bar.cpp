#include "view/shared/eq_not_custom_snack_bar.h"

#include <QPointer>

#include "l10n/app_localizations.h"
#include "services/message_bar_host.h"
#include "view/common/message_bar_host_widget.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_dialog.h"
#include "view/theme/elevated_button.h"
#include "view_model/qor_control_view_model.h"

namespace {
// The bar names the current mode and offers to register it: once the selected device has another mode (a
// custom one, another preset, none) or another device is selected, it speaks of what is no longer there and goes.
void closeWhenTheModeChanges(MessageBarHost* host, QorControlViewModel& viewModel) {
    const CorvaneModelPtr named = viewModel.state();
    if (!named || !named->soundMode) return;
    auto* asked = dynamic_cast<MessageBarHostWidget*>(host);
    if (!asked) return;
    // Where showMessageBar put it: the host of the topmost page or dialog.
    MessageBarHostWidget* top = MessageBarHostWidget::of(asked);
    QPointer<MessageBarHostWidget> shownOn = top ? top : asked;
    QPointer<QWidget> bar = shownOn->barWidget();
    if (!bar) return;
    const QString uuid = named->uuid;
    const int modeId = named->soundMode->value;
    // Tied to the bar: it goes when the bar is dismissed, replaced or runs out.
    auto* watch = new QObject(bar);
    viewModel.holder().watch(watch, [shownOn, bar, uuid, modeId](const CorvaneModelPtr& record) {
        const bool same = record && record->soundMode && record->uuid.compare(uuid, Qt::CaseInsensitive) == 0 &&
                          record->soundMode->value == modeId;
        if (same || !shownOn || !bar || shownOn->barWidget() != bar) return;
        shownOn->hideCurrentMessageBar();
    });
}
}  // namespace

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
    closeWhenTheModeChanges(host, viewModel);
}
