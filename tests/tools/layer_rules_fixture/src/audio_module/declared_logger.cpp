// Breaks the symbol rules: the audio module calls into the platform through a declaration written by hand.
struct Logger;
Logger& logger();
void* audioLogger() { return &logger(); }
