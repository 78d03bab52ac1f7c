#pragma once
// Breaks: a static data member no entry names.
struct Cache {
    static int misses;
};
