// The phone microphone-test card with the shared fake recorder and player on the fake clock: the buttons by
// stage (play/stop stops a recording), the failed start's dialog, and no dialog once the page has gone while
// the start was still waiting.
#include <QLabel>

#include "phone_control_fixture.h"
#include "services/fake_audio_services.h"
#include "services/mic_test/mic_test_service.h"
#include "view/dialogs/my_simple_dialog.h"
#include "view/phone/phone_control_mic_test_card.h"
#include "view/theme/elevated_button.h"
#include "view/shell/services_with.h"

namespace {

// Puts a second microphone-test card, wired to a service of its own, on top of an opened phone
// page and clicks it through the window. The service owns the fake recorder, which the tests steer
// and count through a plain pointer, while the card's buttons and dialogs are read back after the
// events have settled. The card sits in a holder that can be deleted alone, standing for a page
// that goes away.
class PhoneMicTestCardTest : public PhoneControlFixture {
protected:
    // Borrowed from the service, which owns the recorder; it must not be used after the service is
    // reset.
    FakeRecordService* rec = nullptr;
    std::unique_ptr<MicTestService> service;
    QPointer<QWidget> holder;
    QPointer<PhoneMicTestCard> card;

    // The run's services with this test's microphone-test service.
    static PageServices withMicTest(MicTestService& micTest) {
        return servicesWith(services(), {.micTest = &micTest});
    }

    void build() {
        auto r = std::make_unique<FakeRecordService>();
        // The pointer is taken before the move below hands the recorder to the service.
        rec = r.get();
        service = std::make_unique<MicTestService>(std::move(r), std::make_unique<FakePlayService>());
        putRecord("mic", [](CorvaneModel& m) { m.model = Model::tkvrm40; });
        openPage();
        holder = new QWidget(screen);
        holder->setGeometry(0, 0, 414, 100);
        card = new PhoneMicTestCard(micTestOf(withMicTest(*service)), holder, holder);
        card->setGeometry(0, 0, 414, card->height());
        holder->show();
        // Raised above the page's own widgets, since the clicks go to the window and would
        // otherwise land on whatever lies on top.
        holder->raise();
        settle();
    }
    void clickIt(QWidget* w) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, w->mapTo(app.get(), w->rect().center()));
        settle();
    }
    void TearDown() override {
        // The card goes before the service it was built on. If a test has deleted the holder
        // already, the QPointer is null and this does nothing.
        delete holder;
        app.reset();
        service.reset();
        PhoneControlFixture::TearDown();
    }
    ProcessingState stage() { return service->value().stage; }
};

TEST_F(PhoneMicTestCardTest, ButtonsByStageAndPlayStopEndsARecording) {
    build();
    struct Seen {
        const char* when;
        ProcessingState stage;
        bool record, playStop;
    };
    auto check = [&](Seen s) {
        EXPECT_EQ(stage(), s.stage) << s.when;
        EXPECT_EQ(card->recordButton()->isEnabled(), s.record) << s.when;
        EXPECT_EQ(card->playStopButton()->isEnabled(), s.playStop) << s.when;
    };
    check({"initial", ProcessingState::initial, true, false});
    clickIt(card->recordButton());
    check({"recording", ProcessingState::recording, false, true});
    clock->advance(Millis(1500));
    clickIt(card->recordButton());  // disabled: nothing
    // Still the one start from the first click.
    EXPECT_EQ(rec->startedWith.size(), 1u);
    clickIt(card->playStopButton());
    check({"stopped", ProcessingState::stop, true, true});
    EXPECT_EQ(rec->stops, 1);
}

TEST_F(PhoneMicTestCardTest, FailedStartShowsItsDialogOnlyWhileThePageIsThere) {
    build();
    rec->result = false;
    clickIt(card->recordButton());
    auto* dialog = qobject_cast<MySimpleDialog*>(app->navigator()->currentRoute()->page());
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (auto* l : dialog->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("Unable to start recording."));
    EXPECT_TRUE(texts.contains("No microphone was found. Please check the transmitter connection."));
    clickIt(dialog->okButton());
    EXPECT_EQ(app->navigator()->depth(), 1);

    // The start still waiting when the page goes: no dialog afterwards.
    rec->holdStart = true;
    clickIt(card->recordButton());
    ASSERT_TRUE(rec->pendingStart);
    delete holder;
    settle();
    // The recorder's result is still false, so this late answer is a failure that would open a
    // dialog if the card were there.
    rec->pendingStart();
    settle();
    EXPECT_EQ(app->navigator()->depth(), 1);
}

}  // namespace
