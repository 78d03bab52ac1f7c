#include "view/common/storage_notice.h"

#include <QWidget>

#include "l10n/app_localizations.h"
#include "platform/storage_report.h"
#include "view/common/message_bar_host_widget.h"
#include "view/navigation/navigator.h"

StorageNotice::StorageNotice(StorageReport& report, QWidget* anchor) : QObject(anchor), _report(report), _anchor(anchor) {
    connect(&_report, &StorageReport::changed, this, &StorageNotice::update);
    update();
}

QString StorageNotice::text() const {
    const AppLocalizations& l10n = AppLocalizations::of();
    switch (_report.trouble()) {
    case StorageReport::Trouble::none: return {};
    case StorageReport::Trouble::saveHeldForKeyring: return l10n.storageSaveHeldForKeyring();
    case StorageReport::Trouble::saveFailed: return l10n.storageSaveFailed();
    case StorageReport::Trouble::readFailed: return l10n.storageReadFailed();
    }
    return {};
}

void StorageNotice::update() {
    if (!_anchor) return;
    // The window's navigator decides which page is on top; the anchor may be the window around it.
    QWidget* within = _anchor->findChild<Navigator*>();
    MessageBarHostWidget* host = MessageBarHostWidget::of(within ? within : _anchor.data());
    if (!host) return;
    const QString now = text();
    const bool showing = !_shown.isEmpty() && host->hasBar() && host->currentText() == _shown;
    if (now.isEmpty()) {
        if (showing) host->hideCurrentMessageBar();
        _shown.clear();
        return;
    }
    if (showing && now == _shown) return;
    MessageBar bar;
    bar.text = now;
    bar.durationS = MessageBar::untilDismissed;
    host->hideCurrentMessageBar();
    host->showMessageBar(bar);
    _shown = now;
}
