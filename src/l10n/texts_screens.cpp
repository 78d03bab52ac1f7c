// --- Texts: screens of the later areas (home, control, firmware, guidance, settings) --- English and Japanese definitions of l10n/texts_screens.h.
#include "l10n/app_localizations.h"

// --- en ---

// --- ja ---
