#include "model/drivers/qor_hid_driver.h"

#include <algorithm>
#include <exception>

#include "model/drivers/hid_poller.h"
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

HidBackend& QorHidDriver::backend() const { return _device.backend ? *_device.backend : hidBackend(); }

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
    _assembler.clear();
}

void QorHidDriver::endReceive(const QString& why) {
    logger().info(QStringLiteral("receive loop ended (disconnected): %1").arg(why));
    _receiving = false;
    _receiveFailed = true;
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
    for (int i = 0; i < kMaxReadsPerPoll && _receiving && _device.handle; ++i) {
        const int n = backend().read(_device.handle, buffer, sizeof buffer, 0);
        if (n == 0) break;
        if (n < 0) {
            endReceive(backend().lastError(_device.handle));
            break;
        }
        const size_t got = std::min(static_cast<size_t>(n), sizeof buffer);
        auto frame = _assembler.push(buffer, got);
        if (!frame || !_handler) continue;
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
    if (_device.handle) {
        backend().close(_device.handle);
        _device.handle = nullptr;
    }
}
