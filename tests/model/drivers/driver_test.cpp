// HID transport: frame assembly, device naming, report writing, the receive stream on readiness and on the
// poll timer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "model/drivers/frame_assembler.h"
#include "model/drivers/hid_poller.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/protocol/protocol_constants.h"
#include "support/fake_hid_backend.h"

namespace {
// Builds a ramp of consecutive values, so a frame's first and last bytes tell which read it came
// from and where it was cut. For n = 65 and start 0 the last byte is 64, while a frame cut to 64
// bytes must end in 63.
std::vector<uint8_t> bytes(size_t n, uint8_t start) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(start + i);
    return v;
}
}  // namespace

TEST(FrameAssembler, OneReadIsOneReportAndAShortOneIsNeverJoinedWithTheNext) {
    // (read sizes, the first bytes of each read, frames expected: the read they come from).
    struct Case {
        const char* what;
        std::vector<size_t> reads;
        // Indices into reads, in order, of the reads that must yield a frame. For {64, 63, 64}
        // that is {0, 2}; an empty list means no read completes one.
        std::vector<int> frameFromRead;
    } cases[] = {
        {"a read of 65 bytes: its first 64", {65}, {0}},
        {"a large read yields one frame", {1024}, {0}},
        {"30 then 40 bytes: both short, both dropped", {30, 40}, {}},
        {"a short report, then a whole one: the whole one alone", {7, 64}, {1}},
        {"whole, short, whole", {64, 63, 64}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One assembler serves a whole case, so bytes wrongly kept from a short read would show up
        // in the frame of a later read.
        FrameAssembler a;
        std::vector<std::pair<int, Frame>> got;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            // Reads 0, 1 and 2 start at 0, 100 and 200, which keeps their contents apart. The
            // third ramp wraps: its byte 63 is 263, stored as 7, and the check on the last byte
            // casts in the same way.
            const auto b = bytes(c.reads[i], static_cast<uint8_t>(100 * i));
            if (auto f = a.push(b.data(), b.size())) got.emplace_back(static_cast<int>(i), *f);
        }
        // Must stop the test on a mismatch, because the loop below indexes frameFromRead by the
        // position in got.
        ASSERT_EQ(got.size(), c.frameFromRead.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].first, c.frameFromRead[k]);
            const Frame& f = got[k].second;
            ASSERT_EQ(f.size(), 64u);
            const uint8_t start = static_cast<uint8_t>(100 * got[k].first);
            EXPECT_EQ(f.front(), start);
            EXPECT_EQ(f.back(), static_cast<uint8_t>(start + 63));
        }
    }
}

// Path and vendor are the same in each row, so the results turn on product ID, product string and
// serial number. The rows with the exact TK-VRM40 string take the serial as UUID and fall back to
// the product string when it is empty. The match is case-sensitive: the lower-case string gets the
// UUID "Demo" but keeps its own text as name.
TEST(DeviceNaming, UuidAndProductNameByProductIdAndString) {
    struct Case {
        uint16_t pid;
        const char* product;
        const char* serial;
        const char* uuid;
        const char* name;
    } cases[] = {
        {kTransmitterLegacyProductId, "Halvetra TK-VRM20", "S1", "UUID-Halvetra TK-VRM20", "Halvetra TK-VRM20"},
        {kTransmitterLegacyProductId, "Other", "", "UUID-Other", "Other"},
        {kNeckspeakerProductId, "Halvetra NS", "S", "/dev/hidraw7", "Halvetra NS(RX)"},
        {kTransmitterSharedProductId, "Halvetra TK-VRM20X", "S2", "UUID-Halvetra TK-VRM20X", "Halvetra TK-VRM20X"},
        {kTransmitterSharedProductId, "Halvetra TK-VRM40", "SER40", "SER40", "Halvetra TK-VRM40"},
        {kTransmitterVrm40ProductId, "Halvetra TK-VRM40", "SER41", "SER41", "Halvetra TK-VRM40"},
        {kTransmitterVrm40ProductId, "Halvetra TK-VRM40", "", "Halvetra TK-VRM40", "Halvetra TK-VRM40"},
        {kTransmitterVrm40ProductId, "Halvetra TK-VRM20X", "S", "Demo", "Halvetra TK-VRM20X"},
        {kTransmitterSharedProductId, "halvetra tk-vrm40", "S", "Demo", "halvetra tk-vrm40"},
        {0x9999, "Halvetra TK-VRM40", "S", "Demo", "Demo"},
    };
    for (const auto& c : cases) {
        HidDeviceInfo d;
        d.path = QStringLiteral("/dev/hidraw7");
        d.vendorId = kCorvaneVendorId;
        d.productId = c.pid;
        d.productString = QString::fromLatin1(c.product);
        d.serialNumber = QString::fromLatin1(c.serial);
        EXPECT_EQ(getUuidForDevice(d), QString::fromLatin1(c.uuid)) << c.product << " " << c.pid;
        EXPECT_EQ(getProductName(d), QString::fromLatin1(c.name)) << c.product << " " << c.pid;
    }
}

// Member order matters here: the device must be added to the backend before the driver opens its
// path, and the driver is destroyed first, while the backend that has to close its handle still
// exists.
class DriverTest : public ::testing::Test {
protected:
    ScopedFakeScheduler sched;
    FakeHidBackend hid;
    std::shared_ptr<VirtualDevice> dev =
        hid.addDevice({QStringLiteral("/dev/hidraw1"), kCorvaneVendorId, kTransmitterLegacyProductId, {}, {},
                       QString::fromLatin1(kProductNameVrm20)});
    // Held by shared pointer because the poller is handed the same object, and because tests
    // replace the driver or drop it from inside its own handler.
    std::shared_ptr<QorHidDriver> driver =
        std::make_shared<QorHidDriver>(hid.openDevice(QStringLiteral("/dev/hidraw1")), true);
};

TEST_F(DriverTest, SendWritesReportIdThenFrame) {
    EXPECT_TRUE(driver->send(Frame{0x00, 0x00, 0x02, 0x00, 0x01, 0x03}));
    // Stops here if nothing was written, since the next checks index the first request.
    ASSERT_EQ(dev->requests().size(), 1u);
    EXPECT_TRUE(dev->requests()[0].wellFormed);
    EXPECT_EQ(dev->requests()[0].code, 0x01);
    // A failed write and a closed driver both show as a false return value; the caller gets no
    // exception to handle.
    dev->failWrites(1);
    EXPECT_FALSE(driver->send(Frame{0x00, 0x00, 0x02, 0x00, 0x01, 0x03}));
    driver->close();
    EXPECT_FALSE(driver->send(Frame{0x00, 0x00, 0x02, 0x00, 0x01, 0x03}));
}

TEST_F(DriverTest, ReceiveTakesWholeReportsDropsShortOnesAndEndsAtFirstFailure) {
    std::vector<Frame> got;
    // The handler runs inside pollOnce(), so got can be checked as soon as that call returns.
    driver->startSequence([&](const Frame& f) { got.push_back(f); });
    // Reports cut into reads of 20 bytes never complete: each read is a report of its own.
    dev->setReadChunkSize(20);
    // Cut into pieces of at most 20 bytes, no read reaches the 64 bytes of a frame, so the whole
    // report is lost and pollOnce() counts nothing.
    dev->sendFrame(0x42, {33});
    EXPECT_EQ(driver->pollOnce(), 0);
    dev->setReadChunkSize(0);
    // A short report and then, whenever, a whole one: the whole one alone, never the two glued.
    dev->sendRaw({0, 0, 2, 0x43});
    dev->sendFrame(0x42, {33});
    dev->sendFrame(0x47, {4});
    // The result counts delivered frames, not reads: the short report is consumed without being
    // counted, and one call goes on to take both whole ones.
    EXPECT_EQ(driver->pollOnce(), 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size(), 64u);
    // In a received frame the report code sits at index 3 and the first payload byte given to
    // sendFrame() at index 4.
    EXPECT_EQ(got[0][3], 0x42);
    EXPECT_EQ(got[0][4], 33);
    EXPECT_EQ(got[1][4], 4);
    // Nothing waiting: returns at once.
    EXPECT_EQ(driver->pollOnce(), 0);
    dev->unplug();
    // Zero is also the answer for a quiet device, so receiveFailed() is what tells an ended stream
    // from an idle one.
    EXPECT_EQ(driver->pollOnce(), 0);
    EXPECT_TRUE(driver->receiveFailed());
    // The device being back does not revive this driver. A new one has to be opened to read from
    // it again.
    dev->replug();
    dev->sendFrame(0x42, {1});
    EXPECT_EQ(driver->pollOnce(), 0);  // the stream has ended for good
}

TEST_F(DriverTest, HandlerExceptionIsContainedAndReadingGoesOn) {
    int calls = 0;
    driver->startSequence([&](const Frame&) {
        ++calls;
        throw std::runtime_error("boom");
    });
    dev->sendFrame(0x42, {1});
    dev->sendFrame(0x42, {2});
    // A frame whose handler throws still counts as delivered, and the exception does not keep the
    // second frame from being read in the same call.
    EXPECT_EQ(driver->pollOnce(), 2);
    EXPECT_EQ(calls, 2);
}

TEST_F(DriverTest, CloseReleasesTheHandle) {
    EXPECT_EQ(hid.openHandles(), 1);
    driver->close();
    EXPECT_EQ(hid.openHandles(), 0);
    // Closing twice is allowed: the second call finds nothing to release, and closeCalls stays at
    // 1, so the backend never sees the handle twice.
    driver->close();
    EXPECT_EQ(hid.closeCalls, 1);
    auto other = std::make_shared<QorHidDriver>(hid.openDevice(QStringLiteral("/dev/hidraw1")), true);
    EXPECT_EQ(hid.openHandles(), 1);
    other.reset();  // destroying the transport closes it too
    EXPECT_EQ(hid.openHandles(), 0);
}

TEST_F(DriverTest, PollerBacksOffWhenQuietAndWakesFast) {
    // The poller's own behaviour: a driver without a readiness descriptor.
    driver->close();
    // Has to be set before the new driver is opened and started, so that startSequence() finds no
    // descriptor and leaves the driver to be polled.
    hid.offerReadiness = false;
    driver = std::make_shared<QorHidDriver>(hid.openDevice(QStringLiteral("/dev/hidraw1")), true);
    HidPoller poller;
    bool busy = false;
    // The driver's owner reports through this callback whether it is waiting for something; the
    // test switches the answer by changing the local flag.
    driver->busy = [&] { return busy; };
    driver->startSequence([](const Frame&) {});
    ASSERT_FALSE(driver->eventDriven());
    poller.add(driver);
    // Quiet: 1, 2, 4, ... up to 100 ms between ticks.
    std::vector<int> intervals;
    // The interval doubles after each tick that brings nothing: 1 becomes 2, then 4, 8, 16, 32, 64
    // and, capped, 100. Seven quiet ticks reach the cap, so ten leave some to spare.
    for (int i = 0; i < 10; ++i) {
        const int before = hid.readCalls;
        sched->advance(poller.interval());
        // Recorded after the tick, when the interval has already grown. That is why the first
        // entry is 2 and not 1.
        if (hid.readCalls > before) intervals.push_back(static_cast<int>(poller.interval().count()));
    }
    EXPECT_EQ(intervals.front(), 2);
    EXPECT_EQ(poller.interval(), HidPoller::slowInterval);
    // A request wakes it: the next tick comes within 1 ms.
    poller.wake();
    const int before = hid.readCalls;
    sched->advance(Millis(1));
    EXPECT_GT(hid.readCalls, before);
    // While busy it stays at 1 ms.
    busy = true;
    for (int i = 0; i < 5; ++i) sched->advance(Millis(1));
    EXPECT_EQ(poller.interval(), HidPoller::fastInterval);
    // Arriving frames keep it fast too.
    busy = false;
    // With busy false again, a tick without input would raise the interval to 2 ms. It stays at 1
    // ms here because the tick finds a frame.
    dev->sendFrame(0x42, {1});
    sched->advance(Millis(1));
    EXPECT_EQ(poller.interval(), HidPoller::fastInterval);
    // A closed driver leaves the poller.
    driver->close();
    // Twice the longest interval, so a tick falls due after the close whatever pace the poller had
    // reached.
    sched->advance(Millis(200));
    EXPECT_EQ(poller.driverCount(), 0);
}

// ---- input on readiness

class ReadinessTest : public DriverTest {
protected:
    // The base members are built before this body runs, so the inherited driver was opened before
    // the flag was set. SetUp() therefore replaces it with a new one.
    ReadinessTest() { hid.offerReadiness = true; }
    // Also called in the middle of a test, to get a working driver after the previous stream has
    // ended. It closes the old driver first, so one handle is open at a time.
    void SetUp() override {
        driver->close();
        driver = std::make_shared<QorHidDriver>(hid.openDevice(path), true);
        driver->startSequence([this](const Frame& f) { got.push_back(f); });
        ASSERT_TRUE(driver->eventDriven());
        sched->runPending();  // the first look at the handle
    }
    const QString path = QStringLiteral("/dev/hidraw1");
    std::vector<Frame> got;
};

TEST_F(ReadinessTest, QuietDeviceIsNeverReadAndInputIsHandledAtOnce) {
    // Taken after SetUp() has let the first look at the handle pass, so a minute of silence must
    // leave the count unchanged.
    const int reads = hid.readCalls;
    sched->advance(Millis(60000));
    EXPECT_EQ(hid.readCalls, reads) << "no reads while nothing arrives";
    EXPECT_EQ(sched->pendingCount(), 0) << "no timer either";

    dev->sendRaw({0, 0, 2, 0x43});  // a short report: dropped, not joined with the next one
    dev->sendFrame(0x42, {33});
    dev->sendFrame(0x47, {4});
    sched->runPending();  // no time passes
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0][3], 0x42);
    EXPECT_EQ(got[0][4], 33);
    EXPECT_EQ(got[1][4], 4);
}

TEST_F(ReadinessTest, ManyReportsAtOnceAreAllDeliveredOverSeveralTurns) {
    // The payload byte wraps at 256, so the last report carries 699 - 512 = 187, which the check
    // on got.back() computes with the same cast.
    for (int i = 0; i < 700; ++i) dev->sendFrame(0x42, {static_cast<uint8_t>(i)});
    // Nothing arrives after this point to trigger another wakeup, so the driver has to keep itself
    // going until the backlog of 700 is empty.
    sched->runPending();
    ASSERT_EQ(got.size(), 700u);
    EXPECT_EQ(got.back()[4], static_cast<uint8_t>(699));
    EXPECT_EQ(dev->pendingReads(), 0u);
}

TEST_F(ReadinessTest, HangUpErrorOrUnplugEndsTheStreamForGood) {
    enum class How { hangUp, error, unplug };
    for (How how : {How::hangUp, How::error, How::unplug}) {
        SCOPED_TRACE(static_cast<int>(how));
        // The first pass uses the driver from the fixture's own SetUp(). Later passes need the
        // device back and a new driver, since the one before has ended for good.
        if (how != How::hangUp) {
            dev->replug();
            SetUp();
        }
        got.clear();
        // What was received before the end is still delivered, unless the device itself is gone.
        dev->sendFrame(0x42, {1});
        if (how == How::hangUp) hid.breakReadiness(path, false);
        if (how == How::error) hid.breakReadiness(path, true);
        if (how == How::unplug) dev->unplug();
        sched->runPending();
        // After a hang-up or an error the queued report can still be read and is delivered once;
        // after an unplug the read itself fails and the report is lost.
        EXPECT_EQ(got.size(), how == How::unplug ? 0u : 1u);
        EXPECT_TRUE(driver->receiveFailed());
        EXPECT_FALSE(driver->eventDriven());
        // The watch has to go with the stream: a descriptor in a hung-up or error state stays
        // ready and would wake the loop again and again.
        EXPECT_EQ(sched->watchCount(), 0);
        const int reads = hid.readCalls;
        dev->replug();
        // A fresh report and a second of time give a leftover watch or timer its chance to read.
        // The unchanged read count shows that neither is left.
        dev->sendFrame(0x42, {2});
        sched->advance(Millis(1000));
        EXPECT_EQ(hid.readCalls, reads);
        EXPECT_EQ(got.size(), how == How::unplug ? 0u : 1u);
    }
}

TEST_F(ReadinessTest, HandlerThatDropsTheLastOwnerStopsReadingSafely) {
    int calls = 0;
    // Takes the place of the handler SetUp() installed, so these frames go to the counter and not
    // to got.
    driver->startSequence([&](const Frame&) {
        ++calls;
        driver->close();  // the session closes and drops its transport, as CorvaneDevice::close does
        // Destroys the driver while its own reading code is still on the call stack. That code
        // must not touch the freed object afterwards, nor deliver the second waiting frame.
        driver.reset();
    });
    dev->sendFrame(0x42, {1});
    dev->sendFrame(0x42, {2});
    sched->runPending();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(driver);
    EXPECT_EQ(hid.openHandles(), 0);
    EXPECT_EQ(sched->watchCount(), 0);
}

TEST_F(ReadinessTest, CloseStopsTheWatchBeforeTheDescriptorGoes) {
    driver->close();
    EXPECT_EQ(sched->watchCount(), 0);
    EXPECT_EQ(hid.openHandles(), 0);
    // A report sent after the close would reach the handler if the watch were still in place.
    dev->sendFrame(0x42, {1});
    sched->runPending();
    EXPECT_TRUE(got.empty());
}

TEST(ReadinessFallback, WithoutADescriptorTheDriverIsPolled) {
    ScopedFakeScheduler sched;
    FakeHidBackend hid;
    hid.offerReadiness = false;
    auto dev = hid.addDevice({QStringLiteral("/dev/hidraw2"), kCorvaneVendorId, kTransmitterLegacyProductId, {}, {},
                              QString::fromLatin1(kProductNameVrm20)});
    // Lives on the stack, without a shared owner, and startSequence() must cope with that too. No
    // poller is attached, so just the choice of mode is tested.
    QorHidDriver driver(hid.openDevice(QStringLiteral("/dev/hidraw2")), true);
    driver.startSequence([](const Frame&) {});
    EXPECT_FALSE(driver.eventDriven());
    EXPECT_EQ(sched->watchCount(), 0);
    QString why;
    // Asking the backend directly gives -1 and a reason in words, the condition on which the
    // driver falls back to polling.
    EXPECT_EQ(hid.readinessDescriptor(driver.device().handle, &why), -1);
    EXPECT_FALSE(why.isEmpty());
}

// The application's scheduler: a QSocketNotifier wakes the driver from the event loop itself.
TEST(ReadinessOnTheEventLoop, InputWakesTheLoopAndQuietCostsNoReads) {
    FakeHidBackend hid;
    hid.offerReadiness = true;
    auto dev = hid.addDevice({QStringLiteral("/dev/hidraw4"), kCorvaneVendorId, kTransmitterLegacyProductId, {}, {},
                              QString::fromLatin1(kProductNameVrm20)});
    auto driver = std::make_shared<QorHidDriver>(hid.openDevice(QStringLiteral("/dev/hidraw4")), true);
    std::vector<Frame> got;
    QEventLoop loop;
    driver->startSequence([&](const Frame& f) {
        got.push_back(f);
        loop.quit();
    });
    ASSERT_TRUE(driver->eventDriven());
    // Lets the driver's first look at the handle happen now, so that it is not counted among the
    // reads measured below.
    QCoreApplication::processEvents();
    const int reads = hid.readCalls;
    QTimer::singleShot(200, &loop, [&] { dev->sendFrame(0x42, {9}); });
    // Ends the loop if no report comes, so a broken wakeup fails the size check and does not hang
    // the run. With the loop as context, the timer cannot fire once the loop is destroyed.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][4], 9);
    // One wakeup for the report: the handle is read until empty (a frame, then nothing).
    EXPECT_LE(hid.readCalls - reads, 2);
    // The handler refers to got and loop, which are destroyed before the driver, so the stream
    // must be stopped while they still exist.
    driver->close();
}
