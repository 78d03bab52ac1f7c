// The desktop settings area (pane offsets, header, divider), the device selection in both forms and the help
// links, through the process-wide view-model and registry.
#include <cmath>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "state/theme/app_theme.h"
#include "support/scoped_look.h"
#include "view/settings/help_website.h"
#include "view/settings/select_device.h"
#include "view/settings/setting_screen.h"
#include "view/settings/settings_fixture.h"
#include "view/settings/settings_main_screen.h"
#include "view/settings/settings_screen_base.h"
#include "view/settings/settings_widgets.h"
#include "view/shell/services_with.h"
#include "services/device_objects.h"

namespace {

// Drives the settings area, the device list in its page and pane forms, and the help links, by
// setting the process-wide holders and registry or clicking, then reading back what the widgets
// show. A page is hosted as the "/home" route of a navigator in a shown window, so taps can open
// and close real pages over it. Devices added before hosting give the starting state; those added
// or changed afterwards check that an open page follows. The first test hands the area its own
// holders and registry instead, to show that it works on what it is given.
class SettingsAreaTest : public SettingsFixture {
protected:
    // The low default window makes the settings list longer than the viewport, which the scrolling
    // checks rely on. Tests that need the whole pane in view pass a taller size.
    tablet::SettingsMainScreen* show(QSize size = {1024, 500}) { return host_(new tablet::SettingsMainScreen(services()), size); }
    // The scroll bar clamps the value to its range, so an offset is reached only if the list is
    // long enough for it.
    static void scrollTo(tablet::SettingsMainScreen* s, int o) { s->scrollArea()->verticalScrollBar()->setValue(o); }
    static int offset(tablet::SettingsMainScreen* s) { return s->scrollArea()->verticalScrollBar()->value(); }
};

TEST_F(SettingsAreaTest, WorksOnTheHoldersAndRegistryItIsHanded) {
    const PageServices run = services();
    // A second state, set of holders and registry, built over the fixture's preferences and store
    // but separate from the process-wide objects.
    GlobalStateManager ownState(&prefs);
    StateHolders own(ownState, [] { return QStringLiteral("en"); });
    CorvaneListManager ownRegistry(secure);
    auto record = std::make_shared<CorvaneModel>();
    record->uuid = QStringLiteral("OWN");
    record->name = QStringLiteral("own name");
    ownRegistry.registerModel(record, true);
    const PageServices handed = servicesWith(run, {.registry = &ownRegistry, .state = &own, .globalState = &ownState});
    // The two holders get different choices, so the pane that opens tells which of them the area
    // reads.
    own.settingSubDisplay.set(SettingSubDisplay::selectDevice);
    settingSubDisplayProvider().set(SettingSubDisplay::aboutApp);
    // With the process-wide registry empty, the drop-down and the device row below can only come
    // from the handed one.
    ASSERT_TRUE(corvaneListManager().list().empty());

    auto* s = host_(new tablet::SettingsMainScreen(handed), QSize(1024, 500));
    EXPECT_TRUE(s->dropdown()) << "the handed registry knows a device";
    ASSERT_EQ(s->pane()->objectName(), "SelectDevice") << "the handed pane choice";
    auto* list = static_cast<SelectDevice*>(s->pane())->list();
    // One device row and the closing text.
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->deviceRow(0)->objectName(), "device:OWN");

    // A change after the page was built: the area must not be listening to the process-wide holder
    // either.
    settingSubDisplayProvider().set(SettingSubDisplay::productInfo);
    EXPECT_EQ(s->pane()->objectName(), "SelectDevice") << "the process-wide choice is not the area's";
    // The writing direction: a tap in the list changes the handed holder and leaves the
    // process-wide one at productInfo.
    static_cast<TapArea*>(s->settingScreen()->row("nav.helpWebsite"))->tap();
    EXPECT_EQ(own.settingSubDisplay.value(), SettingSubDisplay::helpWebsite);
    EXPECT_EQ(settingSubDisplayProvider().value(), SettingSubDisplay::productInfo);
    EXPECT_EQ(s->pane()->objectName(), "HelpWebsite");
}

// Opening product info, about or help takes the scroll position as the anchor. The offsets
// expected here fit max(0, min(scroll, anchor) - header height): with the anchor at 300, a scroll
// of 380 gives 300 - h, 250 gives 250 - h, and anything less than h gives 0.
TEST_F(SettingsAreaTest, PaneOffsetsFollowTheAnchorRule) {
    addDevice(QStringLiteral("VRM40"), Model::tkvrm40);
    auto* s = show();
    const double h = s->headerHeight();
    // The header height is subtracted in the expectations below, so it must be large enough to
    // tell an offset from the bare scroll position, and int(h) - 10 must stay positive.
    ASSERT_GT(h, 50);
    // The largest scroll position used below is 380; with a shorter list the bar would clamp it
    // and the checks would measure something else.
    ASSERT_GT(s->scrollArea()->verticalScrollBar()->maximum(), 400) << "the list is longer than the window";

    // Before any of the three panes was opened, scrolling never moves the pane.
    scrollTo(s, 300);
    // Both directions are tried, because scrolling up is what moves an anchored pane later on.
    scrollTo(s, 100);
    EXPECT_EQ(s->paneOffset(), 0);

    scrollTo(s, 0);
    // Opened at scroll 0, where 0 - h would be negative: the offset stops at 0.
    settingSubDisplayProvider().set(SettingSubDisplay::aboutApp);
    EXPECT_EQ(s->paneOffset(), 0) << "at the top";

    scrollTo(s, 300);
    settingSubDisplayProvider().set(SettingSubDisplay::productInfo);
    EXPECT_EQ(s->paneOffset(), 300 - h) << "below the header: at the visible top";
    EXPECT_EQ(s->anchorOffset(), 300);
    scrollTo(s, 380);
    EXPECT_EQ(s->paneOffset(), 300 - h) << "scrolling down keeps it";
    scrollTo(s, 250);
    EXPECT_EQ(s->paneOffset(), 250 - h) << "scrolling back up above the anchor follows";
    // Ten pixels less than the header height: the header is still partly in view, so the pane is
    // back at its top.
    scrollTo(s, int(h) - 10);
    EXPECT_EQ(s->paneOffset(), 0);

    // Opening another of the three panes sets a new anchor, 200 in place of 300.
    scrollTo(s, 200);
    settingSubDisplayProvider().set(SettingSubDisplay::helpWebsite);
    const double helpOffset = s->paneOffset();
    EXPECT_EQ(helpOffset, 200 - h);
    // The scroll is moved before the next choice so that the two outcomes differ: a pane that
    // anchored itself would go to 350 - h, while one that keeps the offset stays at 200 - h.
    scrollTo(s, 350);
    settingSubDisplayProvider().set(SettingSubDisplay::selectDevice);
    EXPECT_EQ(s->paneOffset(), helpOffset) << "device selection keeps the offset";
    EXPECT_EQ(s->pane()->objectName(), "SelectDevice");
    settingSubDisplayProvider().set(SettingSubDisplay::init);
    EXPECT_EQ(s->paneOffset(), helpOffset);
    EXPECT_EQ(s->pane()->objectName(), "settingsHint");
}

TEST_F(SettingsAreaTest, PanesByChoiceAndADropDownOnlyWithKnownDevices) {
    // Shown with an empty registry; the device comes only at the end, so the drop-down has to
    // appear on a page that is already open.
    auto* s = show();
    EXPECT_FALSE(s->dropdown()) << "no known device: the title alone";
    const std::pair<SettingSubDisplay, const char*> panes[] = {
        {SettingSubDisplay::init, "settingsHint"},           {SettingSubDisplay::selectDevice, "SelectDevice"},
        {SettingSubDisplay::productInfo, "ProductInfo"},     {SettingSubDisplay::aboutApp, "AboutApp"},
        {SettingSubDisplay::helpWebsite, "HelpWebsite"},
    };
    // All the choices are made on one page, so each pane has to replace the one before it.
    for (const auto& [pane, name] : panes) {
        settingSubDisplayProvider().set(pane);
        EXPECT_EQ(s->pane()->objectName(), name);
    }
    addDevice(QStringLiteral("VRM20"), Model::tkvrm20);
    ASSERT_TRUE(s->dropdown());
    EXPECT_TRUE(s->dropdown()->isVisible());
}

TEST_F(SettingsAreaTest, TheDividerTakesTheListsHeight) {
    addDevice(QStringLiteral("VRM20"), Model::tkvrm20);
    // Registered but not selected, so the area opens with the TK-VRM20 list. Both devices are
    // known from the start, and the later change of height comes from the selection alone.
    addDevice(QStringLiteral("VRM40"), Model::tkvrm40, {}, false);
    auto* s = show();
    // Layouts are recalculated through posted events, so the heights are read only after the event
    // loop has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(s->divider()->height(), s->listColumn()->height());
    const int vrm20 = s->divider()->height();
    vm().selectCorvane(QStringLiteral("VRM40"));
    QCoreApplication::processEvents();
    // Equal heights alone would also hold if neither widget had changed; the longer TK-VRM40 list
    // shows that the divider really grew.
    EXPECT_GT(s->divider()->height(), vrm20);
    EXPECT_EQ(s->divider()->height(), s->listColumn()->height());
    localeProvider().update(QStringLiteral("ja"));
    QCoreApplication::processEvents();
    EXPECT_EQ(s->divider()->height(), s->listColumn()->height()) << "also after a language change";
}

// Every pane is laid out at the width it is drawn at: no wrapped text is given less height than it needs
// (a short box draws its second line under the next text), in both languages.
TEST_F(SettingsAreaTest, NoPaneCutsAWrappedText) {
    addDevice(QStringLiteral("VRM40"), Model::tkvrm40);
    AppSettingsRepository::instance().setPrivacyPolicyAgreement(false);  // the product page's longest heading
    auto* s = show({1024, 768});
    for (const char* lang : {"en", "ja"}) {
        localeProvider().update(QString::fromLatin1(lang));
        for (auto pane : {SettingSubDisplay::selectDevice, SettingSubDisplay::productInfo, SettingSubDisplay::aboutApp,
                          SettingSubDisplay::helpWebsite}) {
            settingSubDisplayProvider().set(pane);
            // Run twice because a layout pass can post further layout events, for instance when a
            // label's new width changes the height it needs.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            int wrapped = 0;
            for (QLabel* label : s->pane()->findChildren<QLabel*>()) {
                // Only visible, wrapping labels with text matter here: their needed height depends
                // on the width they were given.
                if (!label->isVisible() || !label->wordWrap() || label->text().isEmpty()) continue;
                ++wrapped;
                // The needed height is asked for at the label's actual width, not taken from its
                // size hint, which may assume another width.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << lang << " " << s->pane()->objectName().toStdString() << ": " << label->text().toStdString();
            }
            // Without this a pane in which no label qualified would pass with nothing checked.
            EXPECT_GT(wrapped, 0) << s->pane()->objectName().toStdString();
        }
    }
}

// The device pane lies top-aligned in the settings area: its list box takes the height the list needs, so
// the closing text shows whole, and stops at 500, where it scrolls.
TEST_F(SettingsAreaTest, TheDevicePaneIsAsHighAsItsListUpTo500) {
    addDevice(QStringLiteral("VRM20"), Model::tkvrm20);
    addDevice(QStringLiteral("VRM40"), Model::tkvrm40, {}, false);
    auto* s = show({1024, 768});
    settingSubDisplayProvider().set(SettingSubDisplay::selectDevice);
    QCoreApplication::processEvents();
    auto* pane = qobject_cast<SelectDevice*>(s->pane());
    ASSERT_TRUE(pane);
    QScrollArea* box = pane->scrollArea();
    // The lower edge of the closing row in viewport coordinates. The point is one pixel past the
    // row's last line, so a value equal to the viewport height still means the row is whole.
    auto closingBottom = [&] {
        QWidget* closing = pane->list()->closingRow();
        return closing->mapTo(box->viewport(), QPoint(0, closing->height())).y();
    };
    // Two rows of 56 and 50 for the text, 162 in all: a box that had collapsed to a small default
    // height would fail here.
    EXPECT_GT(box->height(), 2 * 56 + 50) << "two devices and the closing text";
    EXPECT_LE(closingBottom(), box->viewport()->height()) << "the closing text is not cut";
    // A range of 0 means there is nothing to scroll.
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);

    // Twelve devices at 56 each come to 672 before the closing text, well over the limit of 500.
    for (int i = 0; i < 10; ++i) addDevice(QStringLiteral("MORE%1").arg(i), Model::tkvrm20, {}, false);
    vm().selectCorvane(QStringLiteral("VRM40"));  // the list is rebuilt with its twelve rows
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();  // the new height goes up level by level
    EXPECT_EQ(box->height(), 500);
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0) << "the rest scrolls";

    // The texts change their height with the language, so only the upper limit is checked here.
    localeProvider().update(QStringLiteral("ja"));
    QCoreApplication::processEvents();
    EXPECT_LE(box->height(), 500);
}

TEST_F(SettingsAreaTest, PhoneHeaderKeepsTheBatteryStripAndShowsTheDropDownOnlyWithKnownDevices) {
    auto* page = host_(SettingsScreenBase::buildPhoneSettingsScreen(services()), QSize(414, 896));
    // These pointers are used again after a device is added, so the header has to show and hide
    // the same widgets and not build new ones. Unlike the desktop area, which has no drop-down at
    // all without a device, the phone header keeps it hidden.
    auto* strip = page->findChild<QWidget*>("batteryStrip");
    auto* battery = page->findChild<QWidget*>("batteryIcon");
    auto* dropdown = page->findChild<QWidget*>("dropdownBox");
    ASSERT_TRUE(strip && battery && dropdown);
    // The strip takes its height even without a battery icon, so the list below does not jump up
    // when the icon is hidden.
    EXPECT_GT(strip->height(), 0);
    EXPECT_FALSE(battery->isVisible());
    EXPECT_FALSE(dropdown->isVisible());
    const int listTop = page->findChild<SettingScreen*>()->mapTo(page, QPoint()).y();
    addDevice(QStringLiteral("VRM20"), Model::tkvrm20);
    EXPECT_TRUE(battery->isVisible());
    EXPECT_TRUE(dropdown->isVisible());
    // addDevice makes the device ready, which shows the battery; a device that is merely connected
    // hides it again.
    deviceChanges([](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::connected; });
    EXPECT_FALSE(battery->isVisible());
    EXPECT_EQ(strip->height(), int(std::lround(SizeExtension::wMax(32))));
    EXPECT_GE(page->findChild<SettingScreen*>()->mapTo(page, QPoint()).y(), listTop);
}

// ---------------------------------------------------------------- device selection

class SelectDeviceTest : public SettingsFixture {};

TEST_F(SelectDeviceTest, RowsAndTheLinkIconOfEachForm) {
    struct Row {
        // The icon expected for a connection state in each form. The two differ only for
        // controlTaken, which the page shows as linkOff and the pane as link.
        QorConnectionState state;
        const char* page;
        const char* pane;
    };
    const Row rows[] = {{QorConnectionState::disconnected, "linkOff", "linkOff"},
                        {QorConnectionState::controlTaken, "linkOff", "link"},
                        {QorConnectionState::connected, "link", "link"},
                        {QorConnectionState::ready, "link", "link"}};
    int i = 0;
    // Records without a session are enough, since the icon depends on the record's connection
    // state. They are registered in table order, so row k of the list belongs to rows[k].
    for (const Row& r : rows) addRecord(QStringLiteral("D%1").arg(i++), [&](CorvaneModel& m) { m.transmitterConnectionState = r.state; });
    for (auto form : {SelectDeviceList::Form::page, SelectDeviceList::Form::pane}) {
        SelectDeviceList list(controlOf(services()), services().primaryColor, services().registry, form);
        EXPECT_EQ(list.rowCount(), 5) << "n devices, then the closing text";
        for (int k = 0; k < 4; ++k) {
            auto* icon = list.deviceRow(k)->findChild<IconGlyph*>();
            EXPECT_EQ(icon->objectName(), form == SelectDeviceList::Form::page ? rows[k].page : rows[k].pane) << k;
        }
        // Only the page form offers the register button beside its closing text.
        EXPECT_EQ(bool(list.closingRow()->findChild<QWidget*>("registerDeviceButton")), form == SelectDeviceList::Form::page);
    }
    // Names are shown as they are, never as markup.
    addRecord(QStringLiteral("MARKUP"), [](CorvaneModel& m) { m.name = QStringLiteral("<b>Desk</b> &amp;"); });
    // A new list, built after the record was added. The four records from the table come first, so
    // the new name is in row 4.
    SelectDeviceList named(controlOf(services()), services().primaryColor, services().registry,
                           SelectDeviceList::Form::pane);
    auto* name = named.deviceRow(4)->findChild<QLabel*>();
    // The format is the check that counts: text() returns the raw string in either case, but a
    // label left at Qt's automatic format would draw the tags as bold type.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), "<b>Desk</b> &amp;");
    // A fresh registry in place of the filled one: with no device left, only the closing text
    // remains.
    corvaneListManager() = CorvaneListManager(secure);
    SelectDeviceList none(controlOf(services()), services().primaryColor, services().registry,
                          SelectDeviceList::Form::page);
    EXPECT_EQ(none.rowCount(), 1);
    auto* text = none.closingRow()->findChild<QLabel*>();
    EXPECT_EQ(text->text(), "To add a device to be operated, add the device using the Register device menu.");
}

TEST_F(SelectDeviceTest, APhoneTapSelectsAndClosesAndThePaneStays) {
    addDevice(QStringLiteral("A"), Model::tkvrm20);
    // Registered without being selected, so the first tap below is a real change from A to B.
    addDevice(QStringLiteral("B"), Model::tkvrm40, {}, false);
    // The phone page over the settings page.
    host_(new QWidget);
    // The route comes from the generator that host_ installs, so this is the real phone page,
    // lying over the empty widget that stands for the settings page.
    nav->pushNamed(QStringLiteral("/home/select_device"));
    ASSERT_EQ(topPage(), "SelectDeviceScreen");
    auto* page = static_cast<SelectDeviceScreen*>(nav->currentRoute()->page());
    click(page->list()->deviceRow(1));
    EXPECT_EQ(vm().state()->uuid, "B");
    // Only "/home" is left: the tap closed the device page.
    EXPECT_EQ(nav->depth(), 1);

    nav->pushNamed(QStringLiteral("/home/select_device"));
    // The page has to be fetched again: the earlier one was closed by its tap, and the push made a
    // new one.
    page = static_cast<SelectDeviceScreen*>(nav->currentRoute()->page());
    click(page->list()->deviceRow(1));  // the current device too
    EXPECT_EQ(vm().state()->uuid, "B");
    EXPECT_EQ(nav->depth(), 1);

    // Hosting again replaces the navigator and its pages. B is still selected, so the tap on row 0
    // changes the selection back to A.
    auto* pane = host_(new SelectDevice(controlOf(services()), services().primaryColor, services().registry));
    click(pane->list()->deviceRow(0));
    EXPECT_EQ(vm().state()->uuid, "A");
    EXPECT_EQ(topPage(), "SelectDevice");
    // The row is looked up after the tap, as a change of selection rebuilds the list. The current
    // device has a half-transparent fill (alpha 128), the others an invalid colour, which means
    // none.
    QColor fill = static_cast<TapArea*>(pane->list()->deviceRow(0))->fill();
    EXPECT_TRUE(fill.isValid());
    EXPECT_EQ(fill.alpha(), 128);
    EXPECT_FALSE(static_cast<TapArea*>(pane->list()->deviceRow(1))->fill().isValid());
}

TEST_F(SelectDeviceTest, RegisterDeviceReplacesThePageAndKeepsTheSelection) {
    addDevice(QStringLiteral("A"), Model::tkvrm20);
    addDevice(QStringLiteral("B"), Model::tkvrm40, {}, false);
    host_(new QWidget);
    nav->pushNamed(QStringLiteral("/home/select_device"));
    auto* page = static_cast<SelectDeviceScreen*>(nav->currentRoute()->page());
    click(page->list()->closingRow()->findChild<QWidget*>("registerDeviceButton"));
    EXPECT_EQ(topPage(), "AddDeviceTopScreen");
    // The base page and the new one. A push on top of the device list would give 3.
    EXPECT_EQ(nav->depth(), 2) << "in place of the device list";
    EXPECT_EQ(vm().state()->uuid, "A");
}

// ---------------------------------------------------------------- help

class HelpWebsiteTest : public SettingsFixture {};

TEST_F(HelpWebsiteTest, LinksByModelLanguageAndAnEmptyRegistry) {
    // The host is read from supportPageUrl, so the cases below fix the scheme and the paths.
    const QString base = QStringLiteral("https://") + QUrl(supportPageUrl(QStringLiteral("/"))).host();
    // Only the manual (link 1) and the firmware page (link 5) vary with the model; the three links
    // between them depend on the language alone.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* language;
        const char* manual;
        const char* firmware;
    };
    // With no device registered, the links are those of the TK-VRM40. addRecord does not select,
    // so its cases call selectCorvane themselves, while addDevice selects on its own.
    const std::vector<Case> cases{
        {"no registered device", [] {}, "ja", "/corvane/products/TK-VRM40/support.html", "/support/audio/download/vrm20/tkvrm40.html"},
        {"disconnected TK-VRM20", [this] { addRecord("V20", [](CorvaneModel& m) { m.model = Model::tkvrm20; }); vm().selectCorvane("V20"); },
         "ja", "/corvane/products/TK-VRM20/support.html", "/support/audio/download/vrm20/index.html"},
        {"TK-VRM20 in English", [this] { addRecord("V20", [](CorvaneModel& m) { m.model = Model::tkvrm20; }); vm().selectCorvane("V20"); },
         "en", "/support/global/cs/audio/oi/tk_vrm20/index.html", "/support/global/cs/audio/download/vrm20/index.html"},
        {"TK-VRM20X Duskmire", [this] { addDevice("DK", Model::tkvrm20x, [](CorvaneModel& m) { m.region = Region::duskmire; }); },
         "ja", "/corvane/products/TK-VRM20X/support.html", "/support/audio/download/vrm20/tkvrm20x.html"},
        {"TK-VRM40 in English", [this] { addDevice("V40", Model::tkvrm40); },
         "en", "/support/global/cs/audio/oi/tk_vrm40/index.html", "/support/global/cs/audio/download/vrm20/tkvrm40.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test and SetUp runs only once, so the registry and the selected
        // record are emptied here; otherwise a device from an earlier case would still decide the
        // links.
        corvaneListManager() = CorvaneListManager(secure);
        vm().holder().set(std::make_shared<CorvaneModel>());
        c.setUp();
        localeProvider().update(QString::fromLatin1(c.language));
        auto* pane = host_(new HelpWebsite(controlOf(services()), services().registry));
        // The recorder collects across cases, so it is emptied before the five clicks.
        browserOpener().clearOpenedUrls();
        for (int i = 1; i <= 5; ++i) click(pane->findChild<QWidget*>(QStringLiteral("link%1").arg(i)));
        const bool ja = QString::fromLatin1(c.language) == "ja";
        const QStringList expected{
            base + c.manual,
            base + (ja ? "/support/software/qor/instruction/index.html" : "/support/global/cs/audio/download/qor/instruction/index.html"),
            base + (ja ? "/support/software/qor/faq/index.html" : "/support/global/cs/audio/download/qor/faq/index.html"),
            base + (ja ? "/support/software/qor/index.html" : "/support/global/cs/audio/download/qor/index.html"),
            base + c.firmware};
        QStringList opened;
        for (const QUrl& u : browserOpener().openedUrls()) opened << u.toString();
        // Comparing whole lists also checks that each click opened exactly one page, in the order
        // of the links.
        EXPECT_EQ(opened, expected);
        EXPECT_EQ(pane->links()[0].title, ja ? QStringLiteral("取扱説明書") : QStringLiteral("Operating Instructions"));
    }
}

// Over a wallpaper (a theme whose page background is transparent) the titles keep the contrast they have over its
// dark parts even where a bright part lies under them (the Duskmire moon, #BBB7B1); on an opaque page nothing
// is drawn behind them.
TEST_F(HelpWebsiteTest, TheTitlesKeepTheirContrastOverABrightPartOfTheWallpaper) {
    const QColor moon(0xBB, 0xB7, 0xB1);
    // Relative luminance as WCAG defines it: the sRGB channels are made linear, then weighted.
    // Black gives 0 and white 1.
    auto luminance = [](const QColor& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    struct Case {
        AppTheme theme;
        bool plate;
    };
    for (const Case& c : {Case{AppTheme::dk, true}, Case{AppTheme::lm_0, true}, Case{AppTheme::normal, false}}) {
        SCOPED_TRACE(toString(c.theme).toStdString());
        // Set before the pane is built and in force until the end of this pass.
        ScopedLook themed(look().withColors(*themeColorSet(c.theme)));
        auto* pane = host_(new HelpWebsite(controlOf(services()), services().registry));
        QImage under(pane->size(), QImage::Format_ARGB32);
        under.fill(moon);
        // Without DrawWindowBackground the pane's own background is left out, so the moon colour
        // stays wherever nothing is painted over it.
        pane->render(&under, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(pane->plateRect().isEmpty(), !c.plate);
        for (int i = 1; i <= 5; ++i) {
            auto* row = pane->findChild<QWidget*>(QStringLiteral("link%1").arg(i));
            ASSERT_NE(row, nullptr);
            // Beside the title, clear of the glyphs: what lies behind the text.
            const QPoint at = row->mapTo(pane, QPoint(row->width() / 2 + 40, 3));
            const QColor behind = under.pixelColor(at);
            if (c.plate) {
                // The contrast of white text, luminance 1.0, against the sampled colour. The bare
                // moon has a luminance of about 0.48 and would give only about 2; reaching 7 needs
                // a background of 0.10 or darker.
                const double contrast = (1.0 + 0.05) / (luminance(behind) + 0.05);
                EXPECT_GE(contrast, 7.0) << "row " << i << " " << behind.name().toStdString();
            } else {
                // Without a plate the pixel must be exactly the moon colour, so even a faint tint
                // would fail.
                EXPECT_EQ(behind, moon) << "row " << i;
            }
        }
        // Deleted while this pass's look is still in force, before the next theme is set.
        delete pane;
    }
}

TEST_F(HelpWebsiteTest, ThePhonePageStaysWhenTheDeviceGoes) {
    addDevice(QStringLiteral("V40"), Model::tkvrm40);
    host_(new QWidget);
    nav->pushNamed(QStringLiteral("/home/help_website"));
    ASSERT_EQ(topPage(), "HelpWebsiteScreen");
    deviceChanges([](CorvaneModel& m) { m.neckspeakerConnected = false; });
    // Runs what is waiting on the fake clock, so a page that closed itself after a delay would be
    // gone before the check.
    clock->runPending();
    EXPECT_EQ(topPage(), "HelpWebsiteScreen");
}

}  // namespace
