#pragma once
// Handed to each firmware update run; a run cannot be cancelled, so nothing reads it.
struct CancellationToken {
    bool isCancelled = false;
};
