/*
 * Hands out one Manager by reference, so callers share its n, which starts at 0.
 */
#pragma once
struct Manager { int n = 0; };
Manager& corvaneManager();
