/*
 * Builds correctly signed and deliberately wrong version files as JSON bytes. A field map from
 * sampleFields() gets its digest from firmwareDigest() and its text from toJson(); sign() joins
 * the two for a valid file. The altered files keep the digest of the untouched fields beside a
 * changed one.
 */
#include "support/version_file_fixtures.h"

#include <QCryptographicHash>
#include <nlohmann/json.hpp>

namespace vfix {

namespace {

// Hashes the low byte of each UTF-16 unit rather than the UTF-8 bytes: U+3042 goes in as 0x42.
QString md5Low8(const QString& s) {
    QByteArray b;
    for (QChar c : s) b.append(char(c.unicode() & 0xFF));
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

// An absent key reads as empty and adds nothing to the digest, so models without txhdmi share the
// same key list.
QString field(const Fields& f, const char* key) {
    const auto it = f.find(QString::fromLatin1(key));
    return it == f.end() ? QString() : it->second;
}

}  // namespace

QString firmwareDigest(const Fields& f, const QString& salt) {
    QString all = salt;
    // This order is part of the digest and differs from the map's sorted order; values are joined
    // without separators.
    for (const char* k : {"model", "txnxp", "txdsp", "txskyworks", "txhdmi", "txbluetooth", "rxmcu", "rxintelligo",
                          "rxskyworks", "firmware"})
        all += field(f, k);
    return md5Low8(all);
}

QByteArray toJson(const Fields& f) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : f) j[k.toStdString()] = v.toStdString();
    return QByteArray::fromStdString(j.dump());
}

QByteArray sign(const Fields& f, const QString& salt) {
    Fields signed_ = f;
    // Replaces a checksum already present, which the digest never reads.
    signed_[QStringLiteral("checksum")] = firmwareDigest(f, salt);
    return toJson(signed_);
}

Fields sampleFields(const QString& modelText) {
    Fields f{{"model", modelText},      {"txnxp", "205"},        {"txskyworks", "110"},
             {"txdsp", "102"},          {"rxmcu", "462"},        {"rxskyworks", "111"},
             {"rxintelligo", "0000002A"}, {"firmware", "https://fw.example.test/vovizoz/CORVANE/" + modelText + ".bin"}};
    if (modelText == QLatin1String("tk-vrm40")) {
        f[QStringLiteral("txhdmi")] = QStringLiteral("0001A2B4");
        f[QStringLiteral("txbluetooth")] = QStringLiteral("103");
    }
    return f;
}

QByteArray valid(const QString& modelText) { return sign(sampleFields(modelText)); }

QByteArray tampered(const QString& modelText) {
    Fields f = sampleFields(modelText);
    Fields t = f;
    t[QStringLiteral("txdsp")] = QStringLiteral("999");
    // Taken from f, where txdsp is still 102, so it does not match the 999 written.
    t[QStringLiteral("checksum")] = firmwareDigest(f);
    return toJson(t);
}

QByteArray lookAlike(const QString& modelText) {
    Fields f = sampleFields(modelText);
    Fields t = f;
    // U+0131 has the low 8 bits of '1' (0x31): the digest stays the same.
    t[QStringLiteral("txdsp")] = QString(QChar(0x0131)) + QStringLiteral("02");
    t[QStringLiteral("checksum")] = firmwareDigest(f);
    return toJson(t);
}

QByteArray notAnObject() { return "[\"tk-vrm40\", \"205\"]"; }

QString appDigest(const QString& version, const QString& jp, const QString& en, const QString& salt) {
    return md5Low8(salt + version + jp + en);
}

QByteArray appVersionFile(const QString& version, const QString& jp, const QString& en, const QString& salt) {
    nlohmann::ordered_json j;
    j["version"] = version.toStdString();
    j["message_jp"] = jp.toStdString();
    j["message_en"] = en.toStdString();
    // The digest uses low bytes while the members are stored as UTF-8, so a reader must decode
    // them before checking.
    j["checksum"] = appDigest(version, jp, en, salt).toStdString();
    return QByteArray::fromStdString(j.dump());
}

}  // namespace vfix
