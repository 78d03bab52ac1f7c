// The virtual bus behind the hidapi shim: the device list, the control commands, unplug / replug / bus reset
// as the host's handles see them, and the control channel.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "hidsim/hid_simulator.h"
#include "model/protocol/protocol_constants.h"
#include "model/protocol/protocol_utils.h"

namespace {

// A simulator with a hand-driven clock: tests move time by assigning nowMs, and nothing timed
// happens until they call poll(). The callbacks capture this, so a Bus must stay where it was
// built. By default index 0 is the TK-VRM20X, 1 the TK-VRM40 and 2 the neck speaker.
struct Bus {
    int64_t nowMs = 0;
    HidSimulator sim{[this] { return nowMs; }};
    QStringList errors;

    // EXPECT rather than ASSERT, because a fatal GoogleTest assertion returns from the function
    // and cannot be used in a constructor.
    explicit Bus(const QString& list = QStringLiteral("tk-vrm20x,tk-vrm40:SN-9,neck-usb")) {
        sim.onError = [this](const QString& e) { errors << e; };
        EXPECT_TRUE(sim.addDevices(list));
    }
    // Every queued read of a handle, each as bytes.
    std::vector<std::vector<uint8_t>> drain(int handle) {
        // The loop ends on 0 (nothing queued) and on -1 (dead handle) alike. Tests that must tell
        // these apart call read() themselves.
        std::vector<std::vector<uint8_t>> out;
        uint8_t buf[1024];
        int n;
        while ((n = sim.read(handle, buf, sizeof buf)) > 0) out.emplace_back(buf, buf + n);
        return out;
    }
    // Opens by path as a host would, so an unlisted or denied device yields 0 here too.
    int openIndex(int i) { return sim.open(sim.devices()[static_cast<size_t>(i)].device->identity().path); }
};

// Expected bytes are framed by the device class itself; comparisons with it check the code, the
// payload and their order, not the frame layout.
std::vector<uint8_t> report(int code, std::vector<uint8_t> payload) { return VirtualDevice::inputReport(code, payload); }

// poll() flags of a descriptor right now.
short revents(int fd) {
    // The timeout of 0 makes this a snapshot: it never waits, and 0 means that nothing is pending.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 ? p.revents : 0;
}

}  // namespace

TEST(HidSimulatorDevices, ListEntriesBecomeDevicesInBusOrder) {
    HidSimulator sim;
    // Covers the spellings an entry may have: blanks around it, capitals, the name without "tk-",
    // and a serial number after a colon. The last two entries differ on purpose: without a colon a
    // serial number is made up, with a bare colon it is empty.
    ASSERT_TRUE(sim.addDevices(" tk-vrm20x-lumenfall, TK-VRM40:SN-9 ,neck-usb,vrm20,tk-vrm40,tk-vrm40:"));
    const auto& d = sim.devices();
    ASSERT_EQ(d.size(), 6u);
    struct Expect {
        uint16_t pid;
        const char* product;
        const char* serial;
        bool transmitter;
    };
    // The neck speaker carries the same product name as the TK-VRM20X, so its row differs in the
    // product id and in having no transmitter. SIM40-0005 belongs to the fifth entry.
    const Expect e[] = {{kTransmitterSharedProductId, kProductNameVrm20x, "", true},
                        {kTransmitterSharedProductId, kProductNameVrm40, "SN-9", true},
                        {kNeckspeakerProductId, kProductNameVrm20x, "", false},
                        {kTransmitterLegacyProductId, kProductNameVrm20, "", true},
                        {kTransmitterSharedProductId, kProductNameVrm40, "SIM40-0005", true},
                        {kTransmitterSharedProductId, kProductNameVrm40, "", true}};
    for (size_t i = 0; i < d.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& id = d[i].device->identity();
        EXPECT_EQ(id.vendorId, kCorvaneVendorId);
        EXPECT_EQ(id.productId, e[i].pid);
        EXPECT_EQ(id.productString, QString::fromLatin1(e[i].product));
        EXPECT_EQ(id.serialNumber, QString::fromLatin1(e[i].serial));
        EXPECT_EQ(d[i].transmitter != nullptr, e[i].transmitter);
        // The path follows from the position in the list, which lets other tests write
        // /dev/hidsim0 for the first device.
        EXPECT_EQ(id.path, QStringLiteral("/dev/hidsim%1").arg(i));
    }
    EXPECT_EQ(d[0].product, findProductIdentity(Model::tkvrm20x, Region::lumenfall));
    EXPECT_EQ(d[0].transmitter->editionByte, 0x10);
    // enumerate() returns list indexes. An id of 0, or one left out, matches everything, as in
    // hidapi.
    EXPECT_EQ(sim.enumerate(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(sim.enumerate(kCorvaneVendorId, kTransmitterSharedProductId), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(sim.enumerate(0, kNeckspeakerProductId), (std::vector<int>{2}));
    EXPECT_TRUE(sim.enumerate(0x1234).empty());
}

// The Duskmire edition is a TK-VRM20X that replies as the common one; the entry keeps its own name.
TEST(HidSimulatorDevices, TheDuskmireEntryIsACommonReplyingVrm20x) {
    HidSimulator sim;
    ASSERT_TRUE(sim.addDevices("tk-vrm20x-duskmire,VRM20X-DUSKMIRE"));
    ASSERT_EQ(sim.devices().size(), 2u);
    for (const auto& d : sim.devices()) {
        ASSERT_TRUE(d.transmitter);
        EXPECT_EQ(d.transmitter->profile(), VirtualTransmitter::Profile::vrm20xCommon);
        EXPECT_EQ(d.transmitter->editionByte, 0);
        // Only the product entry tells this device from the common edition; the profile and the
        // edition byte are the same.
        EXPECT_EQ(d.product, findProductIdentity(Model::tkvrm20x, Region::duskmire));
        EXPECT_EQ(d.device->identity().productString, QString::fromLatin1(kProductNameVrm20x));
    }
    EXPECT_EQ(sim.devices()[0].name, "tk-vrm20x-duskmire");
}

// Every product of the table is an entry: its model's transmitter, replying with the product's edition byte
// (its model's own where no reply names the edition), and the usage text lists it.
TEST(HidSimulatorDevices, EveryProductIsAnEntry) {
    for (const ProductIdentity& p : productIdentities()) {
        const QString name = HidSimulator::entryName(p);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(HidSimulator::entryNames().contains(name));
        HidSimulator sim;
        // Upper case on purpose, as entry names are matched without regard to case.
        ASSERT_TRUE(sim.addDevices(name.toUpper()));
        const HidSimulator::Device& d = sim.devices().at(0);
        // Compares addresses: the device points at the table row itself, not at a copy.
        EXPECT_EQ(d.product, &p);
        ASSERT_TRUE(d.transmitter);
        // A negative code means that no reply names this edition. The device then sends 0, which
        // the next check expects to decode as the common edition.
        EXPECT_EQ(d.transmitter->editionByte, std::max(p.versionReplyCode, 0));
        EXPECT_EQ(editionOfVersionReply(d.transmitter->editionByte), p.versionReplyCode >= 0 ? p.region : Region::common);
        EXPECT_EQ(d.device->identity().productString.endsWith(productIdentity(p.model).modelNumber), true);
    }
    EXPECT_EQ(HidSimulator::entryName(productIdentity(Model::tkvrm20x, Region::lumenfall)), "tk-vrm20x-lumenfall");
    EXPECT_EQ(HidSimulator::entryName(productIdentity(Model::tkvrm40)), "tk-vrm40");
}

TEST(HidSimulatorDevices, BadEntryAddsNothing) {
    // The first list starts with a valid entry, yet no device may be added: a list is taken whole
    // or not at all. The second shows that the neck speaker accepts no serial number.
    for (const char* list : {"tk-vrm20x,tk-vrm30", "neck-usb:SN", "speaker"}) {
        SCOPED_TRACE(list);
        HidSimulator sim;
        QString error;
        EXPECT_FALSE(sim.addDevices(QString::fromLatin1(list), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(sim.devices().empty());
    }
    // An empty list is valid and gives an empty bus, in contrast to a list with a bad entry.
    HidSimulator none;
    EXPECT_TRUE(none.addDevices(QString()));
    EXPECT_TRUE(none.enumerate().empty());
}

TEST(HidSimulatorCommands, DeviceEventsAreQueuedAsInputReports) {
    struct Case {
        const char* line;
        int device;
        std::vector<uint8_t> bytes;  // empty: a 64-byte report of code/payload
        int code;
        std::vector<uint8_t> payload;
    };
    // A line without an @ prefix goes to device 0; the prefix takes an index or an entry name.
    // Numbers may be decimal or hexadecimal. The raw command is the exception among these lines:
    // its bytes arrive as given, with no frame or padding around them.
    const std::vector<Case> cases = {
        {"volume 12", 0, {}, 0x42, {12}},
        {"@1 sound-mode 5", 1, {}, 0x43, {5}},
        {"@tk-vrm40 selector hdmi", 1, {}, 0x4C, {1}},
        {"selector 0x3", 0, {}, 0x4C, {3}},
        {"  battery 80  ", 0, {}, 0x41, {80}},
        {"low-battery", 0, {}, 0x41, {3}},
        {"link 0x81", 0, {}, 0x40, {0x81}},
        {"status 0x80 1", 0, {}, 0x06, {0x80, 1}},
        {"status 0x53", 0, {}, 0x06, {0x53}},
        {"notify 0x45 7", 0, {}, 0x45, {7}},
        {"@neck-usb notify 0x44", 2, {}, 0x44, {}},
        {"@2 raw 1 2 0xff", 2, {1, 2, 0xFF}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A new bus for each line, so reports from one case cannot turn up in the next.
        Bus bus;
        const int h = bus.openIndex(c.device);
        QString error;
        ASSERT_TRUE(bus.sim.execute(QString::fromLatin1(c.line), &error)) << error.toStdString();
        const auto reads = bus.drain(h);
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0], c.bytes.empty() ? report(c.code, c.payload) : c.bytes);
        // The other two devices must have received nothing, which would expose a command sent to
        // the wrong target.
        for (int other = 0; other < 3; ++other) {
            if (other == c.device) continue;
            EXPECT_TRUE(bus.drain(bus.openIndex(other)).empty());
        }
    }
}

// The commands must also change what the device later reports, not just send a notification.
// Addressing @1 checks that each device keeps its own state.
TEST(HidSimulatorCommands, DeviceSideChangesAreKeptInTheState) {
    Bus bus;
    ASSERT_TRUE(bus.sim.execute("volume 12"));
    ASSERT_TRUE(bus.sim.execute("@1 link 0"));
    ASSERT_TRUE(bus.sim.execute("@1 radio-not-ready 2"));
    EXPECT_EQ(bus.sim.devices()[0].transmitter->state[0], 12);
    EXPECT_EQ(bus.sim.devices()[1].transmitter->linkBits(), 0);
    EXPECT_EQ(bus.sim.devices()[1].transmitter->radioNotReadyReplies, 2);
}

TEST(HidSimulatorCommands, MalformedLinesAreRejectedAndChangeNothing) {
    // Covers unknown commands, missing, surplus and unreadable arguments, values that do not fit,
    // such as 256 for a byte, unknown targets, and transmitter commands sent to the neck speaker.
    const char* lines[] = {"bogus",         "volume",          "volume 256",     "volume twelve",
                           "volume 1 2",    "@7 volume 1",     "@nothing volume 1", "@0",
                           "@neck-usb volume 3", "@2 link 1",  "selector laser", "status",
                           "status 6 300",  "notify",          "raw",            "drop",
                           "drop 0x23 0",   "bus-reset -1",    "unplug now",     "fail-writes x",
                           "deny-open",     "deny-open maybe"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Bus bus;
        // Opened before the command runs, so a report sent in spite of the error would be found by
        // the drains below.
        const int h = bus.openIndex(0);
        const int neck = bus.openIndex(2);
        QString error;
        EXPECT_FALSE(bus.sim.execute(QString::fromLatin1(line), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(bus.drain(h).empty());
        EXPECT_TRUE(bus.drain(neck).empty());
        // All three devices are still listed, so a rejected "unplug now" did not unplug anything.
        EXPECT_EQ(bus.sim.enumerate().size(), 3u);
    }
    // Blank lines and comments succeed without doing anything, so a script may contain them.
    Bus bus;
    EXPECT_TRUE(bus.sim.execute(""));
    EXPECT_TRUE(bus.sim.execute("   # a comment"));
}

TEST(HidSimulatorCommands, DropAndFailWritesReachTheDevice) {
    Bus bus;
    const int h = bus.openIndex(0);
    // An authentication request: the report id comes first, and the code 0x02 stands at index 3,
    // where the replies carry theirs as well.
    const uint8_t auth[] = {kOutputReportId, 0, 0, 2, 0, 1, 3};
    ASSERT_TRUE(bus.sim.execute("drop 0x02"));
    // The write itself succeeds; the host notices the loss only because no reply arrives.
    EXPECT_EQ(bus.sim.write(h, auth, sizeof auth), 7);
    EXPECT_TRUE(bus.drain(h).empty());  // the authentication reply was dropped
    ASSERT_TRUE(bus.sim.execute("fail-writes 1"));
    EXPECT_EQ(bus.sim.write(h, auth, sizeof auth), -1);
    // One failure was ordered, so this write goes through. Its reply also shows that the earlier
    // drop applied to a single reply.
    EXPECT_EQ(bus.sim.write(h, auth, sizeof auth), 7);
    const auto reads = bus.drain(h);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0][3], 0x02);
}

// A node the user may not open, as a hidraw node without the udev rule: the device stays listed, its opens (the
// hidapi handle and the readiness descriptor) fail with EACCES, and a handle opened before stays alive.
TEST(HidSimulatorCommands, DenyOpenRefusesNewOpensWithEaccesUntilLifted) {
    Bus bus;
    const int before = bus.openIndex(0);
    ASSERT_TRUE(bus.sim.execute("deny-open on"));
    EXPECT_EQ(bus.sim.enumerate().size(), 3u);
    QString error;
    // Cleared first, so that a value left by an earlier call cannot satisfy the check.
    errno = 0;
    // A refused open gives 0, as handles are positive, while openReadiness() returns a descriptor
    // and reports failure with -1.
    EXPECT_EQ(bus.sim.open("/dev/hidsim0", &error), 0);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(error, QStringLiteral("Permission denied"));
    errno = 0;
    EXPECT_EQ(bus.sim.openReadiness("/dev/hidsim0"), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_GT(bus.openIndex(1), 0) << "the other devices open";
    uint8_t buf[64];
    // 0 means alive with nothing to read; a dead handle would give -1.
    EXPECT_EQ(bus.sim.read(before, buf, sizeof buf), 0);
    ASSERT_TRUE(bus.sim.execute("deny-open off"));
    EXPECT_GT(bus.openIndex(0), 0);
}

// As a hidraw node's ring: 63 reports wait, and what comes while they wait is lost (notifications, replies and
// raw bytes alike); once read, there is room again.
TEST(HidSimulatorBus, AFullInputQueueDropsTheNewestReports) {
    Bus bus;
    const int h = bus.openIndex(0);
    // The values run from 0 to 39 and start over, so a lost or swapped report inside the queue
    // would break the comparison below.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(bus.sim.execute(QStringLiteral("volume %1").arg(i % 40)));
    const uint8_t auth[] = {kOutputReportId, 0, 0, 2, 0, 1, 3};
    // The write is accepted although its reply finds the queue full and is lost.
    EXPECT_EQ(bus.sim.write(h, auth, sizeof auth), 7);
    ASSERT_TRUE(bus.sim.execute("raw 1 2 3"));
    // With room for 63, 37 of the 100 volume reports are lost, then the authentication reply and
    // the raw bytes: 39 in all.
    EXPECT_EQ(bus.sim.devices()[0].droppedReports, 100u - HidSimulator::inputQueueReports + 2);
    const auto reads = bus.drain(h);
    ASSERT_EQ(reads.size(), HidSimulator::inputQueueReports);
    for (size_t i = 0; i < reads.size(); ++i) {
        ASSERT_EQ(reads[i][3], 0x42) << i;
        EXPECT_EQ(reads[i][4], i % 40) << i;  // the oldest stay, in order
    }
    EXPECT_EQ(bus.sim.write(h, auth, sizeof auth), 7);
    const auto after = bus.drain(h);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0][3], 0x02);
}

TEST(HidSimulatorBus, UnplugKillsOpenHandlesEvenAfterReplug) {
    Bus bus;
    const int old = bus.openIndex(0);
    const uint8_t auth[] = {kOutputReportId, 0, 0, 2, 0, 1, 3};
    // Authenticates first, so that the check after the replug can show that this session state is
    // gone.
    ASSERT_EQ(bus.sim.write(old, auth, sizeof auth), 7);
    EXPECT_TRUE(bus.sim.devices()[0].device->authenticated());

    ASSERT_TRUE(bus.sim.execute("unplug"));
    EXPECT_EQ(bus.sim.enumerate(), (std::vector<int>{1, 2}));
    uint8_t buf[64];
    // -1 rather than 0: the host must see an error, not a quiet device.
    EXPECT_EQ(bus.sim.read(old, buf, sizeof buf), -1);
    EXPECT_EQ(bus.sim.write(old, auth, sizeof auth), -1);
    QString error;
    EXPECT_EQ(bus.sim.open("/dev/hidsim0", &error), 0);
    EXPECT_TRUE(error.contains("/dev/hidsim0"));

    ASSERT_TRUE(bus.sim.execute("replug"));
    EXPECT_EQ(bus.sim.enumerate(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(bus.sim.read(old, buf, sizeof buf), -1);  // a new hidraw node: the old handle stays dead
    EXPECT_FALSE(bus.sim.devices()[0].device->authenticated());
    const int fresh = bus.openIndex(0);
    EXPECT_GT(fresh, 0);
    EXPECT_EQ(bus.sim.read(fresh, buf, sizeof buf), 0);

    // Replugging a listed device between two looks at the bus also ends the handles opened before.
    ASSERT_TRUE(bus.sim.execute("replug"));
    EXPECT_EQ(bus.sim.read(fresh, buf, sizeof buf), -1);
    // Dead handles still have to be closed; until then they count as open.
    bus.sim.close(old);
    bus.sim.close(fresh);
    EXPECT_EQ(bus.sim.deviceOf(old), -1);
    EXPECT_EQ(bus.sim.openHandles(), 0);
}

TEST(HidSimulatorBus, BusResetNotifiesLeavesAfterTheReadAndComesBack) {
    Bus bus;
    const int h = bus.openIndex(0);
    // The argument is how long the device stays away, counted from the moment it leaves and not
    // from this command.
    ASSERT_TRUE(bus.sim.execute("bus-reset 1500"));
    // Still on the bus until the host has read the notification.
    bus.nowMs = 500;
    // Nothing has been read yet, so the poll at 500 must leave the device on the bus.
    bus.sim.poll();
    EXPECT_TRUE(bus.sim.alive(h));
    const auto reads = bus.drain(h);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0], report(0x03, {}));
    bus.nowMs = 510;
    // The first poll after the read takes the device away, at 510. That time is the base for the
    // return.
    bus.sim.poll();
    EXPECT_FALSE(bus.sim.alive(h));
    EXPECT_EQ(bus.sim.findListed("/dev/hidsim0"), -1);

    // One millisecond short of the 1500, so the device must still be away; the next poll hits the
    // limit exactly.
    bus.nowMs = 510 + 1499;
    bus.sim.poll();
    EXPECT_EQ(bus.sim.findListed("/dev/hidsim0"), -1);
    bus.nowMs = 510 + 1500;
    bus.sim.poll();
    EXPECT_EQ(bus.sim.findListed("/dev/hidsim0"), 0);
    // The device is back, but the old handle stays dead and the host has to open a new one.
    EXPECT_FALSE(bus.sim.alive(h));
    EXPECT_TRUE(bus.sim.alive(bus.openIndex(0)));
}

TEST(HidSimulatorBus, BusResetEdgeCases) {
    {
        SCOPED_TRACE("nobody reads the notification: the device leaves after a second anyway");
        Bus bus;
        ASSERT_TRUE(bus.sim.execute("bus-reset"));
        // At 1000 the device is still listed; the poll at 1200 is the one that removes it.
        bus.nowMs = 1000;
        bus.sim.poll();
        EXPECT_EQ(bus.sim.findListed("/dev/hidsim0"), 0);
        bus.nowMs = 1200;
        bus.sim.poll();
        // A second poll at the same time must not bring it back early.
        bus.sim.poll();
        EXPECT_EQ(bus.sim.findListed("/dev/hidsim0"), -1);
        // The time away starts at 1200, when the poll removed the device, and not when its waiting
        // time ran out.
        bus.nowMs = 1200 + HidSimulator::busResetDefaultGoneMs;
        bus.sim.poll();
        EXPECT_EQ(bus.sim.findListed("/dev/hidsim0"), 0);
    }
    {
        SCOPED_TRACE("unplugged by hand meanwhile: the reset does not bring it back");
        Bus bus;
        const int h = bus.openIndex(0);
        ASSERT_TRUE(bus.sim.execute("bus-reset 100"));
        bus.drain(h);
        ASSERT_TRUE(bus.sim.execute("unplug"));
        // Polls through five simulated seconds, far beyond the 100 ms after which the reset would
        // have brought the device back.
        for (bus.nowMs = 0; bus.nowMs < 5000; bus.nowMs += 50) bus.sim.poll();
        EXPECT_EQ(bus.sim.findListed("/dev/hidsim0"), -1);
    }
    {
        SCOPED_TRACE("an unplugged device cannot reset");
        Bus bus;
        ASSERT_TRUE(bus.sim.execute("unplug"));
        QString error;
        EXPECT_FALSE(bus.sim.execute("bus-reset", &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(HidSimulatorControl, FifoIsCreatedAndReadLineByLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("control");
    Bus bus;
    ASSERT_TRUE(bus.sim.openControl(path));
    struct stat st {};
    // openControl() was given a path that did not exist, so the FIFO found here is one it created.
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    const int h = bus.openIndex(0);
    // With O_NONBLOCK, opening a FIFO for writing fails when nobody has it open for reading, so
    // success shows that the simulator holds the reading end.
    const int w = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(w, 0);
    // The ASSERT leaves only this lambda; the test itself goes on after a failed write.
    auto send = [&](const char* text) { ASSERT_EQ(::write(w, text, strlen(text)), static_cast<ssize_t>(strlen(text))); };
    send("volume 1");  // no end of line yet
    bus.sim.poll();
    EXPECT_TRUE(bus.drain(h).empty());
    // The first characters complete the line begun above to "volume 14". A bad line in the middle
    // must not keep the one after it from running.
    send("4\nnot a command\nvolume 3\n");
    bus.sim.poll();
    const auto reads = bus.drain(h);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0], report(0x42, {14}));
    EXPECT_EQ(reads[1], report(0x42, {3}));
    // The error goes to onError with the offending line in quotes, since a FIFO has no way to
    // answer its writer.
    ASSERT_EQ(bus.errors.size(), 1);
    EXPECT_TRUE(bus.errors[0].startsWith("\"not a command\": ")) << bus.errors[0].toStdString();

    // A writer that goes away and a new one: the channel keeps working.
    ::close(w);
    // Lets the simulator meet the end of input left by the closed writer before the next one
    // opens.
    bus.sim.poll();
    const int w2 = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(w2, 0);
    // Written and closed before the next poll: the bytes wait in the FIFO because the simulator
    // keeps its end open.
    ASSERT_EQ(::write(w2, "unplug\n", 7), 7);
    ::close(w2);
    bus.sim.poll();
    EXPECT_EQ(bus.sim.findListed("/dev/hidsim0"), -1);
}

TEST(HidSimulatorControl, PlainFileIsFollowedAsItGrows) {
    QTemporaryDir dir;
    QFile file(dir.filePath("script"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("volume 5\n");
    // QFile buffers writes; without the flush the simulator would not find the line in the file
    // yet.
    file.flush();
    Bus bus;
    ASSERT_TRUE(bus.sim.openControl(file.fileName()));
    const int h = bus.openIndex(0);
    bus.sim.poll();
    EXPECT_EQ(bus.drain(h).size(), 1u);
    file.write("volume 6\n");
    file.flush();
    bus.sim.poll();
    const auto reads = bus.drain(h);
    // Exactly one report: the first line must not be run again when the file grows.
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0], report(0x42, {6}));

    QString error;
    // The parent directory does not exist, so the control file cannot be created either.
    EXPECT_FALSE(bus.sim.openControl(dir.filePath("missing/dir/control"), &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {
// A host output report (report id first) with a valid frame; the key is not checked by the firmware side.
std::vector<uint8_t> hostReport(int code, const Payload& payload) {
    Frame f = ProtocolUtils::buildFrame(0x1234, code, payload);
    // The frame is built without the report id, which hidapi expects as the first byte of a write.
    f.insert(f.begin(), kOutputReportId);
    return f;
}
// Returns what the simulator's write returns: the number of bytes, or -1 on failure.
int write(Bus& bus, int h, int code, const Payload& payload) {
    const auto r = hostReport(code, payload);
    return bus.sim.write(h, r.data(), r.size());
}
// Builds a firmware start command: target, three version characters, padding, the length as four
// bytes with the highest first, then 16 digest bytes left at 0. A length of 18 becomes 0, 0, 0,
// 18. The digest starts at index 9, and 9 + 16 gives the size of 25.
Payload startPayload(int target, uint32_t length, int padding) {
    Payload p{target, '1', '0', '4', padding, int(length >> 24), int((length >> 16) & 0xFF), int((length >> 8) & 0xFF),
              int(length & 0xFF)};
    p.resize(25, 0);
    return p;
}
}  // namespace

// The device answers an image as one that checks what it flashes: success only for bytes that match the digest of
// the start command, unless told to ignore it.
TEST(HidSimulatorFirmware, AnImageThatMissesItsDigestIsRefused) {
    Bus bus(QStringLiteral("tk-vrm40:SN-9"));
    QStringList info;
    bus.sim.onInfo = [&](const QString& line) { info << line; };
    const int h = bus.openIndex(0);
    // Without flash progress the status is the only report after the last block, and the
    // comparison below can be exact.
    ASSERT_TRUE(bus.sim.execute("fw-flash off"));
    // A data block: target 5, a count of 4, then the four bytes the digest is taken over.
    const Payload data{5, 4, 1, 2, 3, 4};
    // The length is given so that the array takes exactly these four bytes.
    const QByteArray digest = QCryptographicHash::hash(QByteArray("\x01\x02\x03\x04", 4), QCryptographicHash::Md5);
    struct Case {
        const char* md5;  // the md5 command, or none
        bool realDigest;
        // The rows share one bus, so their order matters: "ignore" stays in force until "check" in
        // the last row restores the comparison.
        int status;
    } cases[] = {{nullptr, false, 0}, {nullptr, true, 1}, {"fw-md5 ignore", false, 1}, {"fw-md5 check", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.md5 ? c.md5 : "default") << (c.realDigest ? ", real digest" : ""));
        if (c.md5) {
            ASSERT_TRUE(bus.sim.execute(c.md5));
        }
        Payload start = startPayload(5, 4, 0);
        if (c.realDigest)
            for (int i = 0; i < 16; ++i) start[9 + i] = quint8(digest[i]);
        write(bus, h, 0x60, start);
        // Discards the answers to the start command, so the next drain holds only what the data
        // block caused.
        bus.drain(h);
        write(bus, h, 0x63, data);
        EXPECT_EQ(bus.drain(h), (std::vector<std::vector<uint8_t>>{report(0x64, {5, uint8_t(c.status)})}));
        EXPECT_EQ(bus.sim.devices()[0].firmware->images().back().statusResult, c.status);
    }
    // The last line comes from the "check" row, where the digest was wrong and the status 0.
    EXPECT_TRUE(info.last().endsWith(QStringLiteral("md5 MISMATCH, status 0"))) << info.last().toStdString();
    EXPECT_FALSE(bus.sim.execute("fw-md5 maybe"));
}

TEST(HidSimulatorFirmware, ScriptedResponderAnswersStartDataAndReboot) {
    Bus bus(QStringLiteral("tk-vrm40:SN-9,neck-usb"));
    QStringList info;
    bus.sim.onInfo = [&](const QString& line) { info << line; };
    const int h = bus.openIndex(0);
    // Sets up requests for 16-byte blocks for the same target, a final status of 0, and progress
    // reports after the image.
    for (const char* line : {"fw-request block 16 same", "fw-status 0", "fw-flash 5"}) ASSERT_TRUE(bus.sim.execute(line));
    // 18 bytes of firmware and 2 of padding, so the image is complete after 20.
    ASSERT_GT(write(bus, h, 0x60, startPayload(5, 18, 2)), 0);
    // The start is confirmed with 0x61, and 0x62 then asks target 5 for the first 16 bytes.
    EXPECT_EQ(bus.drain(h), (std::vector<std::vector<uint8_t>>{report(0x61, {}), report(0x62, {5, 16})}));
    ASSERT_GT(write(bus, h, 0x63, [] { Payload p{5, 16}; p.resize(18, 7); return p; }()), 0);
    EXPECT_EQ(bus.drain(h), (std::vector<std::vector<uint8_t>>{report(0x62, {5, 16})}));
    // These 4 bytes bring the total from 16 to 20 and complete the image: the status follows, then
    // progress at 0, 50 and 100.
    ASSERT_GT(write(bus, h, 0x63, {5, 4, 1, 2, 3, 4}), 0);
    EXPECT_EQ(bus.drain(h), (std::vector<std::vector<uint8_t>>{report(0x64, {5, 0}), report(0x06, {0x57, 0}),
                                                               report(0x06, {0x57, 50}), report(0x06, {0x57, 100})}));
    ASSERT_EQ(info.size(), 2);
    // The start line gives the length without padding, 18, while the closing line counts all 20
    // bytes received.
    EXPECT_EQ(info[0], "@0 firmware start target 5: version 104, 18 payload bytes");
    EXPECT_EQ(info[1], "@0 firmware target 5: 20 bytes in 2 blocks (expected 20), md5 MISMATCH, status 0");
    const auto& fw = *bus.sim.devices()[0].firmware;
    ASSERT_EQ(fw.images().size(), 1u);
    EXPECT_EQ(fw.images()[0].blocks.size(), 2u);

    // Streaming requests naming another target, silence, the reboot, manual frames.
    for (const char* line : {"fw-request stream 0 3", "fw-status 1 same", "fw-flash off", "fw-total 5 40"})
        ASSERT_TRUE(bus.sim.execute(line));
    write(bus, h, 0x60, startPayload(5, 18, 2));
    // The image is for target 5 but the request names target 3, as the script ordered.
    EXPECT_EQ(bus.drain(h), (std::vector<std::vector<uint8_t>>{report(0x61, {}), report(0x65, {3, 0})}));
    // fw-total replaces the 18 + 2 = 20 derived from the start command.
    EXPECT_EQ(fw.images().back().expectedTotal, 40);
    // A silent start sends no answer but still counts as an image, which is why the reboot line
    // below speaks of 3.
    ASSERT_TRUE(bus.sim.execute("fw-start silent"));
    write(bus, h, 0x60, startPayload(1, 4, 0));
    EXPECT_TRUE(bus.drain(h).empty());
    write(bus, h, 0x70, {0});
    EXPECT_EQ(bus.drain(h), (std::vector<std::vector<uint8_t>>{report(0x71, {})}));
    ASSERT_TRUE(bus.sim.execute("fw-reboot silent"));
    write(bus, h, 0x70, {1});
    EXPECT_TRUE(bus.drain(h).empty());
    // Both requests are recorded, including the second one, which got no answer.
    EXPECT_EQ(fw.reboots(), (std::vector<int>{0, 1}));
    // Each reboot request is printed as it arrives, with the device, its payload byte, and the images since the
    // previous one with how many matched their digest.
    EXPECT_EQ(info.filter("reboot"), (QStringList{"@0 firmware reboot request [0] after 3 images, 0 md5 ok",
                                                  "@0 firmware reboot request [1] after 0 images, 0 md5 ok"}));
    for (const char* line : {"fw-send-request 0x62 2 9", "fw-send-status 2 1", "fw-send-flash 50"})
        ASSERT_TRUE(bus.sim.execute(line));
    // The fw-send commands send their frames at once, without a request from the host.
    EXPECT_EQ(bus.drain(h), (std::vector<std::vector<uint8_t>>{report(0x62, {2, 9}), report(0x64, {2, 1}),
                                                               report(0x06, {0x57, 50})}));

    // The neck speaker attached by USB has its own responder; it leaves the bus after the chosen block.
    const int n = bus.openIndex(1);
    ASSERT_TRUE(bus.sim.execute("@neck-usb fw-unplug-after 1"));
    write(bus, n, 0x60, startPayload(2, 100, 0));
    bus.drain(n);
    write(bus, n, 0x63, {2, 2, 9, 9});
    uint8_t buf[64];
    // The read fails instead of finding an answer to the block: the device has left the bus.
    EXPECT_EQ(bus.sim.read(n, buf, sizeof buf), -1);
    EXPECT_EQ(bus.sim.devices()[1].firmware->blockCount(), 1);
    // As a real unplug: no longer listed, so the application does not reopen it; a replug brings it back.
    EXPECT_EQ(bus.sim.enumerate(), std::vector<int>{0});
    EXPECT_EQ(bus.sim.open(bus.sim.devices()[1].device->identity().path), 0);
    ASSERT_TRUE(bus.sim.execute("@neck-usb replug"));
    EXPECT_EQ(bus.sim.enumerate(), (std::vector<int>{0, 1}));

    // A failing write after the chosen block: the device stays on the bus, the next write fails, the later ones
    // go through.
    ASSERT_TRUE(bus.sim.execute("fw-fail-write-after 1"));
    // The responder was still silent from above, so it has to answer starts again.
    ASSERT_TRUE(bus.sim.execute("fw-start answer"));
    // With no block requests going out, the writes below depend only on the ordered failure.
    ASSERT_TRUE(bus.sim.execute("fw-request none"));
    write(bus, h, 0x60, startPayload(5, 100, 0));
    bus.drain(h);
    EXPECT_GT(write(bus, h, 0x63, {5, 2, 1, 2}), 0);
    // The failure hits the write after the chosen block and only that one; the following write
    // succeeds again.
    EXPECT_EQ(write(bus, h, 0x63, {5, 2, 3, 4}), -1);
    EXPECT_GT(write(bus, h, 0x63, {5, 2, 5, 6}), 0);
    EXPECT_EQ(bus.sim.enumerate(), (std::vector<int>{0, 1}));

    QString error;
    // Among these are a target of 300, which does not fit in a byte, a negative total, 0x63, which
    // is the data command and not a request, and a command that does not exist.
    for (const char* bad : {"fw-request sideways", "fw-request stream 300", "fw-status", "fw-start maybe",
                            "fw-total 5 -1", "fw-send-request 0x63 1 1", "fw-flash", "fw-unplug-after x", "fw-fail-write-after x",
                            "fw-dance"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(bus.sim.execute(bad, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(HidSimulatorBus, ReadinessDescriptorSignalsInputAndHangsUpWhenTheDeviceLeaves) {
    Bus bus;
    const QString path = bus.sim.devices()[0].device->identity().path;
    EXPECT_EQ(bus.sim.openReadiness(QStringLiteral("/dev/hidsim9")), -1);
    const int fd = bus.sim.openReadiness(path);
    ASSERT_GE(fd, 0);
    const int other = bus.sim.openReadiness(bus.sim.devices()[1].device->identity().path);
    ASSERT_GE(other, 0);
    EXPECT_EQ(revents(fd), 0) << "quiet: nothing to wake for";

    // Every queued report makes it readable; the other device's descriptor stays quiet.
    ASSERT_TRUE(bus.sim.execute(QStringLiteral("volume 12")));
    EXPECT_TRUE(revents(fd) & POLLIN);
    EXPECT_EQ(revents(other), 0);
    char buf[64];
    // Reading clears the wake-up signal, but the report itself stays queued for a hidapi handle.
    EXPECT_GT(::read(fd, buf, sizeof buf), 0);
    EXPECT_EQ(revents(fd), 0);
    // A descriptor opened while input is waiting is readable at once.
    const int late = bus.sim.openReadiness(path);
    // The volume report was never read through a handle, so it still counts as waiting input.
    EXPECT_TRUE(revents(late) & POLLIN);
    ::close(late);

    // Unplugged: end of file; a replug does not revive it, a new open gets a live one.
    ASSERT_TRUE(bus.sim.execute(QStringLiteral("unplug")));
    // Either flag will do, as both wake a waiting host, which then finds the end of file by
    // reading.
    EXPECT_TRUE(revents(fd) & (POLLIN | POLLHUP));
    // Removes signals that may be left over, so the next read can reach the end of file.
    while (::read(fd, buf, sizeof buf) > 0) {
    }
    EXPECT_EQ(::read(fd, buf, sizeof buf), 0);
    EXPECT_EQ(bus.sim.openReadiness(path), -1) << "not listed";
    ASSERT_TRUE(bus.sim.execute(QStringLiteral("replug")));
    ASSERT_TRUE(bus.sim.execute(QStringLiteral("notify 0x42 1")));
    // The device is back and has just sent a report, yet the old descriptor still reads end of
    // file.
    EXPECT_EQ(::read(fd, buf, sizeof buf), 0);
    const int again = bus.sim.openReadiness(path);
    ASSERT_GE(again, 0);
    ASSERT_TRUE(bus.sim.execute(QStringLiteral("notify 0x42 2")));
    EXPECT_TRUE(revents(again) & POLLIN);
    ::close(fd);
    ::close(again);
    // A writer whose reader was closed is dropped at the next signal, without SIGPIPE.
    ::close(other);
    // Closed readers are noticed only when their own device signals, so both devices must send
    // something before the count can reach 0.
    ASSERT_TRUE(bus.sim.execute(QStringLiteral("@1 volume 3")));
    ASSERT_TRUE(bus.sim.execute(QStringLiteral("@0 volume 3")));
    EXPECT_EQ(bus.sim.readinessCount(), 0);
}

TEST(HidSimulatorBus, NextStepDueTellsTheControlThreadWhenToLook) {
    Bus bus;
    // -1 means that no step is pending, so there is no time to wait for.
    EXPECT_EQ(bus.sim.nextStepDue(), -1);
    bus.nowMs = 1000;
    ASSERT_TRUE(bus.sim.execute(QStringLiteral("bus-reset 500")));
    // The next step is the device leaving, so the 500 ms it will stay away do not count yet.
    EXPECT_EQ(bus.sim.nextStepDue(), 1000 + HidSimulator::busResetLeaveMs);
}
