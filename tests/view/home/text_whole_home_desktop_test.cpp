// Every text of the desktop home page's sections, settings panes and firmware pages whole at the desktop
// window sizes, in both languages, for a TK-VRM40 and a TK-VRM20X of each edition.
#include "view/home/text_whole_fixture.h"

namespace {
using namespace textcheck;

class DesktopTextWhole : public TextWholeTest {};
TEST_P(DesktopTextWhole, EveryHomePageShowsItsTextsWhole) {
    diagnosticProvider().set(true);
    open();
    for (const QString& device : {switchcheck::kVrm40, switchcheck::kLumenfall, switchcheck::kDuskmire}) {
        select(device);
        visitHomePages(device);
        show(NavigationSection::diagnostic);
        expectWhole(device + QStringLiteral(" diagnostic"));
        show(NavigationSection::control);
    }
    expectNoFault();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopTextWhole, ::testing::ValuesIn(desktopSizes()), nameOf);
}  // namespace
