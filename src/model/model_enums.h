#pragma once
// Enums of the device record, their stored names ("hdmi"), text forms ("Selector.hdmi") and the values
// the device protocol gives them.
#include <array>
#include <cstdint>
#include <string_view>

#include <QString>

#include "platform/corvane_error.h"

// A value outside what a reader accepts (e.g. an unknown enum name in a stored record).
class CorvaneArgumentError : public CorvaneError {
public:
    using CorvaneError::CorvaneError;
};

// A stored member of the wrong JSON type.
class CorvaneTypeError : public CorvaneError {
public:
    using CorvaneError::CorvaneError;
};

enum class Model { tkvrm20, tkvrm40, tkvrm20x };
enum class Region { common, lumenfall, duskmire };
enum class Selector { usb, hdmi, tv, bluetooth };
enum class CommunicationType { usb, bluetooth };
enum class BluetoothMode { communicationQuality, audioQuality };
enum class ChatSelector { usbChat, bluetooth, none };
enum class AudioChannel { unknown, two, multi };
enum class Side { left, right };
enum class QorConnectionState { disconnected, connected, ready, controlTaken };
enum class QorDeviceType { transmitter, neckspeaker };
// Why a listed device could not be opened (none: it is not, or no longer, failing).
enum class HidOpenFailure { none, permissionDenied, other };
enum class FontMode { notoSans, mixed };
enum class NeckSpeakerLedColorProfile { normal, vrm20xLumenfall, vrm20xDuskmire };

// Names of an enum's values in declaration order; specialised per enum.
template <class E>
struct EnumInfo;

#define CORVANE_ENUM_INFO(E, ...)                                              \
    template <>                                                                \
    struct EnumInfo<E> {                                                       \
        static constexpr std::string_view typeName = #E;                       \
        static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
    };

CORVANE_ENUM_INFO(Model, "tkvrm20", "tkvrm40", "tkvrm20x")
CORVANE_ENUM_INFO(Region, "common", "lumenfall", "duskmire")
CORVANE_ENUM_INFO(Selector, "usb", "hdmi", "tv", "bluetooth")
CORVANE_ENUM_INFO(CommunicationType, "usb", "bluetooth")
CORVANE_ENUM_INFO(BluetoothMode, "communicationQuality", "audioQuality")
CORVANE_ENUM_INFO(ChatSelector, "usbChat", "bluetooth", "none")
CORVANE_ENUM_INFO(AudioChannel, "unknown", "two", "multi")
CORVANE_ENUM_INFO(Side, "left", "right")
CORVANE_ENUM_INFO(QorConnectionState, "disconnected", "connected", "ready", "controlTaken")
CORVANE_ENUM_INFO(QorDeviceType, "transmitter", "neckspeaker")
CORVANE_ENUM_INFO(HidOpenFailure, "none", "permissionDenied", "other")
CORVANE_ENUM_INFO(FontMode, "notoSans", "mixed")
CORVANE_ENUM_INFO(NeckSpeakerLedColorProfile, "normal", "vrm20xLumenfall", "vrm20xDuskmire")

// Position of the value in its enum (0-based).
template <class E>
constexpr int enumIndex(E value) {
    return static_cast<int>(value);
}

// Number of values of the enum.
template <class E>
constexpr int enumCount() {
    return static_cast<int>(EnumInfo<E>::names.size());
}

// The value's name as stored: "hdmi".
template <class E>
QString enumName(E value) {
    const auto i = static_cast<size_t>(value);
    if (i >= EnumInfo<E>::names.size()) return QString::number(static_cast<int>(value));
    const std::string_view n = EnumInfo<E>::names[i];
    return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
}

// The text form: "Selector.hdmi".
template <class E>
QString enumToString(E value) {
    const std::string_view t = EnumInfo<E>::typeName;
    return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())) + QLatin1Char('.') + enumName(value);
}

// The value whose name is exactly `name` (case matters). Any other text fails with CorvaneArgumentError:
// "`purple` is not one of the supported values: usb, hdmi, tv, bluetooth".
template <class E>
E enumFromName(const QString& name) {
    const auto& names = EnumInfo<E>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (name == QLatin1String(names[i].data(), static_cast<qsizetype>(names[i].size())))
            return static_cast<E>(i);
    QString all;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) all += QStringLiteral(", ");
        all += QLatin1String(names[i].data(), static_cast<qsizetype>(names[i].size()));
    }
    throw CorvaneArgumentError(QStringLiteral("`%1` is not one of the supported values: %2").arg(name, all));
}

// Device protocol values.
// Selector: 1 hdmi, 2 tv, 3 bluetooth, anything else usb; sent as 0..3.
Selector selectorFromByte(int value);
int selectorToByte(Selector selector);
// Bluetooth mode: 0 communicationQuality, anything else audioQuality.
BluetoothMode bluetoothModeFromByte(int value);
int bluetoothModeToByte(BluetoothMode mode);
// Chat selector: sent as 0 for usbChat and 1 otherwise.
int chatSelectorToByte(ChatSelector selector);
// Chat selector as a status value: 0 usbChat, 1 bluetooth, anything else none.
ChatSelector chatSelectorFromStatus(int value);
// Chat selector as a bit of a reply: set bluetooth, clear usbChat.
ChatSelector chatSelectorFromBit(bool set);
// Audio channel: 1 two, 2 multi, anything else unknown.
AudioChannel audioChannelFromByte(int value);
