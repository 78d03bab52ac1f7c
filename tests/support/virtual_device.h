#pragma once
// Device side of the HID protocol for tests and simulators (QtCore and std only). It parses the output
// reports the application writes, checks their keys with the agreed rule, records every request, and answers
// or notifies when told to. Replies are queued for the host's next read, never returned from inside a write.
// Model profiles (initial information, versions, ...) install per-code handlers on top of this engine.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include <QString>

#include "model/protocol/frame.h"

class VirtualDevice {
public:
    struct Identity {
        QString path;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        QString serialNumber;
        QString manufacturer;
        QString productString;
    };

    // One request as the device received it.
    struct Request {
        Frame frame;                   // without the report id
        int key = 0;                   // bytes 0 and 1
        int code = 0;                  // byte 4
        std::vector<uint8_t> payload;  // N bytes from offset 5
        bool wellFormed = false;       // report id 0x81, fixed byte 0x02, length and checksum agree
        bool keyOk = false;            // key 0 for authentication; else the next counter's key (see keyWindow)
    };

    using Handler = std::function<void(VirtualDevice&, const Request&)>;

    // Requests whose key is the key of one of the next keyWindow counter values are accepted (and the counter
    // resynchronised), so a request the host numbered but failed to write does not break the session.
    static constexpr int keyWindow = 8;

    explicit VirtualDevice(Identity identity);
    virtual ~VirtualDevice() = default;

    const Identity& identity() const { return _identity; }

    // ---- host side (the HID backend calls these)
    // A whole output report (report id first). Returns the bytes taken, -1 when unplugged or failing.
    int hostWrite(const uint8_t* data, size_t length);
    // Next queued input data (whole report, or a chunk of it); 0 when nothing is queued, -1 when unplugged.
    int hostRead(uint8_t* buffer, size_t length);
    bool plugged() const { return _plugged; }
    void unplug();
    // Plugged again: input queue and session state start afresh.
    void replug();
    // The next `count` writes fail (-1 for all of them from now on; 0 to stop failing).
    void failWrites(int count) { _failWrites = count; }
    // Writes that failed so (not those of an unplugged device).
    int failedWrites() const { return _failedWrites; }
    // Splits every queued report into reads of at most `size` bytes (0: one read per report).
    void setReadChunkSize(size_t size) { _chunkSize = size; }
    // Told whenever input is queued and when the device is unplugged (a host's readiness signal).
    struct Observer {
        std::function<void()> inputQueued;
        std::function<void()> unplugged;
    };
    int addObserver(Observer observer);
    void removeObserver(int id) { _observers.erase(id); }
    // Requests are recorded (requests(), count(), ...) unless switched off, e.g. for long runs.
    void setRecording(bool on) { _recording = on; }

    // ---- device behaviour
    // Handles requests of one code (replaces the default answer).
    void setHandler(int code, Handler handler) { _handlers[code] = std::move(handler); }
    void clearHandler(int code) { _handlers.erase(code); }
    // Requests without a handler are acknowledged with code + 1 and no payload (on by default).
    void setAutoAcknowledge(bool on) { _autoAck = on; }
    // The next `count` frames of this code the device would send are silently dropped.
    void dropFrames(int code, int count = 1) { _drops[code] += count; }
    // Sees every input report the device is about to queue (after dropFrames); returning false holds it back,
    // so a test can deliver it later, or twice, with sendRaw. Null to stop.
    void setOutgoingFilter(std::function<bool(const Frame&)> filter) { _outgoing = std::move(filter); }
    // The seed sent in the next authentication replies.
    void setAuthSeed(uint32_t seed) { _seed = seed; }
    uint32_t authSeed() const { return _seed; }

    // Queues one input report: 0, 0, N, code, payload, checksum, zero-padded to 64 bytes (cut at 64).
    void sendFrame(int code, const std::vector<uint8_t>& payload = {});
    // Queues the reply (request code + 1) to a request.
    void reply(const Request& request, const std::vector<uint8_t>& payload = {}) { sendFrame(request.code + 1, payload); }
    // Queues raw bytes delivered by one read, exactly as given (short or long reports, garbage).
    void sendRaw(std::vector<uint8_t> bytes);
    size_t pendingReads() const { return _input.size(); }

    // ---- record
    const std::vector<Request>& requests() const { return _requests; }
    std::vector<Request> requestsWithCode(int code) const;
    int count(int code) const;
    std::vector<int> codes() const;
    void clearRecord() { _requests.clear(); }
    int keyErrors() const { return _keyErrors; }
    bool authenticated() const { return _authenticated; }
    int64_t expectedCounter() const { return _counter; }

    // The 64-byte input report the device sends for (code, payload).
    static Frame inputReport(int code, const std::vector<uint8_t>& payload);

protected:
    // Default answers: authentication (0x01) and the acknowledgement rule.
    virtual void handleRequest(const Request& request);

private:
    void push(Frame bytes);
    void notifyInput();

    Identity _identity;
    bool _plugged = true;
    int _failWrites = 0;
    int _failedWrites = 0;
    size_t _chunkSize = 0;
    bool _autoAck = true;
    uint32_t _seed = 0x12345678u;
    bool _authenticated = false;
    int64_t _counter = 0;
    int _keyErrors = 0;
    std::map<int, Handler> _handlers;
    std::map<int, int> _drops;
    std::deque<Frame> _input;
    std::vector<Request> _requests;
    bool _recording = true;
    std::map<int, Observer> _observers;
    int _nextObserver = 1;
    std::function<bool(const Frame&)> _outgoing;
};
