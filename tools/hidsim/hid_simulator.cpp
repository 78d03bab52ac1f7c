/*
 * Simulates a bus of HID devices inside a host program, which lists, opens, reads and writes them
 * through integer handles. Text commands from a control channel drive the devices: poll reads the
 * lines, execute acts on them, and delayed actions wait in a step list until a later poll finds
 * them due. The host learns of input through socket descriptors that are signalled when a device
 * has data and closed when it leaves. A generation number per device, raised at unplug, ties
 * handles, descriptors and delayed steps to one stay on the bus.
 */
#include "hidsim/hid_simulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A steady clock is used because step due times are compared with it, and a change of the wall
// clock must not fire or delay them.
int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Returns false so that a caller can report and leave in one return statement. A null error
// pointer discards the text.
bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// Decimal, or hexadecimal with "0x" (no octal surprises for "010").
bool parseNumber(const QString& text, int64_t* out) {
    bool ok = false;
    int64_t v = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = text.mid(2).toLongLong(&ok, 16);
    else
        v = text.toLongLong(&ok, 10);
    // The output is written only on success. As worked cases, "0x10" gives 16 and "010" gives 10.
    if (ok && out) *out = v;
    return ok;
}

// Both bounds are inclusive. On failure the output keeps its former value, which lets callers
// preset a default for an optional argument.
bool parseInRange(const QString& text, int64_t lo, int64_t hi, const char* what, int* out, QString* error) {
    int64_t v = 0;
    if (!parseNumber(text, &v)) return fail(error, QStringLiteral("not a number for %1: \"%2\"").arg(what, text));
    if (v < lo || v > hi)
        return fail(error, QStringLiteral("%1 must be %2 to %3: %4").arg(what).arg(lo).arg(hi).arg(v));
    *out = static_cast<int>(v);
    return true;
}

// Appends to the output, and a start index past the end succeeds with nothing added. On failure
// the bytes parsed so far remain in the vector, so callers must discard it.
bool parseBytes(const QStringList& args, qsizetype from, std::vector<uint8_t>* out, QString* error) {
    for (qsizetype i = from; i < args.size(); ++i) {
        int b = 0;
        if (!parseInRange(args[i], 0, 255, "byte", &b, error)) return false;
        out->push_back(static_cast<uint8_t>(b));
    }
    return true;
}

QString devicePath(int index) { return QStringLiteral("/dev/hidsim%1").arg(index); }

}  // namespace

// An empty clock falls back to the steady one; passing another lets the caller control when steps
// become due.
HidSimulator::HidSimulator(Clock clock) : _clock(clock ? std::move(clock) : Clock(steadyMs)) {}

// Closes the writing ends kept here. The reading ends were handed to the host, which has to close
// them itself.
HidSimulator::~HidSimulator() {
    if (_controlFd >= 0) ::close(_controlFd);
    for (const Reader& r : _readers) ::close(r.fd);
}

// The pointer goes into the device vector, so it must not be kept across a call that adds devices.
HidSimulator::Device* HidSimulator::device(int index) {
    return index >= 0 && index < static_cast<int>(_devices.size()) ? &_devices[static_cast<size_t>(index)] : nullptr;
}

// Works as all or nothing: if the second of two entries is bad, the first is removed again. Empty
// entries, as in "vrm40,,neck-usb", are skipped.
bool HidSimulator::addDevices(const QString& list, QString* error) {
    const size_t before = _devices.size();
    for (const QString& raw : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty()) continue;
        if (!addOne(entry, error)) {
            _devices.resize(before);
            return false;
        }
    }
    return true;
}

QString HidSimulator::entryName(const ProductIdentity& product) {
    // "tkvrm20x" and "lumenfall" give "tk-vrm20x-lumenfall".
    QString name = QStringLiteral("tk-") + enumName(product.model).mid(2);
    if (product.isEdition()) name += QLatin1Char('-') + enumName(product.region);
    return name;
}

// The prefix is optional and case is ignored, so "VRM40" and "tk-vrm40" find the same product.
// Returns null when no product has that name.
const ProductIdentity* HidSimulator::productOfEntry(const QString& entry) {
    QString name = entry.trimmed().toLower();
    if (!name.startsWith(QLatin1String("tk-"))) name.prepend(QLatin1String("tk-"));
    for (const ProductIdentity& p : productIdentities())
        if (entryName(p).toLower() == name) return &p;
    return nullptr;
}

QString HidSimulator::entryNames() {
    QStringList names;
    for (const ProductIdentity& p : productIdentities()) names << entryName(p);
    return names.join(QStringLiteral(", ")) + QStringLiteral(", each with an optional :serial, neck-usb");
}

// Builds the device completely, with its callbacks, before appending it. Nothing is added on
// failure, which addDevices relies on for its rollback.
bool HidSimulator::addOne(const QString& entry, QString* error) {
    // The position the device will take once appended. The callbacks capture this index and not a
    // pointer to the entry, because growth of the vector moves the entries.
    const int index = static_cast<int>(_devices.size());
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    QString name = (colon < 0 ? entry : entry.left(colon)).trimmed().toLower();
    const QString serial = colon < 0 ? QString() : entry.mid(colon + 1).trimmed();
    Device d;
    // Stored as typed apart from case and spaces, so the prefix may be absent. The selector in
    // execute allows for that by comparing names without it.
    d.name = name;
    if (name == QLatin1String("neck-usb")) {
        if (colon >= 0) return fail(error, QStringLiteral("neck-usb takes no serial number: \"%1\"").arg(entry));
        auto n = VirtualUsbNeckspeaker::create(devicePath(index));
        // The raw pointer stays valid after the move below, since that transfers ownership and
        // leaves the object where it is.
        d.firmware = &n->firmware;
        d.device = std::move(n);
    } else {
        const ProductIdentity* product = productOfEntry(name);
        if (!product)
            return fail(error, QStringLiteral("unknown device \"%1\" (%2)").arg(entry, entryNames()));
        // An edition no version reply names replies as its model's own; run-hidsim.sh marks it in the
        // application's stored list (corvane_hidsim_seed).
        VirtualTransmitter::Profile profile = VirtualTransmitter::Profile::vrm20xCommon;
        switch (product->model) {
            case Model::tkvrm20: profile = VirtualTransmitter::Profile::vrm20; break;
            case Model::tkvrm20x: profile = VirtualTransmitter::Profile::vrm20xCommon; break;
            case Model::tkvrm40: profile = VirtualTransmitter::Profile::vrm40; break;
        }
        QString sn = serial;
        // A default serial is made only when the entry has no colon: at index 0 it is SIM40-0001.
        // Writing "vrm40:" therefore asks for a device with an empty serial.
        if (sn.isEmpty() && colon < 0 && profile == VirtualTransmitter::Profile::vrm40)
            sn = QStringLiteral("SIM40-%1").arg(index + 1, 4, 10, QLatin1Char('0'));
        auto t = VirtualTransmitter::create(profile, devicePath(index), sn);
        // A negative reply code, which cannot be held in the byte, is sent as 0.
        t->editionByte = static_cast<uint8_t>(std::max(product->versionReplyCode, 0));
        d.product = product;
        d.transmitter = t.get();
        d.firmware = &t->firmware;
        // A TK-VRM40 reports flashing its HDMI and Bluetooth chips after their images.
        if (profile == VirtualTransmitter::Profile::vrm40) t->firmware.script.flashTargets = {6, 7};
        d.device = std::move(t);
    }
    d.firmware->onImageReceived = [this, index](const FirmwareResponder::Image& image) {
        // The handler is looked up when the event occurs, so it may be set after the devices have
        // been added.
        if (!onInfo) return;
        const int64_t total = static_cast<int64_t>(image.data.size());
        onInfo(QStringLiteral("@%1 firmware target %2: %3 bytes in %4 blocks (expected %5), md5 %6, %7")
                   .arg(index)
                   .arg(image.target)
                   .arg(total)
                   .arg(image.blocks.size())
                   .arg(image.expectedTotal)
                   .arg(image.md5Matches() ? QStringLiteral("ok") : QStringLiteral("MISMATCH"))
                   .arg(image.statusResult < 0 ? QStringLiteral("no status")
                                               : QStringLiteral("status %1").arg(image.statusResult)));
    };
    d.firmware->onImageStarted = [this, index](const FirmwareResponder::Image& image) {
        if (!onInfo) return;
        onInfo(QStringLiteral("@%1 firmware start target %2: version %3, %4 payload bytes")
                   .arg(index)
                   .arg(image.target)
                   .arg(QString::fromLatin1(reinterpret_cast<const char*>(image.version.data()), 3))
                   .arg(image.length));
    };
    // The images since the previous reboot request, and how many of them matched their digest: a run that truly
    // succeeded ends with a reboot request after its images, every one md5 ok.
    d.firmware->onRebootReceived = [this, index, fw = d.firmware, from = std::make_shared<size_t>(0)](int value) {
        // The starting point is shared state because the lambda cannot modify its own captures.
        // With two images at the first reboot the count is 2 and the mark moves to 2; a third
        // image makes the next count 1. The min keeps the subtraction from wrapping if the list
        // has become shorter than the mark.
        const auto& images = fw->images();
        const size_t count = images.size() - std::min(*from, images.size());
        const auto ok = std::count_if(images.begin() + static_cast<std::ptrdiff_t>(images.size() - count), images.end(),
                                      [](const FirmwareResponder::Image& i) { return i.md5Matches(); });
        *from = images.size();
        if (onInfo)
            onInfo(QStringLiteral("@%1 firmware reboot request [%2] after %3 images, %4 md5 ok")
                       .arg(index)
                       .arg(value)
                       .arg(count)
                       .arg(ok));
    };
    // Leaving the bus mid-transfer is a real unplug: off the list too, so the application does not reopen it.
    d.firmware->unplug = [this, index] { unplug(index); };
    // Connects the device to its readiness descriptors: new input wakes the readers, and leaving
    // the bus hangs them up.
    d.device->addObserver({[this, index] { signalReaders(index); }, [this, index] { hangUpReaders(index); }});
    // Nothing reads the record of requests here, and it would grow in the host program's heap for good.
    d.device->setRecording(false);
    // A full input queue drops what the device sends next, as a hidraw node's ring does.
    d.device->setOutgoingFilter([this, index, dev = d.device.get()](const Frame&) { return room(index, *dev); });
    _devices.push_back(std::move(d));
    return true;
}

// Zero for either id matches every value. The results are device indices, not handles, and
// unplugged devices are left out.
std::vector<int> HidSimulator::enumerate(uint16_t vendorId, uint16_t productId) const {
    std::vector<int> out;
    for (size_t i = 0; i < _devices.size(); ++i) {
        const Device& d = _devices[i];
        if (!d.listed) continue;
        const auto& id = d.device->identity();
        if (vendorId != 0 && id.vendorId != vendorId) continue;
        if (productId != 0 && id.productId != productId) continue;
        out.push_back(static_cast<int>(i));
    }
    return out;
}

// Returns -1 for an unplugged device too, so its path looks absent until a replug.
int HidSimulator::findListed(const QString& path) const {
    for (size_t i = 0; i < _devices.size(); ++i)
        if (_devices[i].listed && _devices[i].device->identity().path == path) return static_cast<int>(i);
    return -1;
}

// Returns a handle, or 0 on failure with errno set. Several handles may refer to one device; they
// share its input queue.
int HidSimulator::open(const QString& path, QString* error) {
    const int index = findListed(path);
    if (index < 0) {
        fail(error, QStringLiteral("No such device: %1").arg(path));
        // Set after the message is built, so that the string work cannot overwrite it.
        errno = ENOENT;
        return 0;
    }
    if (_devices[static_cast<size_t>(index)].openDenied) {
        fail(error, QStringLiteral("Permission denied"));
        errno = EACCES;
        return 0;
    }
    const int id = _nextHandle++;
    // Remembering the generation keeps this handle dead after an unplug, even when the same device
    // comes back at the same path.
    _handles[id] = Handle{index, _devices[static_cast<size_t>(index)].generation};
    return id;
}

// Answers for a handle whose device has been unplugged as well; only an unknown or closed handle
// gives -1.
int HidSimulator::deviceOf(int handle) const {
    const auto it = _handles.find(handle);
    return it == _handles.end() ? -1 : it->second.device;
}

// A handle opened at generation 0 dies when unplug raises it to 1. A replug lists the device again
// but leaves the generation at 1, so the host has to open a new handle.
bool HidSimulator::alive(int handle) const {
    const auto it = _handles.find(handle);
    if (it == _handles.end()) return false;
    const Device& d = _devices[static_cast<size_t>(it->second.device)];
    return d.listed && d.generation == it->second.generation && d.device->plugged();
}

// Tells whether one more report fits in the input queue, and counts a dropped report when it does
// not. Call it once per report about to be sent, or the count will be wrong.
bool HidSimulator::room(ptrdiff_t index, const VirtualDevice& device) {
    if (device.pendingReads() < inputQueueReports) return true;
    ++_devices[static_cast<size_t>(index)].droppedReports;
    return false;
}

int HidSimulator::read(int handle, uint8_t* buffer, size_t length) {
    if (!alive(handle)) return -1;
    // The alive check must come first: indexing the map with an unknown handle would insert an
    // entry for it.
    return _devices[static_cast<size_t>(_handles[handle].device)].device->hostRead(buffer, length);
}

int HidSimulator::write(int handle, const uint8_t* data, size_t length) {
    if (!alive(handle)) return -1;
    return _devices[static_cast<size_t>(_handles[handle].device)].device->hostWrite(data, length);
}

// Closing an unknown or already closed handle does nothing.
void HidSimulator::close(int handle) { _handles.erase(handle); }

// Returns a descriptor that becomes readable when the device has input, or -1 on failure, as 0 is
// a valid descriptor. The caller owns it. It carries wake-up bytes, not reports, which still come
// through read.
int HidSimulator::openReadiness(const QString& path, QString* error) {
    const int index = findListed(path);
    if (index < 0) {
        fail(error, QStringLiteral("No such device: %1").arg(path));
        errno = ENOENT;
        return -1;
    }
    if (_devices[static_cast<size_t>(index)].openDenied) {
        fail(error, QStringLiteral("Permission denied"));
        errno = EACCES;
        return -1;
    }
    // A socket pair: the writer sends without SIGPIPE, and closing it gives the reader end-of-file (hang-up).
    int sv[2];
    // Non-blocking ends keep a slow reader from stalling the simulator, and close-on-exec keeps
    // them out of programs the host starts.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sv) != 0) {
        fail(error, QStringLiteral("socketpair: %1").arg(qt_error_string(errno)));
        return -1;
    }
    ::shutdown(sv[0], SHUT_WR);
    _readers.push_back(Reader{index, _devices[static_cast<size_t>(index)].generation, sv[1]});
    // Input that arrived before this descriptor existed signalled nobody here, so without this the
    // host could wait although a report is ready.
    if (_devices[static_cast<size_t>(index)].device->pendingReads() > 0) signalReaders(index);
    return sv[0];
}

// Sends one byte to each descriptor of the device's current generation. A full socket buffer is no
// error, because the unread bytes already make the descriptor readable; other send failures drop
// the reader.
void HidSimulator::signalReaders(int index) {
    const uint64_t generation = _devices[static_cast<size_t>(index)].generation;
    for (auto it = _readers.begin(); it != _readers.end();) {
        if (it->device == index && it->generation == generation &&
            ::send(it->fd, "i", 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // The reading end was closed by the host.
            ::close(it->fd);
            // Erasing yields the next element, so the loop must not advance again.
            it = _readers.erase(it);
            continue;
        }
        ++it;
    }
}

// Closes the writing ends for the device whatever their generation, so that the host sees
// end-of-file once it has drained the bytes already sent.
void HidSimulator::hangUpReaders(int index) {
    for (auto it = _readers.begin(); it != _readers.end();) {
        if (it->device != index) {
            ++it;
            continue;
        }
        ::close(it->fd);
        it = _readers.erase(it);
    }
}

// Gives the earliest due time on the simulator's clock, or -1 when no step waits. The list is
// unsorted, so all of it is searched.
int64_t HidSimulator::nextStepDue() const {
    int64_t due = -1;
    for (const TimedStep& s : _steps)
        if (due < 0 || s.due < due) due = s.due;
    return due;
}

void HidSimulator::unplug(int index) {
    Device& d = _devices[static_cast<size_t>(index)];
    // A repeated unplug must not raise the generation again, because a pending bus-reset step
    // compares it to decide whether to bring the device back.
    if (!d.listed) return;
    // The listing and generation change before the device is told, so observers that run during
    // its unplug already find the old handles dead.
    d.listed = false;
    ++d.generation;
    d.device->unplug();  // hangs up its readiness descriptors
}

// Ends with the device listed whether or not it was before. Handles from the earlier stay remain
// dead, since the generation was raised by this unplug or a previous one.
void HidSimulator::replug(int index) {
    Device& d = _devices[static_cast<size_t>(index)];
    unplug(index);  // a replug of a listed device is an unplug and plug-in between two looks at the bus
    d.device->replug();
    d.listed = true;
}

// Queues the departure and, once that has happened, the return. While the host has unread input
// the step queues itself again 10 ms later, until the deadline. Each step captures the index and
// looks the device up afresh.
void HidSimulator::leaveBus(int index, uint64_t generation, int64_t due, int64_t deadline, int goneMs) {
    _steps.push_back({due, [this, index, generation, deadline, goneMs] {
        Device& dev = _devices[static_cast<size_t>(index)];
        if (dev.generation != generation || !dev.listed) return;  // unplugged meanwhile: nothing to reset
        // Leave only once the host has read the notification (or at the deadline without a read).
        if (dev.device->pendingReads() > 0 && now() < deadline) {
            leaveBus(index, generation, now() + 10, deadline, goneMs);
            return;
        }
        unplug(index);
        // Suppose the departure raises the generation from 4 to 5. If the user replugs and unplugs
        // by hand before the return is due, it is 6, and the pending return leaves the device
        // alone.
        const uint64_t away = dev.generation;
        _steps.push_back({now() + goneMs, [this, index, away] {
            // Only the episode that took the device off brings it back.
            const Device& back = _devices[static_cast<size_t>(index)];
            if (!back.listed && back.generation == away) replug(index);
        }});
    }});
}

// Accepts an existing FIFO or plain file, and creates a FIFO for the owner alone when the path
// does not exist. Calling it again switches to the new channel.
bool HidSimulator::openControl(const QString& path, QString* error) {
    const QByteArray p = path.toLocal8Bit();
    struct stat st {};
    // The file type decides the open flags below, so a newly created FIFO is examined a second
    // time to fill the structure.
    if (::stat(p.constData(), &st) != 0) {
        if (errno != ENOENT || ::mkfifo(p.constData(), 0600) != 0)
            return fail(error, QStringLiteral("cannot create the control FIFO %1: %2").arg(path, qt_error_string(errno)));
        if (::stat(p.constData(), &st) != 0)
            return fail(error, QStringLiteral("cannot open the control channel %1: %2").arg(path, qt_error_string(errno)));
    }
    // A FIFO is opened for reading and writing so it never reports end-of-file between two writers.
    const int flags = (S_ISFIFO(st.st_mode) ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    // Opened without blocking, as poll must return when no command is waiting.
    const int fd = ::open(p.constData(), flags);
    if (fd < 0) return fail(error, QStringLiteral("cannot open the control channel %1: %2").arg(path, qt_error_string(errno)));
    // The former channel is given up only after the new one has opened, so a failed call leaves it
    // in use.
    if (_controlFd >= 0) ::close(_controlFd);
    _controlFd = fd;
    _controlIsFifo = S_ISFIFO(st.st_mode);
    // Half a line left from the former channel must not be joined to the first line of the new
    // one.
    _controlBuffer.clear();
    return true;
}

// Commands are read before steps run, so a step that a command makes due at once is handled in the
// same call.
void HidSimulator::poll() {
    readControl();
    runDueSteps();
}

// Gathers bytes into lines and executes each complete one. An unfinished line stays in the buffer:
// "volume 1" followed in a later read by "0" and a newline runs as "volume 10".
void HidSimulator::readControl() {
    if (_controlFd < 0) return;
    // The lines of each chunk run before the next is read, and at most 64 KiB is read per call, so a fast writer
    // neither grows the buffer (it lives in the host program's heap) nor holds the lock for good.
    char chunk[4096];
    for (int i = 0; i < 16; ++i) {
        const ssize_t n = ::read(_controlFd, chunk, sizeof chunk);
        if (n <= 0) break;  // nothing more for now (EAGAIN), or the end of a plain file so far
        _controlBuffer.append(chunk, static_cast<qsizetype>(n));
        qsizetype from = 0, nl;
        while ((nl = _controlBuffer.indexOf('\n', from)) >= 0) {
            const QString line = QString::fromUtf8(_controlBuffer.constData() + from, nl - from);
            from = nl + 1;
            QString error;
            // A failing line is reported and the ones after it still run.
            if (!execute(line, &error) && onError) onError(QStringLiteral("\"%1\": %2").arg(line.trimmed(), error));
        }
        // Removes the executed lines together after the loop, leaving the unfinished tail at the
        // front.
        _controlBuffer.remove(0, from);
        // No command is this long: a writer that never ends its line is not allowed to grow the buffer forever.
        if (_controlBuffer.size() > 65536) {
            _controlBuffer.clear();
            if (onError) onError(QStringLiteral("control line longer than 64 KiB dropped"));
        }
    }
    // Gives the memory back once nothing is pending, as the buffer counts toward the host
    // program's heap.
    if (_controlBuffer.isEmpty()) _controlBuffer.squeeze();
}

void HidSimulator::runDueSteps() {
    // One reading of the clock decides for the whole pass. A step queued by a running step goes
    // into the member list and waits for the next call, even if it is already due.
    const int64_t t = now();
    // Steps may add steps; take the due ones out first.
    std::vector<TimedStep> due;
    for (auto it = _steps.begin(); it != _steps.end();) {
        if (it->due <= t) {
            due.push_back(std::move(*it));
            it = _steps.erase(it);
        } else {
            ++it;
        }
    }
    // Steps are stored in the order queued, not by time. The stable sort keeps that order for
    // steps with equal due times.
    std::stable_sort(due.begin(), due.end(), [](const TimedStep& a, const TimedStep& b) { return a.due < b.due; });
    for (auto& s : due) s.run();
}

// Runs one command line and returns false with a message if it is not accepted. Blank lines and
// lines starting with # count as success. The commands check the argument count before reading an
// argument, which keeps the list accesses in range.
bool HidSimulator::execute(const QString& rawLine, QString* error) {
    QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) return true;
    QStringList args = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    // Optional "@<index>" or "@<name>" (the first device of that entry name); default the first device.
    int index = 0;
    // Taking the selector out leaves the command at position 0, with or without one. So "@1 volume
    // 20" and "volume 20" are parsed alike from here on.
    if (args.first().startsWith(QLatin1Char('@'))) {
        const QString sel = args.takeFirst().mid(1).toLower();
        int64_t n = 0;
        // A selector that reads as a number is taken as an index, and out of range becomes -1,
        // which is reported below.
        if (parseNumber(sel, &n)) {
            index = n >= 0 && n < static_cast<int64_t>(_devices.size()) ? static_cast<int>(n) : -1;
        } else {
            // Comparing without the prefix lets "@vrm40" find a device added as "tk-vrm40", and
            // the reverse. The loop stops at the first match.
            const QString bare = sel.startsWith(QLatin1String("tk-")) ? sel.mid(3) : sel;
            index = -1;
            for (size_t i = 0; i < _devices.size() && index < 0; ++i) {
                const QString& name = _devices[i].name;
                if (name == sel || (name.startsWith(QLatin1String("tk-")) ? name.mid(3) : name) == bare)
                    index = static_cast<int>(i);
            }
        }
        if (index < 0) return fail(error, QStringLiteral("no device @%1").arg(sel));
        if (args.isEmpty()) return fail(error, QStringLiteral("missing command"));
    }
    Device* d = device(index);
    if (!d) return fail(error, QStringLiteral("no device to act on"));

    const QString cmd = args.first().toLower();
    // Counts the arguments after the command word, so the last one is at position argc.
    const auto argc = args.size() - 1;
    auto needArgs = [&](qsizetype lo, qsizetype hi) {
        if (argc >= lo && argc <= hi) return true;
        return fail(error, QStringLiteral("%1: wrong number of arguments").arg(cmd));
    };
    // Gives null and sets the error for a device without a transmitter, such as neck-usb.
    auto transmitter = [&]() -> VirtualTransmitter* {
        if (!d->transmitter) fail(error, QStringLiteral("%1: only a transmitter does that").arg(cmd));
        return d->transmitter;
    };
    int v = 0;

    if (cmd == QLatin1String("volume") || cmd == QLatin1String("sound-mode") || cmd == QLatin1String("battery") ||
        cmd == QLatin1String("link")) {
        VirtualTransmitter* t = transmitter();
        if (!t || !needArgs(1, 1) || !parseInRange(args[1], 0, 255, "value", &v, error)) return false;
        if (cmd == QLatin1String("volume")) t->changeVolume(v);
        else if (cmd == QLatin1String("sound-mode")) t->changeSoundMode(v);
        else if (cmd == QLatin1String("battery")) t->changeBattery(v);
        else t->changeLink(v);
        return true;
    }
    if (cmd == QLatin1String("low-battery")) {
        VirtualTransmitter* t = transmitter();
        if (!t || !needArgs(0, 0)) return false;
        // Shorthand for "battery 3".
        t->changeBattery(3);
        return true;
    }
    if (cmd == QLatin1String("selector")) {
        VirtualTransmitter* t = transmitter();
        if (!t || !needArgs(1, 1)) return false;
        static const QStringList names{QStringLiteral("usb"), QStringLiteral("hdmi"), QStringLiteral("tv"),
                                       QStringLiteral("bluetooth")};
        // The position in the list is the value sent: usb is 0, hdmi 1, tv 2 and bluetooth 3.
        // Other words must be numbers.
        const qsizetype named = names.indexOf(args[1].toLower());
        if (named >= 0) v = static_cast<int>(named);
        else if (!parseInRange(args[1], 0, 255, "selector", &v, error)) return false;
        t->changeSelector(v);
        return true;
    }
    if (cmd == QLatin1String("radio-not-ready")) {
        VirtualTransmitter* t = transmitter();
        if (!t || !needArgs(1, 1) || !parseInRange(args[1], 0, 1000, "count", &v, error)) return false;
        t->radioNotReadyReplies = v;
        return true;
    }
    if (cmd == QLatin1String("status")) {
        VirtualTransmitter* t = transmitter();
        std::vector<uint8_t> value;
        // The limit of 59 includes the status id, leaving up to 58 value bytes. With the id alone
        // the value is empty.
        if (!t || !needArgs(1, 59) || !parseInRange(args[1], 0, 255, "status id", &v, error) ||
            !parseBytes(args, 2, &value, error))
            return false;
        t->notifyStatus(v, value);
        return true;
    }
    if (cmd == QLatin1String("notify")) {
        std::vector<uint8_t> payload;
        // The count includes the code, so at most 59 payload bytes follow it.
        if (!needArgs(1, 60) || !parseInRange(args[1], 0, 255, "code", &v, error) ||
            !parseBytes(args, 2, &payload, error))
            return false;
        d->device->sendFrame(v, payload);
        return true;
    }
    if (cmd == QLatin1String("raw")) {
        std::vector<uint8_t> bytes;
        if (!needArgs(1, 1024) || !parseBytes(args, 1, &bytes, error)) return false;
        // The queue limit is applied here directly, with the index recovered from the device's
        // position in the vector. When the queue is full the report is counted as dropped, and the
        // command still succeeds.
        if (room(d - _devices.data(), *d->device)) d->device->sendRaw(std::move(bytes));
        return true;
    }
    if (cmd == QLatin1String("unplug") || cmd == QLatin1String("replug")) {
        if (!needArgs(0, 0)) return false;
        if (cmd == QLatin1String("unplug")) unplug(index);
        else replug(index);
        return true;
    }
    if (cmd == QLatin1String("bus-reset")) {
        int goneMs = static_cast<int>(busResetDefaultGoneMs);
        if (!needArgs(0, 1) || (argc == 1 && !parseInRange(args[1], 0, 600000, "gone-ms", &goneMs, error)))
            return false;
        // Resetting an unplugged device is refused, as there is no stay on the bus to end.
        if (!d->listed) return fail(error, QStringLiteral("bus-reset: the device is unplugged"));
        d->device->sendFrame(0x03);
        // The departure is tried after the leave delay and, while this notification or other input
        // is unread, put off for up to 1000 ms more.
        leaveBus(index, d->generation, now() + busResetLeaveMs, now() + busResetLeaveMs + 1000, goneMs);
        return true;
    }
    if (cmd == QLatin1String("deny-open")) {
        if (!needArgs(1, 1)) return false;
        const QString how = args[1].toLower();
        if (how != QLatin1String("on") && how != QLatin1String("off"))
            return fail(error, QStringLiteral("deny-open: on or off"));
        // Affects later opens only; handles that are already open keep working.
        d->openDenied = how == QLatin1String("on");
        return true;
    }
    if (cmd == QLatin1String("fail-writes")) {
        if (!needArgs(1, 1) || !parseInRange(args[1], -1, 1000000, "count", &v, error)) return false;
        d->device->failWrites(v);
        return true;
    }
    // The whole prefix is handed over, so an unknown name starting with it is rejected there.
    if (cmd.startsWith(QLatin1String("fw-"))) return executeFirmware(*d, cmd, args, error);
    if (cmd == QLatin1String("drop")) {
        int code = 0;
        // The count is optional: "drop 5" applies to one frame with code 5, "drop 5 3" to three.
        v = 1;
        if (!needArgs(1, 2) || !parseInRange(args[1], 0, 255, "code", &code, error) ||
            (argc == 2 && !parseInRange(args[2], 1, 1000000, "count", &v, error)))
            return false;
        d->device->dropFrames(code, v);
        return true;
    }
    return fail(error, QStringLiteral("unknown command \"%1\"").arg(cmd));
}

// The firmware responder's script and its manual actions (see docs/hidsim.md).
bool HidSimulator::executeFirmware(Device& d, const QString& cmd, const QStringList& args, QString* error) {
    // Arguments are parsed into locals first and the script is changed afterwards, so a rejected
    // command leaves the script as it was.
    FirmwareResponder& fw = *d.firmware;
    auto& script = fw.script;
    const auto argc = args.size() - 1;
    auto needArgs = [&](qsizetype lo, qsizetype hi) {
        if (argc >= lo && argc <= hi) return true;
        return fail(error, QStringLiteral("%1: wrong number of arguments").arg(cmd));
    };
    // A missing argument reads as an empty word, so callers can compare it without checking the
    // count.
    auto word = [&](qsizetype i) { return i <= argc ? args[i].toLower() : QString(); };
    // A target argument: a number 0..7 or "same" (the announced one).
    auto target = [&](qsizetype i, std::optional<int>* out) {
        // Leaving the argument out means the same as "same", and both are stored as an empty
        // optional.
        if (i > argc || word(i) == QLatin1String("same")) {
            out->reset();
            return true;
        }
        int v = 0;
        if (!parseInRange(args[i], 0, 255, "target", &v, error)) return false;
        *out = v;
        return true;
    };
    int v = 0;
    if (cmd == QLatin1String("fw-start") || cmd == QLatin1String("fw-reboot")) {
        if (!needArgs(1, 1)) return false;
        const QString w = word(1);
        if (w != QLatin1String("answer") && w != QLatin1String("silent"))
            return fail(error, QStringLiteral("%1: answer or silent").arg(cmd));
        (cmd == QLatin1String("fw-start") ? script.answerStart : script.answerReboot) = w == QLatin1String("answer");
        return true;
    }
    if (cmd == QLatin1String("fw-md5")) {
        if (!needArgs(1, 1)) return false;
        const QString w = word(1);
        if (w != QLatin1String("check") && w != QLatin1String("ignore"))
            return fail(error, QStringLiteral("fw-md5: check or ignore"));
        script.checkDigest = w == QLatin1String("check");
        return true;
    }
    if (cmd == QLatin1String("fw-request")) {
        if (!needArgs(1, 3)) return false;
        const QString mode = word(1);
        if (mode == QLatin1String("none")) {
            // The word none takes no further arguments, so the general limit of three is narrowed
            // here.
            if (!needArgs(1, 1)) return false;
            script.requestData = false;
            return true;
        }
        if (mode != QLatin1String("stream") && mode != QLatin1String("block"))
            return fail(error, QStringLiteral("fw-request: stream, block or none"));
        // An omitted length keeps the current one, whereas an omitted target goes back to the
        // announced one.
        int length = script.requestLength;
        std::optional<int> t;
        if (argc >= 2 && !parseInRange(args[2], 0, 255, "length", &length, error)) return false;
        if (!target(3, &t)) return false;
        script.requestData = true;
        script.streaming = mode == QLatin1String("stream");
        script.requestLength = length;
        script.requestTarget = t;
        return true;
    }
    if (cmd == QLatin1String("fw-status")) {
        if (!needArgs(1, 2)) return false;
        if (word(1) == QLatin1String("off")) {
            if (!needArgs(1, 1)) return false;
            script.sendStatus = false;
            return true;
        }
        std::optional<int> t;
        if (!parseInRange(args[1], 0, 255, "result", &v, error) || !target(2, &t)) return false;
        script.sendStatus = true;
        script.statusResult = v;
        script.statusTarget = t;
        return true;
    }
    if (cmd == QLatin1String("fw-flash")) {
        if (!needArgs(1, 8)) return false;
        // A set removes duplicates, so "fw-flash 6 7 6" stores 6 and 7. For off it stays empty,
        // which clears the list.
        std::set<int> targets;
        if (word(1) != QLatin1String("off")) {
            for (qsizetype i = 1; i <= argc; ++i) {
                if (!parseInRange(args[i], 0, 255, "target", &v, error)) return false;
                targets.insert(v);
            }
        } else if (!needArgs(1, 1)) {
            return false;
        }
        script.flashTargets = std::move(targets);
        return true;
    }
    if (cmd == QLatin1String("fw-total")) {
        // Totals are kept per target, and off removes the entry for this one alone.
        int t = 0;
        if (!needArgs(2, 2) || !parseInRange(args[1], 0, 255, "target", &t, error)) return false;
        if (word(2) == QLatin1String("off")) {
            script.totals.erase(t);
            return true;
        }
        // Parsed as 64 bits without an upper limit, since a byte count need not fit an int.
        int64_t bytes = 0;
        if (!parseNumber(args[2], &bytes) || bytes < 0)
            return fail(error, QStringLiteral("fw-total: not a byte count: \"%1\"").arg(args[2]));
        script.totals[t] = bytes;
        return true;
    }
    if (cmd == QLatin1String("fw-unplug-after")) {
        if (!needArgs(1, 1)) return false;
        if (word(1) == QLatin1String("off")) {
            script.unplugAfterBlocks = -1;
            return true;
        }
        if (!parseInRange(args[1], 0, 100000000, "blocks", &v, error)) return false;
        // With 10 blocks received so far, an argument of 5 sets the mark at 15.
        script.unplugAfterBlocks = fw.blockCount() + v;  // counted from now
        return true;
    }
    if (cmd == QLatin1String("fw-fail-write-after")) {
        if (!needArgs(1, 1)) return false;
        if (word(1) == QLatin1String("off")) {
            script.failWriteAfterBlocks = -1;
            return true;
        }
        if (!parseInRange(args[1], 0, 100000000, "blocks", &v, error)) return false;
        // Uses the same counting as fw-unplug-after: an argument of 0 sets the mark at the current
        // block count.
        script.failWriteAfterBlocks = fw.blockCount() + v;  // counted from now
        return true;
    }
    // Manual frames, whatever the script says.
    if (cmd == QLatin1String("fw-send-request")) {
        int code = 0, t = 0, length = 0;
        if (!needArgs(3, 3) || !parseInRange(args[1], 0, 255, "code", &code, error) ||
            !parseInRange(args[2], 0, 255, "target", &t, error) || !parseInRange(args[3], 0, 255, "length", &length, error))
            return false;
        // Either notation is accepted, so 98 equals 0x62. The code chooses the last argument of
        // the request: 0x62 passes false and 0x65 passes true.
        if (code != 0x62 && code != 0x65) return fail(error, QStringLiteral("fw-send-request: code 0x62 or 0x65"));
        fw.requestData(t, length, code == 0x65);
        return true;
    }
    if (cmd == QLatin1String("fw-send-status")) {
        int t = 0;
        if (!needArgs(2, 2) || !parseInRange(args[1], 0, 255, "target", &t, error) ||
            !parseInRange(args[2], 0, 255, "result", &v, error))
            return false;
        fw.sendStatus(t, v);
        return true;
    }
    if (cmd == QLatin1String("fw-send-flash")) {
        if (!needArgs(1, 1) || !parseInRange(args[1], 0, 255, "percent", &v, error)) return false;
        fw.sendFlashProgress(v);
        return true;
    }
    return fail(error, QStringLiteral("unknown command \"%1\"").arg(cmd));
}
