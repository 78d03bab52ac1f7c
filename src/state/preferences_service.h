#pragma once
// Opens the preferences store once at start-up and clears it on request.
class PreferencesService {
public:
    // On the first call opens the store for every repository; later calls do nothing.
    static void init();
    // Removes every stored setting and writes that to disk before returning (the caller ends the process).
    static void clearAll();
    static bool initialized() { return _initialized; }
    // Forgets the once flag. Tests only.
    static void resetForTesting() { _initialized = false; }

private:
    static inline bool _initialized = false;
};
