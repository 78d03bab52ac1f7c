#include "view/shell/my_app.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "l10n/qt_translations.h"
#include "model/managers/corvane_manager.h"
#include "platform/logger.h"
#include "repositories/window_settings_repository.h"
#include "state/providers.h"
#include "state/theme/app_theme.h"
#include "state/theme/look.h"
#include "view/shell/process_services.h"
#include "view/shell/route_table.h"
#include "view/theme/font_config.h"
#include "view/theme/light_theme.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

MyApp::MyApp(const QString& initialRoute, QWidget* parent) : MyApp(initialRoute, processWideServices(), parent) {}

MyApp::MyApp(const QString& initialRoute, const PageServices& services, QWidget* parent)
    : QWidget(parent), _services(services), _versionCheckService(VersionCheckService::create()) {
    setObjectName(QStringLiteral("MyApp"));
    // The theme follows the selected device's record.
    _services.theme.setRecordSource([vm = &_services.vm] { return vm->state(); });
    // A theme change from the device (a device switch, an LED-index change) writes the new look before the
    // theme is published; the fade starts from a picture taken before that.
    _services.theme.setBeforeChange([this] {
        if (_appliedTheme && isVisible()) _lookBefore = grab();
    });
    installFontSubstitutions();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _titleBar = new TitleBar(this);
    column->addWidget(_titleBar);
    _navigator = new Navigator(this);
    _navigator->addObserver(&_routeObserver);
    configureRoutes(*_navigator, _services);
    column->addWidget(_navigator, 1);

    _services.window.addListener(this);
    connect(_navigator, &Navigator::routesChanged, this, [this] { _heapTrim.soon(); });
    _services.state.navigation.watch(this, [this](const NavigationSection&) { _heapTrim.soon(); });
    // A stream of device reports grows the heap too; one trim once it has stopped.
    _services.manager.watchEvents(this, [this] { _heapTrim.soon(); });
    _services.vm.holder().watch(this, [this](const CorvaneModelPtr& record) {
        const QString shown = record ? record->uuid + QLatin1Char(record->corvaneDevice ? '+' : '-') : QString();
        if (shown == _deviceShown) return;
        _deviceShown = shown;
        _heapTrim.soon();
    });
    // Qt's own texts in the application's language, exchanged before the screens take the new one.
    new QtTranslations(_services.state.locale, QtTranslations::defaultFolder(), this);
    _services.state.locale.watch(this, [this](const QString&) {
        _navigator->languageChanged();
        // Every piece that restyles also re-reads its texts: one rule for size, look and language.
        SizeExtension::restyleAll();
        // Widgets that never set a font of their own take the application's again (the style sheet keeps the
        // font a widget had when it was first polished, before the theme's font was set).
        for (QWidget* w : QApplication::allWidgets())
            if (!w->testAttribute(Qt::WA_SetFont)) w->setFont(QFont());
        rebuild();
    });
    _services.theme.holder().watch(this, [this](const AppThemeData&) { rebuild(); });

    // The window already has its size; the first pages (the splash) are built for it.
    if (_services.window.window()) SizeExtension::setWindowSize(_services.window.contentSize());
    rebuild();
    if (!initialRoute.isEmpty()) _navigator->pushNamed(initialRoute);
}

MyApp::~MyApp() {
    _services.theme.setBeforeChange(nullptr);
    _services.window.removeListener(this);
    _navigator->removeObserver(&_routeObserver);
}

void MyApp::rebuild() {
    const AppThemeData& theme = _services.theme.value();
    if (!_appliedTheme || !(*_appliedTheme == theme)) {
        const bool animate = _appliedTheme.has_value() && isVisible();
        const QPixmap before = !animate ? QPixmap() : !_lookBefore.isNull() ? _lookBefore : grab();
        _appliedTheme = theme;
        applyLightTheme(buildLightTheme(theme.primary.isValid() ? theme.primary : look().myColorPrimary(), theme.fontMode));
        if (animate) fadeFrom(before);
    }
    _lookBefore = QPixmap();
    _titleBar->restyle();
    update();
    Q_EMIT rebuilt();
    _heapTrim.soon();
    // After the next frame.
    scheduler().nextTurn(this, [this] { postFrame(); });
}

namespace {
// The look before a theme change, fading out over the new one.
class ThemeFade : public QWidget {
public:
    ThemeFade(QPixmap before, QWidget* parent) : QWidget(parent), _before(std::move(before)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        show();
        raise();
    }
    double opacity = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(opacity);
        p.drawPixmap(0, 0, _before);
    }

private:
    QPixmap _before;
};
}  // namespace

void MyApp::fadeFrom(const QPixmap& before) {
    delete _themeFade;
    auto* fade = new ThemeFade(before, this);
    _themeFade = fade;
    const Millis start = scheduler().now();
    auto handle = std::make_shared<TimerHandle>();
    *handle = scheduler().periodic(Millis(16), fade, [fade, start, handle] {
        const double p = double((scheduler().now() - start).count()) / double(themeAnimation.count());
        if (p >= 1) {
            handle->cancel();
            fade->deleteLater();
            fade->hide();
            return;
        }
        fade->opacity = 1 - p;
        fade->update();
    });
}

void MyApp::postFrame() {
    if (_versionCheckDone) return;
    _versionCheckDone = true;
    // Only an agreement standing at the first frame lets the check run in this run.
    if (!_services.state.privacyPolicyAgreement.value()) return;
    const QString locale = _services.state.locale.value();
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
    const QSizeF view = QSizeF(window()->size());
    auto& repo = _services.windowSettings;
    repo.setWindowWidth(view.width());
    repo.setWindowHeight(view.height());
}
