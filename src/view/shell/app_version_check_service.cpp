/*
 * Hands the running version and build number to the version check and turns the message it reports
 * into a message bar. The bar's host is looked up when the notice is shown, not when the check
 * starts, so a page change in between is followed.
 */
#include "view/shell/app_version_check_service.h"

#include <QPointer>
#include <QWidget>

#include "l10n/app_localizations.h"
#include "platform/app_info.h"
#include "platform/browser_opener.h"
#include "platform/http_client.h"
#include "platform/logger.h"
#include "services/app_version_check.h"
#include "view/common/message_bar_host_widget.h"
#include "view/navigation/navigator.h"

void AppVersionCheckService::checkAndNotify(QWidget* context, const QString& locale) {
    // The check answers through a callback, and the widget may be destroyed by then; a raw pointer
    // would dangle.
    QPointer<QWidget> shown(context);
    AppVersionCheck::run(AppInfo::version(), AppInfo::buildNumber(), locale, context, [shown](const QString& message) {
        if (!shown || !shown->isVisible()) return;
        showUpdateSnackBar(shown, message);
    });
}

MessageBarHostWidget* AppVersionCheckService::hostFor(QWidget* context) {
    if (!context) return nullptr;
    // MyApp passes the navigator itself, so context is first tried as one before a navigator is
    // looked up from it.
    auto* navigator = qobject_cast<Navigator*>(context);
    if (!navigator) navigator = Navigator::of(context);
    // The window's one rule: the topmost page or dialog shows the message.
    return MessageBarHostWidget::of(navigator ? navigator : context);
}

void AppVersionCheckService::showUpdateSnackBar(QWidget* context, const QString& message) {
    MessageBarHostWidget* host = hostFor(context);
    // Without a host the notice is dropped, leaving only the log line; nothing here tries again.
    if (!host) {
        logger().info(QStringLiteral("Version notice: no message bar on the current page"));
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::of();
    MessageBar bar;
    bar.text = l10n.appVersionNotice(message);
    bar.durationS = 10;
    bar.actionLabel = l10n.appVersionNoticeButton();
    bar.actionLaunchIcon = true;
    bar.onAction = [] {
        // The language is read at the click, so a change made while the bar is showing decides
        // which page opens.
        const QUrl page = AppVersionCheck::downloadPageUrl(AppLocalizations::of().localeName() == QLatin1String("ja"));
        if (!browserOpener().openUrl(page)) logger().warning(QStringLiteral("Could not launch ") + HttpClient::loggable(page));
    };
    host->showMessageBar(bar);
}
