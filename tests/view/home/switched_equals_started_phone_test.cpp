// A live switch of language or of the selected device's edition on the phone home page equals a start in it.
#include "view/home/switched_equals_started_fixture.h"

namespace {
using namespace switchcheck;

class PhoneSwitchedEqualsStarted : public SwitchedEqualsStartedTest {};
TEST_P(PhoneSwitchedEqualsStarted, PagesAfterTheSwitchEqualAFreshStart) { switchedEqualsStarted(); }

INSTANTIATE_TEST_SUITE_P(
    Switches, PhoneSwitchedEqualsStarted,
    ::testing::Values(Case{"en_to_ja", true, enVrm40, jaVrm40}, Case{"ja_to_en", true, jaLumenfall, enLumenfall},
                      Case{"lumenfall_to_duskmire", true, enLumenfall, enDuskmire},
                      Case{"duskmire_to_vrm40", true, enDuskmire, enVrm40},
                      Case{"vrm40_to_lumenfall", true, enVrm40, enLumenfall},
                      // The language switched on the about pane of the smallest window, then back to the control
                      // page, on every edition, with the equalisers apart.
                      Case{"vrm40_en_to_ja_on_about_336", true, enVrm40, jaVrm40, {336, 489}, SettingSubDisplay::aboutApp, true},
                      Case{"lumenfall_ja_to_en_on_about_336", true, jaLumenfall, enLumenfall, {336, 489},
                           SettingSubDisplay::aboutApp, true},
                      Case{"duskmire_en_to_ja_on_about_336", true, enDuskmire, jaDuskmire, {336, 489},
                           SettingSubDisplay::aboutApp, true},
                      Case{"duskmire_ja_to_en_on_about_336", true, jaDuskmire, enDuskmire, {336, 489},
                           SettingSubDisplay::aboutApp, true}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });
}  // namespace
