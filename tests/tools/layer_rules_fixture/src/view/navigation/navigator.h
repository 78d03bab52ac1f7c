/*
 * Supplies a 0, so card() comes to scaled(1) + 0 = 2.
 */
#pragma once
inline int navigate() { return 0; }
