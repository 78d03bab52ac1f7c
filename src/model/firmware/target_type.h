#pragma once
// Firmware targets by index: the byte sent as "target" in the start and data frames and received in byte 4
// of the device's firmware frames.
enum class TargetType { txnxp = 0, txskyworks = 1, rxmcu = 2, rxskyworks = 3, rxintelligo = 4, txdsp = 5, txhdmi = 6, txbluetooth = 7 };

inline constexpr int targetTypeIndex(TargetType t) { return static_cast<int>(t); }
inline constexpr int kTargetTypeCount = 8;
