/*
 * Both directions use the same place: the kept text while recording, otherwise the application's
 * clipboard.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void Clipboard::setText(const QString& text) {
    if (_recording) {
        _text = text;
        return;
    }
    // Without a QGuiApplication there is no clipboard to reach: the text is dropped silently.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setText(text);
}

QString Clipboard::text() const {
    if (_recording) return _text;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return app->clipboard()->text();
    return {};
}

Clipboard& clipboard() {
    static Clipboard instance;
    return instance;
}
