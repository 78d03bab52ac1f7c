// A live switch of language or of the selected device's edition on the desktop home page equals a start in it.
#include "view/home/switched_equals_started_fixture.h"

namespace {
using namespace switchcheck;

class DesktopSwitchedEqualsStarted : public SwitchedEqualsStartedTest {};
TEST_P(DesktopSwitchedEqualsStarted, PagesAfterTheSwitchEqualAFreshStart) { switchedEqualsStarted(); }

INSTANTIATE_TEST_SUITE_P(
    Switches, DesktopSwitchedEqualsStarted,
    ::testing::Values(Case{"en_to_ja", false, enVrm40, jaVrm40}, Case{"ja_to_en", false, jaLumenfall, enLumenfall},
                      Case{"lumenfall_to_duskmire", false, enLumenfall, enDuskmire},
                      Case{"duskmire_to_vrm40", false, enDuskmire, enVrm40},
                      Case{"vrm40_to_lumenfall", false, enVrm40, enLumenfall}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });
}  // namespace
