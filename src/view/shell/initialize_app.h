#pragma once
// Start-up: the seven steps that run, one after the other, before any screen exists.
#include <functional>
#include <optional>

#include <QString>

#include "view/util/firmware_download_starter.h"

// The operations the start-up steps use; the real ones by default, replaced in tests.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    virtual void preferencesInit();
    virtual void initWindowManager();
    virtual QString platformVersion();
    virtual QString platformBuildNumber();
    virtual std::optional<bool> storedPrivacyPolicyAgreement();
    virtual std::optional<QString> storedEulaAgreedVersion();
    virtual void removePrivacyPolicyAgreement();
    // Starts the download of the firmware version files without waiting for it.
    virtual void startFirmwareDownload();
    virtual void loadDeviceList();
    virtual void initWavFile();
    // The run is to end (a signal came during a step): the steps after it are not run.
    virtual bool endRequested();
};

// 1 open the preferences, 2 the window, 3 the look's appVersion, 4 firmware files when agreed, 5 the device list,
// 6 withdraw the privacy agreement when the agreed licence version is not this version, 7 the recording file.
void initializeApp(StartupSteps& steps);
void initializeApp();

// Step 2: the window from the stored content size, frameless with our own title bar, shown and focused.
void initWindowManager();
