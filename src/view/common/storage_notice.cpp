/*
 * Keeps one message bar in step with the storage report. A change of the report or of the
 * navigator's routes calls update(), which asks text() for the present message and compares it
 * with the one last shown. The text itself is the identity of a trouble: two troubles with equal
 * text count as one. _hosts remembers the pages given that text, so that covered pages can be
 * cleared too.
 */
#include "view/common/storage_notice.h"

#include <QWidget>

#include "l10n/app_localizations.h"
#include "platform/storage_report.h"
#include "view/common/message_bar_host_widget.h"
#include "view/navigation/navigator.h"

StorageNotice::StorageNotice(StorageReport& report, QWidget* anchor) : QObject(anchor), _report(report), _anchor(anchor) {
    connect(&_report, &StorageReport::changed, this, &StorageNotice::update);
    // A page that takes the top (the splash replaced by the licence, say) shows the trouble again: the bar of the
    // page it replaced went with that page.
    if (Navigator* nav = anchor ? (qobject_cast<Navigator*>(anchor) ? qobject_cast<Navigator*>(anchor)
                                                                    : anchor->findChild<Navigator*>())
                                : nullptr)
        connect(nav, &Navigator::routesChanged, this, &StorageNotice::update);
    // Trouble reported before this object existed shows at once.
    update();
}

QString StorageNotice::text() const {
    const AppLocalizations& l10n = AppLocalizations::of();
    using R = StorageReport;
    const R::File file = _report.troubledFile();
    switch (_report.trouble()) {
    case R::Trouble::none: return {};
    case R::Trouble::listSetAside:
        // Relies on the report giving a reason whenever its trouble is listSetAside; the reason is
        // read without a test.
        switch (*_report.setAsideBecause()) {
        case R::SetAside::keyringEntryGone: return l10n.storageListSetAsideNoEntry();
        case R::SetAside::keyFileGone: return l10n.storageListSetAsideKeyFileGone();
        case R::SetAside::otherKey: return l10n.storageListSetAsideOtherKey();
        case R::SetAside::damagedKeyFile: return l10n.storageListSetAsideDamagedKeyFile();
        case R::SetAside::damaged: return l10n.storageListSetAsideDamaged();
        }
        // Reached only by a value outside the enumerators; the inner switches below end in a
        // general text in the same way.
        return l10n.storageListSetAsideDamaged();
    case R::Trouble::saveHeldForKeyring:
        switch (_report.keyringAnswer()) {
        case R::Keyring::locked: return l10n.storageSaveHeldForKeyring();
        case R::Keyring::prompting: return l10n.storageSaveHeldKeyringPrompting();
        case R::Keyring::frozen: return l10n.storageSaveHeldKeyringFrozen();
        case R::Keyring::noService: return l10n.storageSaveHeldKeyringNoService();
        case R::Keyring::failed:
        case R::Keyring::noEntry: return l10n.storageSaveHeldKeyringFailed();
        }
        return l10n.storageSaveHeldForKeyring();
    case R::Trouble::saveFailed:
        switch (_report.writeFailure(file)) {
        case R::WriteFailure::noSpace: return l10n.storageSaveFailedNoSpace();
        case R::WriteFailure::sizeLimit: return l10n.storageSaveFailedSizeLimit();
        case R::WriteFailure::other: return l10n.storageSaveFailed();
        }
        return l10n.storageSaveFailed();
    case R::Trouble::readFailed:
        switch (_report.readFailure(file)) {
        case R::ReadFailure::noPermission:
            // The settings text takes no path, while the one for the other files names the path
            // that could not be read.
            if (file == R::File::settings) return l10n.storageSettingsNoPermission();
            return l10n.storageListNoPermission(_report.readFailedPath(file));
        case R::ReadFailure::isFolder: return l10n.storageFileIsFolder(_report.readFailedPath(file));
        case R::ReadFailure::ioError: break;
        }
        return l10n.storageReadFailed();
    }
    return {};
}

void StorageNotice::update() {
    if (!_anchor) return;
    // The window's navigator decides which page is on top; the anchor may be the window around it.
    QWidget* within = _anchor->findChild<Navigator*>();
    // findChild looks only below the anchor, so an anchor that is itself the navigator finds none
    // and is used directly.
    MessageBarHostWidget* host = MessageBarHostWidget::of(within ? within : _anchor.data());
    if (!host) return;
    const QString now = text();
    // Another message may have taken the bar since, so having shown the text is not enough: the
    // host must still display it.
    const bool showing = !_shown.isEmpty() && host->hasBar() && host->currentText() == _shown;
    if (now.isEmpty() || now != _shown) {
        // Gone or changed: no page keeps the old text, the covered ones included (hiding a covered page's bar
        // hides the top one's too, so only while the top shows nothing else).
        const bool topFree = !host->hasBar() || host->currentText() == _shown;
        // The top host is left out because the code below hides or replaces its bar. A page
        // deleted meanwhile has become a null pointer.
        for (const QPointer<MessageBarHostWidget>& h : std::as_const(_hosts))
            if (topFree && h && h != host && h->hasBar() && h->currentText() == _shown) h->hideCurrentMessageBar();
        _hosts.clear();
    }
    if (now.isEmpty()) {
        if (showing) host->hideCurrentMessageBar();
        _shown.clear();
        return;
    }
    // Passed when the text is new, when another message replaced the bar, or when a new page is on
    // top. In that last case the text is unchanged, so the covered page stays in _hosts and the
    // new one joins it.
    if (showing && now == _shown) return;
    MessageBar bar;
    bar.text = now;
    bar.durationS = MessageBar::untilDismissed;
    // The bar now on the top host goes first, even one with another message.
    host->hideCurrentMessageBar();
    host->showMessageBar(bar);
    _hosts.append(host);
    _shown = now;
}
