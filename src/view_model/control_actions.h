#pragma once
// What the user does to the selected device from the screens: every action sends its request when the
// service's rule says so and stores the new record through the update rule (the registry first, then the
// published state). The equaliser editing of the custom presets and a few one-shot requests (LED colour
// read-back, LED blink, radio pairing, diagnostic-log download) are here too.
#include <cstdint>
#include <vector>

#include <QString>

#include "model/corvane_color.h"
#include "model/corvane_model.h"

class DeviceSelection;
struct DeviceSwitch;
struct DeviceValue;
class LogDownloadWatch;
class PublishedFirmwareSource;

class ControlActions {
public:
    ControlActions(DeviceSelection& selection, LogDownloadWatch& log);
    ControlActions(const ControlActions&) = delete;
    ControlActions& operator=(const ControlActions&) = delete;

    // --- sound ---
    void setVolume(double value);
    void setSpeakerBalance(double value);
    void setBassLevel(double value);
    void setChatVolume(double value);
    void setVolumeBalance(double value);
    void setVirtualSurround(bool value);
    void setSoundMode(const SoundModePtr& mode);

    // --- inputs and settings ---
    // Any on/off setting of device_settings.h; the named switches below are its entry points.
    void setSwitch(const DeviceSwitch& setting, bool value);
    // Any value setting of device_settings.h (a number or one of its choices); the named actions below are
    // its entry points. An entry that rethemes rebuilds the theme after the change.
    void setValue(const DeviceValue& setting, double value);
    void setSelector(Selector value);
    void setCecOnOff(bool value);
    void setChatInputSelector(ChatSelector value);
    void setBtAutoConnect(bool value);
    void setUsbAudioDelay(double ms);
    void setHdmiAudioDelay(double ms);
    void setTvAudioDelay(double ms);
    void setLighting(bool value);
    void setPowerOnSound(bool value);
    void setAutoOffDuration(double minutes);
    void updateAutoOff(bool value);
    void updateOPSoundLevel(double level);

    // --- lamps ---
    // The LED colour index; the theme is rebuilt.
    void setLedIndex(int64_t index);
    // Both sides' colours, sent on every call.
    void setPrimaryColor(const CorvaneColor& left, const CorvaneColor& right, int64_t ledIndex);
    // One side's brightness level, sent (as the colours of the rounded levels) when the rounded level changes.
    void setPrimaryColorSetting(int64_t ledIndex, Side side, double level);
    void getPrimaryColor();
    void blinkLed(int n);

    // --- sound modes and the custom presets ---
    void setCustomEqName(int slot, const QString& name);
    void updateSoundModeEnable(int position, bool enabled);
    void updateSoundModeOrder(const std::vector<int64_t>& order);
    void updateCustomEqValue(int band, double value);
    void updateCustomEqValueFrontRear(int band, double value);
    void copyToCustomEq(int slot);
    void updateCustomEqValueRearFollowFront();
    void updateDisplayBothFrontRearEq(bool value);

    // --- connection and firmware ---
    // Asks the neck speaker to power off; the state changes only when the device reports it.
    void powerOff();
    void skyworksPairing();
    void updateNewFirmwareAvailable(bool value);
    void updateNewFirmwareAvailableButtonVisible(bool value);
    // Stores a neck speaker's versions again (the new-firmware flags recomputed against published); sends
    // nothing.
    void updateNeckspeakerVersion(const PublishedFirmwareSource& published, const QString& mcu,
                                  const QString& skyworks, const QString& intelligo, const QString& uuid,
                                  int clientId = 0);
    void getDiagnosticInfoRequest(const QString& filePath);
    // Reconnects the selected device's Bluetooth LE link; there is none on desktop platforms, where it fails
    // at once (CorvaneStateError).
    void bleReconnect();

private:
    DeviceSelection& _selection;
    LogDownloadWatch& _log;
};
