// Supervision of awaited replies, frame dispatch, the USB neck-speaker session, link changes and close.
#include <functional>
#include <optional>
#include <random>

#include "model/firmware/firmware_update_handler.h"
#include "model/drivers/hid_poller.h"
#include "model/protocol/protocol_key.h"
#include "model/session/session_fixture.h"
#include "platform/logger.h"

namespace {
int queued(const CorvaneDevice& s, int code) {
    return static_cast<int>(std::count(s.responseWaitingQueue.begin(), s.responseWaitingQueue.end(), code));
}
}  // namespace

TEST_F(SessionTest, EveryAwaitedReplyHasItsOwnDeadlineAndIsAskedAgain) {
    openTransmitter();
    authenticate();
    dev->setHandler(0x20, [](VirtualDevice&, const VirtualDevice::Request&) {});
    session->responseWaitingQueue.clear();
    session->setTransmitterConnected(true);
    // Volume unanswered, bass answered a second later: the volume's own check still fires at 3 s, the session
    // authenticates again and, the key renewed, asks for the volume again.
    dev->setHandler(0x22, [](VirtualDevice&, const VirtualDevice::Request&) {});
    dev->setHandler(0x2C, [](VirtualDevice& v, const VirtualDevice::Request& r) { v.reply(r); });
    session->setVolumeRequest(10);
    EXPECT_TRUE(session->replyHasDeadline(0x23));
    sched->advance(Millis(1000));
    session->setBassLevelRequest(2);
    EXPECT_TRUE(session->replyHasDeadline(0x23)) << "a later request does not take the earlier one's deadline";
    pump();
    sched->advance(Millis(1997));
    EXPECT_EQ(dev->count(0x01), 0);
    sched->advance(Millis(1));
    pump();
    EXPECT_EQ(dev->count(0x01), 1);
    ASSERT_EQ(dev->count(0x22), 2);
    EXPECT_EQ(dev->requestsWithCode(0x22)[1].payload, std::vector<uint8_t>{10});
    EXPECT_EQ(session->responseWaitingQueue, std::vector<int>{0x23});
    EXPECT_TRUE(session->replyHasDeadline(0x23));
    // Answered this time: nothing waits, and no further authentication follows.
    dev->setHandler(0x22, [](VirtualDevice& v, const VirtualDevice::Request& r) { v.reply(r); });
    session->setVolumeRequest(11);
    pump();
    sched->advance(Millis(6000));
    EXPECT_EQ(dev->count(0x01), 1);
    EXPECT_TRUE(session->responseWaitingQueue.empty());
    // Nothing awaited: the poller is back to its slow pace.
    EXPECT_FALSE(session->busy());
    if (!session->hidDriver()->eventDriven()) { EXPECT_EQ(hid.poller().interval(), HidPoller::slowInterval); }

    // The same request twice: its code is queued once; the second reply is unsolicited.
    dev->clearHandler(0x22);
    dev->setAutoAcknowledge(false);
    session->setBassLevelRequest(3);
    session->setBassLevelRequest(4);
    EXPECT_EQ(queued(*session, 0x2D), 1);
    EXPECT_EQ(session->responseWaitingQueue.back(), 0x2D);
    dev->sendFrame(0x2D);
    dev->sendFrame(0x2D);
    pump();
    EXPECT_EQ(queued(*session, 0x2D), 0);
    EXPECT_TRUE(session->responseWaitingQueue.empty());
}

TEST_F(SessionTest, UnansweredRequestEmptiesTheQueueAndReauthenticates) {
    openTransmitter();
    authenticate();
    session->responseWaitingQueue.clear();
    dev->setAutoAcknowledge(false);
    session->setVolumeRequest(10);
    session->setBassLevelRequest(2);
    sched->advance(Millis(2999));
    EXPECT_EQ(dev->count(0x01), 0);
    dev->setHandler(0x01, [](VirtualDevice&, const VirtualDevice::Request&) {});  // authentication unanswered too
    sched->advance(Millis(1));
    ASSERT_EQ(dev->count(0x01), 1);
    EXPECT_EQ(dev->requestsWithCode(0x01)[0].key, 0);
    EXPECT_EQ(session->responseWaitingQueue, std::vector<int>{0x02});
    // An unanswered authentication repeats every 3 s, and so does one whose write failed.
    sched->advance(Millis(3000));
    EXPECT_EQ(dev->count(0x01), 2);
    sched->advance(Millis(3000));
    EXPECT_EQ(dev->count(0x01), 3);
    dev->failWrites(-1);
    sched->advance(Millis(3000));
    sched->advance(Millis(9000));
    EXPECT_EQ(dev->count(0x01), 3);
    EXPECT_EQ(dev->failedWrites(), 4);
    EXPECT_TRUE(session->replyHasDeadline(0x02));
}

// A write that fails (a transient error just after plug-in) is tried again on the terms of a lost reply, for the
// authentication as for every request of the sequence: the session goes on to its initial information.
TEST_F(SessionTest, AFailedWriteIsTriedAgainAsALostReplyIs) {
    for (int failing : {0x01, 0x20}) {
        SCOPED_TRACE(failing);
        openTransmitter();
        dev->failWrites(failing == 0x01 ? 1 : 0);
        if (failing == 0x20) {
            ASSERT_TRUE(session->authenticationRequest());
            dev->failWrites(1);  // the initial-information request the reply asks for
            pump();
        } else {
            EXPECT_FALSE(session->authenticationRequest());
            pump();
            EXPECT_TRUE(session->replyHasDeadline(0x02));
        }
        EXPECT_EQ(dev->failedWrites(), 1);
        EXPECT_EQ(dev->count(0x20), 0);
        sched->advance(Millis(3000));
        pump();
        EXPECT_TRUE(dev->authenticated());
        EXPECT_EQ(dev->count(0x20), 1) << "the sequence goes on";
        session.reset();
        hid.removeDevice(kPath);
    }
}

TEST_F(SessionTest, AReplyCheckEndsWithTheReceiveLoop) {
    openTransmitter();
    authenticate();
    if (!session->hidDriver()->eventDriven()) GTEST_SKIP() << "a polled handle has no readiness to break";
    session->responseWaitingQueue.clear();
    session->setVolumeRequest(10);
    // The device's input ends (its read fails) while it still takes writes; discovery has not closed the session.
    hid.breakReadiness(kPath, true);
    pump();
    ASSERT_TRUE(session->hidDriver()->receiveFailed());
    sched->advance(Millis(5000));
    EXPECT_EQ(dev->count(0x01), 0) << "no re-authentication written to a handle whose receive loop ended";
    EXPECT_FALSE(session->isClosed());
}

TEST_F(SessionTest, ALostReplyOfTheSequenceIsAskedAgainAfterTheKeyIsRenewed) {
    // name part, preset parameters, versions: each lost once on a connected session, then answered.
    struct Case {
        int request;
        Payload payload;
        std::function<void(CorvaneDevice&)> ask;
    };
    const std::vector<Case> cases = {
        {0x36, {2, 1}, [](CorvaneDevice& s) { s.getPresetNameRequest(1, 1); }},
        {0x48, {3}, [](CorvaneDevice& s) { s.getPresetParameterRequest(2); }},
        {0x10, {}, [](CorvaneDevice& s) { s.getTransmitterVersionRequest(); }},
        {0x12, {}, [](CorvaneDevice& s) { s.getReceiverVersionRequest(); }},
    };
    openTransmitter();
    authenticate();
    session->setTransmitterConnected(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        session->responseWaitingQueue.clear();
        dev->clearRecord();
        c.ask(*session);
        sched->advance(Millis(3000));  // unanswered: re-authentication, and the same request once the key is renewed
        pump();
        ASSERT_EQ(dev->count(0x01), 1);
        const auto asked = dev->requestsWithCode(c.request);
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].payload, std::vector<uint8_t>(c.payload.begin(), c.payload.end()));
        EXPECT_TRUE(asked[1].keyOk);
        EXPECT_TRUE(session->replyHasDeadline(c.request + 1));
    }
}

// A set request whose acknowledgement is lost is asked again after the re-authentication only while it still
// holds the newest value of its setting: a newer value set here or reported by the device, before the check or
// between the check and the authentication reply, is what the record shows, and an older value must not follow it.
TEST_F(SessionTest, AskedAgainIsOnlyAValueStillDue) {
    using Step = std::function<void(CorvaneDevice&, VirtualDevice&)>;
    struct Case {
        const char* what;
        int request;       // the request code watched
        Step lost;         // the request whose reply is lost
        Step beforeCheck;  // 1.1 s later
        Step afterCheck;   // once the check has sent the authentication, before its reply arrives
        std::vector<Payload> asked;  // every payload of that code written, in order
    };
    const Step none = [](CorvaneDevice&, VirtualDevice&) {};
    const std::vector<Case> cases = {
        {"no newer value: asked again", 0x22, [](CorvaneDevice& s, VirtualDevice&) { s.setVolumeRequest(7); }, none,
         none, {{7}, {7}}},
        {"another setting reported: asked again", 0x22, [](CorvaneDevice& s, VirtualDevice&) { s.setVolumeRequest(7); },
         [](CorvaneDevice&, VirtualDevice& d) { d.sendFrame(0x47, {3}); }, none, {{7}, {7}}},
        {"the knob reports the volume", 0x22, [](CorvaneDevice& s, VirtualDevice&) { s.setVolumeRequest(7); },
         [](CorvaneDevice&, VirtualDevice& d) { d.sendFrame(0x42, {12}); }, none, {{7}}},
        {"the knob reports it after the check", 0x22, [](CorvaneDevice& s, VirtualDevice&) { s.setVolumeRequest(7); },
         none, [](CorvaneDevice&, VirtualDevice& d) { d.sendFrame(0x42, {12}); }, {{7}}},
        {"a newer volume set after the check", 0x22, [](CorvaneDevice& s, VirtualDevice&) { s.setVolumeRequest(7); },
         none, [](CorvaneDevice& s, VirtualDevice&) { s.setVolumeRequest(9); }, {{7}, {9}}},
        {"the initial information reports the volume", 0x22,
         [](CorvaneDevice& s, VirtualDevice&) { s.setVolumeRequest(7); },
         [](CorvaneDevice& s, VirtualDevice& d) {
             s.getInitialInformationRequest();
             d.sendFrame(0x21, {12});
         },
         none, {{7}}},
        {"the device reports the sound mode", 0x26, [](CorvaneDevice& s, VirtualDevice&) { s.setSoundModeRequest(4); },
         [](CorvaneDevice&, VirtualDevice& d) { d.sendFrame(0x43, {0}); }, none, {{4}}},
        {"a status reports the switch", 0x3A, [](CorvaneDevice& s, VirtualDevice&) { s.setVirtualSurroundRequest(true); },
         [](CorvaneDevice&, VirtualDevice& d) { d.sendFrame(0x06, {0x80, 0}); }, none, {{1}}},
        {"a status reports one of the three delays", 0x4F,
         [](CorvaneDevice& s, VirtualDevice&) { s.setAudioDelayRequest(10, 20, 30); },
         [](CorvaneDevice&, VirtualDevice& d) { d.sendFrame(0x06, {0x85, 50}); }, none, {{10, 20, 30}, {10, 50, 30}}},
    };
    openTransmitter();
    authenticate();
    session->setTransmitterConnected(true);
    bool holdAuthentication = false;
    std::optional<Frame> heldAuthentication;
    dev->setOutgoingFilter([&](const Frame& f) {
        if (f.size() > 3 && f[3] == 0x02 && holdAuthentication) {
            heldAuthentication = f;
            return false;
        }
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->responseWaitingQueue.clear();
        dev->clearRecord();
        dev->setHandler(c.request, [](VirtualDevice&, const VirtualDevice::Request&) {});  // acknowledgement lost
        c.lost(*session, *dev);
        pump();
        sched->advance(Millis(1100));
        c.beforeCheck(*session, *dev);
        pump();
        dev->setHandler(c.request, [](VirtualDevice& v, const VirtualDevice::Request& r) { v.reply(r); });  // answered from now on
        holdAuthentication = true;
        sched->advance(Millis(1900));  // the check: the authentication is written, its reply held
        pump();
        ASSERT_EQ(dev->count(0x01), 1);
        c.afterCheck(*session, *dev);
        pump();
        holdAuthentication = false;
        ASSERT_TRUE(heldAuthentication);
        dev->sendRaw(*heldAuthentication);
        heldAuthentication.reset();
        pump(20);
        auto asked = [&] {
            std::vector<Payload> out;
            for (const auto& r : dev->requestsWithCode(c.request)) out.emplace_back(r.payload.begin(), r.payload.end());
            return out;
        };
        EXPECT_EQ(asked(), c.asked);
        sched->advance(Millis(4000));  // and not later either (the initial information's sequence may go on)
        EXPECT_EQ(asked(), c.asked);
    }
}

TEST_F(SessionTest, ARepeatedPresetReplyIsNotTakenForTheAnswerToTheNextRequest) {
    openTransmitter();
    authenticate();
    session->responseWaitingQueue.clear();
    session->getPresetNameRequest(0, 1);
    std::vector<uint8_t> part(50, 'a');
    part[0] = 1;  // preset number
    part[1] = 0;  // part 0: the answer to an earlier request, arriving again
    dev->sendFrame(0x37, part);
    pump();
    EXPECT_EQ(queued(*session, 0x37), 1) << "still waiting for part 1";
    EXPECT_TRUE(session->presetNameBuffer.empty());
    part[1] = 1;
    dev->sendFrame(0x37, part);
    pump();
    EXPECT_EQ(queued(*session, 0x37), 1) << "part 1 answered, part 2 asked for";
    EXPECT_EQ(dev->requestsWithCode(0x36).back().payload, (std::vector<uint8_t>{1, 2}));
}

TEST_F(SessionTest, ReauthenticationOfAConnectedSessionOnlyRenewsTheKey) {
    openTransmitter();
    authenticate();
    session->setTransmitterConnected(true);
    listener.events.clear();
    dev->setAuthSeed(99);
    session->authenticationRequest();
    pump();
    EXPECT_EQ(session->requestCounter, counterFromSeed(99));
    EXPECT_EQ(dev->count(0x20), 0);
    EXPECT_TRUE(listener.events.filter(QStringLiteral("auth")).empty());
}

TEST_F(SessionTest, DispatchOfAwaitedAndUnsolicitedFrames) {
    openTransmitter();
    authenticate();
    session->responseWaitingQueue.clear();
    listener.events.clear();
    // An unawaited 0x21 has no effect.
    dev->sendFrame(0x21, std::vector<uint8_t>(40, 1));
    pump();
    EXPECT_TRUE(listener.events.isEmpty());
    EXPECT_FALSE(session->transmitterConnected());
    // 0x13, 0x54 and 0x69 act unasked.
    std::vector<uint8_t> ver(40, '0');
    ver[12] = 1;  // byte 16: client id
    dev->sendFrame(0x13, ver);
    dev->sendFrame(0x54, {0x03});
    dev->sendFrame(0x69, {100, 0, 0, 0, 100, 0});
    // A notification reaches the listeners whether awaited or not.
    dev->sendFrame(0x42, {17});
    pump();
    EXPECT_TRUE(session->initialized());
    EXPECT_EQ(listener.events.filter(QStringLiteral("nsver")).size(), 1);
    EXPECT_EQ(listener.events.filter(QStringLiteral("chat ") + kUuid).size(), 1);
    EXPECT_EQ(listener.events.filter(QStringLiteral("color")).size(), 1);
    EXPECT_TRUE(listener.events.contains(QStringLiteral("volume %1 17").arg(kUuid)));
}

TEST_F(SessionTest, FirmwareFramesReachTheHandlerOnlyWhileUpdating) {
    openTransmitter();
    authenticate();
    std::vector<std::pair<int, int>> asked;
    std::vector<std::pair<int, int>> results;
    int blocks = 3;
    session->firmwareDataProvider = [&](int target, int length) -> std::optional<std::vector<uint8_t>> {
        asked.emplace_back(target, length);
        if (blocks-- <= 0) return std::nullopt;
        return std::vector<uint8_t>(static_cast<size_t>(length), 0xAB);
    };
    session->firmwareStatusCallback = [&](int target, int result) { results.emplace_back(target, result); };
    dev->sendFrame(0x62, {2, 16});
    pump();
    EXPECT_TRUE(asked.empty());

    // The start request's reply switches the session to updating.
    dev->setHandler(0x60, [](VirtualDevice& v, const VirtualDevice::Request& r) { v.reply(r); });
    const std::vector<uint8_t> digest(16, 1);
    const std::vector<uint8_t> version{'1', '0', '0'};
    session->setCommandStartFirmwareUpdate(2, version, 0, 100, digest);
    pump();
    ASSERT_TRUE(session->firmwareUpdating());
    // One block on 0x62.
    dev->sendFrame(0x62, {2, 16});
    pump();
    ASSERT_EQ(dev->count(0x63), 1);
    EXPECT_EQ(dev->requestsWithCode(0x63)[0].payload.size(), 18u);
    // Blocks one after another on 0x65, 1 ms apart, until the provider has no more.
    // The request is read at once on readiness, at the next tick when polled; then one block per millisecond.
    dev->sendFrame(0x65, {2, 8});
    for (int i = 0; i < 5 && dev->count(0x63) < 2; ++i) {
        sched->runPending();
        if (dev->count(0x63) < 2) pump(1);
    }
    ASSERT_EQ(dev->count(0x63), 2);
    sched->runPending();
    EXPECT_EQ(dev->count(0x63), 2) << "the next block waits its millisecond";
    pump(1);
    EXPECT_EQ(dev->count(0x63), 3);
    sched->advance(Millis(10));
    EXPECT_EQ(dev->count(0x63), 3);
    EXPECT_EQ(asked.back(), (std::pair<int, int>{2, 8}));
    // Result frame ends the update.
    dev->sendFrame(0x64, {2, 1});
    pump();
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_FALSE(session->firmwareUpdating());
    // Short firmware frames are ignored.
    session->setFirmwareUpdating(true);
    session->firmwareUpdateHandler().handleFirmwareCommands(Frame{0, 0, 0, 0x62, 2});
    session->firmwareUpdateHandler().handleFirmwareCommands(Frame{0, 0, 0, 0x64});
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(SessionTest, RepeatedBlocksAreTakenAsTheyAreWrittenAndStopWithTheTransfer) {
    openTransmitter();
    authenticate();
    int asked = 0;
    session->firmwareDataProvider = [&](int, int length) -> std::optional<std::vector<uint8_t>> {
        ++asked;
        return std::vector<uint8_t>(static_cast<size_t>(length), 0x11);
    };
    session->setFirmwareUpdating(true);
    session->txSequencer(VirtualDevice::inputReport(0x65, {3, 4}));
    // Each block is taken just before it is written, one a millisecond: none is held across the pause.
    EXPECT_EQ(dev->count(0x63), 1);
    EXPECT_EQ(asked, 1);
    sched->advance(Millis(1));
    EXPECT_EQ(dev->count(0x63), 2);
    EXPECT_EQ(asked, 2);
    // The transfer ends during the pause: nothing more is asked or written.
    session->setFirmwareUpdating(false);
    sched->advance(Millis(5));
    EXPECT_EQ(dev->count(0x63), 2);
    EXPECT_EQ(asked, 2);

    // A failed write stops the repetition before the provider is asked again.
    session->setFirmwareUpdating(true);
    asked = 0;
    dev->failWrites(1);
    session->txSequencer(VirtualDevice::inputReport(0x65, {3, 4}));
    sched->advance(Millis(5));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dev->count(0x63), 2);
}

TEST_F(SessionTest, NeckspeakerSessionRunsItsOwnSequence) {
    openNeckspeaker();
    std::vector<uint8_t> ver(40, 0);
    ver[12] = 5;  // byte 16: passed on unchanged
    for (int i = 0; i < 3; ++i) ver[21 + i] = '1' + i;         // bytes 25..27
    for (int i = 0; i < 3; ++i) ver[24 + i] = '4' + i;         // bytes 28..30
    for (int i = 0; i < 8; ++i) ver[27 + i] = 'a' + i;         // bytes 31..38
    dev->setHandler(0x12, [ver](VirtualDevice& v, const VirtualDevice::Request& r) { v.reply(r, ver); });
    ASSERT_TRUE(session->authenticationRequest());
    pump();
    pump();
    EXPECT_EQ(dev->codes(), (std::vector<int>{0x01, 0x12}));
    EXPECT_TRUE(dev->requestsWithCode(0x12)[0].keyOk);
    EXPECT_EQ(listener.events, QStringList{QStringLiteral("nsver %1 neckspeaker 123 456 abcdefgh 5").arg(kPath)});
    EXPECT_FALSE(session->initialized());
    EXPECT_TRUE(listener.events.filter(QStringLiteral("auth")).isEmpty());

    // A short 0x13 and unawaited frames do nothing; 0x61 switches to updating.
    listener.events.clear();
    session->responseWaitingQueue = {0x13, 0x02, 0x61};
    Frame shortVersion(38, 0);
    shortVersion[3] = 0x13;
    session->rxSequencer(shortVersion);
    session->rxSequencer(Frame{0, 0, 4, 0x02, 1, 2, 3});  // too short to carry a seed
    session->rxSequencer(Frame{0, 0, 0});
    // A version that is not valid UTF-8 is not reported.
    std::vector<uint8_t> badVer = ver;
    badVer[21] = 0xFF;  // byte 25
    session->responseWaitingQueue.push_back(0x13);
    session->rxSequencer(VirtualDevice::inputReport(0x13, badVer));
    dev->sendFrame(0x42, {3});  // no unsolicited table on this session
    dev->sendFrame(0x61);
    pump(HidPoller::slowInterval.count());  // the queue was filled by hand, so the poller may be idle
    EXPECT_TRUE(dev->requestsWithCode(0x12).size() == 1);
    EXPECT_TRUE(listener.events.isEmpty());
    EXPECT_TRUE(session->firmwareUpdating());
}

TEST_F(SessionTest, LinkChangeRequestsInformationAndResetsTheBatteryLatch) {
    openTransmitter();
    authenticate();
    // The initial information the authentication reply asked for is still awaited: not asked again.
    session->handleReceiverConnectionChange(0);
    EXPECT_TRUE(dev->codes().empty());
    const auto answered = [this] {
        session->responseWaitingQueue.clear();
        dev->clearRecord();
    };
    answered();
    session->batteryManager.setBatteryLevel(3);
    ASSERT_TRUE(session->batteryManager.fixed());
    // No neck speaker on a session that had none: still asks for the initial information.
    session->handleReceiverConnectionChange(0);
    EXPECT_EQ(dev->codes(), std::vector<int>{0x20});
    EXPECT_FALSE(session->batteryManager.fixed());
    EXPECT_EQ(session->batteryManager.batteryLevel(), -1);
    // Linked (second speaker only) after initialisation: initial information and versions.
    answered();
    session->setInitialized();
    session->handleReceiverConnectionChange(0x02);
    EXPECT_EQ(dev->codes(), (std::vector<int>{0x20, 0x12}));
    EXPECT_TRUE(session->neckspeakerConnected());
    // Off and on again while both replies are awaited: nothing is asked twice.
    dev->clearRecord();
    for (int i = 0; i < 5; ++i) {
        session->handleReceiverConnectionChange(0);
        session->handleReceiverConnectionChange(0x01);
    }
    EXPECT_TRUE(dev->codes().empty());
    EXPECT_TRUE(session->replyHasDeadline(0x21) && session->replyHasDeadline(0x13));
    // Already linked: only the versions.
    answered();
    session->handleReceiverConnectionChange(0x01);
    EXPECT_EQ(dev->codes(), std::vector<int>{0x12});
}

TEST_F(SessionTest, ALinkChangeBeforeTheFirstAuthenticationReplyAsksNothing) {
    openTransmitter();
    // The key is not known yet; the authentication reply asks for the initial information itself.
    session->handleReceiverConnectionChange(0x01);
    EXPECT_TRUE(dev->codes().empty());
    EXPECT_TRUE(session->neckspeakerConnected());
}

TEST_F(SessionTest, CloseDropsTransportHandleAndLateFrames) {
    openTransmitter();
    authenticate();
    session->setTransmitterConnected(true);
    session->setFirmwareUpdating(true);
    EXPECT_EQ(hid.openHandles(), 1);
    dev->sendFrame(0x42, {5});
    session->close();
    EXPECT_EQ(hid.openHandles(), 0);
    EXPECT_FALSE(session->transmitterConnected());
    EXPECT_FALSE(session->firmwareUpdating());
    EXPECT_EQ(session->hidDriver(), nullptr);
    EXPECT_EQ(session->uuid(), kUuid);
    pump();
    session->txSequencer(VirtualDevice::inputReport(0x42, {6}));
    EXPECT_TRUE(listener.events.filter(QStringLiteral("volume")).isEmpty());
    // Requests fail without being written; their checks run harmlessly.
    const auto before = dev->requests().size();
    const int64_t counter = session->requestCounter;
    session->setVolumeRequest(1);
    EXPECT_EQ(session->requestCounter, counter + 1);
    EXPECT_FALSE(session->authenticationRequest());
    sched->advance(Millis(10000));
    EXPECT_EQ(dev->requests().size(), before);
    // A session dropped with pending timers leaves nothing behind.
    session.reset();
    sched->advance(Millis(40000));
}

// A reply check still running when its session closes ends with the session: no authentication is tried over
// the missing transport (which would log a request to a closed session), whichever request was awaited.
TEST_F(SessionTest, AReplyCheckEndsWithItsSession) {
    struct Case {
        const char* name;
        std::function<void(CorvaneDevice&)> request;
    } cases[] = {
        {"set volume", [](CorvaneDevice& s) { s.setVolumeRequest(3); }},
        {"initial information", [](CorvaneDevice& s) { s.getInitialInformationRequest(); }},
        {"authentication", [](CorvaneDevice& s) { s.authenticationRequest(); }},
    };
    const Logger::Level saved = logger().threshold();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openTransmitter();
        authenticate();
        dev->setHandler(0x01, [](VirtualDevice&, const VirtualDevice::Request&) {});  // nothing is answered
        c.request(*session);
        sched->advance(Millis(1000));
        logger().setThreshold(Logger::Level::info);
        testing::internal::CaptureStderr();
        session->close();
        sched->advance(Millis(10000));
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        logger().setThreshold(saved);
        EXPECT_FALSE(log.contains(QStringLiteral("authenticating again"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("session is closed"))) << log.toStdString();
        session.reset();
        hid.removeDevice(kPath);
    }
    // An open session still authenticates again after a missing reply.
    openTransmitter();
    authenticate();
    session->setVolumeRequest(3);
    sched->advance(CorvaneDevice::responseTimeout);
    EXPECT_EQ(dev->count(0x01), 1);
}

TEST_F(SessionTest, BatteryLatchReportsThroughTheSession) {
    openTransmitter();
    session->batteryManager.setBatteryLevel(80);
    session->batteryManager.setBatteryLevel(4);
    sched->advance(Millis(29999));
    EXPECT_TRUE(listener.events.filter(QStringLiteral("battery")).isEmpty());
    sched->advance(Millis(1));
    EXPECT_EQ(listener.events.filter(QStringLiteral("battery")),
              QStringList{QStringLiteral("battery %1 5").arg(kUuid)});
}

TEST_F(SessionTest, HostileFramesNeverCrash) {
    openTransmitter();
    authenticate();
    std::mt19937 rng(1234);
    const std::vector<int> codes{0x02, 0x03, 0x06, 0x11, 0x13, 0x15, 0x21, 0x37, 0x39, 0x40, 0x41, 0x42, 0x43,
                                 0x44, 0x45, 0x46, 0x47, 0x49, 0x4C, 0x54, 0x59, 0x5B, 0x61, 0x62, 0x64, 0x65, 0x69};
    session->firmwareDataProvider = [](int, int n) -> std::optional<std::vector<uint8_t>> {
        return std::vector<uint8_t>(static_cast<size_t>(n), 1);
    };
    for (int round = 0; round < 3000; ++round) {
        const size_t len = rng() % 70;
        Frame f(len);
        for (auto& b : f) b = static_cast<uint8_t>(rng());
        if (len > 3 && rng() % 4) f[3] = static_cast<uint8_t>(codes[rng() % codes.size()]);
        if (len > 2 && rng() % 2) f[2] = static_cast<uint8_t>(rng() % 256);
        // Ask for it sometimes, so the awaited-reply handlers see it too.
        if (len > 3 && rng() % 2) session->responseWaitingQueue.push_back(f[3]);
        session->setFirmwareUpdating(rng() % 3 == 0);
        try {
            session->txSequencer(f);
        } catch (const std::exception&) {
            // A failing handler may end the frame's handling; it must not crash.
        }
        if (round % 100 == 0) sched->advance(Millis(600));
        if (session->responseWaitingQueue.size() > 64) session->responseWaitingQueue.clear();
    }
    // Reads of every size through the real receive path, including empty and over-long ones.
    for (int n : {1, 3, 4, 63, 64, 65, 200, 1024, 2000}) {
        Frame raw(static_cast<size_t>(n));
        for (auto& b : raw) b = static_cast<uint8_t>(rng());
        dev->sendRaw(raw);
    }
    sched->advance(Millis(100));
    SUCCEED();
}
