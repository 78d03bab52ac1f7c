#pragma once
// The message of a start refused because a copy of another session holds the stores' folders (another runtime
// folder, or another machine on a shared home), in the system's language: no preference can be read yet.
#include <QString>

// The text shown (holder: the lock file's holder, "pid 12 on host x"; empty when unknown).
QString secondSessionRefusalText(const QString& holder, const QString& language);
// Writes the message to standard error and shows it in a dialog, waiting until it is closed.
void showSecondSessionRefusal(const QString& lockPath, const QString& holder);
