#pragma once
// The reset of the application ("Init App") closes the stores for good before it clears them: from then on
// the preferences and the encrypted store refuse every write but their own clearing, so nothing that is still
// scheduled (a registry save after a new authentication, the window size) can put data back before the
// process ends. Process-wide; nothing opens it again except a test.
bool resetLatchEngaged();
void engageResetLatch();
void releaseResetLatchForTesting();
