#pragma once
// Good: a constant in a header is read-only data.
static const int kMaxVolume = 31;
struct Record { int volume = kMaxVolume; };
