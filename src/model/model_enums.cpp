/*
 * Translates between device values and enums; an unlisted incoming number falls back to a default
 * instead of failing.
 */
#include "model/model_enums.h"

Selector selectorFromByte(int value) {
    switch (value) {
    case 1: return Selector::hdmi;
    case 2: return Selector::tv;
    case 3: return Selector::bluetooth;
    default: return Selector::usb;
    }
}

int selectorToByte(Selector selector) {
    // The cast ties the sent values to the declaration order usb, hdmi, tv, bluetooth (0 to 3);
    // reordering the enum would break the match with selectorFromByte.
    return static_cast<int>(selector);
}

BluetoothMode bluetoothModeFromByte(int value) {
    return value == 0 ? BluetoothMode::communicationQuality : BluetoothMode::audioQuality;
}

int bluetoothModeToByte(BluetoothMode mode) {
    return mode == BluetoothMode::communicationQuality ? 0 : 1;
}

int chatSelectorToByte(ChatSelector selector) {
    // none is also sent as 1, which chatSelectorFromStatus would read back as bluetooth.
    return selector == ChatSelector::usbChat ? 0 : 1;
}

ChatSelector chatSelectorFromStatus(int value) {
    switch (value) {
    case 0: return ChatSelector::usbChat;
    case 1: return ChatSelector::bluetooth;
    default: return ChatSelector::none;
    }
}

ChatSelector chatSelectorFromBit(bool set) {
    return set ? ChatSelector::bluetooth : ChatSelector::usbChat;
}

AudioChannel audioChannelFromByte(int value) {
    switch (value) {
    case 1: return AudioChannel::two;
    case 2: return AudioChannel::multi;
    default: return AudioChannel::unknown;
    }
}
