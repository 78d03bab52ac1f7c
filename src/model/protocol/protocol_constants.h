#pragma once
// Values agreed with the device: USB identities, the report layout and the request-key rule. The application
// and the virtual devices of the tests both take them from here, so both sides always agree.
#include <cstdint>

// USB identities of the maker's devices.
inline constexpr uint16_t kCorvaneVendorId = 0x2F5C;
inline constexpr uint16_t kNeckspeakerProductId = 0x0110;        // neck speaker attached by USB
inline constexpr uint16_t kTransmitterLegacyProductId = 0x0120;  // the older transmitter (TK-VRM20)
inline constexpr uint16_t kTransmitterSharedProductId = 0x0130;  // shared by TK-VRM20X and TK-VRM40
inline constexpr uint16_t kTransmitterVrm40ProductId = 0x0131;   // second id of the TK-VRM40

inline constexpr const char* kProductNameVrm20 = "Halvetra TK-VRM20";
inline constexpr const char* kProductNameVrm20x = "Halvetra TK-VRM20X";
inline constexpr const char* kProductNameVrm40 = "Halvetra TK-VRM40";

// Report layout.
inline constexpr uint8_t kOutputReportId = 0x81;
inline constexpr uint8_t kTxFixedByte = 0x02;  // offset 2 of every outgoing frame
inline constexpr int kFrameSize = 64;          // an incoming frame is the first 64 bytes of a report
inline constexpr int kReadBufferSize = 1024;
inline constexpr int kMaxPayload = 255;        // what the length byte can state

// Request keys. The authentication reply's 32-bit seed is XORed with this value to give the first counter;
// each keyed request then uses the counter's value and increases it by one.
inline constexpr uint32_t kAuthSeedAdjustment = 0x5A17C3E9u;
// The key is taken from the MD5 digest of the counter's decimal text: high byte = digest[kKeyHighDigestIndex],
// low byte = digest[kKeyLowDigestIndex].
inline constexpr int kKeyHighDigestIndex = 3;
inline constexpr int kKeyLowDigestIndex = 12;
