/*
 * Supplies a 2, which goodHome() adds to homePage()'s 1 and card()'s 2, giving 5.
 */
#pragma once
inline int settingsPage() { return 2; }
