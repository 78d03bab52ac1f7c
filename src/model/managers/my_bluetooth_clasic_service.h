#pragma once
// Classic Bluetooth link of the phone builds. On this platform the answer is always "connected".
class MyBluetoothClasicService {
public:
    static bool isConnected() { return true; }
};
