// Registration, connection state and power-off, and the firmware-version bookkeeping.
#include <gtest/gtest.h>

#include <map>

#include "model/firmware/firmware_download_info.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/encrypted_store.h"
#include "platform/preferences_store.h"
#include "state/global_state_manager.h"
#include "state/providers.h"
#include "services/device_connection_service.h"
#include "services/session_fixture.h"

namespace {

using D = DeviceConnectionService;

TEST(DeviceConnectionService, RegistersAnUnknownUuidOnce) {
    InMemoryEncryptedStore store;
    CorvaneListManager registry{store};
    auto known = std::make_shared<CorvaneModel>();
    known->uuid = QStringLiteral("UUID-TK-VRM20X");
    registry.registerModel(known);

    // The registered UUID differs from this one only in case, so it counts as known and the list
    // stays at one entry.
    EXPECT_FALSE(D::registerDeviceIfNeeded(QStringLiteral("uuid-tk-vrm20x"), registry));  // case ignored
    EXPECT_EQ(registry.list().size(), 1u);

    // The first call adds the device and returns true. The second finds it and returns false, so
    // the result tells whether an entry was created.
    EXPECT_TRUE(D::registerDeviceIfNeeded(QStringLiteral("SERIAL-40"), registry));
    EXPECT_FALSE(D::registerDeviceIfNeeded(QStringLiteral("SERIAL-40"), registry));
    ASSERT_EQ(registry.list().size(), 2u);
    const auto added = registry.list()[1];
    EXPECT_EQ(added->uuid, QStringLiteral("SERIAL-40"));
    EXPECT_EQ(added->transmitterConnectionState, QorConnectionState::connected);
    // Model and region are starting values that do not follow from the UUID. The entry also begins
    // without a sound mode, a device or presets.
    EXPECT_EQ(added->model, Model::tkvrm20);
    EXPECT_EQ(added->region, Region::common);
    EXPECT_FALSE(added->soundMode);
    EXPECT_FALSE(added->corvaneDevice);
    EXPECT_TRUE(added->customEq.empty());
}

TEST(DeviceConnectionService, PowerOffAsksTheNeckSpeakerAndLeavesTheRecord) {
    SessionFixture f;
    int marks = 0;
    const auto record = f.record([](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::ready; });
    // Disconnected together with send true is a request to switch the device off. The frame goes
    // out, but the same record comes back and still says ready, so the caller must not take the
    // return value as proof of a disconnect.
    const auto r = D::updateTransmitterConnectionState(record, QorConnectionState::disconnected, [&] { ++marks; }, true);
    EXPECT_EQ(r.get(), record.get());
    EXPECT_EQ(f.received(), (Received{{0x70, {1}}}));

    f.forget();
    // Without a session there is nobody to ask. The record is again returned as it is, and no
    // frame is sent.
    const auto detached = f.record({}, false);
    EXPECT_EQ(D::updateTransmitterConnectionState(detached, QorConnectionState::disconnected, {}, true).get(),
              detached.get());
    EXPECT_TRUE(f.received().empty());
}

TEST(DeviceConnectionService, StateChangesSendNothing) {
    SessionFixture f;
    // All three states are stored whether send is on or off. The flag makes a difference only for
    // the disconnected state, which is checked separately below.
    for (auto state : {QorConnectionState::connected, QorConnectionState::ready, QorConnectionState::controlTaken})
        for (bool send : {true, false}) {
            const auto r = D::updateTransmitterConnectionState(f.record(), state, {}, send);
            EXPECT_EQ(r->transmitterConnectionState, state);
        }
    // With send off, disconnected is a plain state change: it is written to the new record and no
    // power-off frame goes out.
    const auto off = D::updateTransmitterConnectionState(
        f.record([](CorvaneModel& m) { m.transmitterConnectionState = QorConnectionState::ready; }),
        QorConnectionState::disconnected, {}, false);
    EXPECT_EQ(off->transmitterConnectionState, QorConnectionState::disconnected);
    EXPECT_TRUE(f.received().empty());
}

TEST(DeviceConnectionService, OnlyAConnectedLumenfallTransmitterMarksTheEdition) {
    struct Case {
        Model model;
        Region region;
        bool neckspeaker;
        bool marks;
    };
    // Only the first row meets all three conditions: the TK-VRM20X model, the Lumenfall region and
    // a connected neck speaker. Each of the other rows changes exactly one of them, so a condition
    // that is no longer checked makes a row fail.
    const Case cases[] = {
        {Model::tkvrm20x, Region::lumenfall, true, true},   {Model::tkvrm20x, Region::lumenfall, false, false},
        {Model::tkvrm20x, Region::common, true, false},     {Model::tkvrm20x, Region::duskmire, true, false},
        {Model::tkvrm40, Region::lumenfall, true, false},   {Model::tkvrm20, Region::lumenfall, true, false},
    };
    for (const auto& c : cases) {
        // The mark depends on the record and not on the state passed in, so the first row expects
        // one mark for each state, disconnected included.
        for (auto state : {QorConnectionState::connected, QorConnectionState::ready, QorConnectionState::disconnected}) {
            int marks = 0;
            auto record = std::make_shared<CorvaneModel>();
            record->model = c.model;
            record->region = c.region;
            record->neckspeakerConnected = c.neckspeaker;
            D::updateTransmitterConnectionState(record, state, [&] { ++marks; });
            EXPECT_EQ(marks, c.marks ? 1 : 0) << enumName(c.model).toStdString() << " " << enumName(c.region).toStdString();
        }
    }
}

TEST(DeviceConnectionService, MarkingTheLumenfallEditionStoresIt) {
    InMemoryPreferencesStore store;
    GlobalStateManager state(&store);
    StateHolders holders(state, [] { return QStringLiteral("en"); });
    auto record = std::make_shared<CorvaneModel>();
    record->model = Model::tkvrm20x;
    record->region = Region::lumenfall;
    record->neckspeakerConnected = true;
    // The service only calls the function it is given. The lambda here finds the holder for the
    // edition and updates it, and that update is what writes the preference.
    D::updateTransmitterConnectionState(record, QorConnectionState::ready,
                                        [&] { holders.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->update(); });
    // The holder and the store are checked separately, since a value changed only in memory would
    // pass the first check and fail the second.
    EXPECT_TRUE(holders.editionsConnected.find(Model::tkvrm20x, Region::lumenfall)->value());
    EXPECT_EQ(store.getBool(QStringLiteral("lmModelConnected")), true);
}

// Published versions per (model, edition) for the tests.
class FakePublished : public PublishedFirmwareSource {
public:
    std::optional<FirmwareDownloadInfo> forModel(Model model, Region region) const override {
        // The lookup is counted before the search, so a miss is recorded too and a test can see
        // which key was asked for when nothing is published. The map is mutable because this
        // method is const.
        ++asked[{model, region}];
        const auto it = records.find({model, region});
        if (it == records.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::pair<Model, Region>, FirmwareDownloadInfo> records;
    mutable std::map<std::pair<Model, Region>, int> asked;
};

// Fills in only the version texts that the tests compare. An empty text stands for a part with no
// published version, and the neck speaker's version may be left out.
FirmwareDownloadInfo published(QString nxp, QString skyworks, QString dsp, QString mcu = {}) {
    FirmwareDownloadInfo info;
    info.txnxp.version = std::move(nxp);
    info.txskyworks.version = std::move(skyworks);
    info.txdsp.version = std::move(dsp);
    info.rxmcu.version = std::move(mcu);
    return info;
}

CorvaneModelPtr recordOf(Model model, Region region) {
    auto m = std::make_shared<CorvaneModel>();
    m->model = model;
    m->region = region;
    return m;
}

TEST(DeviceConnectionService, TransmitterVersionsAreStoredWithTheEdition) {
    FakePublished source;
    const auto record = recordOf(Model::tkvrm40, Region::common);
    // The copy carries an earlier HDMI text, so the test can show that an empty text in the reply
    // overwrites it.
    auto withOld = std::make_shared<CorvaneModel>(*record);
    withOld->txHdmiVersion = QStringLiteral("OLD");
    // The result is a pair: whether this check found newer firmware, and the updated record.
    const auto [fresh, r] = D::updateTransmitterVersion(source, withOld, "205", "110", "102", "", "", "", Region::common);
    EXPECT_FALSE(fresh);  // nothing published
    EXPECT_EQ(r->txNxpVersion, QStringLiteral("205"));
    EXPECT_EQ(r->txSkyworksVersion, QStringLiteral("110"));
    EXPECT_EQ(r->txDspVersion, QStringLiteral("102"));
    EXPECT_EQ(r->txHdmiVersion, QString());  // empty texts replace earlier ones
    EXPECT_FALSE(r->isNewFirmwareAvailable);
    EXPECT_FALSE(r->isNewFirmwareAvailableButtonVisible);

    const auto [f2, lm] = D::updateTransmitterVersion(source, recordOf(Model::tkvrm20x, Region::common), "205", "110", "102",
                                                      "", "", "", Region::lumenfall);
    EXPECT_EQ(lm->region, Region::lumenfall);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(source.asked[(std::pair{Model::tkvrm20x, Region::lumenfall})], 1);  // looked up by the new edition
}

TEST(DeviceConnectionService, AStoredDuskmireEditionSurvivesACommonReply) {
    FakePublished source;
    // TK-VRM20X: the reply cannot say Duskmire, so "common" keeps the stored Duskmire edition.
    const auto [_, r] = D::updateTransmitterVersion(source, recordOf(Model::tkvrm20x, Region::duskmire), "205", "110", "102",
                                                    "", "", "", Region::common);
    // The reply's "common" is overruled before the lookup, so the record and the firmware search
    // both use Duskmire.
    EXPECT_EQ(r->region, Region::duskmire);
    EXPECT_EQ(source.asked[(std::pair{Model::tkvrm20x, Region::duskmire})], 1);  // looked up by the kept edition
    // A Lumenfall reply is taken as given.
    EXPECT_EQ(D::updateTransmitterVersion(source, recordOf(Model::tkvrm20x, Region::duskmire), "", "", "", "", "", "",
                                          Region::lumenfall)
                  .second->region,
              Region::lumenfall);
    // Other models take the reply as given.
    EXPECT_EQ(D::updateTransmitterVersion(source, recordOf(Model::tkvrm40, Region::duskmire), "", "", "", "", "", "",
                                          Region::common)
                  .second->region,
              Region::common);
    // The stored edition is kept only when it is Duskmire; a common record with a common reply
    // simply stays common.
    EXPECT_EQ(D::updateTransmitterVersion(source, recordOf(Model::tkvrm20x, Region::common), "", "", "", "", "", "",
                                          Region::common)
                  .second->region,
              Region::common);
}

TEST(DeviceConnectionService, NewerTransmitterFirmwareSetsBothFlagsWhichStaySet) {
    FakePublished source;
    // Only the first version is ahead of the device, 206 against 205, while the other two are
    // equal. One newer part is enough.
    source.records[{Model::tkvrm20, Region::common}] = published("206", "110", "102");
    const auto [found, r] =
        D::updateTransmitterVersion(source, recordOf(Model::tkvrm20, Region::common), "205", "110", "102", "", "", "", Region::common);
    EXPECT_TRUE(found);
    EXPECT_TRUE(r->isNewFirmwareAvailable);
    EXPECT_TRUE(r->isNewFirmwareAvailableButtonVisible);

    // The device now reports the published 206, so this check finds nothing. The returned flag
    // describes the current check only, while the two flags in the record carry over from the
    // earlier one.
    const auto [again, r2] = D::updateTransmitterVersion(source, r, "206", "110", "102", "", "", "", Region::common);
    EXPECT_FALSE(again);
    EXPECT_TRUE(r2->isNewFirmwareAvailable);  // never cleared here
    EXPECT_TRUE(r2->isNewFirmwareAvailableButtonVisible);
}

TEST(DeviceConnectionService, NeckspeakerVersionsGoToTheSpeakerThatReported) {
    FakePublished source;
    source.records[{Model::tkvrm40, Region::common}] = published("", "", "", "120");
    const auto record = recordOf(Model::tkvrm40, Region::common);

    // Client 0 is the first speaker. It already runs the published 120, so nothing newer is found,
    // and the fields of the second speaker stay empty.
    const auto [first, r1] = D::updateNeckspeakerVersion(source, record, "120", "101", "ABCDEF12", 0);
    EXPECT_FALSE(first);
    EXPECT_EQ(r1->rxMcuVersion, QStringLiteral("120"));
    EXPECT_EQ(r1->rxSkyworksVersion, QStringLiteral("101"));
    EXPECT_EQ(r1->rxIntelligoVersion, QStringLiteral("ABCDEF12"));
    EXPECT_TRUE(r1->rx2ndMcuVersion.isEmpty());

    // Only 0 means the first speaker. The ids 1, 2 and even -1 are all stored as the second.
    for (int clientId : {1, 2, -1}) {
        // Every round starts from r1, where the first speaker has 120. The second reports 119,
        // which is older than the published 120, so the result is true; judged on the first
        // speaker's version it would be false.
        const auto [second, r2] = D::updateNeckspeakerVersion(source, r1, "119", "101", "00000001", clientId);
        EXPECT_TRUE(second) << clientId;  // compared on the second speaker's own versions
        EXPECT_EQ(r2->rx2ndMcuVersion, QStringLiteral("119"));
        EXPECT_EQ(r2->rx2ndIntelligoVersion, QStringLiteral("00000001"));
        EXPECT_EQ(r2->rxMcuVersion, QStringLiteral("120"));
        EXPECT_TRUE(r2->isNewFirmwareAvailable);
        EXPECT_TRUE(r2->isNewFirmwareAvailableButtonVisible);
    }
    // This model has no published record in the source, so even the low version "1" does not count
    // as outdated.
    const auto [none, r3] = D::updateNeckspeakerVersion(source, recordOf(Model::tkvrm20, Region::common), "1", "", "", 0);
    EXPECT_FALSE(none);
    EXPECT_FALSE(r3->isNewFirmwareAvailable);
}

TEST(DeviceConnectionService, EditionsLookUpTheirOwnFilesOnlyForTheTwentyX) {
    FakePublished source;
    source.records[{Model::tkvrm20, Region::common}] = published("", "200", "");
    // A TK-VRM20 record that carries an edition still uses the plain TK-VRM20 file.
    EXPECT_TRUE(D::updateNeckspeakerVersion(source, recordOf(Model::tkvrm20, Region::lumenfall), "", "", "", 0).first == false);
    // The record says Lumenfall, but the lookup was made under common: for this model the edition
    // is dropped from the key.
    EXPECT_EQ(source.asked[(std::pair{Model::tkvrm20, Region::common})], 1);
    // The reply names Lumenfall, yet the 200 published under common is found and beats the
    // reported 100. A lookup by edition would find no record here and return false.
    EXPECT_TRUE(D::updateTransmitterVersion(source, recordOf(Model::tkvrm20, Region::common), "", "100", "", "", "", "",
                                            Region::lumenfall)
                    .first);
}

}  // namespace
