// Linked into every benchmark program so it prints only its figures: the offscreen platform's notes that it
// lacks a window-system feature ("This plugin does not support raise()", setParent, ...) are dropped. Every
// other message goes on to the handler that was in place.
#include <QString>
#include <QtGlobal>

namespace {
QtMessageHandler previous = nullptr;

void dropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (previous) previous(type, context, message);
}

[[maybe_unused]] const bool installed = [] {
    previous = qInstallMessageHandler(dropPlatformNotes);
    return true;
}();
}  // namespace
