// Every page pushed over the home page (licence texts, guidance, add-device, settings pages) shows its texts
// whole at every window size, in both languages.
#include "view/home/text_whole_fixture.h"

namespace {
using namespace textcheck;

class RoutesTextWhole : public TextWholeTest {};
// Opens the home window once and walks the routes in that same window, so a page is checked after
// the pages listed before it have been visited. The verdict is asked for once, after the last
// route; a new page is covered when its route is added to this list.
TEST_P(RoutesTextWhole, EveryPushedPageShowsItsTextsWhole) {
    open();
    for (const char* route :
         {"/home/eula", "/home/privacy_policy", "/home/about_app", "/home/product_info", "/home/select_device",
          "/home/add_device/top", "/home/add_device/usb_select_target_product", "/home/add_device/ble_add_device",
          "/home/add_device/usb_connect", "/home/add_device/ready_for_device", "/home/add_device/pairing_guide",
          "/home/add_device/search_device", "/home/add_device/pairing_complete_ok",
          "/home/add_device/pairing_complete_ng", "/home/add_device/speaker_setting_guidance", "/home/help_website",
          "/home/pairing_guidance/top", "/home/pairing_guidance/first", "/home/pairing_guidance/neckspeaker",
          "/home/pairing_guidance/transmitter", "/home/pairing_guidance/result_ok", "/home/pairing_guidance/result_ng",
          "/home/pairing_guidance/transmitter_ble", "/home/pairing_guidance/neckspeaker_windows",
          "/home/pairing_guidance/android_top", "/home/pairing_guidance/select_transmitter",
          "/home/bluetooth_activation", "/home/bluetooth_activation2"})
        visitRoute(QString::fromLatin1(route));
    expectNoFault();
}

// Runs the walk once for each value of everySize(). nameOf turns a value into the test's name,
// which GoogleTest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, RoutesTextWhole, ::testing::ValuesIn(everySize()), nameOf);
}  // namespace
