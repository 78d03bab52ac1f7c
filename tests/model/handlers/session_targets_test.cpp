// A session reports every event to the manager it was handed, and completes its records from the registry it
// was handed; a second manager never hears it.
#include "model/handlers/session_fixture.h"

#include "model/custom_eq.h"

class SessionTargetsTest : public SessionFixture {
protected:
    CorvaneManager other;
    RecordingListener stranger;
    ScopedListener strangerRegistration{other, &stranger};
};

TEST_F(SessionTargetsTest, EveryEventGoesToTheHandedManagerOnly) {
    receive(frame(0x42, {7}));
    receive(frame(0x03));
    EXPECT_EQ(rec.count("volume " + uuid() + " 7"), 1);
    EXPECT_EQ(rec.count("busreset " + uuid() + " 1"), 1);
    // The bus-reset episode is the handed manager's, and so is its time-out.
    EXPECT_TRUE(manager.busReset(uuid()).active());
    EXPECT_FALSE(other.busResets().anyActive());
    run(Millis(16000), Millis(1000));
    EXPECT_EQ(rec.count("disconnected transmitter " + uuid()), 1);
    session->responseHandler().handleAuthenticationResponse(frame(0x02, {1, 2, 3, 4}));
    EXPECT_EQ(rec.count("authenticated " + uuid()), 1);
    EXPECT_TRUE(stranger.events.isEmpty());
}

TEST_F(SessionTargetsTest, TheInitialInformationCompletesTheHandedRegistrysRecord) {
    auto known = std::make_shared<CorvaneModel>();
    known->uuid = uuid();
    known->model = Model::tkvrm20x;
    known->rxMcuVersion = QStringLiteral("140");
    known->customEq = CustomEq::defaults(*known);
    registry.registerModel(known);

    session->responseHandler().handleGetInitialInformationResponse(
        frame(0x21, std::vector<uint8_t>(dev->state.begin(), dev->state.end())));
    ASSERT_TRUE(rec.lastModel);
    EXPECT_EQ(rec.lastModel->rxMcuVersion, QStringLiteral("140"));
    EXPECT_EQ(rec.lastModel->customEq, known->customEq);
    EXPECT_FALSE(stranger.lastModel);
}
