// The firmware update's state record: defaults, equality over every field (the device record by value), hash
// and text form.
#include <gtest/gtest.h>

#include "model/firmware/firmware_update_state.h"

// Pins the exact text of toString() and checks that both equality and hash() react to a change in
// each listed field. The first test compares a default record's text in full, then changes five
// fields and checks only the parts of the text they affect. The second changes one field at a time
// against an untouched base, then compares records holding separate device records to show that
// content, not the pointer, decides.
TEST(FirmwareUpdateState, DefaultsAndTextForm) {
    const FirmwareUpdateState s;
    EXPECT_EQ(s.toString(),
              "FirmwareUpdateState(path: , corvaneModel: null, progressPercent: 0, deviceType: "
              "QorDeviceType.transmitter, currentUpdateNumber: 0, totalUpdateNumber: 0, updateScreen: "
              "FirmwareUpdateScreenType.top, firmwareFileIsValid: false, includeTransmitter: false, "
              "includeNeckspeaker: false, transmitterUpdateCompleted: false, neckspeakerUpdateCompleted: false, "
              "transmitterConnectionState: QorConnectionState.disconnected, neckspeakerConnectionState: "
              "QorConnectionState.disconnected, navigationLocked: false)");
    FirmwareUpdateState t;
    t.path = QStringLiteral("/tmp/a.bin");
    t.corvaneModel = std::make_shared<CorvaneModel>();
    t.updateScreen = FirmwareUpdateScreenType::upToDate;
    t.neckspeakerConnectionState = QorConnectionState::ready;
    t.navigationLocked = true;
    const QString text = t.toString();
    // The prefix stops after the empty uuid, so the rest of the device record's text is not pinned
    // here.
    EXPECT_TRUE(text.startsWith("FirmwareUpdateState(path: /tmp/a.bin, corvaneModel: CorvaneModel(uuid: , "));
    EXPECT_TRUE(text.contains(", updateScreen: FirmwareUpdateScreenType.upToDate, "));
    EXPECT_TRUE(text.endsWith("neckspeakerConnectionState: QorConnectionState.ready, navigationLocked: true)"));
    EXPECT_EQ(toString(FirmwareUpdateScreenType::transmitterSelect), "FirmwareUpdateScreenType.transmitterSelect");
}

TEST(FirmwareUpdateState, EqualityCoversEveryFieldAndTheRecordByValue) {
    const FirmwareUpdateState base;
    // Each lambda must set a value other than the default, or its pass fails; a field without a
    // lambda goes unchecked.
    const std::function<void(FirmwareUpdateState&)> changes[] = {
        [](auto& s) { s.path = "x"; },
        [](auto& s) { s.corvaneModel = std::make_shared<CorvaneModel>(); },
        [](auto& s) { s.progressPercent = 1; },
        [](auto& s) { s.deviceType = QorDeviceType::neckspeaker; },
        [](auto& s) { s.currentUpdateNumber = 1; },
        [](auto& s) { s.totalUpdateNumber = 1; },
        [](auto& s) { s.updateScreen = FirmwareUpdateScreenType::error; },
        [](auto& s) { s.firmwareFileIsValid = true; },
        [](auto& s) { s.includeTransmitter = true; },
        [](auto& s) { s.includeNeckspeaker = true; },
        [](auto& s) { s.transmitterUpdateCompleted = true; },
        [](auto& s) { s.neckspeakerUpdateCompleted = true; },
        [](auto& s) { s.transmitterConnectionState = QorConnectionState::ready; },
        [](auto& s) { s.neckspeakerConnectionState = QorConnectionState::connected; },
        [](auto& s) { s.navigationLocked = true; },
    };
    // Names the failing lambda by its zero-based position: "field 6" is updateScreen.
    int i = 0;
    for (const auto& change : changes) {
        // A fresh record per pass keeps an earlier change from hiding a field that the comparison
        // ignores.
        FirmwareUpdateState s;
        change(s);
        EXPECT_NE(s, base) << "field " << i;
        // Stricter than a hash must be, since unequal records may collide, but it exposes a field
        // left out of hash().
        EXPECT_NE(s.hash(), base.hash()) << "field " << i;
        ++i;
    }
    auto a = std::make_shared<CorvaneModel>();
    a->uuid = QStringLiteral("U1");
    FirmwareUpdateState x, y;
    x.corvaneModel = a;
    y.corvaneModel = std::make_shared<CorvaneModel>(*a);  // an equal copy
    EXPECT_EQ(x, y);
    EXPECT_EQ(x.hash(), y.hash());
    // Differs from the first record in uuid alone, so the inequality must come from the pointed-to
    // content.
    auto b = std::make_shared<CorvaneModel>(*a);
    b->uuid = QStringLiteral("U2");
    y.corvaneModel = b;
    EXPECT_NE(x, y);
}
