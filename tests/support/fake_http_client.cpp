/*
 * Both verbs run through respond(), which logs the request, picks the answer and delivers it. The
 * destructor leaves no process-wide client installed; it does not restore an earlier one.
 */
#include "support/fake_http_client.h"

#include <QPointer>

FakeHttpClient::FakeHttpClient() { setHttpClient(this); }
FakeHttpClient::~FakeHttpClient() { setHttpClient(nullptr); }

void FakeHttpClient::get(const QUrl& url, const RequestLimits& l, QObject* context, Callback done) {
    respond(QStringLiteral("GET"), url, l, context, std::move(done));
}

void FakeHttpClient::head(const QUrl& url, const RequestLimits& l, QObject* context, Callback done) {
    respond(QStringLiteral("HEAD"), url, l, context, std::move(done));
}

void FakeHttpClient::respond(const QString& verb, const QUrl& url, const RequestLimits& l, QObject* context, Callback done) {
    const QString key = url.toString();
    requests << verb + QLatin1Char(' ') + key;
    timeouts.push_back(l.inactivity);
    limits.push_back(l);
    if (_hanging.count(key)) return;
    HttpResponse r{404, {}, {}};
    if (const auto it = _answers.find(key); it != _answers.end()) r = it->second;
    // Emptied before the size check, so a HEAD is not refused for a large body.
    if (verb == QLatin1String("HEAD")) r.body.clear();
    if (r.body.size() > l.maxBodyBytes) r = {0, {}, HttpClient::errorTooLarge()};
    if (immediate) {
        done(r);
        return;
    }
    QPointer<QObject> guard(context);
    // Tells a context destroyed in the meantime, which drops the callback, from no context at all,
    // which does not.
    const bool hadContext = context != nullptr;
    scheduler().nextTurn(nullptr, [guard, hadContext, done = std::move(done), r] {
        if (hadContext && !guard) return;
        done(r);
    });
}
