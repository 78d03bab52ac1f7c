#pragma once
// The audio module's one interface (header-only).
struct AudioBackend { virtual ~AudioBackend() = default; virtual int streams() const { return 0; } };
