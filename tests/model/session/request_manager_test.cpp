// The direct requests as the request manager builds them: code, payload and awaited reply, written before the
// supervision starts and supervised whatever the write's result, the authentication too.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/managers/request_manager.h"

namespace {

// Records the frame-level calls in order: "send 0x22 [20]", "watch 0x23".
class RecordingChannel : public RequestChannel {
public:
    // The result sendRequest hands back. The call is recorded either way, so false plays a failed
    // write while its frame still shows up in calls.
    bool writes = true;
    std::vector<std::string> calls;

    // Builds the text that the expected frames are compared with: the code in hex, the payload
    // bytes in decimal with commas and no spaces. Code 0x36 with bytes 3 and 1 gives "send 0x36
    // [3,1]"; an empty payload leaves "[]".
    bool sendRequest(EnmCommand command, const Payload& payload) override {
        std::string s = "send " + hex(commandValue(command)) + " [";
        for (size_t i = 0; i < payload.size(); ++i) s += (i ? "," : "") + std::to_string(payload[i]);
        calls.push_back(s + "]");
        return writes;
    }
    void setCheckResponseTimeout(EnmCommand response) override {
        calls.push_back("watch " + hex(commandValue(response)));
    }

    // Pads to two upper-case digits, so code 1 reads "0x01" and 42 reads "0x2A". The buffer holds
    // seven characters and the terminator; snprintf cuts anything longer.
    static std::string hex(int code) {
        char b[8];
        std::snprintf(b, sizeof b, "0x%02X", code);
        return b;
    }
};

}  // namespace

// Runs each request method of the table against a recording channel, once with writes that succeed
// and once with writes that fail, and expects the same two calls in both runs.
TEST(RequestManager, EveryDirectRequestIsWrittenThenSupervisedEvenWhenTheWriteFails) {
    struct Case {
        const char* what;
        std::function<void(RequestManager&)> send;
        std::string frame;
        std::string reply;
    };
    // In each row the awaited reply is the request code plus one. Preset numbers are counted from
    // 0 in the call and from 1 in the payload: preset 2, part 1 goes out as [3,1]. The part number
    // is passed on unchanged and is 0 when left out.
    const Case cases[] = {
        {"transmitter version", [](RequestManager& m) { m.sendGetTransmitterVersionRequest(); }, "send 0x10 []", "watch 0x11"},
        {"receiver version", [](RequestManager& m) { m.sendGetReceiverVersionRequest(); }, "send 0x12 []", "watch 0x13"},
        {"vrm40 version", [](RequestManager& m) { m.sendGetTransmitterVersionVRM40Request(); }, "send 0x14 []", "watch 0x15"},
        {"initial information", [](RequestManager& m) { m.sendGetInitialInformationRequest(); }, "send 0x20 []", "watch 0x21"},
        {"volume", [](RequestManager& m) { m.sendSetVolumeRequest(20); }, "send 0x22 [20]", "watch 0x23"},
        {"sound mode", [](RequestManager& m) { m.sendSetSoundModeRequest(11); }, "send 0x26 [11]", "watch 0x27"},
        {"rear volume", [](RequestManager& m) { m.sendSetRearSpeakerVolumeRequest(7); }, "send 0x28 [7]", "watch 0x29"},
        {"chat volume", [](RequestManager& m) { m.sendSetChatVolumeRequest(9); }, "send 0x2A [9]", "watch 0x2B"},
        {"bass", [](RequestManager& m) { m.sendSetBassLevelRequest(3); }, "send 0x2C [3]", "watch 0x2D"},
        // The switch and the duration share one request: on is the byte of one minute.
        {"auto off on", [](RequestManager& m) { m.sendSetAutoPowerOffRequest(true); }, "send 0x2E [1]", "watch 0x2F"},
        {"auto off off", [](RequestManager& m) { m.sendSetAutoPowerOffRequest(false); }, "send 0x2E [0]", "watch 0x2F"},
        {"auto off 20 min", [](RequestManager& m) { m.sendSetAutoPowerOffDurationRequest(20); }, "send 0x2E [20]", "watch 0x2F"},
        {"lighting", [](RequestManager& m) { m.sendSetLightingRequest(true); }, "send 0x30 [1]", "watch 0x31"},
        {"preset name", [](RequestManager& m) { m.sendGetPresetNameRequest(2, 1); }, "send 0x36 [3,1]", "watch 0x37"},
        {"preset name part 0", [](RequestManager& m) { m.sendGetPresetNameRequest(0); }, "send 0x36 [1,0]", "watch 0x37"},
        {"preset parameters", [](RequestManager& m) { m.sendGetPresetParameterRequest(0); }, "send 0x48 [1]", "watch 0x49"},
        {"selector", [](RequestManager& m) { m.sendSetSelectorRequest(Selector::bluetooth); }, "send 0x4A [3]", "watch 0x4B"},
        {"volume balance", [](RequestManager& m) { m.sendSetVolumeBalanceRequest(10); }, "send 0x57 [10]", "watch 0x58"},
    };
    for (bool writes : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (writes ? "" : ", write failed"));
            // A new channel for each row keeps the calls of earlier rows out of the comparison. It
            // is declared before the manager that is built on it, so it is destroyed after the
            // manager.
            RecordingChannel channel;
            channel.writes = writes;
            RequestManager manager(channel);
            c.send(manager);
            // Comparing the whole list checks the order and the number of calls together: a watch
            // set before the send, a repeated send or a missing watch after a failed write would
            // each fail here.
            EXPECT_EQ(channel.calls, (std::vector<std::string>{c.frame, c.reply}));
        }
    }
}

// Unlike the requests in the table above, whose result is not looked at, this one has to report
// the write's result to its caller, and the reply 0x02 is watched in both cases.
TEST(RequestManager, AuthenticationIsSupervisedWhetherWrittenOrNot) {
    // A failed write is tried again by the reply's check, as a lost reply is.
    for (bool writes : {true, false}) {
        SCOPED_TRACE(writes ? "written" : "not written");
        RecordingChannel channel;
        channel.writes = writes;
        RequestManager manager(channel);
        EXPECT_EQ(manager.sendAuthenticationRequest(), writes);
        EXPECT_EQ(channel.calls, (std::vector<std::string>{"send 0x01 []", "watch 0x02"}));
    }
}
