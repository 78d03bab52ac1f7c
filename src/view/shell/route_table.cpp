/*
 * Maps route names to page factories and wraps them in routes for the navigator. configureRoutes
 * registers the four fixed names and hands other names to generateRoute, which looks them up in a
 * static table. Both kinds of route hold a copy of the services and build their page only when the
 * navigator runs the builder. Each factory passes a page just the services its constructor takes,
 * so adding a page means adding a table row and, where page<T>() does not fit, a small function.
 */
#include "view/shell/route_table.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/corvane_error.h"
#include "view/about/about_app.h"
#include "view/guidance/add_device_screens.h"
#include "view/guidance/bluetooth_screens.h"
#include "view/guidance/pairing_guidance_screens.h"
#include "view/home/home_tablet.h"
#include "view/legal/eula_screen.h"
#include "view/legal/privacy_policy_screen.h"
#include "view/phone/home.h"
#include "view/settings/help_website.h"
#include "view/settings/product_info.h"
#include "view/settings/select_device.h"
#include "view/splash/splash.h"
#include "view/util/size_extension.h"

namespace {
// Builds a page with the services the shell hands it.
using PageMaker = std::function<QWidget*(const PageServices&)>;

// A page takes the whole set, the state holders alone, or nothing.
template <class T>
PageMaker page() {
    // The lambda captures nothing; the services arrive when the page is built, so one maker can
    // serve many routes.
    return [](const PageServices& s) -> QWidget* {
        // The first constructor that fits wins, so a page accepting both the whole set and the
        // state holders gets the whole set. if constexpr drops the other branches at compile time,
        // which lets T lack those constructors. A page needing other parts cannot use this
        // template and has its own function below.
        if constexpr (std::is_constructible_v<T, const PageServices&>) return new T(s);
        else if constexpr (std::is_constructible_v<T, StateHolders&>) return new T(s.state);
        else return new T;
    };
}
// The pages that take only their part of the set.
QWidget* eulaPage(const PageServices& s) { return new EulaScreen(s.appSettings); }
QWidget* privacyPolicyPage(const PageServices& s) { return new PrivacyPolicyScreen(s.appSettings, s.state); }
QWidget* splashPage(const PageServices& s) { return new Splash(s.appSettings); }
QWidget* selectDevicePage(const PageServices& s) {
    // The inner braces build the screen's first parameter in place, so their order follows that
    // parameter's fields.
    return new SelectDeviceScreen({s.vm, s.state}, s.primaryColor, s.registry);
}
QWidget* helpWebsitePage(const PageServices& s) { return new HelpWebsiteScreen({s.vm, s.state}, s.registry); }
QWidget* aboutPage(const PageServices& s) {
    return new AboutAppScreen({s.state, s.primaryColor, s.globalState, s.registry});
}

// The outcome is fixed when the table is built: the "_ok" row binds true and the "_ng" row false,
// and one screen class serves both.
PageMaker pairingCompletePage(bool success) {
    return [success](const PageServices& s) -> QWidget* {
        return new BluetoothAndroidPairingCompleteScreen(s.state, s.registry, success);
    };
}
PageMaker pairingResultPage(bool success) {
    return [success](const PageServices& s) -> QWidget* {
        return new PairingGuidancePairingResult({s.vm, s.state}, success);
    };
}
QWidget* iOSPairingPage(const PageServices& s) { return new BluetoothiOSPairingGuidanceScreen(s.state, s.registry); }
QWidget* androidPairingPage(const PageServices& s) {
    return new BluetoothAndroidPairingGuidanceScreen(s.state, s.bluetooth);
}
QWidget* pairingTopPage(const PageServices& s) { return new PairingGuidanceTopScreen(s.state, s.globalState); }
QWidget* pairingFirstPage(const PageServices& s) { return new PairingGuidanceFirstScreen(s.state, s.firmware); }
QWidget* pairingNeckSpeakerWindowsPage(const PageServices& s) {
    return new PairingGuidanceNeckSpeakerWindowsScreen(s.state, s.firmware);
}
QWidget* pairingTransmitterPage(const PageServices& s) {
    return new PairingGuidanceTransmitter({s.vm, s.state}, s.registry, s.manager);
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// A vector rather than a map keeps the written order, which generatedRouteNames hands out.
const std::vector<std::pair<QString, PageMaker>>& generatedTable() {
    static const std::vector<std::pair<QString, PageMaker>> table{
        {QStringLiteral("/home/eula"), eulaPage},
        {QStringLiteral("/home/privacy_policy"), privacyPolicyPage},
        {QStringLiteral("/home/about_app"), aboutPage},
        {QStringLiteral("/home/product_info"), page<ProductInfoScreen>()},
        {QStringLiteral("/home/select_device"), selectDevicePage},
        {QStringLiteral("/home/add_device/top"), page<AddDeviceTopScreen>()},
        {QStringLiteral("/home/add_device/usb_select_target_product"), page<USBSelectTargetProductScreen>()},
        {QStringLiteral("/home/add_device/ble_add_device"), page<BluetoothAddDeviceScreen>()},
        {QStringLiteral("/home/add_device/usb_connect"), page<USBConnectGuidanceScreen>()},
        {QStringLiteral("/home/add_device/ready_for_device"), page<BluetoothDeviceInPairingGuidanceScreen>()},
        {QStringLiteral("/home/add_device/pairing_guide"), iOSPairingPage},
        {QStringLiteral("/home/add_device/search_device"), androidPairingPage},
        {QStringLiteral("/home/add_device/pairing_complete_ok"), pairingCompletePage(true)},
        {QStringLiteral("/home/add_device/pairing_complete_ng"), pairingCompletePage(false)},
        {QStringLiteral("/home/add_device/speaker_setting_guidance"), page<USBSpeakerSettingGuidanceScreen>()},
        {QStringLiteral("/home/help_website"), helpWebsitePage},
        {QStringLiteral("/home/pairing_guidance/top"), pairingTopPage},
        {QStringLiteral("/home/pairing_guidance/first"), pairingFirstPage},
        {QStringLiteral("/home/pairing_guidance/neckspeaker"), page<PairingGuidanceNeckSpeakerScreen>()},
        {QStringLiteral("/home/pairing_guidance/transmitter"), pairingTransmitterPage},
        {QStringLiteral("/home/pairing_guidance/result_ok"), pairingResultPage(true)},
        {QStringLiteral("/home/pairing_guidance/result_ng"), pairingResultPage(false)},
        {QStringLiteral("/home/pairing_guidance/transmitter_ble"), page<PairingGuidanceTransmitterBle>()},
        {QStringLiteral("/home/pairing_guidance/neckspeaker_windows"), pairingNeckSpeakerWindowsPage},
        {QStringLiteral("/home/pairing_guidance/android_top"), page<PairingGuidanceAndroidTop>()},
        {QStringLiteral("/home/pairing_guidance/select_transmitter"), page<PairingGuidanceSelectTransmitter>()},
        {QStringLiteral("/home/bluetooth_activation"), page<BluetoothActivateiOS>()},
        {QStringLiteral("/home/bluetooth_activation2"), page<BluetoothActivateiOS2>()},
    };
    return table;
}

// The platform's standard page route, carrying its name.
// Keeps a layout fixed while its parent (the home page) lives.
class LayoutHolder : public QObject {
public:
    // Being a QObject child, the holder is deleted by the parent's base destructor, after the
    // page's own destructor has run. The layout therefore stays pinned until the page is torn
    // down.
    LayoutHolder(std::unique_ptr<LayoutPin> pin, QObject* parent) : QObject(parent), _pin(std::move(pin)) {
        setObjectName(QStringLiteral("layoutHolder"));
    }

private:
    std::unique_ptr<LayoutPin> _pin;
};

// The route keeps its name here, unlike those from generateRoute. No duration is set, so the fade
// runs for the Route's default time.
RoutePtr fixedRoute(const QString& name, const PageServices& services, PageMaker make) {
    // The builder owns its copies of services and make, because it runs after this function has
    // returned.
    auto route = std::make_shared<Route>(name, [services, make = std::move(make)](Route&) { return make(services); });
    route->transition = RouteTransition::fade;
    return route;
}
}  // namespace

const QStringList& generatedRouteNames() {
    // Derived once from the table, so a new row appears here without a second list to maintain.
    static const QStringList names = [] {
        QStringList n;
        for (const auto& [name, _] : generatedTable()) n << name;
        return n;
    }();
    return names;
}

RoutePtr generateRoute(const QString& name, const PageServices& services) {
    PageMaker make;
    // The scan does not stop at a match: if two rows had the same name, the later one would be
    // used. With no match make stays empty, which the test below relies on.
    for (const auto& [n, m] : generatedTable())
        if (n == name) make = m;
    Route::Builder builder;
    // The builder gets its own copies, as it outlives this call. For an unknown name the exception
    // comes when the builder runs, not from generateRoute, so a caller always receives a route.
    if (make) builder = [make, services](Route&) { return make(services); };
    else builder = [name](Route&) -> QWidget* { throw CorvaneError(QStringLiteral("Invalid route: ") + name); };
    // The name only picks the page; it is not passed on to the route.
    auto route = std::make_shared<Route>(QString(), std::move(builder));
    route->transition = RouteTransition::slideFromRight;
    // Generated pages slide in over 300 ms, while the fixed routes fade.
    route->transitionDuration = Millis(300);
    return route;
}

void configureRoutes(Navigator& nav, const PageServices& services) {
    // Each run of this factory makes a new Route, and so a new page, instead of reusing an earlier
    // one.
    nav.addNamedRoute(QStringLiteral("/"), [services] { return fixedRoute(QStringLiteral("/"), services, splashPage); });
    nav.addNamedRoute(QStringLiteral("/eula"),
                      [services] { return fixedRoute(QStringLiteral("/eula"), services, eulaPage); });
    nav.addNamedRoute(QStringLiteral("/privacy_policy"), [services] {
        return fixedRoute(QStringLiteral("/privacy_policy"), services, privacyPolicyPage);
    });
    // The layout is chosen when the page is built, and held by the page for its life: a later resize only
    // rescales within it.
    nav.addNamedRoute(QStringLiteral("/home"), [services] {
        // A lambda is used here because the page class depends on the window size at build time,
        // which no single page<T>() can express.
        return fixedRoute(QStringLiteral("/home"), services, [](const PageServices& s) -> QWidget* {
            // The pin is made before the page, so it already exists while the page's constructor
            // runs. If that constructor throws, the unique_ptr releases the pin.
            auto pin = std::make_unique<LayoutPin>(ScreenLayout::forWindow(SizeExtension::windowSize()));
            // page<Home>() makes the maker and the second pair of parentheses runs it, giving the
            // phone or the tablet page.
            QWidget* home = pin->layout().isPhone() ? page<Home>()(s) : page<HomeTablet>()(s);
            // Not a leak: home becomes the holder's parent and deletes it. Without the holder the
            // pin would be released when this lambda returns.
            new LayoutHolder(std::move(pin), home);
            return home;
        });
    });
    // The same services go to the generated pages, so both kinds of route work on the same
    // objects.
    nav.setRouteGenerator([services](const QString& name) { return generateRoute(name, services); });
}
