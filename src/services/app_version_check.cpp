#include "services/app_version_check.h"

#include <limits>

#include <QCryptographicHash>
#include <QStringList>
#include <QVersionNumber>
#include <nlohmann/json.hpp>

#include "l10n/app_localizations.h"
#include "platform/http_client.h"
#include "platform/logger.h"
#include "platform/network_settings.h"

namespace {

QStringList firstFour(QStringList segments) {
    while (segments.size() < 4) segments << QStringLiteral("0");
    return segments.mid(0, 4);
}

// The first four segments of a version text as numbers: a segment that is no decimal number counts 0, a
// missing one 0 (so "2.x" is 2.0.0.0 and "1.2.x.4" 1.2.0.4); numbers past the segment range count as its largest.
QVersionNumber versionOf(const QString& text) {
    QList<int> numbers;
    for (const QString& s : firstFour(text.split(QLatin1Char('.')))) {
        bool digits = !s.isEmpty();
        for (QChar c : s) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool fits = false;
        const int n = digits ? s.toInt(&fits) : 0;
        numbers << (digits && !fits ? std::numeric_limits<int>::max() : n);
    }
    return QVersionNumber(std::move(numbers));
}

bool isPrintableAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

// A member as its text: a string as it is, a number or a truth value in its JSON form; none when missing or null.
std::optional<QString> memberText(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

}  // namespace

QString AppVersionCheck::normalizeToFourSegments(const QString& version, const QString& buildNumber) {
    // The running version is ours (numbers only); a fourth segment of its own wins over the build number.
    QList<int> s = QVersionNumber::fromString(version).segments();
    while (s.size() < 3) s << 0;
    if (s.size() == 3) s << buildNumber.toInt();
    return QVersionNumber(s.mid(0, 4)).toString();
}

QString AppVersionCheck::normalizeIncomingVersion(const QString& version) {
    return firstFour(version.split(QLatin1Char('.'))).join(QLatin1Char('.'));
}

bool AppVersionCheck::isNewerVersion(const QString& remote, const QString& local) {
    return QVersionNumber::compare(versionOf(remote), versionOf(local)) > 0;
}

QString AppVersionCheck::digest(const QString& salt, const QString& version, const QString& messageJp,
                                const QString& messageEn) {
    const QString all = salt + version + messageJp + messageEn;
    QByteArray bytes;
    bytes.reserve(all.size());
    for (QChar c : all) bytes.append(char(c.unicode() & 0xFF));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QUrl AppVersionCheck::downloadPageUrl(bool japanese) {
    return networkSettings().supportSiteUrl(japanese ? QStringLiteral("/support/software/qor/download/index.html")
                                                     : QStringLiteral("/support/global/cs/audio/download/qor/download/index.html"));
}

void AppVersionCheck::run(const QString& localVersion, const QString& buildNumber, const QString& locale,
                          QObject* context, std::function<void(const QString& message)> onNewer) {
    const QString local = normalizeToFourSegments(localVersion, buildNumber);
    const bool japanese = canonicalLanguageCode(locale) == QLatin1String("ja");
    const NetworkSettings& s = networkSettings();
    httpClient().get(s.versionServerUrl(versionFilePath()), s.appVersionLimits(), context,
                     [local, japanese, onNewer = std::move(onNewer)](const HttpResponse& r) {
                         if (r.failed()) {
                             logger().info(QStringLiteral("Version check error: ") + r.error);
                             return;
                         }
                         if (r.status != 200) {
                             logger().info(QStringLiteral("Version check failed: status %1").arg(r.status));
                             return;
                         }
                         const auto j = nlohmann::json::parse(r.body.constBegin(), r.body.constEnd(), nullptr, false);
                         if (j.is_discarded()) {
                             logger().info(QStringLiteral("Version check error: not JSON"));
                             return;
                         }
                         if (!j.is_object()) return;
                         const QString version = memberText(j, "version").value_or(QString());
                         const QString checksum = memberText(j, "checksum").value_or(QString());
                         if (version.isEmpty() || checksum.isEmpty()) return;
                         // The digest sees only the low 8 bits of each character: a version or checksum
                         // outside printable ASCII could pass it as a look-alike.
                         if (!isPrintableAscii(version) || !isPrintableAscii(checksum)) return;
                         const QString jp = memberText(j, "message_jp").value_or(QString());
                         const QString en = memberText(j, "message_en").value_or(QString());
                         if (checksum != digest(networkSettings().salt(), version, jp, en)) return;
                         if (!isNewerVersion(normalizeIncomingVersion(version), local)) return;
                         onNewer(japanese ? jp : en);
                     });
}
