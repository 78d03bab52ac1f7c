/*
 * Assembles the application's root widget, a title bar above the navigator, and keeps it in step
 * with window size, language and theme. Changes in any of these run through rebuild(), which
 * reapplies the theme if needed, repaints, emits rebuilt() and queues postFrame(). The first
 * postFrame() decides once whether a delayed version check is scheduled.
 */
#include "view/app/my_app.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "platform/logger.h"
#include "repositories/window_settings_repository.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "view/app/route_table.h"
#include "view/theme/font_config.h"
#include "view/theme/light_theme.h"
#include "view/util/size_extension.h"

MyApp::MyApp(const QString& initialRoute, QWidget* parent)
    : QWidget(parent), _versionCheckService(VersionCheckService::create()) {
    setObjectName(QStringLiteral("MyApp"));
    installFontSubstitutions();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _titleBar = new TitleBar(this);
    column->addWidget(_titleBar);
    _navigator = new Navigator(this);
    // The observer is attached before any route is pushed, so it is in place for the initial one.
    _navigator->addObserver(&_routeObserver);
    configureRoutes(*_navigator);
    column->addWidget(_navigator, 1);

    windowService().addListener(this);
    localeProvider().watch(this, [this](const QString&) { rebuild(); });
    themeDataProvider().holder().watch(this, [this](const AppThemeData&) { rebuild(); });

    // The scale needs the window size before the first rebuild() and the first page use it.
    SizeExtension::setWindowSize(QSizeF(size()));
    rebuild();
    if (!initialRoute.isEmpty()) _navigator->pushNamed(initialRoute);
}

MyApp::~MyApp() {
    windowService().removeListener(this);
    // The observer is a member and is gone before the QWidget base deletes the child navigator, so
    // it must be detached here.
    _navigator->removeObserver(&_routeObserver);
}

void MyApp::rebuild() {
    const AppThemeData& theme = themeDataProvider().value();
    // _appliedTheme starts empty, so the first rebuild always applies a theme; later resizes and
    // language changes skip this step while the theme data is equal.
    if (!_appliedTheme || !(*_appliedTheme == theme)) {
        _appliedTheme = theme;
        applyLightTheme(buildLightTheme(theme.primary.isValid() ? theme.primary : myColorPrimary(), theme.fontMode));
    }
    _titleBar->restyle();
    update();
    Q_EMIT rebuilt();
    // After the next frame.
    scheduler().nextTurn(this, [this] { postFrame(); });
}

void MyApp::postFrame() {
    if (_versionCheckDone) return;
    _versionCheckDone = true;
    // Only an agreement standing at the first frame lets the check run in this run.
    if (!privacyPolicyAgreementNotifier().value()) return;
    // The locale is copied now, so a language change during the delay does not affect this check.
    const QString locale = localeProvider().value();
    scheduler().singleShot(versionCheckDelay, this, [this, locale] {
        Scheduler::runGuarded([&] { _versionCheckService->checkAndNotify(_navigator, locale); }, "version check");
    });
}

void MyApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SizeExtension::setWindowSize(QSizeF(event->size()));
    rebuild();
}

void MyApp::onWindowResize() {
    // Takes the size of the top-level window, which may differ from this widget's own size.
    const QSizeF view = QSizeF(window()->size());
    auto& repo = WindowSettingsRepository::instance();
    repo.setWindowWidth(view.width());
    repo.setWindowHeight(view.height());
}
