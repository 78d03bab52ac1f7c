// --- Texts: shared by several areas (state) --- English and Japanese definitions of l10n/texts_common.h.
#include "l10n/app_localizations.h"

// --- en ---

// --- ja ---
