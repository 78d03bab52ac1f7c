#include "model/processors/initial_information_processor.h"

#include <algorithm>

#include "model/device_codecs.h"
#include "model/device_settings.h"
#include "model/drivers/qor_hid_driver.h"
#include "model/product_identity.h"
#include "model/repositories/corvane_list_manager.h"
#include "model/protocol/protocol_constants.h"
#include "platform/logger.h"

namespace {
int at(const std::vector<uint8_t>& f, size_t i) { return i < f.size() ? f[i] : 0; }
}  // namespace

Selector InitialInformationProcessor::parseSelector(std::span<const uint8_t> frame, int effectiveLength) {
    const DeviceValue& entry = device_settings::selector;
    const auto at = static_cast<size_t>(entry.initialByte);
    if (effectiveLength <= entry.initialByte + 1 || frame.size() <= at) return Selector::usb;
    return static_cast<Selector>(entry.fromInitialByte(frame[at]));
}

void InitialInformationProcessor::ensureBackwardCompatibility(std::vector<uint8_t>& frame, int effectiveLength) {
    if (frame.size() < static_cast<size_t>(paddedLength)) frame.resize(paddedLength, 0);
    const int L = effectiveLength;
    if (L < 30) {
        // Nothing beyond the payload's first bytes is known; the missing order bytes are filled below so that
        // a twelve-mode model gets a complete order even from the shortest frames.
        for (int i = std::max(L - 1, 0); i <= 41; ++i) frame[i] = 0;
    } else if (L <= 35) {
        for (int i = 29; i <= 34; ++i) frame[i] = 0;
    }
    if (L <= 38) {
        // The three smallest ids of 0..11 missing from the nine order bytes; when fewer are missing (the
        // order bytes repeat an id or hold one above 11) the rest are 0.
        bool used[12] = {};
        for (int i = 16; i <= 24; ++i)
            if (frame[i] < 12) used[frame[i]] = true;
        int pos = 35;
        for (int id = 0; id < 12 && pos <= 37; ++id)
            if (!used[id]) frame[pos++] = static_cast<uint8_t>(id), used[id] = true;
        while (pos <= 37) frame[pos++] = 0;
    }
    if (L < 30) return;
    if (frame[39] > 10) frame[39] = 0;
    if (L <= 41) frame[40] = 0;
    if (L <= 42) frame[41] = 0;
}

Model InitialInformationProcessor::determineModel(const QorHidDriver* driver) {
    if (!driver) return Model::tkvrm40;
    const QString name = driver->getProductName();
    if (name == QLatin1String(kProductNameVrm20)) return Model::tkvrm20;
    if (name == QLatin1String(kProductNameVrm20x)) return Model::tkvrm20x;
    return Model::tkvrm40;
}

QString InitialInformationProcessor::getDeviceName(Model model, Region storedRegion) {
    // An edition the record already knows keeps its edition's name when its version reply names it so again,
    // so nothing shown before that reply names it by the common name; other editions take the common name here.
    const ProductIdentity* known = findProductIdentity(model, storedRegion);
    const Region region = known && known->versionReplyCode >= 0 ? storedRegion : Region::common;
    return productIdentity(model, region).usbName.toString();
}

QMap<QString, QVariant> InitialInformationProcessor::parseClientConnectionInfo(int linkByte) {
    const bool first = linkByte & 0x01;
    const bool second = linkByte & 0x02;
    QMap<QString, QVariant> m;
    m.insert(QStringLiteral("numConnectedNeckSpeakers"), int(first) + int(second));
    m.insert(QStringLiteral("firstNeckSpeaker"), first);
    m.insert(QStringLiteral("secondNeckSpeaker"), second);
    m.insert(QStringLiteral("isFirstNeckSpeakerMain"), (linkByte & 0x80) == 0);
    m.insert(QStringLiteral("clientConnectionBits"), linkByte);
    return m;
}

CorvaneModelPtr InitialInformationProcessor::getOrCreateCorvaneModel(const CorvaneListManager& registry,
                                                                     const QString& uuid) {
    if (registry.has(uuid)) return registry.get(uuid);
    return std::make_shared<const CorvaneModel>();
}

std::vector<CustomEqPtr> InitialInformationProcessor::getOrCreateCustomEq(const CorvaneModel& record) {
    if (!record.customEq.empty()) return record.customEq;
    return CustomEq::defaults(record);
}

CorvaneModelPtr InitialInformationProcessor::buildCompleteModel(const BuildInputs& in) {
    const auto& f = in.frame;
    const CorvaneModel& stored = in.stored ? *in.stored : CorvaneModel{};
    const bool twelve = in.model == Model::tkvrm40;

    auto m = std::make_shared<CorvaneModel>();
    m->uuid = in.uuid;
    m->subUuid = QString();
    // A known edition keeps its own name from the first frame on (the transmitter's version reply names a new one).
    m->name = getDeviceName(in.model, stored.region);
    m->model = in.model;
    m->communicationType = CommunicationType::usb;
    m->region = stored.region;

    // The mode list depends on the model just determined, not on what the stored record says.
    CorvaneModel lookup;
    lookup.model = in.model;
    lookup.region = stored.region;
    m->soundMode = lookup.getSoundMode(at(f, 6));
    // The stored mode object when it is the same mode of the same list, so the pages see no change of mode.
    const SoundModePtr& kept = stored.soundMode;
    if (kept && stored.model == in.model && kept->value == m->soundMode->value && kept->name == m->soundMode->name &&
        kept->isCustom == m->soundMode->isCustom && kept->eq == m->soundMode->eq)
        m->soundMode = kept;

    m->volume = at(f, 4);
    m->micMute = at(f, 5) != 0;
    m->speakerBalance = at(f, 7);
    m->chatVolume = at(f, 8);
    m->bassLevel = at(f, 9);

    const int link = at(f, 12);
    m->firstNeckspeakerConnected = link & 0x01;
    m->secondNeckspeakerConnected = link & 0x02;
    m->neckspeakerConnected = (link & 0x03) != 0;
    m->isFirstNeckspeakerMain = (link & 0x80) == 0;
    m->numConnectedNeckSpeakers = int(bool(link & 0x01)) + int(bool(link & 0x02));
    m->batteryLevel = in.batteryLevel;

    using device_codecs::SoundModeFlags;
    m->soundModeEnable = SoundModeFlags::decode(static_cast<uint8_t>(at(f, 14)), static_cast<uint8_t>(at(f, 15)),
                                                twelve ? SoundModeFlags::twelveModes : SoundModeFlags::nineModes);
    std::vector<int64_t> order;
    for (int i = 16; i <= 24; ++i) order.push_back(at(f, i));
    if (twelve)
        for (int i = 35; i <= 37; ++i) order.push_back(at(f, i));
    m->soundModeOrder = std::move(order);

    const int chat = at(f, 34);
    m->currentChatSelector = (chat & 0x02) ? ChatSelector::bluetooth : ChatSelector::usbChat;
    m->volumeBalance = at(f, 39);

    // The settings of the table (auto-off, the selector, the delays, the Bluetooth mode, the audio channel,
    // the LED index, the operation-sound level, ...), each where its entry says.
    for (const DeviceSwitch* s : device_settings::switches)
        m.get()->*s->field = s->fromInitialInformation(at(f, static_cast<size_t>(s->initialByte)));
    for (const DeviceValue* v : device_settings::values)
        v->set(*m, v->fromInitialByte(at(f, static_cast<size_t>(v->initialByte))));

    // The selector as read before the compatibility step changed the frame (the same byte rule; a short
    // frame reads as USB either way).
    m->selector = in.selector;

    m->transmitterConnectionState = in.transmitterConnected ? QorConnectionState::ready : QorConnectionState::connected;
    m->corvaneDevice = in.device;
    m->customEq = in.customEq;
    m->isNewFirmwareAvailable = false;
    m->isNewFirmwareAvailableButtonVisible = false;
    m->underUsbBusReset = false;

    m->txNxpVersion = stored.txNxpVersion;
    m->txSkyworksVersion = stored.txSkyworksVersion;
    m->txDspVersion = stored.txDspVersion;
    m->txHdmiVersion = stored.txHdmiVersion;
    m->txBluetoothVersion = stored.txBluetoothVersion;
    m->rxMcuVersion = stored.rxMcuVersion;
    m->rxSkyworksVersion = stored.rxSkyworksVersion;
    m->rxIntelligoVersion = stored.rxIntelligoVersion;
    m->rx2ndMcuVersion = stored.rx2ndMcuVersion;
    m->rx2ndSkyworksVersion = stored.rx2ndSkyworksVersion;
    m->rx2ndIntelligoVersion = stored.rx2ndIntelligoVersion;
    m->neckspeakerUsbConnected = stored.neckspeakerUsbConnected;
    m->txBluetoothAddress = stored.txBluetoothAddress;
    m->leftPrimaryColor = stored.leftPrimaryColor;
    m->rightPrimaryColor = stored.rightPrimaryColor;
    m->displayBothFrontRearEq = stored.displayBothFrontRearEq;
    m->primaryColorSettings = stored.primaryColorSettings;
    return m;
}
