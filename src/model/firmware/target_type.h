#pragma once
// Firmware targets by index: the image type byte in a firmware file, the byte sent as "target" in the start
// and data frames and received in byte 4 of the device's firmware frames.
#include <array>
#include <optional>

#include "model/model_enums.h"

enum class TargetType { txnxp = 0, txskyworks = 1, rxmcu = 2, rxskyworks = 3, rxintelligo = 4, txdsp = 5, txhdmi = 6, txbluetooth = 7 };

CORVANE_ENUM_INFO(TargetType, "txnxp", "txskyworks", "rxmcu", "rxskyworks", "rxintelligo", "txdsp", "txhdmi", "txbluetooth")

inline constexpr int targetTypeIndex(TargetType t) { return static_cast<int>(t); }
inline constexpr int kTargetTypeCount = 8;

// The target of that index, or none for a byte outside 0..7.
inline constexpr std::optional<TargetType> targetTypeFromIndex(int index) {
    if (index < 0 || index >= kTargetTypeCount) return std::nullopt;
    return static_cast<TargetType>(index);
}

// "TargetType.txnxp".
inline QString toString(TargetType t) { return enumToString(t); }

// The targets a file holds, in the order their images lie: six for the TK-VRM20 family, eight for TK-VRM40.
inline constexpr std::array<TargetType, 6> kSixSlotTargets = {TargetType::txnxp,      TargetType::txskyworks,
                                                              TargetType::rxmcu,      TargetType::rxskyworks,
                                                              TargetType::rxintelligo, TargetType::txdsp};
inline constexpr std::array<TargetType, 8> kEightSlotTargets = {
    TargetType::txnxp,       TargetType::txskyworks, TargetType::rxmcu,  TargetType::rxskyworks,
    TargetType::rxintelligo, TargetType::txdsp,      TargetType::txhdmi, TargetType::txbluetooth};

// Targets whose version is the 32-bit extended number, written as eight upper-case hexadecimal digits.
inline constexpr bool hasHexVersion(TargetType t) { return t == TargetType::rxintelligo || t == TargetType::txhdmi; }
