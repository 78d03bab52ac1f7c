#pragma once
// The language of a locale name, as the stored language and the text sets compare it.
#include <QString>

// Language codes with the IANA registry's replacement of deprecated codes ("iw" -> "he", "in" -> "id", ...).
// Accepts "ja", "ja_JP", "ja-JP", "JA"; answers the lower-case language subtag alone.
QString canonicalLanguageCode(const QString& locale);
