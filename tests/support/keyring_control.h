#pragma once
// Drives the private Secret Service keyring of scripts/test-env.sh (gnome-keyring, login collection, password
// "corvane-test") as a user would: lock the collection, unlock it again, delete an entry, stop its daemon and let
// it run on. Header only.
#include <signal.h>
#include <sys/types.h>

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QString>

namespace keyring_control {
struct Secret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};
}  // namespace keyring_control
Q_DECLARE_METATYPE(keyring_control::Secret)

namespace keyring_control {
inline QDBusArgument& operator<<(QDBusArgument& a, const Secret& s) {
    a.beginStructure();
    a << s.session << s.parameters << s.value << s.contentType;
    a.endStructure();
    return a;
}
inline const QDBusArgument& operator>>(const QDBusArgument& a, Secret& s) {
    a.beginStructure();
    a >> s.session >> s.parameters >> s.value >> s.contentType;
    a.endStructure();
    return a;
}

inline const QString kService = QStringLiteral("org.freedesktop.secrets");
inline const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
inline const QString kLogin = QStringLiteral("/org/freedesktop/secrets/collection/login");

// A Secret Service answers on the session bus.
inline bool available() {
    auto bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

inline bool lock() {
    auto m = QDBusMessage::createMethodCall(kService, kRoot, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    m << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kLogin)});
    return QDBusConnection::sessionBus().call(m).type() == QDBusMessage::ReplyMessage;
}

// Unlocks with the login password, without a prompt (gnome-keyring's own interface for it).
inline bool unlock() {
    qDBusRegisterMetaType<Secret>();
    auto bus = QDBusConnection::sessionBus();
    auto open = QDBusMessage::createMethodCall(kService, kRoot, QStringLiteral("org.freedesktop.Secret.Service"),
                                               QStringLiteral("OpenSession"));
    open << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    const QDBusMessage session = bus.call(open);
    if (session.type() != QDBusMessage::ReplyMessage || session.arguments().size() < 2) return false;
    auto u = QDBusMessage::createMethodCall(kService, kRoot, QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                                            QStringLiteral("UnlockWithMasterPassword"));
    u << QVariant::fromValue(QDBusObjectPath(kLogin))
      << QVariant::fromValue(Secret{session.arguments().at(1).value<QDBusObjectPath>(), {}, QByteArrayLiteral("corvane-test"),
                                    QStringLiteral("text/plain")});
    return bus.call(u).type() == QDBusMessage::ReplyMessage;
}

// The items of the entry QtKeychain keeps for service / entry: unlocked ones, then locked ones.
inline std::pair<int, int> items(const QString& service, const QString& entry) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    auto m = QDBusMessage::createMethodCall(kService, kRoot, QStringLiteral("org.freedesktop.Secret.Service"),
                                            QStringLiteral("SearchItems"));
    m << QVariant::fromValue(QMap<QString, QString>{{QStringLiteral("server"), service}, {QStringLiteral("user"), entry}});
    const QDBusMessage r = QDBusConnection::sessionBus().call(m);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().size() < 2) return {-1, -1};
    const auto count = [](const QVariant& v) {
        return int(qdbus_cast<QList<QDBusObjectPath>>(v.value<QDBusArgument>()).size());
    };
    return {count(r.arguments().at(0)), count(r.arguments().at(1))};
}

// Stops the keyring's daemon (SIGSTOP), as a hung service: it stays on the bus and answers nothing. thaw() lets
// it run on (SIGCONT). True when the signal was sent.
inline pid_t& frozenPid() {
    static pid_t pid = 0;
    return pid;
}
inline bool freeze() {
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const uint pid = bus.interface()->servicePid(kService).value();
    if (pid == 0 || ::kill(pid_t(pid), SIGSTOP) != 0) return false;
    frozenPid() = pid_t(pid);
    return true;
}
inline bool thaw() {
    if (frozenPid() == 0) return true;
    const bool sent = ::kill(frozenPid(), SIGCONT) == 0;
    frozenPid() = 0;
    return sent;
}

// Deletes the entry's items (the collection must be unlocked).
inline void deleteEntry(const QString& service, const QString& entry) {
    qDBusRegisterMetaType<QMap<QString, QString>>();
    auto m = QDBusMessage::createMethodCall(kService, kRoot, QStringLiteral("org.freedesktop.Secret.Service"),
                                            QStringLiteral("SearchItems"));
    m << QVariant::fromValue(QMap<QString, QString>{{QStringLiteral("server"), service}, {QStringLiteral("user"), entry}});
    const QDBusMessage r = QDBusConnection::sessionBus().call(m);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return;
    for (const QDBusObjectPath& item : qdbus_cast<QList<QDBusObjectPath>>(r.arguments().at(0).value<QDBusArgument>())) {
        auto d = QDBusMessage::createMethodCall(kService, item.path(), QStringLiteral("org.freedesktop.Secret.Item"),
                                                QStringLiteral("Delete"));
        QDBusConnection::sessionBus().call(d);
    }
}
}  // namespace keyring_control
