#pragma once
// An HTTPS server on 127.0.0.1 (a free port) for the tests, with a route table: per path a status, a body,
// a delay, a stall (headers never sent), a body cut short, a redirect, a generated body of any size or
// without end (written only as fast as the client takes it, so the server holds little), or a trickle. Serves GET and HEAD; records the
// requests. Its certificate is signed by the test CA (clientSslConfiguration() trusts it) or, when started
// untrusted, self-signed.
#include <map>

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QSslServer>
#include <QStringList>
#include <QUrl>

class QSslSocket;

class LoopbackHttpsServer : public QObject {
public:
    struct Route {
        int status = 200;
        QByteArray body = {};
        int delayMs = 0;        // answer after this long
        bool stall = false;     // accept the request and never answer
        qint64 cutAfter = -1;   // send this many body bytes of a longer announced length, then close
        QString location = {};  // sent as Location (with a 3xx status)
        qint64 generated = -1;  // instead of body: this many `fill` bytes, announced in Content-Length
        bool endless = false;   // instead of body: `fill` bytes until the client goes, no Content-Length
        char fill = 'x';
        int trickleMs = 0;      // the body (or generated/endless bytes) one byte every trickleMs
    };

    explicit LoopbackHttpsServer(bool trusted = true);
    ~LoopbackHttpsServer() override;

    bool isListening() const { return _server.isListening(); }
    quint16 port() const { return _server.serverPort(); }
    // "127.0.0.1:<port>", the text for the host settings.
    QString host() const;
    QUrl url(const QString& path) const;

    void route(const QString& path, Route r) { _routes[path] = std::move(r); }
    void clearRoutes() { _routes.clear(); }

    // "GET /path" / "HEAD /path" in order of arrival.
    QStringList requests;
    // Body bytes handed to the sockets of generated, endless and trickled bodies.
    qint64 streamedBytes = 0;

    // The system's configuration plus the test CA.
    static QSslConfiguration clientSslConfiguration();

private:
    void onConnection();
    void onData(QSslSocket* socket);
    void answer(QSslSocket* socket, const QString& verb, const QString& path);
    void stream(QSslSocket* socket, const Route& r);

    QSslServer _server;
    std::map<QString, Route> _routes;
    std::map<QSslSocket*, QByteArray> _pending;
};
