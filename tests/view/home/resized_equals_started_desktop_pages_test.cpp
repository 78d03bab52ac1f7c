// Every section, pane and pushed page of the desktop layout, open while the window is resized across the
// layout's sizes and back, equals the same page opened at that size.
#include "view/home/resized_equals_started_fixture.h"

namespace {
using namespace resizecheck;

class DesktopPagesResizedEqualsStarted : public ResizedEqualsStartedTest {};
TEST_P(DesktopPagesResizedEqualsStarted, EqualsAStartAtEachSize) { resizedEqualsStarted(false); }

INSTANTIATE_TEST_SUITE_P(Pages, DesktopPagesResizedEqualsStarted, ::testing::ValuesIn(pagesIn(false)), nameOf);
}  // namespace
