/*
 * Supplies the 3 that phonePage() adds to homePage()'s 1, giving 4.
 */
#pragma once
inline int controlPage() { return 3; }
