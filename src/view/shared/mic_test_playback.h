#pragma once
// Playback of the microphone test on the right input: the selector is first put on the source through which
// the recording is heard (after a question), then playback starts at the first of at most 11 one-second
// checks that finds the target in the record. The checks are not cancelled, but they are tied to the page:
// once it is gone they do nothing. Also the playback hint and the rights-line test.
#include <QString>

#include "model/corvane_model.h"

class MicTestService;
class QWidget;
class QorControlViewModel;
class StateHolders;

// What the microphone-test pieces of both layouts work with: the control view-model and the state holders
// (the record, the selector question) and the test itself.
struct MicTestServices {
    QorControlViewModel& vm;
    StateHolders& state;
    MicTestService& micTest;
};

class MicTestPlayback {
public:
    static constexpr int maxCounter = 10;

    static void ensureTargetSelectorAndPlay(const MicTestServices& services, QWidget* context, Selector target);
    static void _playbackOnTargetSelector(const MicTestServices& services, QWidget* context, Selector target,
                                          int counter = 0);
    // The 5-s hint to switch the output device, only with the selector on USB and the chat source on Bluetooth.
    static void _showPlaybackNoticeIfNeeded(QWidget* context, const CorvaneModel& record, QorControlViewModel& vm);

    // "TK-VRM20", "TK-VRM40", "TK-VRM20X-LM", "TK-VRM20X-DK", "TK-VRM20X".
    static QString modelName(const CorvaneModel& record);
    // "USB" for Selector::usb, else "Bluetooth".
    static QString selectorName(Selector target);
};

// The rights line of the Lumenfall edition under the controls: a ready device with the Lumenfall theme.
bool isRightsLineShown(const CorvaneModel& record);
