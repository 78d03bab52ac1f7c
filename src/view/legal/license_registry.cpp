/*
 * Reads a JSON list of licences from the application's resources and makes one entry per item, in
 * file order. Each entry gets a callback that reads and splits its text file when called, so
 * building the list opens none of the texts. The function that supplies the entries sits in one
 * replaceable slot, which a test can swap.
 */
#include "view/legal/license_registry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "gen/asset_gen_image.h"
#include "platform/corvane_error.h"

namespace {
constexpr int centredFrom = 10;
constexpr int shortLine = 50;
constexpr int maxIndent = 5;

QByteArray readResource(const QString& path) {
    ensureAssetResources();
    QFile f(QStringLiteral(":/assets/") + path);
    if (!f.open(QIODevice::ReadOnly)) throw CorvaneError(QStringLiteral("Licence text %1 is missing").arg(path));
    return f.readAll();
}

std::vector<LicenseEntryPtr> fromResource() {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(readResource(QStringLiteral("licenses/licenses.json")), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw CorvaneError(QStringLiteral("The licence list cannot be read"));
    std::vector<LicenseEntryPtr> out;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        QStringList packages;
        for (const QJsonValue& p : o.value(QStringLiteral("packages")).toArray()) packages << p.toString();
        const QString file = o.value(QStringLiteral("file")).toString();
        // A missing or wrongly typed value reads as empty in Qt's JSON classes, so it ends up
        // here, and one bad item rejects the whole list.
        if (packages.isEmpty() || file.isEmpty()) throw CorvaneError(QStringLiteral("The licence list cannot be read"));
        // The path is captured by value because the callback outlives this loop turn. A missing
        // text file throws when the callback runs, not here.
        out.push_back(std::make_shared<LicenseEntry>(packages, [file] {
            return LicenseRegistry::parseParagraphs(QString::fromUtf8(readResource(file)));
        }));
    }
    return out;
}

std::function<std::vector<LicenseEntryPtr>()>& source() {
    static std::function<std::vector<LicenseEntryPtr>()> s = fromResource;
    return s;
}

int leadingBlanks(const QString& line) {
    int n = 0;
    for (QChar c : line) {
        if (c == QLatin1Char(' ')) ++n;
        else if (c == QLatin1Char('\t')) n += 4;
        else break;
    }
    return n;
}

// A line that starts a new paragraph line of its own: a field ("Files:"), a list item, or after a short line.
bool startsOwnLine(const QString& trimmed) {
    static const QRegularExpression field(QStringLiteral("^[A-Z][A-Za-z-]*:( |$)"));
    // "(a) x" and "12. x" match, but "2024. x" does not: a marker has at most three characters.
    static const QRegularExpression item(QStringLiteral("^([-*•]|\\(?[0-9a-z]{1,3}[.)])\\s"));
    return field.match(trimmed).hasMatch() || item.match(trimmed).hasMatch();
}
}  // namespace

std::vector<LicenseEntryPtr> LicenseRegistry::entries() { return source()(); }

void LicenseRegistry::setSourceForTesting(std::function<std::vector<LicenseEntryPtr>()> s) {
    // An empty function restores the resource reader, as calling an empty std::function would
    // throw.
    source() = s ? std::move(s) : std::function<std::vector<LicenseEntryPtr>()>(fromResource);
}

std::vector<LicenseParagraph> LicenseRegistry::parseParagraphs(const QString& text) {
    std::vector<LicenseParagraph> out;
    QStringList lines;
    auto flush = [&] {
        if (lines.isEmpty()) return;
        // Only the first line sets the indent; trimming drops that of the others.
        const int blanks = leadingBlanks(lines.first());
        LicenseParagraph p;
        if (lines.size() == 1 && blanks >= centredFrom) {
            p.indent = LicenseParagraph::centeredIndent;
        } else {
            // Two blanks make one step: 6 give 3, while 14 over several lines give 7, capped to 5.
            p.indent = std::min(blanks / 2, maxIndent);
        }
        QString joined;
        QString previous;
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (!joined.isEmpty()) {
                // After a 49-character line the break is kept; after 50 the lines join with a
                // space, unless the new one starts a field or item.
                const bool apart = previous.size() < shortLine || startsOwnLine(line);
                joined += apart ? QStringLiteral("\n") : QStringLiteral(" ");
            }
            joined += line;
            previous = line;
        }
        p.text = joined;
        out.push_back(std::move(p));
        lines.clear();
    };
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        if (l.trimmed().isEmpty()) flush();
        else lines << l;
    }
    // The last paragraph may have no blank line after it to end it.
    flush();
    return out;
}
