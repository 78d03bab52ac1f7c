#pragma once
// What the pages work with, handed to each page by the shell (tests build their own set): the control
// view-model, the device registry and manager, the firmware-update and microphone-test services, the state
// holders and the stored flags, the theme holders, the settings repositories, the window and the Bluetooth
// helpers, and the published version files. Every member outlives the pages; a page keeps a copy of the set
// and hands it to the widgets it builds.
#include <QColor>

#include "platform/state_holder.h"

class AppSettingsRepository;
class BleManager;
class CorvaneListManager;
class CorvaneManager;
class FirmwareUpdateService;
class GlobalStateManager;
class MicTestService;
class QorControlViewModel;
class StateHolders;
class ThemeDataNotifier;
class VersionFiles;
class WindowService;
class WindowSettingsRepository;

struct PageServices {
    QorControlViewModel& vm;
    CorvaneListManager& registry;
    CorvaneManager& manager;
    FirmwareUpdateService& firmware;
    MicTestService& micTest;
    StateHolders& state;
    GlobalStateManager& globalState;
    ThemeDataNotifier& theme;
    StateHolder<QColor>& primaryColor;
    AppSettingsRepository& appSettings;
    WindowSettingsRepository& windowSettings;
    WindowService& window;
    BleManager& bluetooth;
    VersionFiles& versionFiles;
};
