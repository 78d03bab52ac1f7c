/*
 * Accepts TLS connections on the loopback address, gathers each request's header block and answers
 * it from the route table. onConnection() wires a socket to onData(), which buffers in _pending
 * until the head is complete and passes verb and path to answer(). That either sends the reply in
 * one write, possibly after a delay, or hands the socket to stream(), which feeds the body in
 * pieces. Reads, delays and refills all run from the event loop, so a test must keep it running
 * while a client waits.
 */
#include "support/loopback_https_server.h"

#include <QPointer>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

#include "support/test_tls.h"

namespace {

QByteArray reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

LoopbackHttpsServer::LoopbackHttpsServer(bool trusted) {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificate(QSslCertificate(QByteArray(trusted ? testtls::serverCert : testtls::untrustedCert)));
    c.setPrivateKey(QSslKey(QByteArray(trusted ? testtls::serverKey : testtls::untrustedKey), QSsl::Ec));
    c.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server does not ask for client certificates
    _server.setSslConfiguration(c);
    connect(&_server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpsServer::onConnection);
    // Port 0 lets the system pick a free port, so host() and url() are meaningful only from here
    // on.
    _server.listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpsServer::~LoopbackHttpsServer() { _server.close(); }

QString LoopbackHttpsServer::host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

QUrl LoopbackHttpsServer::url(const QString& path) const {
    return QUrl(QStringLiteral("https://") + host() + path);
}

QSslConfiguration LoopbackHttpsServer::clientSslConfiguration() {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.addCaCertificates(QSslCertificate::fromData(QByteArray(testtls::caCert)));
    return c;
}

void LoopbackHttpsServer::onConnection() {
    // Drains the whole queue, since several connections may be waiting by the time the slot runs.
    while (_server.hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(_server.nextPendingConnection());
        if (!socket) continue;
        socket->setParent(this);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QSslSocket::disconnected, this, [this, socket] {
            // Dropped before the socket is deleted, so the map keeps no dangling key.
            _pending.erase(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpsServer::onData(QSslSocket* socket) {
    QByteArray& buf = _pending[socket];
    buf += socket->readAll();
    // A head may arrive over several reads; until its blank line is there, the partial text stays
    // in _pending.
    const qsizetype end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> line = buf.left(buf.indexOf("\r\n")).split(' ');
    // Also discards whatever followed the head in the buffer. The request line was copied out
    // before.
    buf.clear();
    if (line.size() < 2) {
        socket->disconnectFromHost();
        return;
    }
    const QString verb = QString::fromLatin1(line[0]);
    const QString path = QString::fromLatin1(line[1]);
    requests << verb + QLatin1Char(' ') + path;
    answer(socket, verb, path);
}

void LoopbackHttpsServer::answer(QSslSocket* socket, const QString& verb, const QString& path) {
    Route r;
    // The lookup is exact and the path includes any query string, so "/a?x=1" needs its own route.
    if (const auto it = _routes.find(path); it != _routes.end())
        r = it->second;
    else {
        r.status = 404;
        r.body = "not here";
    }
    if (r.stall) return;
    const bool head = verb == QLatin1String("HEAD");
    // HEAD never streams: a generated route then reports its size below without a body. delayMs
    // and cutAfter act only on the path below.
    if (!head && (r.generated >= 0 || r.endless || r.trickleMs > 0)) {
        stream(socket, r);
        return;
    }
    // The client may leave during the delay, which deletes the socket; the guard then turns null
    // and nothing is sent.
    QPointer<QSslSocket> guard(socket);
    auto send = [guard, r, head] {
        if (!guard) return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason(r.status) + "\r\n";
        // Announces the full size even when cutAfter shortens the body: 10 bytes cut after 4 are
        // announced as 10, so the client sees a premature end.
        out += "Content-Length: " + QByteArray::number(r.generated >= 0 ? r.generated : r.body.size()) + "\r\n";
        if (!r.location.isEmpty()) out += "Location: " + r.location.toUtf8() + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (!head) out += r.cutAfter >= 0 ? r.body.left(r.cutAfter) : r.body;
        guard->write(out);
        // Closes only after the queued bytes have gone out.
        guard->disconnectFromHost();
    };
    if (r.delayMs > 0)
        QTimer::singleShot(r.delayMs, this, send);
    else
        send();
}

void LoopbackHttpsServer::stream(QSslSocket* socket, const Route& r) {
    const bool generated = r.generated >= 0 || r.endless;
    // -1 means no end, and endless wins over generated.
    const qint64 total = r.endless ? -1 : r.generated >= 0 ? r.generated : r.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason(r.status) + "\r\n";
    if (total >= 0) head += "Content-Length: " + QByteArray::number(total) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    // The bytes from offset on, at most n of them.
    auto bytesAt = [r, generated, total](qint64 offset, qint64 n) {
        // With a total of 100, offset 90 yields 10 bytes and offset 100 none; an empty result
        // tells the callers to close. Without a total it never comes back empty.
        if (total >= 0) n = std::min(n, total - offset);
        if (n <= 0) return QByteArray();
        return generated ? QByteArray(n, r.fill) : r.body.mid(offset, n);
    };
    // Shared, because the lambdas are copied: the direct refill() call and the connected copy must
    // advance one offset.
    auto sent = std::make_shared<qint64>(0);
    QPointer<QSslSocket> guard(socket);
    if (r.trickleMs > 0) {
        // Owned by the socket, so it ends with it.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, guard, sent, bytesAt, timer] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            const QByteArray b = bytesAt(*sent, 1);
            if (b.isEmpty()) {
                timer->stop();
                guard->disconnectFromHost();
                return;
            }
            guard->write(b);
            *sent += b.size();
            streamedBytes += b.size();
        });
        timer->start(r.trickleMs);
        return;
    }
    // Refilled whenever the encrypted output drains below a few chunks, so the server holds little.
    constexpr qint64 kChunk = 64 * 1024;
    auto refill = [this, guard, sent, bytesAt] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState) return;
        // Counts both plain and encrypted queued bytes, so writing pauses at 256 KiB until the
        // client takes more.
        while (guard->encryptedBytesToWrite() + guard->bytesToWrite() < 4 * kChunk) {
            const QByteArray b = bytesAt(*sent, kChunk);
            if (b.isEmpty()) {
                guard->disconnectFromHost();
                return;
            }
            guard->write(b);
            *sent += b.size();
            streamedBytes += b.size();
        }
    };
    connect(socket, &QSslSocket::encryptedBytesWritten, socket, refill);
    refill();
}
