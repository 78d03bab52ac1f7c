// A measuring aid for LD_PRELOAD, not part of the application: with CORVANE_HEAP_PROBE=FILE set, a thread of its
// own appends one line to FILE every CORVANE_HEAP_PROBE_MS milliseconds (default 1000):
//   <ms since start> <in-use heap bytes> <heap bytes the allocator holds> <RSS bytes>
// The in-use figure is glibc's mallinfo2 over all arenas (small chunks in use plus mmapped blocks). The probe
// never stops the program nor calls into it, so it is safe under any load (a debugger calling malloc_stats()
// can deadlock on an arena lock held by the stopped thread).
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
long long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

long long rssBytes() {
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

struct Probe {
    const char* path;
    long interval;
};

void* run(void* arg) {
    const Probe probe = *static_cast<Probe*>(arg);
    const long long start = nowMs();
    for (;;) {
        const struct mallinfo2 m = mallinfo2();
        if (FILE* f = std::fopen(probe.path, "a")) {
            std::fprintf(f, "%lld %zu %zu %lld\n", nowMs() - start, m.uordblks + m.hblkhd, m.arena + m.hblkhd, rssBytes());
            std::fclose(f);
        }
        usleep(static_cast<useconds_t>(probe.interval) * 1000);
    }
    return nullptr;
}

__attribute__((constructor)) void startProbe() {
    static Probe probe{};
    probe.path = std::getenv("CORVANE_HEAP_PROBE");
    if (!probe.path || !*probe.path) return;
    const char* ms = std::getenv("CORVANE_HEAP_PROBE_MS");
    probe.interval = ms ? std::strtol(ms, nullptr, 10) : 1000;
    if (probe.interval <= 0) probe.interval = 1000;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, run, &probe) == 0) pthread_detach(thread);
}
}  // namespace
