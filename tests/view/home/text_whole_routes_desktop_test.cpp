// Every page pushed over the home page (licence texts, guidance, add-device, settings pages) shows its texts
// whole at the desktop window sizes, in both languages.
#include "view/home/text_whole_fixture.h"

namespace {
using namespace textcheck;

class DesktopRoutesTextWhole : public TextWholeTest {};
TEST_P(DesktopRoutesTextWhole, EveryPushedPageShowsItsTextsWhole) {
    open();
    for (const char* route : pushedRoutes())
        visitRoute(QString::fromLatin1(route));
    expectNoFault();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopRoutesTextWhole, ::testing::ValuesIn(desktopSizes()), nameOf);
}  // namespace
