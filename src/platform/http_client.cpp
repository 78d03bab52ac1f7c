#include "platform/http_client.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>

#include "platform/logger.h"
#include "platform/network_settings.h"

namespace {

HttpClient* installedClient = nullptr;

// Runs done on the next turn unless its context has gone.
void answerLater(QObject* context, HttpClient::Callback done, HttpResponse response) {
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    QTimer::singleShot(0, [guard, hadContext, done = std::move(done), response = std::move(response)] {
        if (hadContext && !guard) return;
        Scheduler::runGuarded([&] { done(response); }, "http answer");
    });
}

}  // namespace

QString HttpClient::loggable(const QUrl& url) {
    return url.path(QUrl::FullyEncoded) + (url.hasQuery() ? QLatin1Char('?') + url.query(QUrl::FullyEncoded) : QString());
}

QtHttpClient::QtHttpClient() : _manager(std::make_unique<QNetworkAccessManager>()) {
    _ssl = QSslConfiguration::defaultConfiguration();
    const QString extra = networkSettings().extraCaFile();
    if (!extra.isEmpty()) {
        const auto certs = QSslCertificate::fromPath(extra, QSsl::Pem);
        if (certs.isEmpty())
            logger().warning(QStringLiteral("No certificate in the extra CA file"));
        else
            _ssl.addCaCertificates(certs);
    }
    // Never from https down to http (Qt's default, stated so it stays).
    _manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttpClient::~QtHttpClient() = default;

void QtHttpClient::setSslConfiguration(const QSslConfiguration& config) { _ssl = config; }

void QtHttpClient::get(const QUrl& url, Millis inactivity, QObject* context, Callback done) {
    send(Verb::get, url, inactivity, context, std::move(done));
}

void QtHttpClient::head(const QUrl& url, Millis inactivity, QObject* context, Callback done) {
    send(Verb::head, url, inactivity, context, std::move(done));
}

void QtHttpClient::send(Verb verb, const QUrl& url, Millis inactivity, QObject* context, Callback done) {
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        answerLater(context, std::move(done), {0, {}, QStringLiteral("Only https addresses are fetched")});
        return;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(_ssl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(std::max<qint64>(1, inactivity.count())));
    QNetworkReply* reply = verb == Verb::get ? _manager->get(request) : _manager->head(request);
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, hadContext, done = std::move(done)] {
        reply->deleteLater();
        HttpResponse r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const auto e = reply->error();
        // An HTTP error status (404, 500, ...) is an answer; anything else (no connection, TLS, time-out,
        // a body cut short, a refused redirect) is a failed request.
        const bool httpStatusError = (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
                                     (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
        if (e == QNetworkReply::NoError || (httpStatusError && r.status != 0)) {
            r.body = reply->readAll();
        } else {
            r.status = 0;
            // Named by its kind only: Qt's own texts carry the address, whose host is not logged.
            r.error = e == QNetworkReply::OperationCanceledError
                          ? QStringLiteral("Request timed out")
                          : QStringLiteral("Request failed: %1").arg(QLatin1String(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(e)));
        }
        if (hadContext && !guard) return;
        Scheduler::runGuarded([&] { done(r); }, "http answer");
    });
}

HttpClient& httpClient() {
    if (installedClient) return *installedClient;
    // Made on first use, once the application exists, and kept past its end (never destroyed after it).
    static QtHttpClient* real = new QtHttpClient;
    return *real;
}

void setHttpClient(HttpClient* c) { installedClient = c; }
