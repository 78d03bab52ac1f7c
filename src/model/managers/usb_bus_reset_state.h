#pragma once
// USB bus-reset episodes: a transmitter reported a bus reset and has not answered with its initial information
// yet. Each transmitter (by uuid) has its own episode, so one device's reset, return or 15-s check never
// touches another's. The manager holds them (CorvaneManager::busReset); they outlive the sessions, since a
// device that resets vanishes and comes back under a new session.
#include <map>

#include <QString>

class UsbBusResetState {
public:
    static constexpr int checkDelayMillis = 15000;

    // What a 15-s check captures when its notification arrives.
    struct Capture {
        int episode = 0;
        int generation = 0;
    };

    UsbBusResetState() = default;

    bool active() const { return _active; }
    int generation() const { return _generation; }
    // Counts the episodes opened so far; a check belongs to the episode it was captured in.
    int episode() const { return _episode; }
    const QString& uuid() const { return _uuid; }

    // A bus-reset notification: opens an episode when none is open (else continues it) and counts one more
    // notification. Returns what the notification's check captures.
    Capture setReset(const QString& uuid);
    // Ends the episode by the device's return; the generation stays.
    void clearReset();
    // Ends the episode and starts counting afresh.
    void reset();

    // Whether the check captured as `capture` may end the open episode: the episode is active, is the one the
    // check was started for, and the capture is its current or its previous notification.
    bool checkMayEnd(Capture capture) const;

private:
    bool _active = false;
    int _generation = 0;
    int _episode = 0;
    QString _uuid;
};

// The episodes of every transmitter, by exact uuid.
class UsbBusResetEpisodes {
public:
    UsbBusResetState& of(const QString& uuid) { return _byUuid[uuid]; }
    // The episode of uuid, or null when that transmitter never reported a bus reset.
    const UsbBusResetState* find(const QString& uuid) const;
    bool anyActive() const;
    // Ends every episode (tests and start-up).
    void reset();

private:
    std::map<QString, UsbBusResetState> _byUuid;
};
