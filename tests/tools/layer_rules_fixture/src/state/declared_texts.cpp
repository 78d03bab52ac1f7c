// Breaks the symbol rules: state/ calls the texts (l10n/, above it) through a declaration written by hand.
int textCount();
int stateTextCount() { return textCount(); }
