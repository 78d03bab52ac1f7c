/*
 * Doubles its argument: extra() passes 3 and gets 6.
 */
#pragma once
inline int scaled(int v) { return 2 * v; }
