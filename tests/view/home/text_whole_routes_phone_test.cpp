// Every page pushed over the home page (licence texts, guidance, add-device, settings pages) shows its texts
// whole, and no widget wider than its place, at the phone window sizes, in both languages, in the normal look
// and in each edition's (ctest runs each look and language as its own entry, tests/CMakeLists.txt).
#include "view/home/text_whole_fixture.h"

namespace {
using namespace textcheck;

class PhoneRoutesTextWhole : public TextWholeTest {};
TEST_P(PhoneRoutesTextWhole, EveryPushedPageShowsItsTextsWhole) {
    open();
    for (const char* route : pushedRoutes())
        visitRoute(QString::fromLatin1(route));
    expectNoFault();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PhoneRoutesTextWhole, ::testing::ValuesIn(inEveryEdition(phoneSizes())), nameOf);
}  // namespace
