// Every dialog and menu of the desktop layout, open while the window is resized across the layout's sizes and
// back, or while the selected device reports another edition colour, equals the same thing opened in that
// state.
#include "view/home/resized_equals_started_fixture.h"

namespace {
using namespace resizecheck;

class DesktopDialogsResizedEqualsStarted : public ResizedEqualsStartedTest {};
TEST_P(DesktopDialogsResizedEqualsStarted, EqualsAStartAtEachSize) { resizedEqualsStarted(false); }

INSTANTIATE_TEST_SUITE_P(Dialogs, DesktopDialogsResizedEqualsStarted, ::testing::ValuesIn(dialogsIn(false)), nameOf);

class DesktopDialogsFollowTheEdition : public ResizedEqualsStartedTest {};
TEST_P(DesktopDialogsFollowTheEdition, EqualsOneOpenedInTheNewColour) { themeChangedEqualsStarted(false); }

INSTANTIATE_TEST_SUITE_P(Dialogs, DesktopDialogsFollowTheEdition, ::testing::ValuesIn(dialogsIn(false)), nameOf);
}  // namespace
