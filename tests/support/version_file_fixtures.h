#pragma once
// Version files for the tests, signed with a salt the tests set ("TESTSALT"): firmware version files of
// every model and edition, with the digest computed here from the published rule, and application version
// files.
#include <map>

#include <QByteArray>
#include <QString>

namespace vfix {

inline const QString kSalt = QStringLiteral("TESTSALT");

// Keys of a firmware version file ("model", "txnxp", ..., "firmware"); "checksum" is added by sign().
using Fields = std::map<QString, QString>;

// The digest of the fields after salt: model, txnxp, txdsp, txskyworks, txhdmi, txbluetooth, rxmcu,
// rxintelligo, rxskyworks, firmware; low 8 bits per character; lower-case hexadecimal.
QString firmwareDigest(const Fields& f, const QString& salt = kSalt);
// The fields plus their "checksum", as a JSON object.
QByteArray sign(const Fields& f, const QString& salt = kSalt);
QByteArray toJson(const Fields& f);

// A plausible, validly signed file for the model text ("tk-vrm40", "tk-vrm20", "tk-vrm20x", ...).
Fields sampleFields(const QString& modelText);
QByteArray valid(const QString& modelText);
QByteArray tampered(const QString& modelText);        // a version changed after signing
QByteArray lookAlike(const QString& modelText);       // a version character swapped for one with the same low 8 bits
QByteArray notAnObject();

// Application version file: "version", "message_jp", "message_en" and the "checksum" over them.
QString appDigest(const QString& version, const QString& jp, const QString& en, const QString& salt = kSalt);
QByteArray appVersionFile(const QString& version, const QString& jp, const QString& en, const QString& salt = kSalt);

}  // namespace vfix
