// The root window at one of the sizes a user may give it, in one language, with a TK-VRM40 selected and the
// two TK-VRM20X editions known: every page and dialog it can show is checked for texts shown whole
// (text_whole_check.h) at that size.
#pragma once
#include "view/home/switched_equals_started_fixture.h"
#include "view/home/text_whole_check.h"

namespace textcheck {

struct Where {
    QSize size;
    const char* locale;
    // The edition whose fonts and colours the window shows: the selected device's.
    Region edition = Region::common;
};

inline const char* editionName(Region r) {
    return r == Region::lumenfall ? "lumenfall" : r == Region::duskmire ? "duskmire" : "normal";
}
inline void PrintTo(const Where& w, std::ostream* os) {
    *os << w.size.width() << "x" << w.size.height() << " " << w.locale << " " << editionName(w.edition);
}
inline std::string nameOf(const ::testing::TestParamInfo<Where>& i) {
    return std::to_string(i.param.size.width()) + "x" + std::to_string(i.param.size.height()) + "_" + i.param.locale +
           "_" + editionName(i.param.edition);
}
// The device of an edition among the fixture's records.
inline QString deviceOf(Region edition) {
    return edition == Region::lumenfall  ? switchcheck::kLumenfall
           : edition == Region::duskmire ? switchcheck::kDuskmire
                                         : switchcheck::kVrm40;
}

// Each size in both languages.
inline std::vector<Where> inBothLanguages(std::initializer_list<QSize> sizes) {
    std::vector<Where> out;
    for (QSize s : sizes)
        for (const char* l : {"en", "ja"}) out.push_back({s, l});
    return out;
}
inline std::vector<Where> desktopSizes() { return inBothLanguages({{1024, 768}, {1280, 720}, {1920, 1080}}); }
inline std::vector<Where> phoneSizes() { return inBothLanguages({{414, 896}, {360, 640}, {336, 489}}); }
inline std::vector<Where> everySize() {
    auto all = desktopSizes();
    for (const Where& w : phoneSizes()) all.push_back(w);
    return all;
}
// Each of them in the normal look and in each edition's.
inline std::vector<Where> inEveryEdition(const std::vector<Where>& where) {
    std::vector<Where> out;
    for (Region r : {Region::common, Region::lumenfall, Region::duskmire})
        for (Where w : where) {
            w.edition = r;
            out.push_back(w);
        }
    return out;
}

// Where the screens shorten a text on purpose: the preset and sound-mode names, which the rows clip.
inline bool shortenedOnPurpose(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->property("clipsText").toBool()) return true;
    return false;
}

// Every page the home page pushes.
inline std::vector<const char*> pushedRoutes() {
    return {"/home/eula", "/home/privacy_policy", "/home/about_app", "/home/product_info", "/home/select_device",
            "/home/add_device/top", "/home/add_device/usb_select_target_product", "/home/add_device/ble_add_device",
            "/home/add_device/usb_connect", "/home/add_device/ready_for_device", "/home/add_device/pairing_guide",
            "/home/add_device/search_device", "/home/add_device/pairing_complete_ok",
            "/home/add_device/pairing_complete_ng", "/home/add_device/speaker_setting_guidance", "/home/help_website",
            "/home/pairing_guidance/top", "/home/pairing_guidance/first", "/home/pairing_guidance/neckspeaker",
            "/home/pairing_guidance/transmitter", "/home/pairing_guidance/result_ok", "/home/pairing_guidance/result_ng",
            "/home/pairing_guidance/transmitter_ble", "/home/pairing_guidance/neckspeaker_windows",
            "/home/pairing_guidance/android_top", "/home/pairing_guidance/select_transmitter",
            "/home/bluetooth_activation", "/home/bluetooth_activation2"};
}

class TextWholeTest : public PhoneHomeFixture, public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override {
        PhoneHomeFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        installLoopbackNetwork(client, server);
        privacyPolicyAgreementNotifier().set(true);
        connect(switchcheck::Profile::vrm40, switchcheck::kVrm40);
        for (const auto& [uuid, region] : {std::pair{switchcheck::kLumenfall, Region::lumenfall},
                                           std::pair{switchcheck::kDuskmire, Region::duskmire}}) {
            putRecord(uuid, [&, region = region](CorvaneModel& m) {
                m.name = uuid;
                m.model = Model::tkvrm20x;
                m.region = region;
                m.isNewFirmwareAvailable = true;
                m.isNewFirmwareAvailableButtonVisible = true;
                // The versions a TK-VRM20X reports (tests/support/virtual_profiles.h), so every setting its
                // firmware offers shows.
                m.txNxpVersion = QStringLiteral("214");
                m.txSkyworksVersion = QStringLiteral("105");
                m.txDspVersion = QStringLiteral("031");
                m.rxMcuVersion = QStringLiteral("112");
                m.rxSkyworksVersion = QStringLiteral("104");
                m.rxIntelligoVersion = QStringLiteral("01020304");
                m.firstNeckspeakerConnected = true;
                m.isFirstNeckspeakerMain = true;
                m.numConnectedNeckSpeakers = 1;
            });
        }
        localeProvider().set(QString::fromLatin1(GetParam().locale));
        vm().selectCorvane(deviceOf(GetParam().edition));
        settle();
    }
    void TearDown() override {
        app.reset();
        firmwareUpdateServiceProvider().setScreen(FirmwareUpdateScreenType::top);
        settingSubDisplayProvider().set(SettingSubDisplay::init);
        diagnosticProvider().set(false);
        PhoneHomeFixture::TearDown();
        removeLoopbackNetwork();
    }

    bool phone() const { return GetParam().size.width() < 1024; }
    // The fake clock run on, then the events it posted handled, so a page rebuilt by a timer (a blinking lamp)
    // is laid out as the screen shows it.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            run(300);
        }
        // A relayout may post the next (a scroll area taking its content's new height): a few rounds.
        for (int i = 0; i < 8; ++i) QApplication::processEvents();
    }
    void open() {
        if (phone()) openPhoneHome(GetParam().size);
        else openHome(GetParam().size);
        settle();
    }
    void select(const QString& device) {
        vm().selectCorvane(device);
        settle();
    }
    void show(NavigationSection s) {
        navigationProvider().set(s);
        settle();
    }

    // The faults of the window, or of one part of it, each line headed by what was on screen.
    void expectWhole(const QString& what, QWidget* part = nullptr) {
        const QStringList faults = textFaults(part ? part : app.get(), shortenedOnPurpose);
        for (const QString& f : faults) all << what + QStringLiteral(": ") + f;
    }
    // Every section, settings pane and firmware page.
    void visitHomePages(const QString& device) {
        show(NavigationSection::control);
        expectWhole(device + QStringLiteral(" control"));
        show(NavigationSection::settings);
        for (auto [name, sub] : {std::pair{"settings", SettingSubDisplay::init}, std::pair{"about", SettingSubDisplay::aboutApp},
                                 std::pair{"product", SettingSubDisplay::productInfo},
                                 std::pair{"select", SettingSubDisplay::selectDevice},
                                 std::pair{"help", SettingSubDisplay::helpWebsite}}) {
            settingSubDisplayProvider().set(sub);
            settle();
            expectWhole(device + QLatin1Char(' ') + QString::fromLatin1(name));
        }
        settingSubDisplayProvider().set(SettingSubDisplay::init);
        show(NavigationSection::firmwareUpdate);
        using S = FirmwareUpdateScreenType;
        for (auto [name, screen] : {std::pair{"firmware top", S::top}, std::pair{"firmware download", S::download},
                                    std::pair{"firmware transmitter", S::transmitter},
                                    std::pair{"firmware neck speaker", S::neckspeaker},
                                    std::pair{"firmware up to date", S::upToDate}, std::pair{"firmware error", S::error}}) {
            firmwareUpdateServiceProvider().setScreen(screen);
            settle();
            expectWhole(device + QLatin1Char(' ') + QString::fromLatin1(name));
        }
        firmwareUpdateServiceProvider().setScreen(S::top);
        show(NavigationSection::control);
    }
    // A route pushed over the home page, checked and popped.
    void visitRoute(const QString& route) {
        app->navigator()->pushNamed(route);
        settle();
        expectWhole(route);
        app->navigator()->pop();
        settle();
    }
    // A dialog shown over the home page, checked and closed.
    void visitDialog(const QString& what, std::function<QWidget*()> make) {
        QPointer<QWidget> shown;
        app->navigator()->showDialog([&] { return shown = make(); }, {}, false);
        settle();
        ASSERT_TRUE(shown) << what.toStdString();
        expectWhole(what, shown);
        app->navigator()->pop();
        settle();
    }
    void expectNoFault() {
        EXPECT_TRUE(all.isEmpty()) << all.size() << " texts not whole:\n  " << all.join(QStringLiteral("\n  ")).toStdString();
    }

    QStringList all;
    LoopbackHttpsServer server;
    QtHttpClient client;
};

}  // namespace textcheck
