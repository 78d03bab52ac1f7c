#pragma once
// The system clipboard's text. One instance, reached as clipboard(); in recording mode (tests) the text is
// kept here and the system clipboard is left alone.
#include <QString>

class Clipboard {
public:
    void setText(const QString& text);
    QString text() const;

    void setRecordingForTesting(bool recording) { _recording = recording; _text.clear(); }

private:
    bool _recording = false;
    QString _text;
};

Clipboard& clipboard();
