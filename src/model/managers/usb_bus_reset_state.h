#pragma once
// A USB bus-reset episode: a transmitter reported a bus reset and has not answered with its initial
// information yet. One per manager (CorvaneManager::busReset), shared by the sessions reporting to it.
#include <QString>

class UsbBusResetState {
public:
    static constexpr int checkDelayMillis = 15000;

    UsbBusResetState() = default;

    bool active() const { return _active; }
    int generation() const { return _generation; }
    const QString& uuid() const { return _uuid; }

    // Opens (or continues) an episode for uuid; counts one more notification.
    void setReset(const QString& uuid);
    // Ends the episode by the device's return; the generation stays.
    void clearReset();
    // Ends the episode and starts counting afresh.
    void reset();

    // Whether the 15-s check captured at `capturedGeneration` may end the open episode: the episode is active
    // and the capture is the current or the previous notification. A capture newer than the current count
    // belongs to an earlier, already reset episode and never ends this one.
    bool checkMayEnd(int capturedGeneration) const;

private:
    bool _active = false;
    int _generation = 0;
    QString _uuid;
};
