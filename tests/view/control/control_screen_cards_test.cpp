// The desktop control page holds the real sound-mode and microphone-test cards and the rights-line slot, bound
// to the process-wide view-model and a virtual transmitter.
#include <cmath>

#include "view/control/control_screen.h"
#include "view/control/sound_mode_card.h"
#include "view/home/home_fixture.h"
#include "view/shared/mic_test_card.h"
#include "view/shared/mic_test_rights_line.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/shared/sound_mode_item.h"
#include "view/shared/sound_mode_reorderable_list.h"
#include "view/theme/elevated_button.h"

namespace {
using Profile = VirtualTransmitter::Profile;

class ControlScreenCardsTest : public HomeFixture {
protected:
    tablet::ControlScreen* screen(HomeTablet* home) {
        return qobject_cast<tablet::ControlScreen*>(home->sectionPage(NavigationSection::control));
    }
};

TEST_F(ControlScreenCardsTest, CardsSitInTheirSlots) {
    auto dev = connect(Profile::vrm40, "CARDS-40");
    HomeTablet* home = openHome();
    auto* page = screen(home);
    ASSERT_TRUE(page->connectedContent()->isVisible());
    auto* card = qobject_cast<SoundModeCard*>(page->soundModeSlot());
    ASSERT_TRUE(card) << "the sound-mode slot holds the card";
    EXPECT_TRUE(qobject_cast<MicTestCard*>(page->micTestSlot()));
    EXPECT_EQ(card->soundModeList()->rowCount(), int(services().vm.state()->soundModeOrder.size()));

    // A row tap selects the mode on the transmitter.
    dev->clearRecord();
    SoundModeItem* row = card->soundModeList()->item(0);
    click(row);
    run(100);
    ASSERT_EQ(dev->count(0x26), 1);
    EXPECT_EQ(dev->requestsWithCode(0x26).back().payload.at(0), row->modeId());

    auto* rights = page->findChild<RightsLineSlot*>();
    ASSERT_TRUE(rights);
    EXPECT_FALSE(rights->shown()) << "not a Lumenfall edition";
}

TEST_F(ControlScreenCardsTest, RightsLineSlotWithTheLumenfallEdition) {
    connect(Profile::vrm20xLumenfall);
    HomeTablet* home = openHome();
    auto* rights = screen(home)->findChild<RightsLineSlot*>();
    ASSERT_TRUE(rights);
    EXPECT_TRUE(rights->shown());
}

}  // namespace

// The "Custom Registration" button under the sound-mode list is 38 scaled high and shown whole (no box of the
// card cuts it), with and without the Duskmire edition's face.
TEST_F(ControlScreenCardsTest, CustomRegistrationButtonIsWhole38ScaledHigh) {
    auto dev = connect(Profile::vrm40, "CARDS-40");
    for (QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        HomeTablet* home = openHome(size);
        run(300);
        auto* page = screen(home);
        ASSERT_TRUE(page->connectedContent()->isVisible());
        QWidget* button = page->findChild<QWidget*>(QStringLiteral("customRegistrationButton"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(button->height(), int(std::lround(SizeExtension::wMax(38))));
        // The face the user sees fills that box.
        auto* face = button->findChild<ElevatedButton*>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->height(), button->height());
        // Whole inside every box up to the card.
        QWidget* card = page->soundModeSlot();
        for (QWidget* box = button->parentWidget(); box && box != card->parentWidget(); box = box->parentWidget()) {
            const QRect r(button->mapTo(box, QPoint()), button->size());
            EXPECT_TRUE(box->rect().contains(r)) << box->metaObject()->className() << " " << r.y() << "+" << r.height()
                                                 << " in " << box->height();
        }
    }
}
