// Good: the audio module implements its platform interface and reaches nothing else.
#include "platform/audio_backend.h"
extern "C" AudioBackend* fixtureAudioBackend() { return new AudioBackend; }
