#pragma once
// A file-size limit (RLIMIT_FSIZE) held for a scope, with SIGXFSZ ignored meanwhile so a write past it fails
// with EFBIG instead of ending the process. Unlike SmallFilesystem::whileFull it spans event-loop turns, for
// writers that run while the test waits (a recording). Header-only.
#include <sys/resource.h>

#include <csignal>

#include <QtGlobal>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(qint64 bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        _previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _previous);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit _saved{};
    void (*_previous)(int) = SIG_DFL;
};
