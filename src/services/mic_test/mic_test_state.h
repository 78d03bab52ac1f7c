#pragma once
// The stage and elapsed time of the microphone test.
#include <cstddef>

#include <QString>

enum class ProcessingState { initial, recording, playing, stop };
QString toString(ProcessingState state);

struct MicTestState {
    ProcessingState stage = ProcessingState::initial;
    int progressMiliseconds = 0;

    bool operator==(const MicTestState&) const = default;
    size_t hash() const;
    // "MicTestState(stage: ProcessingState.stop, progressMiliseconds: 3400)".
    QString toString() const;
};
