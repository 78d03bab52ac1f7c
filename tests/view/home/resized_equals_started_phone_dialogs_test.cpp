// Every dialog and menu of the phone layout, open while the window is resized across the layout's sizes and
// back, or while the selected device reports another edition colour, equals the same thing opened in that
// state.
#include "view/home/resized_equals_started_fixture.h"

namespace {
using namespace resizecheck;

class PhoneDialogsResizedEqualsStarted : public ResizedEqualsStartedTest {};
TEST_P(PhoneDialogsResizedEqualsStarted, EqualsAStartAtEachSize) { resizedEqualsStarted(true); }

INSTANTIATE_TEST_SUITE_P(Dialogs, PhoneDialogsResizedEqualsStarted, ::testing::ValuesIn(dialogsIn(true)), nameOf);

class PhoneDialogsFollowTheEdition : public ResizedEqualsStartedTest {};
TEST_P(PhoneDialogsFollowTheEdition, EqualsOneOpenedInTheNewColour) { themeChangedEqualsStarted(true); }

INSTANTIATE_TEST_SUITE_P(Dialogs, PhoneDialogsFollowTheEdition, ::testing::ValuesIn(dialogsIn(true)), nameOf);
}  // namespace
