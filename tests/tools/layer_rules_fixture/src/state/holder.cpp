// Breaks the include rules: state/ reaches l10n/, which is above it.
#include "state/holder.h"
#include "l10n/texts.h"
int holderValue() { return textCount(); }
