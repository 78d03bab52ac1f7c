#pragma once
// The real version check of the root: fetches and verifies the application version file and, when a newer
// version is offered and the context is still shown, shows the update notice for 10 s on the message-bar
// host of the page being shown, with a button to the download page.
#include "view/shell/version_check_service.h"

class MessageBarHostWidget;

class AppVersionCheckService : public VersionCheckService {
public:
    void checkAndNotify(QWidget* context, const QString& locale) override;

    // The message-bar host of the page on top of the navigator that holds context (dialogs skipped); null
    // when that page has none.
    static MessageBarHostWidget* hostFor(QWidget* context);
    // The notice: the text in the current UI language followed by message, and the details button.
    static void showUpdateSnackBar(QWidget* context, const QString& message);
};
