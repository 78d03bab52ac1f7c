// The control view-model as the pages see it: its parts over one set of collaborators, registered once with
// the device manager, and the read-only helpers on the published state.
#include "view_model/view_model_fixture.h"

namespace {
const QString kA = QStringLiteral("UUID-A");
}  // namespace

TEST_F(ViewModelFixture, EmptyRegistryGivesDefaultState) {
    makeViewModel();
    EXPECT_EQ(vm->state()->uuid, QString());
    EXPECT_EQ(vm->state()->name, QString());
    EXPECT_EQ(vm->state()->transmitterConnectionState, QorConnectionState::disconnected);
    EXPECT_FALSE(vm->state()->neckspeakerConnected);
    EXPECT_EQ(registry.selectedIndex, 0);
    EXPECT_EQ(manager.listeners().size(), 1u);
}

TEST_F(ViewModelFixture, SoundModeNames) {
    addRecord(kA, [](CorvaneModel& m) {
        auto stereo = std::make_shared<CustomEq>(*m.customEq[0]);
        stereo->name = QStringLiteral("Night");
        auto base = std::make_shared<SoundMode>(*m.getSoundMode(0));
        base->name = QStringLiteral("Stereo");
        stereo->baseSoundMode = base;
        m.customEq[0] = stereo;
        auto other = std::make_shared<CustomEq>(*m.customEq[1]);
        other->name = QStringLiteral("Games");
        m.customEq[1] = other;
    });
    deviceSettings.setSelectedDeviceUuid(kA);
    makeViewModel();
    EXPECT_EQ(vm->getSoundModeName(6), QStringLiteral("[Stereo] Night"));
    EXPECT_EQ(vm->getSoundModeName(7), QStringLiteral("Games"));
    EXPECT_EQ(vm->getSoundModeName(1), vm->state()->getSoundMode(1)->name);
}
