// The window's close ends the run promptly whatever the device sends: the screens get no more records (the
// registry still does, so the saves at the end have them), and the event loop ends although work keeps being
// posted behind it.
#include <QApplication>
#include <QTimer>

#include "view/shell/quit_path.h"
#include "view_model/view_model_fixture.h"

namespace {

class QuitPathTest : public ViewModelFixture {};

TEST_F(QuitPathTest, AfterTheCloseRecordsReachTheRegistryButNotTheScreens) {
    addRecord("Q-1");
    deviceSettings.setSelectedDeviceUuid("Q-1");
    makeViewModel();
    vm->selection().update("volume", QString(), [](const CorvaneModelPtr& r) {
        auto next = std::make_shared<CorvaneModel>(*r);
        next->volume = 4;
        return next;
    });
    ASSERT_EQ(vm->state()->volume, 4);
    const int before = publications;

    // Outside a running loop the exit changes nothing else; the loop below is ended by the close.
    QTimer::singleShot(0, [this] { endFromWindow(*vm); });
    // Work posted again and again, as a streaming device's reports and repaints keep it coming.
    int handled = 0;
    std::function<void()> repost = [&] {
        ++handled;
        QMetaObject::invokeMethod(qApp, repost, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, repost, Qt::QueuedConnection);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0) << "the loop ended by the close, not by the limit";
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);  // the call still queued refers to repost
    EXPECT_GT(handled, 0);

    vm->selection().update("volume", QString(), [](const CorvaneModelPtr& r) {
        auto next = std::make_shared<CorvaneModel>(*r);
        next->volume = 9;
        return next;
    });
    EXPECT_EQ(publications, before);
    EXPECT_EQ(vm->state()->volume, 4);
    EXPECT_EQ(record("Q-1")->volume, 9);
    EXPECT_FALSE(vm->selection().publishing());
}

}  // namespace
