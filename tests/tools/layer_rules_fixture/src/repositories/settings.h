/*
 * One Settings object, built on the first instance() call and shared by reference afterwards.
 */
#pragma once
struct Settings {
    int value = 1;
    static Settings& instance();
};
