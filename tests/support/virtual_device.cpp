/*
 * Plays the device end of a HID session through hostWrite() and hostRead(). A written report is
 * parsed, matched against the key counter, recorded, then passed to the handler for its code or to
 * handleRequest(). Answers go through sendFrame() and push() into the input queue. Observers are
 * notified within the same call, so a host may re-enter the device before its write returns.
 */
#include "support/virtual_device.h"

#include <algorithm>
#include <cstring>

#include "model/protocol/protocol_constants.h"
#include "model/protocol/protocol_key.h"

namespace {
constexpr int kAuthRequest = 0x01;
constexpr int kFirmwareData = 0x63;
}  // namespace

VirtualDevice::VirtualDevice(Identity identity) : _identity(std::move(identity)) {}

void VirtualDevice::unplug() {
    _plugged = false;
    const auto observers = _observers;  // an observer may remove itself
    for (const auto& [id, o] : observers)
        if (o.unplugged) o.unplugged();
}

int VirtualDevice::addObserver(Observer observer) {
    const int id = _nextObserver++;
    _observers[id] = std::move(observer);
    return id;
}

void VirtualDevice::notifyInput() {
    // Iterates over a copy because a callback may add or remove observers; one removed during the
    // round is still called.
    const auto observers = _observers;
    for (const auto& [id, o] : observers)
        if (o.inputQueued) o.inputQueued();
}

// Handlers, pending drops, the record and the error counts survive; the host must authenticate
// again.
void VirtualDevice::replug() {
    _plugged = true;
    _input.clear();
    _authenticated = false;
    _counter = 0;
}

int VirtualDevice::hostWrite(const uint8_t* data, size_t length) {
    if (!_plugged) return -1;
    if (_failWrites != 0) {
        // A negative count is never decremented, so writes fail until failWrites(0).
        if (_failWrites > 0) --_failWrites;
        ++_failedWrites;
        return -1;
    }
    Request r;
    if (length >= 1) r.frame.assign(data + 1, data + length);
    const Frame& f = r.frame;
    if (f.size() >= 6) {
        r.key = (f[0] << 8) | f[1];
        r.code = f[4];
        const size_t n = f[3];
        // Five header bytes, N payload bytes and a checksum: N = 2 gives 8 bytes, with the
        // checksum at index 7.
        if (f.size() == n + 6) {
            r.payload.assign(f.begin() + 5, f.begin() + 5 + static_cast<std::ptrdiff_t>(n));
            unsigned sum = 0;
            for (size_t i = 0; i < 5 + n; ++i) sum += f[i];
            r.wellFormed = data[0] == kOutputReportId && f[2] == kTxFixedByte && (sum & 0xFF) == f[5 + n];
        }
    }
    if (r.code == kAuthRequest) {
        r.keyOk = r.key == 0;
    } else if (_authenticated) {
        for (int i = 0; i < keyWindow; ++i) {
            if (keyForCounter(_counter + i) == r.key) {
                r.keyOk = true;
                // Moves past the matched value: at counter 10, a match with i = 2 leaves 13.
                _counter += i + 1;
                break;
            }
        }
    }
    if (!r.keyOk) ++_keyErrors;
    if (_recording) _requests.push_back(r);
    // A malformed report counts as taken but gets no answer; a wrong key alone does not stop the
    // answer.
    if (!r.wellFormed) return static_cast<int>(length);
    if (auto it = _handlers.find(r.code); it != _handlers.end()) {
        const Handler h = it->second;  // a handler may replace itself
        h(*this, r);
    } else {
        handleRequest(r);
    }
    return static_cast<int>(length);
}

void VirtualDevice::handleRequest(const Request& r) {
    if (r.code == kAuthRequest) {
        _authenticated = true;
        // Set before the reply, whose notification may make the host write its next request at
        // once.
        _counter = counterFromSeed(_seed);
        reply(r, {static_cast<uint8_t>(_seed >> 24), static_cast<uint8_t>(_seed >> 16),
                  static_cast<uint8_t>(_seed >> 8), static_cast<uint8_t>(_seed)});
        return;
    }
    if (_autoAck && r.code != kFirmwareData) reply(r);
}

int VirtualDevice::hostRead(uint8_t* buffer, size_t length) {
    if (!_plugged) return -1;
    if (_input.empty()) return 0;
    Frame& front = _input.front();
    const size_t n = std::min(length, front.size());
    std::memcpy(buffer, front.data(), n);
    // The whole entry is removed, so bytes beyond a shorter buffer are lost.
    _input.pop_front();
    return static_cast<int>(n);
}

Frame VirtualDevice::inputReport(int code, const std::vector<uint8_t>& payload) {
    Frame f;
    f.reserve(std::max<size_t>(kFrameSize, payload.size() + 5));
    f.assign({0x00, 0x00, static_cast<uint8_t>(payload.size() & 0xFF), static_cast<uint8_t>(code & 0xFF)});
    f.insert(f.end(), payload.begin(), payload.end());
    unsigned sum = 0;
    for (uint8_t b : f) sum += b;
    // For code 0x02 and payload 12 34 56 78 the sum is 0x11A, so 0x1A is stored at index 8.
    f.push_back(static_cast<uint8_t>(sum & 0xFF));
    f.resize(kFrameSize, 0);
    return f;
}

void VirtualDevice::push(Frame bytes) {
    if (_outgoing && !_outgoing(bytes)) return;
    if (_chunkSize == 0 || bytes.size() <= _chunkSize) {
        _input.push_back(std::move(bytes));
    } else {
        // A 64-byte report in chunks of 20 gives reads of 20, 20, 20 and 4 under one notification,
        // so the host must keep reading until 0.
        for (size_t i = 0; i < bytes.size(); i += _chunkSize)
            _input.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), i + _chunkSize)));
    }
    notifyInput();
}

void VirtualDevice::sendFrame(int code, const std::vector<uint8_t>& payload) {
    if (auto it = _drops.find(code); it != _drops.end() && it->second > 0) {
        --it->second;
        return;
    }
    push(inputReport(code, payload));
}

// Bypasses drops, filter and chunking, so a frame the filter held back is not held again.
void VirtualDevice::sendRaw(std::vector<uint8_t> bytes) {
    _input.push_back(std::move(bytes));
    notifyInput();
}

std::vector<VirtualDevice::Request> VirtualDevice::requestsWithCode(int code) const {
    std::vector<Request> out;
    std::copy_if(_requests.begin(), _requests.end(), std::back_inserter(out),
                 [code](const Request& r) { return r.code == code; });
    return out;
}

// Malformed requests count too; a frame under 6 bytes is recorded with code 0.
int VirtualDevice::count(int code) const {
    return static_cast<int>(
        std::count_if(_requests.begin(), _requests.end(), [code](const Request& r) { return r.code == code; }));
}

std::vector<int> VirtualDevice::codes() const {
    std::vector<int> out;
    for (const auto& r : _requests) out.push_back(r.code);
    return out;
}
