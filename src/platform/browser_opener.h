#pragma once
// Opens web pages in the user's browser. One instance, reached as browserOpener(); a test switches it to
// recording, so no browser starts and the opened addresses can be read back.
#include <QList>
#include <QUrl>

class BrowserOpener {
public:
    // False when the address is not http(s) or the system could not open it. Only web pages are opened.
    bool openUrl(const QUrl& url);
    bool openUrl(const QString& url) { return openUrl(QUrl(url)); }

    void setRecordingForTesting(bool recording) { _recording = recording; _opened.clear(); }
    const QList<QUrl>& openedUrls() const { return _opened; }
    void clearOpenedUrls() { _opened.clear(); }

private:
    bool _recording = false;
    QList<QUrl> _opened;
};

BrowserOpener& browserOpener();
