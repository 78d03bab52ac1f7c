// Everything a user can have open in the root window, by name, in both layouts: the sections and settings
// panes, the firmware and diagnostic pages, every pushed page, every dialog and the drop-down menus, each with
// the device that shows it. A check walks the table, opens an entry in the application's window, and looks
// at the window and its popups; `closeEverything` leaves the home page as it was.
#pragma once
#include <functional>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "view/about/init_app_dialog.h"
#include "view/dialogs/custom_dialog.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/firmware/firmware_loading_dialog.h"
#include "view/legal/license_page.h"
#include "view/navigation/navigator.h"
#include "view/phone/edit_sound_mode.h"
#include "view/phone/eq_dialog.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/phone/select_sound_mode_menu.h"
#include "view/shared/confirm_power_off_dialog.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/edit_custom_name_dialog.h"
#include "view/shared/eq_combine_dialog.h"
#include "view/shared/mic_test_dialogs.h"
#include "view/shared/on_window_close_dialog.h"
#include "view/shared/windows_speaker_setting_guidance_dialog.h"
#include "l10n/app_localizations.h"
#include "state/providers.h"
#include "view/shell/my_app.h"
#include "view/shell/process_services.h"
#include "view/util/page_services.h"
#include "view_model/firmware_update_service.h"
#include "view_model/qor_control_view_model.h"

namespace openall {

const QString kLumenfall = QStringLiteral("TK-VRM20X Lumenfall");
const QString kDuskmire = QStringLiteral("TK-VRM20X Duskmire");
const QString kVrm40 = QStringLiteral("TK-VRM40 Living room");

enum class Layouts { desktop, phone, both };

struct Opened {
    const char* name;
    Layouts layouts;
    QString device;                        // the selected device while it is open
    std::function<void(MyApp&)> open;      // opens it; the fixture settles after
    bool dialog = false;                   // a dialog or a menu over the page
    // Run, and settled (a phone page scrolled in), before open.
    std::function<void(MyApp&)> prepare = {};
};
inline void PrintTo(const Opened& o, std::ostream* os) { *os << o.name; }

inline QWidget* homePage(MyApp& app) {
    const auto routes = app.navigator()->routes();
    return routes.empty() ? nullptr : routes.front()->page();
}
inline ControlContext control(const PageServices& s) { return {s.vm, s.state}; }

// A dialog over the top page of the window.
inline std::function<void(MyApp&)> dialog(std::function<QWidget*(const PageServices&)> build) {
    return [build](MyApp& app) {
        const PageServices s = processWideServices();
        app.navigator()->showDialog([build, s] { return build(s); });
    };
}
inline std::function<void(MyApp&)> section(NavigationSection s, std::function<void()> also = {}) {
    return [s, also](MyApp&) {
        if (also) also();
        navigationProvider().set(s);
    };
}
inline std::function<void(MyApp&)> pane(SettingSubDisplay sub) {
    return [sub](MyApp&) {
        navigationProvider().set(NavigationSection::settings);
        settingSubDisplayProvider().set(sub);
    };
}
inline std::function<void(MyApp&)> firmwarePage(FirmwareUpdateScreenType screen) {
    return [screen](MyApp&) {
        navigationProvider().set(NavigationSection::firmwareUpdate);
        firmwareUpdateServiceProvider().setScreen(screen);
    };
}
inline std::function<void(MyApp&)> pushed(const char* route) {
    return [route](MyApp& app) { app.navigator()->pushNamed(QString::fromLatin1(route)); };
}
// Clicks the first visible T on the home page (or the page pushed over it) that opens a menu.
template <class T>
std::function<void(MyApp&)> menuOf() {
    return [](MyApp& app) {
        QApplication::processEvents();
        for (T* w : app.findChildren<T*>()) {
            if (!w->isVisible()) continue;
            w->buildMenu();
            QTest::mouseClick(app.windowHandle(), Qt::LeftButton, {}, w->mapTo(&app, w->rect().center()));
            return;
        }
        ADD_FAILURE() << "no visible drop-down";
    };
}

// Every entry of the table.
inline std::vector<Opened> everything() {
    using S = FirmwareUpdateScreenType;
    using N = NavigationSection;
    using D = Layouts;
    std::vector<Opened> out = {
        // Sections, panes and the pages inside them.
        {"control", D::both, kVrm40, section(N::control)},
        {"control_duskmire_panel", D::desktop, kDuskmire, section(N::control)},
        // The mascot's still image: the playing one takes no room between its runs, so two windows compare
        // only at the same point of the animation.
        {"control_lumenfall_still_mascot", D::desktop, kLumenfall,
         section(N::control, [] { pombitAnimationNotifier().set(false); })},
        {"control_phone_duskmire", D::phone, kDuskmire, section(N::control)},
        {"settings", D::both, kVrm40, pane(SettingSubDisplay::init)},
        {"settings_about", D::desktop, kVrm40, pane(SettingSubDisplay::aboutApp)},
        {"settings_product_info", D::desktop, kVrm40, pane(SettingSubDisplay::productInfo)},
        {"settings_select_device", D::desktop, kVrm40, pane(SettingSubDisplay::selectDevice)},
        {"settings_help", D::desktop, kVrm40, pane(SettingSubDisplay::helpWebsite)},
        {"firmware_top", D::both, kVrm40, firmwarePage(S::top)},
        {"firmware_download", D::both, kVrm40, firmwarePage(S::download)},
        {"firmware_transmitter", D::both, kVrm40, firmwarePage(S::transmitter)},
        {"firmware_neck_speaker", D::both, kVrm40, firmwarePage(S::neckspeaker)},
        {"firmware_up_to_date", D::both, kVrm40, firmwarePage(S::upToDate)},
        {"firmware_error", D::both, kVrm40, firmwarePage(S::error)},
        {"diagnostic", D::desktop, kVrm40, section(N::diagnostic, [] { diagnosticProvider().set(true); })},
        // Pushed pages.
        {"eula", D::both, kVrm40, pushed("/home/eula")},
        {"privacy_policy", D::both, kVrm40, pushed("/home/privacy_policy")},
        {"licences", D::both, kVrm40, [](MyApp& app) { showMyLicensePage(app.navigator()->currentRoute()->page()); }},
        {"about_page", D::phone, kVrm40, pushed("/home/about_app")},
        {"product_info_page", D::phone, kVrm40, pushed("/home/product_info")},
        {"select_device_page", D::phone, kVrm40, pushed("/home/select_device")},
        {"help_website_page", D::phone, kVrm40, pushed("/home/help_website")},
        {"add_device", D::both, kVrm40, pushed("/home/add_device/top")},
        {"add_device_product_choice", D::both, kVrm40, pushed("/home/add_device/usb_select_target_product")},
        {"add_device_usb_connect", D::both, kVrm40, pushed("/home/add_device/usb_connect")},
        {"add_device_speaker_setting", D::both, kVrm40, pushed("/home/add_device/speaker_setting_guidance")},
        {"add_device_bluetooth", D::both, kVrm40, pushed("/home/add_device/ble_add_device")},
        {"add_device_pairing_complete_ok", D::both, kVrm40, pushed("/home/add_device/pairing_complete_ok")},
        {"add_device_pairing_complete_ng", D::both, kVrm40, pushed("/home/add_device/pairing_complete_ng")},
        {"pairing_top", D::both, kVrm40, pushed("/home/pairing_guidance/top")},
        {"pairing_first", D::both, kVrm40, pushed("/home/pairing_guidance/first")},
        // (The neck-speaker pairing page is left out: its picture blinks, so two windows differ by the moment.)
        {"pairing_transmitter", D::both, kVrm40, pushed("/home/pairing_guidance/transmitter")},
        {"pairing_result_ok", D::both, kVrm40, pushed("/home/pairing_guidance/result_ok")},
        {"pairing_result_ng", D::both, kVrm40, pushed("/home/pairing_guidance/result_ng")},
        {"pairing_neckspeaker_windows", D::both, kVrm40, pushed("/home/pairing_guidance/neckspeaker_windows")},
        // Dialogs.
        {"power_off_question", D::both, kVrm40, dialog([](const PageServices& s) { return new ConfirmPowerOffDialog(control(s)); }), true},
        {"custom_registration", D::both, kVrm40, dialog([](const PageServices& s) { return new CustomDialog(control(s)); }), true},
        {"combine_question", D::both, kVrm40,
         dialog([](const PageServices& s) { return new ConfirmToCombineFrontRearDialog(control(s)); }), true},
        {"mic_selector_question", D::both, kVrm40,
         dialog([](const PageServices& s) { return new MicTestSelectorChangeDialog(control(s), QStringLiteral("USB")); }), true},
        {"bluetooth_not_connected", D::both, kVrm40, dialog([](const PageServices&) {
             return new BluetoothClassicNotConnectedDialog(AppLocalizations::of().micTestBluetoothToRecord());
         }), true},
        {"simple_message", D::both, kVrm40, dialog([](const PageServices&) {
             return new MySimpleDialog(AppLocalizations::of().micTestUnableToStartTitle(),
                                       AppLocalizations::of().micTestNoMicrophone());
         }), true},
        {"playback_device_dialog", D::both, kVrm40,
         dialog([](const PageServices& s) { return new WindowsSpeakerSettingGuidanceDialog(control(s)); }), true},
        {"on_window_close", D::both, kVrm40, dialog([](const PageServices&) { return new OnWindowCloseDialog; }), true},
        {"init_app_question", D::both, kVrm40, dialog([](const PageServices&) { return new InitAppDialog; }), true},
        {"end_app_notice", D::both, kVrm40, dialog([](const PageServices&) { return new EndAppDialog; }), true},
        {"rename", D::both, kVrm40, dialog([](const PageServices&) { return new EditCustomNameDialog(QStringLiteral("Living room")); }), true},
        {"firmware_loading", D::both, kVrm40, [](MyApp& app) { showFirmwareLoadingDialog(app.navigator()->currentRoute()->page()); }, true},
        {"phone_sound_mode_editor", D::phone, kVrm40, dialog([](const PageServices& s) { return new EditSoundMode(control(s), s.primaryColor); }), true},
        {"phone_equaliser_dialog", D::phone, kVrm40, dialog([](const PageServices& s) { return new EqDialog(control(s), s.primaryColor); }), true},
        // Menus.
        {"device_menu_settings", D::both, kVrm40, menuOf<DeviceSelectDropdownButtonMenu>(), true, section(N::settings)},
        {"device_menu_diagnostic", D::desktop, kVrm40, menuOf<DeviceSelectDropdownButtonMenu>(), true,
         section(N::diagnostic, [] { diagnosticProvider().set(true); })},
        {"phone_sound_mode_menu", D::phone, kVrm40, menuOf<SelectSoundModeMenu>(), true, section(N::control)},
    };
    return out;
}

inline std::vector<Opened> dialogsIn(bool phone);
inline std::vector<Opened> everythingIn(bool phone) {
    std::vector<Opened> out;
    for (const Opened& o : everything())
        if (o.layouts == Layouts::both || (o.layouts == Layouts::phone) == phone) out.push_back(o);
    return out;
}

// The dialogs and menus of a layout.
inline std::vector<Opened> dialogsIn(bool phone) {
    std::vector<Opened> out;
    for (const Opened& o : everythingIn(phone))
        if (o.dialog) out.push_back(o);
    return out;
}

// The sections, panes and pushed pages of a layout.
inline std::vector<Opened> pagesIn(bool phone) {
    std::vector<Opened> out;
    for (const Opened& o : everythingIn(phone))
        if (!o.dialog) out.push_back(o);
    return out;
}

// Closes menus, pops every route over the home page and puts the home page's holders back.
inline void closeEverything(MyApp& app) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) m->close();
    app.navigator()->popUntil(QStringLiteral("/home"));
    firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::top);
    settingSubDisplayProvider().set(SettingSubDisplay::init);
    navigationProvider().set(NavigationSection::control);
    diagnosticProvider().set(false);
    pombitAnimationNotifier().set(true);
}

}  // namespace openall
