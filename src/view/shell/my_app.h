#pragma once
// The root of all screens: our title bar above the navigator with the route table, the current theme and
// language, the window's content size stored on every resize, and the application's version check once,
// 10 s after the first frame, when the privacy policy was agreed at that moment; the heap trimmed after each
// burst of building or of device events.
#include <memory>
#include <optional>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "platform/heap_trim.h"
#include "platform/scheduler.h"
#include "state/theme/app_theme.h"
#include "view/navigation/navigator.h"
#include "view/shell/my_route_observer.h"
#include "view/shell/title_bar.h"
#include "view/shell/version_check_service.h"
#include "view/util/page_services.h"
#include "view/util/window_service.h"

class MyApp : public QWidget, public WindowListener {
    Q_OBJECT
public:
    static constexpr Millis versionCheckDelay{10000};
    static constexpr Millis themeAnimation{200};

    // initialRoute: the first route ("/", the splash); empty leaves the navigator empty (tests). services: what
    // the pages are handed (the process-wide set unless given).
    explicit MyApp(const QString& initialRoute = QStringLiteral("/"), QWidget* parent = nullptr);
    MyApp(const QString& initialRoute, const PageServices& services, QWidget* parent = nullptr);
    ~MyApp() override;

    Navigator* navigator() const { return _navigator; }
    TitleBar* titleBar() const { return _titleBar; }
    bool versionCheckDone() const { return _versionCheckDone; }
    const HeapTrim& heapTrim() const { return _heapTrim; }
    // The fading picture of the previous theme while a theme change animates; null otherwise.
    QWidget* themeFade() const { return _themeFade; }

    // Applies the current theme and language and lays out again; registers the post-frame step.
    void rebuild();

    void onWindowResize() override;

Q_SIGNALS:
    // After every rebuild (theme, language or size change): pages restyle on it.
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void postFrame();
    void fadeFrom(const QPixmap& before);

    PageServices _services;
    std::unique_ptr<VersionCheckService> _versionCheckService;
    bool _versionCheckDone = false;
    TitleBar* _titleBar;
    Navigator* _navigator;
    MyRouteObserver _routeObserver;
    std::optional<AppThemeData> _appliedTheme;
    QPointer<QWidget> _themeFade;
    // The old look, pictured just before a theme build writes the new one.
    QPixmap _lookBefore;
    // Free heap pages go back to the system after start-up, a rebuild, a route or section change and a
    // change of the selected device or its connection (the bursts that build pages), and after a burst of
    // device events.
    HeapTrim _heapTrim{this};
    QString _deviceShown;
};
