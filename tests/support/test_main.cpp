// Test entry point: a QApplication (offscreen unless told otherwise) around GoogleTest.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <dlfcn.h>

#include <QApplication>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define CORVANE_TEST_LEAK_CHECK() __lsan_do_leak_check()
#else
#define CORVANE_TEST_LEAK_CHECK() ((void)0)
#endif

namespace {

// Qt Multimedia's PulseAudio engine is a global of the library, torn down by the static destructors after main;
// under load libpulse can abort in that teardown ("io_events_please_scan == 0") although every test passed.
bool multimediaLoaded() {
    void* lib = dlopen("libQt6Multimedia.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return false;
    dlclose(lib);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!multimediaLoaded()) return result;
    // The leak check runs now (it would run at exit), then the process ends without the library teardown.
    CORVANE_TEST_LEAK_CHECK();
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(result);
}
