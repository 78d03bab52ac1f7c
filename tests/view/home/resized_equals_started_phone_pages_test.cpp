// Every section, pane and pushed page of the phone layout, open while the window is resized across the
// layout's sizes and back, equals the same page opened at that size.
#include "view/home/resized_equals_started_fixture.h"

namespace {
using namespace resizecheck;

class PhonePagesResizedEqualsStarted : public ResizedEqualsStartedTest {};
TEST_P(PhonePagesResizedEqualsStarted, EqualsAStartAtEachSize) { resizedEqualsStarted(true); }

INSTANTIATE_TEST_SUITE_P(Pages, PhonePagesResizedEqualsStarted, ::testing::ValuesIn(pagesIn(true)), nameOf);
}  // namespace
