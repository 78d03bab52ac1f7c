// Reply handlers: offsets, minimum lengths, follow-up requests, and frames a hostile device could send.
#include "model/handlers/session_fixture.h"

#include <functional>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "model/handlers/data_parser.h"

class Replies : public SessionFixture {
protected:
    ResponseCommandHandler& h() { return session->responseHandler(); }
    // A preset-name part: preset number, part, 48 name bytes.
    static Frame namePart(int preset, int part, const QByteArray& bytes) {
        // The payload starts at byte 4 of the frame, so the 48 name bytes are bytes 6 to 53. A
        // name shorter than 48 leaves the last one 0, and that is how the handler recognizes the
        // final part.
        std::vector<uint8_t> p(50, 0);
        p[0] = static_cast<uint8_t>(preset);
        p[1] = static_cast<uint8_t>(part);
        for (int i = 0; i < std::min<int>(48, bytes.size()); ++i) p[2 + i] = static_cast<uint8_t>(bytes[i]);
        return frame(0x37, p);
    }
    // Returns the codes sent since the last call and forgets them, so each check covers just the
    // step before it. Calling it twice in a row gives an empty second result.
    std::vector<int> sentCodes() {
        std::vector<int> c = dev->codes();
        dev->clearRecord();
        return c;
    }
};

// The first reply starts the sequence by asking for the initial information. Once the transmitter
// counts as connected, another authentication reply, even with different bytes, sends nothing and
// tells no listener; otherwise a running session would start over.
TEST_F(Replies, AuthenticationStartsTheSequenceOnlyOnce) {
    h().handleAuthenticationResponse(frame(0x02, {1, 2, 3, 4}));
    EXPECT_EQ(sentCodes(), (std::vector<int>{0x20}));
    EXPECT_EQ(rec.events, QStringList({"authenticated " + uuid()}));
    session->setTransmitterConnected(true);
    rec.events.clear();
    h().handleAuthenticationResponse(frame(0x02, {9, 9, 9, 9}));
    EXPECT_TRUE(sentCodes().empty());
    EXPECT_TRUE(rec.events.isEmpty());
}

// Walks the name requests from preset to preset. Presets are numbered from 1 on the wire but from
// 0 towards listeners, so a reply for preset 1 is reported as 0 and followed by a request for
// preset 2, part 0.
TEST_F(Replies, PresetNameParts) {
    // A short name ends with part 0 (byte 53 is 0) and the next preset is asked for.
    h().handleGetPresetNameResponse(namePart(1, 0, "Ten bytes!"));
    EXPECT_EQ(rec.matching("presetname"), QStringList({"presetname " + uuid() + " 0 Ten bytes!"}));
    auto reqs = dev->requestsWithCode(0x36);
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].payload, (std::vector<uint8_t>{2, 0}));
    dev->clearRecord();

    // A full part asks for the next part of the same preset; zero bytes inside the name are dropped.
    QByteArray full(48, 'a');
    full[10] = 0;
    h().handleGetPresetNameResponse(namePart(2, 0, full));
    EXPECT_EQ(dev->requestsWithCode(0x36).at(0).payload, (std::vector<uint8_t>{2, 1}));
    dev->clearRecord();
    // The literal is split because the c would otherwise be read as a further digit of the hex
    // escape. The lone 0xFF isn't valid UTF-8 and turns into the replacement character; the rest
    // of the name is kept.
    h().handleGetPresetNameResponse(namePart(2, 1, QByteArray("b\xff" "c")));  // malformed UTF-8
    // The name joins both parts: 48 bytes less the dropped zero leave 47 letters, followed by the
    // three characters of part 1.
    EXPECT_EQ(rec.matching("presetname").value(1), "presetname " + uuid() + " 1 " + QString(47, 'a') + "b" + QChar(0xFFFD) + "c");
    EXPECT_EQ(dev->requestsWithCode(0x36).at(0).payload, (std::vector<uint8_t>{3, 0}));
    dev->clearRecord();

    // The last preset leads to the parameters; a part number above 2 ends the preset without a name.
    rec.events.clear();
    h().handleGetPresetNameResponse(namePart(3, 3, QByteArray(48, 'z')));
    EXPECT_EQ(rec.count("presetname"), 0);
    EXPECT_EQ(dev->requestsWithCode(0x48).at(0).payload, (std::vector<uint8_t>{1}));
    EXPECT_TRUE(session->presetNameBuffer.empty());

    // Once initialized, a finished name asks for nothing more.
    dev->clearRecord();
    // Follow-up requests belong to the start-up sequence. Without this condition a name read later
    // would set off the whole chain again.
    session->setInitialized();
    h().handleGetPresetNameResponse(namePart(1, 0, "x"));
    EXPECT_TRUE(dev->codes().empty());
}

// The preset number is used to pick an entry, so 0, 4 and 255 have to be turned away before that.
// All three handlers that take a preset number are tried, and none may report, ask or buffer
// anything.
TEST_F(Replies, PresetNumbersOutsideOneToThreeAreDropped) {
    for (int p : {0, 4, 255}) {
        SCOPED_TRACE(p);
        h().handleGetPresetNameResponse(namePart(p, 0, "x"));
        std::vector<uint8_t> params(26, 12);
        params[0] = static_cast<uint8_t>(p);
        h().handleGetPresetParameterResponse(frame(0x49, params));
        h().handleSetPresetNameResponse(frame(0x39, {static_cast<uint8_t>(p), 0}));
    }
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_TRUE(dev->codes().empty());
    EXPECT_TRUE(session->presetNameBuffer.empty());
}

// Each part ends in a non-zero byte and so never counts as the last one. Twenty of them offer 960
// bytes to the buffer, which has to stop at its limit.
TEST_F(Replies, PresetNameBufferIsBounded) {
    // A device that keeps answering part 0 with full parts cannot grow the buffer without end.
    for (int i = 0; i < 20; ++i) h().handleGetPresetNameResponse(namePart(1, 0, QByteArray(48, 'q')));
    EXPECT_LE(session->presetNameBuffer.size(), static_cast<size_t>(ResponseCommandHandler::maxPresetNameBufferSize));
}

// A written part is confirmed by the device and the confirmation triggers the next one. Parts 0
// and 1 therefore lead to requests for 1 and 2, and part 2 is the last, which makes two requests
// for three replies. Preset 2 has its bytes at index 1.
TEST_F(Replies, PresetNameWrittenSendsTheNextPart) {
    session->presetNameBytes[1] = StringUtils::encodeAndTruncate(QStringLiteral("Night"));
    h().handleSetPresetNameResponse(frame(0x39, {2, 0}));
    h().handleSetPresetNameResponse(frame(0x39, {2, 1}));
    h().handleSetPresetNameResponse(frame(0x39, {2, 2}));
    const auto reqs = dev->requestsWithCode(0x38);
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].payload[0], 2);
    EXPECT_EQ(reqs[0].payload[1], 1);
    EXPECT_EQ(reqs[1].payload[1], 2);
}

// Payload layout: the preset number, 24 gains, then one more value that is reported after the
// number. The gains are 0 to 23, so the last one shows that none is skipped. After preset 3 the
// chain moves on to the transmitter version, with request 0x14 for the TK-VRM40 and 0x10 for the
// other two.
TEST_F(Replies, PresetParametersAndTheVersionRequestByModel) {
    std::vector<uint8_t> p(26, 0);
    for (int i = 0; i < 24; ++i) p[1 + i] = static_cast<uint8_t>(i);
    p[25] = 4;
    for (auto [model, next] : std::vector<std::pair<Model, int>>{{Model::tkvrm20, 0x10}, {Model::tkvrm20x, 0x10}, {Model::tkvrm40, 0x14}}) {
        session->setModel(model);
        dev->clearRecord();
        rec.events.clear();
        p[0] = 2;
        h().handleGetPresetParameterResponse(frame(0x49, p));
        EXPECT_EQ(dev->requestsWithCode(0x48).at(0).payload, (std::vector<uint8_t>{3}));
        p[0] = 3;
        h().handleGetPresetParameterResponse(frame(0x49, p));
        EXPECT_EQ(dev->codes().back(), next);
        EXPECT_EQ(rec.matching("presetparam"), QStringList({"presetparam " + uuid() + " 1 4", "presetparam " + uuid() + " 2 4"}));
    }
    EXPECT_EQ(rec.presetGains[2].size(), 24u);
    EXPECT_EQ(rec.presetGains[2][23], 23);
}

// A client id of 5 is neither of the known ones, and the versions are then reported under the name
// transmitter. This reply also completes the start-up sequence, as the session is initialized
// afterwards.
TEST_F(Replies, NeckSpeakerVersionsThroughTheTransmitter) {
    std::vector<uint8_t> p(35, '0');
    p[12] = 5;  // client id outside 0..1
    h().handleGetReceiverVersionResponse(frame(0x13, p));
    EXPECT_EQ(rec.matching("rxversion"), QStringList({"rxversion " + uuid() + " transmitter 000 000 00000000 0"}));
    EXPECT_TRUE(session->initialized());

    // Malformed UTF-8 in a version stops the reply; nothing is reported and the session is not initialized.
    auto fresh = createCorvaneDeviceFromHid(backend.openDevice("/dev/hidraw1"), true, targets());
    rec.events.clear();
    // The byte that follows is the digit 0, which can't continue a two-byte sequence, so the
    // decoding fails in the middle of a version.
    p[22] = 0xC3;  // byte 26: a lead byte without its continuation
    fresh->responseHandler().handleGetReceiverVersionResponse(frame(0x13, p));
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_FALSE(fresh->initialized());
    fresh->close();
}

TEST_F(Replies, Vrm40AddressEqualToTheMaskIsAllZero) {
    // Byte 40 of the payload is the mask and 41 to 46 are the six address bytes. Each one that
    // equals the mask comes out as 00, whatever the mask is.
    std::vector<uint8_t> p(47, '1');
    for (int i = 41; i < 47; ++i) p[i] = p[40];
    h().handleGetTransmitterVersionVRM40Response(frame(0x15, p));
    EXPECT_EQ(rec.lastAddress, QStringLiteral("00:00:00:00:00:00"));
    EXPECT_EQ(rec.lastTransmitterVersions, QStringList({"111", "111", "111", "11111111", "111"}));
}

// The same reply is sent three times with one condition changed each time. Without a neck speaker
// nothing is asked; with one, its version (0x12) follows; and the Lumenfall marker in payload byte
// 12 adds the colour request 0x68.
TEST_F(Replies, TransmitterVersionFollowUps) {
    std::vector<uint8_t> p(30, '2');
    p[12] = 0x10;  // Lumenfall marker
    session->setModel(Model::tkvrm20x);
    // No neck speaker: reported, nothing asked.
    h().handleGetTransmitterVersionResponse(frame(0x11, p));
    EXPECT_EQ(rec.lastRegion, Region::lumenfall);
    EXPECT_TRUE(sentCodes().empty());
    session->setNeckspeakerConnected(true);
    h().handleGetTransmitterVersionResponse(frame(0x11, p));
    EXPECT_EQ(sentCodes(), (std::vector<int>{0x12, 0x68}));
    p[12] = 0x00;
    h().handleGetTransmitterVersionResponse(frame(0x11, p));
    EXPECT_EQ(rec.lastRegion, Region::common);
    EXPECT_EQ(sentCodes(), (std::vector<int>{0x12}));
}

TEST_F(Replies, DiagnosticBlocksAreAppendedUntilDone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    ASSERT_TRUE(session->getDiagnosticInfoRequest(path, true));
    dev->clearRecord();
    // The payload is a zero, the progress and then the log bytes, which puts the log text at byte
    // 6 of the frame. A value of n from 0 up replaces the length byte, so a frame can claim more
    // than it holds.
    auto block = [](int progress, const QByteArray& data, int n = -1) {
        std::vector<uint8_t> p{0, static_cast<uint8_t>(progress)};
        for (char c : data) p.push_back(static_cast<uint8_t>(c));
        Frame f = frame(0x5B, p);
        if (n >= 0) f[2] = static_cast<uint8_t>(n);
        return f;
    };
    h().handleGetDiagnosticInfoResponse(block(40, "first "));
    // Progress below 100 asks for the next block; 100 ends the transfer without a further request.
    EXPECT_EQ(sentCodes(), (std::vector<int>{0x5A}));
    // A length byte that promises more than arrived is cut to the frame.
    h().handleGetDiagnosticInfoResponse(block(80, "second", 255));
    EXPECT_EQ(sentCodes(), (std::vector<int>{0x5A}));
    h().handleGetDiagnosticInfoResponse(block(100, "end"));
    EXPECT_TRUE(sentCodes().empty());
    EXPECT_EQ(rec.matching("log"), QStringList({"log 40", "log 80", "log 100"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray content = f.readAll();
    EXPECT_TRUE(content.startsWith("first second"));
    // The first and last blocks contribute 6 and 3 bytes. The middle one claims 255 but the frame
    // ends after 64, so it gives the 58 bytes from byte 6 on, zero padding included: 67 bytes in
    // all.
    EXPECT_EQ(content.size(), 6 + (64 - 6) + 3);
    EXPECT_TRUE(content.endsWith("end"));
}

TEST_F(Replies, LedColoursRoundUp) {
    // Components are percentages, and rounding up keeps a small one from vanishing: 1 percent is
    // 2.55 and becomes 3, 50 percent is 127.5 and becomes 0x80. Alpha is ff in both colours.
    const auto c = DataParser::parseLedColor(std::vector<uint8_t>{0, 1, 100}, 0);
    EXPECT_EQ(c.toArgb(), 0xFF0003FFu);
    const auto d = DataParser::parseLedColor(std::vector<uint8_t>{50}, 0);  // missing bytes read as 0
    EXPECT_EQ(d.toArgb(), 0xFF800000u);
}

TEST_F(Replies, FirmwareStartSetsUpdating) {
    h().handleStartFirmwareUpdateResponse(frame(0x61));
    EXPECT_TRUE(session->firmwareUpdating());
}

TEST_F(Replies, HostileFramesNeverCrash) {
    // Every reply code and notification code, awaited or not, with random bytes and random lengths.
    const std::vector<int> codes = {0x02, 0x03, 0x06, 0x11, 0x13, 0x15, 0x21, 0x37, 0x39, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45,
                                    0x46, 0x47, 0x49, 0x4C, 0x54, 0x59, 0x5B, 0x61, 0x69};
    // A fixed seed gives the same frames on every run, so a failure can be repeated.
    QRandomGenerator rng(1234);
    for (int round = 0; round < 400; ++round) {
        const int code = codes[rng.bounded(static_cast<int>(codes.size()))];
        // Lengths run from 0 to 69, which covers the empty frame, frames cut within the header and
        // frames longer than the usual 64 bytes.
        const int length = rng.bounded(70);
        Frame f(static_cast<size_t>(length));
        for (auto& b : f) b = static_cast<uint8_t>(rng.bounded(256));
        if (length > 3) f[3] = static_cast<uint8_t>(code);
        // Marks the code as awaited, so that a reply isn't turned away for lack of a request
        // before its handler sees it.
        session->responseWaitingQueue.push_back(code);
        try {
            receive(f);
        } catch (const CorvaneError&) {
            // an unknown status id fails its frame; nothing else may throw
        }
        // Direct calls as well, since the session drops frames under 4 bytes before any handler.
        try {
            // Just the handlers listed here are called directly; the remaining codes were already
            // tried through the session. An exception other than CorvaneError isn't caught and
            // fails the test.
            switch (code) {
                case 0x02: h().handleAuthenticationResponse(f); break;
                case 0x11: h().handleGetTransmitterVersionResponse(f); break;
                case 0x13: h().handleGetReceiverVersionResponse(f); break;
                case 0x15: h().handleGetTransmitterVersionVRM40Response(f); break;
                case 0x21: h().handleGetInitialInformationResponse(f); break;
                case 0x37: h().handleGetPresetNameResponse(f); break;
                case 0x39: h().handleSetPresetNameResponse(f); break;
                case 0x49: h().handleGetPresetParameterResponse(f); break;
                case 0x54: h().handleSetChatSelectorResponse(f); break;
                case 0x5B: h().handleGetDiagnosticInfoResponse(f); break;
                case 0x69: h().handleGetPrimaryColorResponse(f); break;
                case 0x06: session->notificationHandler().handleNotifyStatus(f); break;
                case 0x40: session->notificationHandler().handleNotifyReceiverConnect(f); break;
                case 0x41: session->notificationHandler().handleNotifyBatteryLevel(f); break;
                default: break;
            }
        } catch (const CorvaneError&) {
        }
        // Moves the fake clock on, so that timers started by one random frame can run out between
        // later ones.
        run(Millis(20));
    }
    EXPECT_LE(session->presetNameBuffer.size(), static_cast<size_t>(ResponseCommandHandler::maxPresetNameBufferSize));
}

// A listener may end the session while a reply is handed out (discovery finds the device gone and opens it
// again): the reply's follow-up requests are then not tried on the closed session.
TEST_F(Replies, FollowUpsAreNotTriedOnASessionClosedByAListener) {
    // Closes the session from inside each callback after which a handler would go on to send
    // requests. The session pointer has to be set before the listener is registered.
    struct Closer : CorvaneProtocolListener {
        CorvaneDevice* session = nullptr;
        void onGetInitialInformationResponseReceived(const CorvaneModelPtr&) override { session->close(); }
        void onGetPresetNameResponseReceived(const QString&, int, const QString&) override { session->close(); }
        void onGetPresetParameterResponseReceived(const QString&, int, const std::vector<int>&, int) override {
            session->close();
        }
        void onGetTransmitterVersionResponseReceived(const QString&, const QString&, const QString&, const QString&,
                                                     Region) override {
            session->close();
        }
        void onNotifyReceiverConnectReceived(const QString&, bool, bool, bool) override { session->close(); }
    };
    std::vector<uint8_t> params(26, 12);
    params[0] = 1;
    params[25] = 0;
    using Handle = std::function<void(CorvaneDevice&)>;
    const std::vector<std::pair<const char*, Handle>> replies = {
        {"initial information",
         [&](CorvaneDevice& s) {
             s.responseHandler().handleGetInitialInformationResponse(
                 frame(0x21, std::vector<uint8_t>(dev->state.begin(), dev->state.end())));
         }},
        {"preset name", [&](CorvaneDevice& s) { s.responseHandler().handleGetPresetNameResponse(namePart(1, 0, "Short")); }},
        {"preset parameters",
         [&](CorvaneDevice& s) { s.responseHandler().handleGetPresetParameterResponse(frame(0x49, params)); }},
        {"transmitter version",
         [&](CorvaneDevice& s) {
             s.responseHandler().handleGetTransmitterVersionResponse(frame(0x11, std::vector<uint8_t>(30, '2')));
         }},
        {"link change", [&](CorvaneDevice& s) { s.notificationHandler().handleNotifyReceiverConnect(frame(0x40, {1})); }},
    };
    for (const auto& [what, handle] : replies) {
        SCOPED_TRACE(what);
        // Each reply gets its own session, because the previous one was closed by its listener.
        // The handle held here keeps the object alive after the close, so its state can still be
        // inspected.
        auto fresh = createCorvaneDeviceFromHid(backend.openDevice("/dev/hidraw1"), true, targets());
        fresh->setModel(Model::tkvrm20x);
        Closer closer;
        closer.session = fresh.get();
        ScopedListener reg(manager, &closer);
        // Every request tried advances the key counter, sent or not.
        const int64_t counter = fresh->requestCounter;
        handle(*fresh);
        EXPECT_TRUE(fresh->isClosed());
        // An unchanged counter says more than an empty record at the device: a request that was
        // tried and refused on the closed session would also have advanced it.
        EXPECT_EQ(fresh->requestCounter, counter);
        EXPECT_TRUE(fresh->responseWaitingQueue.empty());
    }
}
