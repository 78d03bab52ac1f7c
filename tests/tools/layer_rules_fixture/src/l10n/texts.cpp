// Good: the texts follow the language holder below them.
#include "l10n/texts.h"
#include "state/holder.h"
int textCount() { return 3; }
int textHolder() { return holderValue(); }
