// Breaks the include rules: the foundation reaches a folder above it.
#include "view/shared/card.h"
int themeCard() { return card(); }
