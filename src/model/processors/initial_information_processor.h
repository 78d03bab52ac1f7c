#pragma once
// Helpers that turn the initial-information reply (0x21) into a complete device record.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <QMap>
#include <QString>
#include <QVariant>

#include "model/corvane_model.h"

class CorvaneDevice;
class CorvaneListManager;
class QorHidDriver;

class InitialInformationProcessor {
public:
    // Frames are read from a copy padded with zeros to this length, so every fixed offset exists.
    static constexpr int paddedLength = 64;

    // Byte 28: 1 hdmi, 2 tv, 3 bluetooth, else usb; usb whenever the effective length is at most 29.
    static Selector parseSelector(std::span<const uint8_t> frame, int effectiveLength);
    // Fills what older firmware leaves out, in place; the frame is padded with zeros to 64 bytes first.
    static void ensureBackwardCompatibility(std::vector<uint8_t>& frame, int effectiveLength);
    // From the product name; a missing driver or an unknown name gives Model::tkvrm40.
    static Model determineModel(const QorHidDriver* driver);
    static QString getDeviceName(Model model, Region storedRegion = Region::common);
    // Keys "numConnectedNeckSpeakers", "firstNeckSpeaker", "secondNeckSpeaker", "isFirstNeckSpeakerMain",
    // "clientConnectionBits".
    static QMap<QString, QVariant> parseClientConnectionInfo(int linkByte);
    // The registry's record of the uuid when it has one, else the default record.
    static CorvaneModelPtr getOrCreateCorvaneModel(const CorvaneListManager& registry, const QString& uuid);
    // The record's presets, or three flat ones when it has none.
    static std::vector<CustomEqPtr> getOrCreateCustomEq(const CorvaneModel& record);

    struct BuildInputs {
        std::vector<uint8_t> frame;  // after the compatibility step, paddedLength bytes
        Selector selector = Selector::usb;
        Model model = Model::tkvrm20;
        QString uuid;
        CorvaneModelPtr stored;
        std::vector<CustomEqPtr> customEq;
        int64_t batteryLevel = 0;
        bool transmitterConnected = false;
        std::shared_ptr<CorvaneDevice> device;
    };
    // Assembles the record from the reply's bytes and what the stored record carries over.
    static CorvaneModelPtr buildCompleteModel(const BuildInputs& in);
};
