#include "model/drivers/qor_hid_driver.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "model/drivers/hid_poller.h"
#include "platform/corvane_error.h"
#include "platform/input_burst.h"
#include "model/protocol/protocol_constants.h"
#include "model/protocol/protocol_utils.h"
#include "platform/logger.h"

QString getUuidForDevice(const HidDeviceInfo& d) {
    const QString product = d.productString;
    if (d.productId == kTransmitterLegacyProductId) return QStringLiteral("UUID-") + product;
    if (d.productId == kNeckspeakerProductId) return d.path;
    if (d.productId == kTransmitterSharedProductId && product == QLatin1String(kProductNameVrm20x))
        return QStringLiteral("UUID-") + product;
    if ((d.productId == kTransmitterSharedProductId || d.productId == kTransmitterVrm40ProductId) &&
        product == QLatin1String(kProductNameVrm40))
        return d.serialNumber.isEmpty() ? product : d.serialNumber;
    return QStringLiteral("Demo");
}

QString getProductName(const HidDeviceInfo& d) {
    switch (d.productId) {
        case kTransmitterLegacyProductId:
        case kTransmitterSharedProductId:
        case kTransmitterVrm40ProductId:
            return d.productString;
        case kNeckspeakerProductId:
            return d.productString + QStringLiteral("(RX)");
        default:
            return QStringLiteral("Demo");
    }
}

QorHidDriver::QorHidDriver(QorHidDevice device, bool transmitter)
    : isTransmitter(transmitter), _device(std::move(device)) {}

QorHidDriver::~QorHidDriver() { close(); }

// Whoever opens the device hands in its backend and poller; a device without them is a programming error.
HidBackend& QorHidDriver::backend() const {
    if (!_device.backend) throw CorvaneStateError("HID device opened without its backend");
    return *_device.backend;
}

HidPoller& QorHidDriver::poller() const {
    if (!_device.poller) throw CorvaneStateError("HID device opened without its poller");
    return *_device.poller;
}

QString QorHidDriver::getUuid() const { return getUuidForDevice(_device.info); }

QString QorHidDriver::getProductName() const { return ::getProductName(_device.info); }

bool QorHidDriver::send(const Frame& frame) {
    if (!_device.handle) {
        logger().error(QStringLiteral("write failed: device is not open"));
        return false;
    }
    Frame report;
    report.reserve(frame.size() + 1);
    report.push_back(kOutputReportId);
    report.insert(report.end(), frame.begin(), frame.end());
    const int written = backend().write(_device.handle, report.data(), report.size());
    if (written < 0) {
        logger().error(QStringLiteral("write of %1 bytes failed: %2")
                           .arg(report.size())
                           .arg(backend().lastError(_device.handle)));
        return false;
    }
    return true;
}

void QorHidDriver::startSequence(FrameHandler handler) {
    _handler = std::move(handler);
    _receiving = true;
    stopWatching();
    if (!_device.handle || _receiveFailed) return;
    QString whyNot;
    const int fd = backend().readinessDescriptor(_device.handle, &whyNot);
    if (fd < 0) {
        logger().info(QStringLiteral("input of %1: polled (%2)").arg(_device.info.path, whyNot));
        return;
    }
    _readinessFd = fd;
    _watch = scheduler().watchReadable(fd, &_context, [this] { onReadable(); });
    logger().info(QStringLiteral("input of %1: read on readiness").arg(_device.info.path));
    // Input that was waiting before the watch began would not make the descriptor readable again.
    _again = scheduler().nextTurn(&_context, [this] { drainHandle(); });
}

void QorHidDriver::stopWatching() {
    _watch.cancel();
    _watch = TimerHandle();
    _again.cancel();
    _again = TimerHandle();
    _readinessFd = -1;
}

void QorHidDriver::endReceive(const QString& why) {
    logger().info(QStringLiteral("receive loop ended (disconnected): %1").arg(why));
    _receiving = false;
    _receiveFailed = true;
    stopWatching();
}

bool QorHidDriver::drainReadiness(QString* why) {
    // Its bytes are copies of the reports (hidraw) or bare signals (simulators): only the wakeup matters.
    uint8_t scratch[kReadBufferSize];
    for (int i = 0; i < 1024; ++i) {
        const ssize_t n = ::read(_readinessFd, scratch, sizeof scratch);
        if (n > 0) continue;
        if (n == 0) {
            *why = QStringLiteral("readiness descriptor hung up");
            return false;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        *why = QStringLiteral("readiness descriptor failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // A vanished device may flag hang-up or error without anything left to read.
    pollfd p{_readinessFd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLIN)) {
        *why = QStringLiteral("readiness descriptor reported %1")
                   .arg(p.revents & POLLNVAL ? QStringLiteral("an invalid descriptor")
                                             : p.revents & POLLERR ? QStringLiteral("an error")
                                                                   : QStringLiteral("a hang-up"));
        return false;
    }
    return true;
}

void QorHidDriver::onReadable() {
    // A frame handler may drop the session and with it the last owner of this driver.
    const auto self = weak_from_this().lock();
    if (!_receiving || _receiveFailed || _readinessFd < 0) {
        stopWatching();
        return;
    }
    QString why;
    const bool alive = drainReadiness(&why);
    // The handle first, so nothing already received is lost; a dead device fails this read anyway.
    drainHandle();
    if (!alive && !_receiveFailed) endReceive(why);
}

void QorHidDriver::drainHandle() {
    const auto self = weak_from_this().lock();
    if (!_receiving || _receiveFailed) return;
    pollOnce();
    if (_readBoundReached && _receiving && !_receiveFailed && _readinessFd >= 0 && !_again.isActive())
        _again = scheduler().nextTurn(&_context, [this] { drainHandle(); });
}

int QorHidDriver::pollOnce() {
    if (!_receiving || _receiveFailed) return 0;
    if (!_device.handle) {
        endReceive(QStringLiteral("device is not open"));
        return 0;
    }
    // A device that never stops sending must not hold the event loop: bounded reads per tick.
    constexpr int kMaxReadsPerPoll = 256;
    uint8_t buffer[kReadBufferSize];
    int delivered = 0;
    _readBoundReached = true;
    // What only shows the newest state waits for the last of these reports.
    const InputBurst burst;
    for (int i = 0; i < kMaxReadsPerPoll && _receiving && _device.handle; ++i) {
        const int n = backend().read(_device.handle, buffer, sizeof buffer, 0);
        if (n == 0) {
            _readBoundReached = false;
            break;
        }
        if (n < 0) {
            _readBoundReached = false;
            endReceive(backend().lastError(_device.handle));
            break;
        }
        const size_t got = std::min(static_cast<size_t>(n), sizeof buffer);
        auto frame = _assembler.push(buffer, got);
        if (!frame) {
            logger().warning(QStringLiteral("input report of %1 bytes is shorter than a frame; dropped").arg(got));
            continue;
        }
        if (!_handler) continue;
        ++delivered;
        // Keep the handler alive even if it replaces itself (e.g. the session closes).
        const FrameHandler handler = _handler;
        try {
            handler(*frame);
        } catch (const std::exception& e) {
            logger().error(QStringLiteral("frame handling failed: %1").arg(QString::fromUtf8(e.what())));
        } catch (...) {
            logger().error(QStringLiteral("frame handling failed"));
        }
    }
    return delivered;
}

void QorHidDriver::close() {
    _receiving = false;
    _handler = nullptr;
    // The watch goes before the descriptor, which the backend closes with the handle.
    stopWatching();
    if (_device.handle) {
        backend().close(_device.handle);
        _device.handle = nullptr;
    }
}
