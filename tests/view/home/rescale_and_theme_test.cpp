// Every piece that takes a size or a font from the scale follows a resize of the window at once, in both
// layouts (the layout stays the one the home page was built in), and a change of device between editions
// leaves no font of the old edition on any page.
#include <cmath>

#include <QFontMetrics>
#include <QLabel>

#include "view/about/about_app.h"
#include "view/common/my_switch.h"
#include "view/common/my_tooltip.h"
#include "view/control/control_screen.h"
#include "view/phone/phone_control_screen.h"
#include "view/phone/phone_control_status_row.h"
#include "view/phone/phone_eq_card.h"
#include "view/phone/phone_home_fixture.h"
#include "view/phone/phone_small_cards.h"
#include "view/settings/setting_screen.h"
#include "view/settings/settings_main_screen.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/eq_mobile_card_title.h"
#include "view/shared/sound_mode_button_widget.h"
#include "view/theme/elevated_button.h"
#include "view/theme/my_text_styles.h"

namespace {
using Profile = VirtualTransmitter::Profile;

int px(double v) { return int(std::lround(v)); }

class RescaleTest : public PhoneHomeFixture {
protected:
    void settle() {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            clock->runPending();
        }
    }
    void resizeTo(QSize size) {
        app->resize(size);
        settle();
        ASSERT_EQ(SizeExtension::windowSize().width(), size.width());
    }
    // w lies whole inside outer's rectangle.
    static bool inside(QWidget* outer, QWidget* w) { return outer->rect().contains(QRect(w->mapTo(outer, QPoint()), w->size())); }
};

// Opened at 800 x 600 and stepped out to 2000 and in to 420, the phone page's pieces take each new scale: the
// status row and its badge (border and all), the small cards' fitted titles and value labels, the balance
// card's front and rear words, the equaliser card's title beside its section titles and the buttons of its
// row, and the header drop-down of the settings page.
TEST_F(RescaleTest, PhonePiecesTakeEveryNewScale) {
    auto dev = connect(Profile::vrm40, "TK-VRM40 Living room");
    Home* home = openPhoneHome(QSize(800, 600));
    ASSERT_NE(home, nullptr);
    run(300);
    auto* page = qobject_cast<phone::ControlScreen*>(home->sectionPage(NavigationSection::control));
    ASSERT_NE(page, nullptr);
    for (QSize size : {QSize(2000, 600), QSize(420, 600), QSize(1200, 700)}) {
        SCOPED_TRACE(size.width());
        navigationProvider().set(NavigationSection::control);
        run(600);
        resizeTo(size);
        ASSERT_TRUE(look().isPhoneScreen());
        const QFont medium = MyTextStyles::displayMedium().font();

        PhoneControlStatusRow* row = page->statusRow();
        EXPECT_EQ(row->height(), px(PhoneControlStatusRow::rowHeight()));
        QWidget* badge = row->badgeTooltip();
        EXPECT_EQ(badge->height(), px(SizeExtension::wMax(32)));
        EXPECT_TRUE(inside(row, badge)) << badge->y() << "+" << badge->height() << " in " << row->height();
        EXPECT_EQ(row->badgeLabel()->font(), medium);

        for (PhoneSmallSliderCard* card : {page->bassLevelCard(), page->speakerBalanceCard()}) {
            SCOPED_TRACE(card->objectName().toStdString());
            EXPECT_EQ(card->height(), px(PhoneSmallSliderCard::height()));
            const QLabel* title = card->titleLabel();
            EXPECT_LE(title->font().pixelSize(), medium.pixelSize());
            // The style's own size where the title fits at it.
            const int room = title->width();
            if (QFontMetrics(medium).horizontalAdvance(title->text()) <= room - 2) {
                EXPECT_EQ(title->font(), medium);
            }
            EXPECT_EQ(card->valueLabel()->font(), medium);
        }
        for (QLabel* word : {page->frontLabel(), page->rearLabel()}) {
            ASSERT_NE(word, nullptr);
            EXPECT_EQ(word->font(), MyTextStyles::displaySpeakerBalanceFrontRear().font());
        }

        MobileEqCardTitle* eqTitle = page->eqCard()->title();
        ASSERT_NE(eqTitle, nullptr);
        EXPECT_EQ(eqTitle->titleLabel()->font(), medium);
        EXPECT_EQ(eqTitle->titleLabel()->font().pixelSize(), px(SizeExtension::wMax(14)));
        // The buttons of the card's row: the edit button and the next-sound-mode button.
        QWidget* edit = page->eqCard()->editButton();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->size(), QSize(px(SizeExtension::wMax(82)), px(SizeExtension::wMax(38))));
        auto* editFace = edit->findChild<ElevatedButton*>();
        ASSERT_NE(editFace, nullptr);
        ASSERT_TRUE(editFace->textStyle());
        EXPECT_EQ(editFace->textStyle()->font(), MyTextStyles::displayPhoneEditLabel().font());
        ASSERT_NE(page->eqCard()->nextButton(), nullptr);
        auto* next = page->eqCard()->nextButton()->findChild<ElevatedButton*>();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->parentWidget()->size(), QSize(px(SizeExtension::wMax(38)), px(SizeExtension::wMax(38))));

        navigationProvider().set(NavigationSection::settings);
        run(600);
        settle();
        auto* dropdown = home->sectionPage(NavigationSection::settings)->findChild<DeviceSelectDropdownButtonMenu*>();
        ASSERT_NE(dropdown, nullptr);
        ASSERT_TRUE(dropdown->isVisible());
        EXPECT_GE(dropdown->width(), dropdown->sizeHint().width());
    }
}

// Desktop: the settings page's title and header drop-down and the About pane follow the window from 1366 to
// 1024, 1920 and back, whether the section shows during the resize or not.
TEST_F(RescaleTest, DesktopSettingsAndAboutPaneTakeEveryNewScale) {
    auto dev = connect(Profile::vrm40, "TK-VRM40 Living room");
    navigationProvider().set(NavigationSection::settings);
    settingSubDisplayProvider().set(SettingSubDisplay::aboutApp);
    HomeTablet* home = openHome(QSize(1366, 768));
    ASSERT_NE(home, nullptr);
    run(300);
    auto* settings = home->findChild<tablet::SettingsMainScreen*>();
    ASSERT_NE(settings, nullptr);
    struct Step {
        QSize size;
        bool whileHidden;
    };
    for (const Step s : {Step{{1280, 768}, false}, Step{{2000, 900}, false}, Step{{1366, 768}, false},
                         Step{{1024, 768}, true}, Step{{1920, 1080}, false}}) {
        SCOPED_TRACE(s.size.width());
        navigationProvider().set(s.whileHidden ? NavigationSection::control : NavigationSection::settings);
        settle();
        resizeTo(s.size);
        navigationProvider().set(NavigationSection::settings);
        settle();
        ASSERT_TRUE(settings->isVisible());
        EXPECT_EQ(settings->findChild<QLabel*>(QStringLiteral("settingsTitle"))->font(), MyTextStyles::titleMedium().font());
        auto* dropdown = qobject_cast<DeviceSelectDropdownButtonMenu*>(settings->dropdown());
        ASSERT_NE(dropdown, nullptr);
        EXPECT_GE(dropdown->width(), dropdown->sizeHint().width()) << dropdown->shownName().toStdString();
        EXPECT_EQ(settings->settingScreen()->maximumWidth(), px(SizeExtension::wMax(450)));

        auto* about = settings->pane()->findChild<AboutApp*>();
        if (!about) about = qobject_cast<AboutApp*>(settings->pane());
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(settings->pane()->maximumWidth(), px(SizeExtension::wMax(450)));
        auto* language = about->findChild<QLabel*>(QStringLiteral("languageCurrent"));
        ASSERT_NE(language, nullptr);
        EXPECT_EQ(language->font(), MyTextStyles::displayPhoneEditLabel().font());
        // Every switch whole inside the window (the notice switch was cut at the right edge).
        for (MySwitch* sw : about->findChildren<MySwitch*>()) {
            if (!sw->isVisible()) continue;
            EXPECT_TRUE(inside(app.get(), sw)) << sw->mapTo(app.get(), QPoint()).x() << "+" << sw->width() << " in "
                                               << app->width();
        }
    }
}

// Desktop control page opened at 1280 x 720 and resized while it shows: the header's badge and power button
// take each new scale whole (widened, the badge kept its old box and cut its word, and the power button was cut
// at its foot).
TEST_F(RescaleTest, DesktopHeaderPiecesTakeEveryNewScale) {
    auto dev = connect(Profile::vrm40, "TK-VRM40 Living room");
    HomeTablet* home = openHome(QSize(1280, 720));
    ASSERT_NE(home, nullptr);
    run(300);
    auto* page = qobject_cast<tablet::ControlScreen*>(home->sectionPage(NavigationSection::control));
    ASSERT_NE(page, nullptr);
    QWidget* header = page->findChild<QWidget*>(QStringLiteral("controlHeader"));
    ASSERT_NE(header, nullptr);
    for (QSize size : {QSize(2000, 1125), QSize(1366, 768), QSize(1600, 1000), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        resizeTo(size);
        ASSERT_TRUE(page->isVisible());
        QLabel* word = page->audioChannelLabel();
        EXPECT_EQ(word->font(), MyTextStyles::displayMedium().font());
        EXPECT_GE(word->width(), QFontMetrics(word->font()).horizontalAdvance(word->text())) << word->text().toStdString();
        EXPECT_EQ(page->powerButton()->size(), QSize(px(SizeExtension::wMax(32)), px(SizeExtension::wMax(32))));
        for (QWidget* w : {page->audioChannelBadge(), static_cast<QWidget*>(page->powerButton())}) {
            SCOPED_TRACE(w->objectName().toStdString());
            // Whole inside every box between it and the header, which clip it.
            for (QWidget* box = w->parentWidget(); box != header->parentWidget(); box = box->parentWidget()) {
                const QRect r(w->mapTo(box, QPoint()), w->size());
                EXPECT_TRUE(box->rect().contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
                                                     << " in " << box->width() << "x" << box->height();
            }
            EXPECT_GE(w->width(), w->sizeHint().width());
            EXPECT_GE(w->height(), w->sizeHint().height());
        }
    }
}

// The families of every font on every page (shown or not).
QStringList editionFontsIn(QWidget* root) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->font().families().contains(QStringLiteral("Special Elite")))
            out << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    return out;
}

// A Duskmire TK-VRM20X and a TK-VRM40 in the phone layout: choosing the TK-VRM40 leaves no font of the
// edition on any page (card values, front and rear words, selector labels, the settings list), and none
// comes back through a language switch or a resize.
TEST_F(RescaleTest, ChangingDeviceOutOfTheEditionResetsEveryFont) {
    auto dev = connect(Profile::vrm40, "TK-VRM40 Living room");
    putRecord("dk", [](CorvaneModel& m) {
        m.name = "TK-VRM20X Duskmire";
        m.model = Model::tkvrm20x;
        m.region = Region::duskmire;
    });
    Home* home = openPhoneHome(QSize(1023, 700));
    ASSERT_NE(home, nullptr);
    run(600);
    settle();
    ASSERT_FALSE(editionFontsIn(app.get()).isEmpty()) << "the edition's face to begin with";
    for (NavigationSection s : {NavigationSection::settings, NavigationSection::control}) {
        navigationProvider().set(s);
        run(600);
    }

    vm().selectCorvane("TK-VRM40 Living room");
    run(600);
    settle();
    EXPECT_EQ(editionFontsIn(app.get()), QStringList());
    auto* page = qobject_cast<phone::ControlScreen*>(home->sectionPage(NavigationSection::control));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->bassLevelCard()->valueLabel()->font(), MyTextStyles::displayMedium().font());

    localeProvider().set(QStringLiteral("ja"));
    run(600);
    resizeTo(QSize(800, 700));
    navigationProvider().set(NavigationSection::settings);
    run(600);
    settle();
    EXPECT_EQ(editionFontsIn(app.get()), QStringList());
}

}  // namespace
