// The connection message bars: texts in both languages, durations, the switching button, and the matrix of
// suppression rules (firmware-update page, navigation lock, pairing guidance, no home page).
#include <functional>

#include <QObject>
#include <gtest/gtest.h>

#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "services/message_bar_host.h"
#include "services/ui_feedback_service.h"
#include "state/providers.h"

namespace {

// Exercises the connection message bars by running the static UIFeedbackService functions against
// a host that records what it is told. FeedbackTest builds the FeedbackEnvironment out of its own
// fields and callbacks, so a test sets up a situation by assigning a field and then calls show(),
// which turns a Kind into the matching service call. The bar reaches Host::showMessageBar, where
// its text, duration and button are kept for the assertions. The host also counts dismissals,
// which lets the tests check that a hide comes before the show and not merely that both happened.
struct Host : MessageBarHost {
    std::vector<MessageBar> shown;
    int hides = 0;
    // Stays at -1 until a bar arrives, which keeps "nothing was shown" apart from 0, "shown
    // without a hide before it".
    int hidesBeforeLastShow = -1;
    QString lang = QStringLiteral("en");
    void showMessageBar(const MessageBar& bar) override {
        // Takes the count at the moment the bar arrives. A hide that came after the show would
        // leave this value lower, so the order of the two calls can be checked afterwards.
        hidesBeforeLastShow = hides;
        shown.push_back(bar);
    }
    void hideCurrentMessageBar() override { ++hides; }
    QString languageCode() const override { return lang; }
};

enum class Kind { connected, connecting, disconnected, neckspeakerLost, notFound, diagnostic };

struct FeedbackTest : ::testing::Test {
    // Declared ahead of registry, which is constructed from it; members are built in declaration
    // order and destroyed in reverse.
    InMemoryEncryptedStore secure;
    CorvaneListManager registry{secure};
    NavigationNotifier navigation;
    FirmwareUpdateState firmware;
    // Read through the callbacks in env at the time of the call, so assigning this or firmware
    // takes effect on the next message without rebuilding env.
    bool pairing = false;
    QStringList selected;
    FeedbackEnvironment env;
    Host host;

    // Registers two devices: A has a name, and E has an empty one for the tests of the name
    // prefix. The environment gets pointers to fixture members and lambdas that capture this, so
    // it must not be used after the fixture is gone.
    FeedbackTest() {
        auto add = [&](const QString& uuid, const QString& name) {
            auto m = std::make_shared<CorvaneModel>();
            m->uuid = uuid;
            m->name = name;
            registry.registerModel(m);
        };
        add("A", "TK-VRM40(USB)");
        add("E", "");
        env.registry = &registry;
        env.navigation = &navigation;
        env.firmwareState = [this] { return firmware; };
        env.pairingGuidanceOpen = [this] { return pairing; };
        // Records the uuid in place of a real device switch; the button test reads the list back.
        env.selectDevice = [this](const QString& uuid) { selected << uuid; };
    }

    // Shows the message of the kind for uuid; the not-found result is returned, else true.
    bool show(Kind kind, MessageBarHost* place, const QString& uuid = "A") {
        switch (kind) {
        case Kind::connected: UIFeedbackService::showSnackBarConnected(place, uuid, env); break;
        case Kind::connecting: UIFeedbackService::showSnackBarConnecting(place, uuid, env); break;
        case Kind::disconnected: UIFeedbackService::showSnackBarDisconnected(place, uuid, env); break;
        case Kind::neckspeakerLost: UIFeedbackService::showSnackBarNeckspeakerDisconnected(place, uuid, env); break;
        case Kind::notFound: return UIFeedbackService::showSnackBarNeckspeakerNotConnected(place, uuid, env);
        case Kind::diagnostic: UIFeedbackService::showSnackBarDiagnosticSaved(place, env); break;
        }
        return true;
    }
};

// Kept by hand beside the enum: a kind added to Kind is not covered by the suppression matrix
// until it is listed here too.
const Kind allKinds[] = {Kind::connected,       Kind::connecting, Kind::disconnected,
                         Kind::neckspeakerLost, Kind::notFound,   Kind::diagnostic};

}  // namespace

// Runs six kinds in two languages, twelve messages in all. The expected strings hold Japanese text
// as UTF-8 bytes, hence the conversion with fromUtf8 before comparing.
TEST_F(FeedbackTest, TextsAndDurations) {
    struct Case {
        Kind kind;
        const char* en;
        const char* ja;
        int duration;
    } cases[] = {
        {Kind::connected, "TK-VRM40(USB) : connected", "TK-VRM40(USB) : 接続しました。", 5},
        {Kind::connecting, "TK-VRM40(USB) : connecting...", "TK-VRM40(USB) : 接続しています。。。", 5},
        {Kind::disconnected, "TK-VRM40(USB) : The connection with the transmitter has been lost.",
         "TK-VRM40(USB) : 送信機との接続が切断されました。", 5},
        {Kind::neckspeakerLost, "TK-VRM40(USB) : The connection to the wireless neck speaker has been lost.",
         "TK-VRM40(USB) : ワイヤレスネックスピーカーとの接続が切断されました。", 5},
        {Kind::notFound, "TK-VRM40(USB) : Could not find the wireless neck speaker.",
         "TK-VRM40(USB) : ワイヤレスネックスピーカーが見つかりませんでした。", 5},
        {Kind::diagnostic, "Log download completed.", "ログのダウンロードが完了しました。", 10},
    };
    for (const auto& c : cases) {
        for (const char* lang : {"en", "ja"}) {
            // A new host for each message starts the counters at zero, so the hide count of 1
            // below belongs to this message alone.
            Host h;
            h.lang = lang;
            show(c.kind, &h);
            // An ASSERT, because the lines below index shown[0] and must not run when nothing was
            // recorded.
            ASSERT_EQ(h.shown.size(), 1u);
            EXPECT_EQ(h.shown[0].text, QString::fromUtf8(QString(lang) == "ja" ? c.ja : c.en));
            EXPECT_EQ(h.shown[0].durationS, c.duration);
            EXPECT_EQ(h.hidesBeforeLastShow, 1) << "the showing bar is dismissed first";
            // Compares two booleans: the label is empty exactly when the kind is not connected, so
            // the other five kinds must come without a button.
            EXPECT_EQ(h.shown[0].actionLabel.isEmpty(), c.kind != Kind::connected);
        }
    }
}

// With an empty name the connecting text drops the " : " separator, while connected and
// disconnected keep it and begin with a space and a colon. The difference is expected behaviour
// here, so sharing one prefix rule between the messages would break this test.
TEST_F(FeedbackTest, EmptyName) {
    struct Case {
        Kind kind;
        const char* lang;
        const char* text;
    } cases[] = {
        {Kind::connecting, "en", "connecting..."},
        {Kind::connecting, "ja", "接続しています。。。"},
        {Kind::disconnected, "en", " : The connection with the transmitter has been lost."},
        {Kind::connected, "en", " : connected"},
    };
    for (const auto& c : cases) {
        Host h;
        h.lang = c.lang;
        show(c.kind, &h, "E");
        ASSERT_EQ(h.shown.size(), 1u);
        EXPECT_EQ(h.shown[0].text, QString::fromUtf8(c.text));
    }
}

TEST_F(FeedbackTest, SwitchingButton) {
    host.lang = "ja";
    // Starts away from the control section, so that finding control at the end proves the button
    // moved the navigation.
    navigation.set(NavigationSection::settings);
    show(Kind::connected, &host);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].actionLabel, QString::fromUtf8("機器を切り替える"));
    // The same host changes its language between two messages; the second label must follow, which
    // shows that the language is looked up for each message.
    host.lang = "en";
    show(Kind::connected, &host);
    EXPECT_EQ(host.shown[1].actionLabel, QStringLiteral("Switching devices"));
    // Taken after both shows, each of which dismisses once, so the difference of 1 below comes
    // from pressing the button.
    const int hides = host.hides;
    host.shown[1].onAction();
    EXPECT_EQ(selected, QStringList{"A"});
    EXPECT_EQ(navigation.value(), NavigationSection::control);
    EXPECT_EQ(host.hides, hides + 1);
}

// Two rules act independently. The connected message depends on the navigation lock and ignores an
// open firmware page, while the other kinds depend on the screen and ignore the lock. With
// transmitter and no lock just connected shows; with top and a lock everything except connected
// shows; with updating and a lock both rules apply and nothing shows. Open pairing guidance or a
// missing place silences all kinds.
TEST_F(FeedbackTest, SuppressionMatrix) {
    using Screen = FirmwareUpdateScreenType;
    struct Condition {
        const char* what;
        Screen screen;
        bool locked;
        bool pairingOpen;
        bool place;
        // Which kinds still show under it.
        std::function<bool(Kind)> shows;
    } conditions[] = {
        {"nothing in the way", Screen::top, false, false, true, [](Kind) { return true; }},
        {"firmware page open", Screen::transmitter, false, false, true, [](Kind k) { return k == Kind::connected; }},
        {"firmware page back at top but locked", Screen::top, true, false, true,
         [](Kind k) { return k != Kind::connected; }},
        {"updating (locked)", Screen::updating, true, false, true, [](Kind) { return false; }},
        {"pairing guidance open", Screen::top, false, true, true, [](Kind) { return false; }},
        {"no home page", Screen::top, false, false, false, [](Kind) { return false; }},
    };
    for (const auto& c : conditions) {
        for (Kind kind : allKinds) {
            SCOPED_TRACE(std::string(c.what) + " kind " + std::to_string(int(kind)));
            // The fixture lives through all 36 rounds, so each round sets all three inputs and
            // inherits nothing from the round before.
            firmware.updateScreen = c.screen;
            firmware.navigationLocked = c.locked;
            pairing = c.pairingOpen;
            Host h;
            // Without a place the local host is never handed over, so its list stays empty and the
            // same size check still holds.
            const bool result = show(kind, c.place ? &h : nullptr);
            EXPECT_EQ(h.shown.size(), c.shows(kind) ? 1u : 0u);
            if (kind == Kind::notFound) {
                // The result tells whether there was a place, not whether a bar appeared: with the
                // pairing guidance open nothing is shown and the result is still true.
                EXPECT_EQ(result, c.place) << "true whenever a place was there";
            }
        }
    }
}

TEST_F(FeedbackTest, UnknownUuidShowsNothing) {
    // The diagnostic kind is left out because it names no device and would show regardless of the
    // uuid.
    for (Kind kind : {Kind::connected, Kind::connecting, Kind::disconnected, Kind::neckspeakerLost, Kind::notFound}) {
        Host h;
        show(kind, &h, "nobody");
        EXPECT_TRUE(h.shown.empty());
    }
}

TEST_F(FeedbackTest, SecondMessageReplacesFirst) {
    show(Kind::connecting, &host);
    show(Kind::disconnected, &host);
    ASSERT_EQ(host.shown.size(), 2u);
    // One hide came with each of the two shows, so the count stood at 2 when the second bar
    // arrived.
    EXPECT_EQ(host.hidesBeforeLastShow, 2);
    UIFeedbackService::hideCurrentSnackBar(&host);
    // A null host is accepted and does nothing: the count goes from 2 to 3 through the call before
    // this one.
    UIFeedbackService::hideCurrentSnackBar(nullptr);
    EXPECT_EQ(host.hides, 3);
}
