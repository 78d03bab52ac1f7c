#pragma once
// An HttpClient that answers from a table, at once or on the next turn of the installed scheduler, and
// records what was asked. A body longer than the request's size limit fails as the real client's does. Installs itself as the process-wide client while it exists.
#include <map>

#include <QStringList>

#include "platform/http_client.h"

class FakeHttpClient : public HttpClient {
public:
    FakeHttpClient();
    ~FakeHttpClient() override;

    // The answer for an address (its full text); addresses without one answer 404.
    void answer(const QString& url, HttpResponse response) { _answers[url] = std::move(response); }
    void answer(const QUrl& url, HttpResponse response) { answer(url.toString(), std::move(response)); }
    // Addresses that never answer (a request left hanging; the caller's time-out is not simulated).
    void hang(const QString& url) { _hanging.insert({url, true}); }
    void clear() { _answers.clear(); _hanging.clear(); requests.clear(); timeouts.clear(); limits.clear(); }

    // True: done runs inside get/head. False (default): on the next turn of scheduler().
    bool immediate = false;
    // "GET <url>" / "HEAD <url>" in order.
    QStringList requests;
    // The inactivity time-out and the whole limits of each request, in order.
    std::vector<Millis> timeouts;
    std::vector<RequestLimits> limits;

    void get(const QUrl& url, const RequestLimits& l, QObject* context, Callback done) override;
    void head(const QUrl& url, const RequestLimits& l, QObject* context, Callback done) override;

private:
    void respond(const QString& verb, const QUrl& url, const RequestLimits& l, QObject* context, Callback done);
    std::map<QString, HttpResponse> _answers;
    std::map<QString, bool> _hanging;
};
