/*
 * Gives callers one shared Logger by reference, whose line count starts at 0.
 */
#pragma once
struct Logger { int lines = 0; };
Logger& logger();
