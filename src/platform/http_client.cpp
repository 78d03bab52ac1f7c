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

void QtHttpClient::get(const QUrl& url, const RequestLimits& limits, QObject* context, Callback done) {
    send(Verb::get, url, limits, context, std::move(done));
}

void QtHttpClient::head(const QUrl& url, const RequestLimits& limits, QObject* context, Callback done) {
    send(Verb::head, url, limits, context, std::move(done));
}

namespace {

// What Qt may hold of a body before it is taken: the socket is read no further until then.
constexpr qint64 kReadBuffer = 256 * 1024;

// The body taken so far and why the client itself ended the request, if it did.
struct Transfer {
    QByteArray body;
    QString failure;
    qint64 received = 0;         // body bytes taken so far
    qint64 receivedAtCheck = 0;  // at the start of the current low-speed window
};

}  // namespace

void QtHttpClient::send(Verb verb, const QUrl& url, const RequestLimits& limits, QObject* context, Callback done) {
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        answerLater(context, std::move(done), {0, {}, QStringLiteral("Only https addresses are fetched")});
        return;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(_ssl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(std::max<qint64>(1, limits.inactivity.count())));
    QNetworkReply* reply = verb == Verb::get ? _manager->get(request) : _manager->head(request);
    reply->setReadBufferSize(kReadBuffer);
    auto transfer = std::make_shared<Transfer>();
    const qint64 maxBytes = std::max<qint64>(0, limits.maxBodyBytes);
    auto fail = [reply, transfer](const QString& why) {
        if (!transfer->failure.isEmpty() || reply->isFinished()) return;
        transfer->failure = why;
        transfer->body = QByteArray();  // given back at once
        reply->abort();
    };

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    deadline->setTimerType(Qt::PreciseTimer);
    QObject::connect(deadline, &QTimer::timeout, reply, [fail] { fail(HttpClient::errorDeadline()); });
    deadline->start(std::chrono::milliseconds(std::max<qint64>(1, limits.deadline.count())));

    // The low-speed limit: each window from the send must bring its share of body bytes.
    if (verb == Verb::get && limits.lowSpeedBytesPerSecond > 0 && limits.lowSpeedWindow.count() > 0) {
        const qint64 least = limits.lowSpeedBytesPerSecond * limits.lowSpeedWindow.count() / 1000;
        auto* speed = new QTimer(reply);
        QObject::connect(speed, &QTimer::timeout, reply, [transfer, fail, least] {
            const qint64 got = transfer->received - transfer->receivedAtCheck;
            transfer->receivedAtCheck = transfer->received;
            if (got < least) fail(HttpClient::errorTooSlow());
        });
        speed->start(limits.lowSpeedWindow);
    }

    // An announced length is checked before any of the body is read (a HEAD's announces the GET's body).
    if (verb == Verb::get) {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, fail, maxBytes] {
            bool known = false;
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (!known) return;
            if (announced > maxBytes)
                fail(HttpClient::errorTooLarge());
            else if (transfer->body.isEmpty())
                transfer->body.reserve(announced);
        });
    }
    // Taken as it comes, so that Qt's buffer stays small; past the limit the request ends there.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, fail, maxBytes] {
        if (!transfer->failure.isEmpty()) return;
        if (transfer->body.size() + reply->bytesAvailable() > maxBytes) {
            fail(HttpClient::errorTooLarge());
            return;
        }
        // Without an announced length, room for the limit at once: pages are only taken as they are written,
        // and the body is never copied to grow (growing would hold it twice).
        if (transfer->body.capacity() == 0) transfer->body.reserve(maxBytes);
        const qsizetype before = transfer->body.size();
        transfer->body += reply->readAll();
        transfer->received += transfer->body.size() - before;
    });

    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer, deadline, guard, hadContext, maxBytes,
                                                              done = std::move(done)] {
        reply->deleteLater();
        deadline->stop();
        HttpResponse r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const auto e = reply->error();
        // An HTTP error status (404, 500, ...) is an answer; anything else (no connection, TLS, time-out,
        // a body cut short, a refused redirect) is a failed request.
        const bool httpStatusError = (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
                                     (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
        if (transfer->failure.isEmpty() && (e == QNetworkReply::NoError || (httpStatusError && r.status != 0))) {
            if (transfer->body.size() + reply->bytesAvailable() > maxBytes) {
                r.status = 0;
                r.error = HttpClient::errorTooLarge();
            } else {
                r.body = std::move(transfer->body);
                r.body += reply->readAll();
            }
        } else {
            r.status = 0;
            // Named by its kind only: Qt's own texts carry the address, whose host is not logged.
            if (!transfer->failure.isEmpty())
                r.error = transfer->failure;
            else if (e == QNetworkReply::OperationCanceledError)  // Qt's inactivity time-out
                r.error = HttpClient::errorTimedOut();
            else
                r.error = QStringLiteral("Request failed: %1")
                              .arg(QLatin1String(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(e)));
        }
        transfer->body = QByteArray();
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
