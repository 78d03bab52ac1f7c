// The input selector follows a rescale at once: its height, the strip of buttons and the voice-chat line take
// the new lengths and font, so the line is never cut by the card under it (widened from 1024 to 1600 it was).
#include <QLabel>

#include "control_fixture.h"
#include "view/shared/qor_selector.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"

namespace {

class QorSelectorTest : public ControlFixture {};

TEST_F(QorSelectorTest, ARescaleTakesTheNewLengthsAtOnce) {
    makeDevice();
    auto* selector = hostWidget(new QorSelector(*vm));
    auto* chat = selector->findChild<QLabel*>();
    ASSERT_NE(chat, nullptr);
    for (QSizeF size : {QSizeF(1600, 1000), QSizeF(1024, 768), QSizeF(1580, 1090)}) {
        SCOPED_TRACE(size.width());
        SizeExtension::setWindowSize(size);
        settle();
        const double strip = SizeExtension::wMax(32);
        EXPECT_EQ(selector->height(),
                  int(std::round(5 + strip + 5 + MyTextStyles::displayMedium().fontSize * 1.5 + 15)));
        EXPECT_EQ(selector->findChild<QWidget*>("selector_USB")->height(), int(std::round(strip)));
        EXPECT_EQ(chat->font(), MyTextStyles::displayMedium().font());
        // The whole line inside the selector.
        EXPECT_GE(chat->height(), chat->sizeHint().height());
        EXPECT_LE(chat->geometry().bottom(), selector->height());
    }
}

// A press goes through the view-model the selector was handed (the fixture's, not the run's), also on the
// segment already shown as selected.
TEST_F(QorSelectorTest, APressSendsThroughTheViewModelItWasHanded) {
    makeDevice([](CorvaneModel& m) { m.selector = Selector::hdmi; });
    auto* selector = hostWidget(new QorSelector(*vm));
    selector->bind(*current());
    int frames = 0;
    for (Selector s : {Selector::tv, Selector::hdmi, Selector::bluetooth, Selector::usb}) {
        SCOPED_TRACE(int(s));
        click(selector->segment(s));
        EXPECT_EQ(sent(EnmCommand::setSelectorRequest), ++frames);
        EXPECT_EQ(current()->selector, s);
    }
}

}  // namespace
