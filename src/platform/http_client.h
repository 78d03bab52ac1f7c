#pragma once
// HTTPS GET and HEAD for the version files, the firmware images and the connectivity check. Every request
// has its limits (an inactivity time-out, a total deadline, a body size limit); server certificates are always verified (system CAs, plus whatever the
// installed TLS configuration trusts). Only https addresses are requested; redirects never go from https to
// http. One process-wide client, reached as httpClient(); tests install a fake.
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include "platform/network_settings.h"
#include "platform/scheduler.h"

class QNetworkAccessManager;

struct HttpResponse {
    // HTTP status of the answer, 0 when none arrived.
    int status = 0;
    QByteArray body;
    // Empty when an answer arrived (whatever its status); else why the request failed.
    QString error;

    bool failed() const { return !error.isEmpty(); }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;

    // done runs once, on a later turn of the event loop, unless context (when given) is gone by then.
    // A request that transfers nothing for limits.inactivity fails with errorTimedOut, one still running at
    // limits.deadline with errorDeadline, one whose body is announced or received longer than
    // limits.maxBodyBytes with errorTooLarge (at once: the rest is never read), a GET whose body comes slower
    // than its low-speed limit with errorTooSlow.
    virtual void get(const QUrl& url, const RequestLimits& limits, QObject* context, Callback done) = 0;
    virtual void head(const QUrl& url, const RequestLimits& limits, QObject* context, Callback done) = 0;

    static QString errorTimedOut() { return QStringLiteral("Request timed out"); }
    static QString errorDeadline() { return QStringLiteral("Request took too long"); }
    static QString errorTooLarge() { return QStringLiteral("Response too large"); }
    static QString errorTooSlow() { return QStringLiteral("Request too slow"); }

    // The address as it may be logged: path and query, without scheme and host.
    static QString loggable(const QUrl& url);
};

// The real client over QNetworkAccessManager.
class QtHttpClient : public HttpClient {
public:
    QtHttpClient();
    ~QtHttpClient() override;

    void get(const QUrl& url, const RequestLimits& limits, QObject* context, Callback done) override;
    void head(const QUrl& url, const RequestLimits& limits, QObject* context, Callback done) override;

    // The TLS configuration of every request: by default the system's, with the extra CA file of the network
    // settings added. Tests give one that trusts their own CA. Peer verification stays on whatever is set.
    void setSslConfiguration(const QSslConfiguration& config);
    const QSslConfiguration& sslConfiguration() const { return _ssl; }

private:
    enum class Verb { get, head };
    void send(Verb verb, const QUrl& url, const RequestLimits& limits, QObject* context, Callback done);

    std::unique_ptr<QNetworkAccessManager> _manager;
    QSslConfiguration _ssl;
};

HttpClient& httpClient();
// Installs c as the process-wide client (null restores the real one). Tests only.
void setHttpClient(HttpClient* c);
