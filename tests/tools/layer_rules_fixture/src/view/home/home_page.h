/*
 * Supplies a fixed 1, inline so that several sources can include the definition.
 */
#pragma once
inline int homePage() { return 1; }
