#pragma once
// The licences of the libraries and fonts inside the application. Qt keeps no such registry, so ours is a
// resource: assets/licenses/licenses.json lists the entries in order (the package names each covers and its
// text file), made from the Debian copyright files by scripts/make-licenses.py. An entry yields its
// paragraphs on request; a paragraph has a text and an indentation level, -1 meaning centred.
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

struct LicenseParagraph {
    static constexpr int centeredIndent = -1;
    QString text;
    int indent = 0;
    bool operator==(const LicenseParagraph&) const = default;
};

class LicenseEntry {
public:
    LicenseEntry(QStringList packages, std::function<std::vector<LicenseParagraph>()> paragraphs)
        : _packages(std::move(packages)), _paragraphs(std::move(paragraphs)) {}
    const QStringList& packages() const { return _packages; }
    std::vector<LicenseParagraph> paragraphs() const { return _paragraphs ? _paragraphs() : std::vector<LicenseParagraph>{}; }

private:
    QStringList _packages;
    std::function<std::vector<LicenseParagraph>()> _paragraphs;
};
using LicenseEntryPtr = std::shared_ptr<const LicenseEntry>;

class LicenseRegistry {
public:
    // The entries in registration order; throws CorvaneError when the registry cannot be read.
    static std::vector<LicenseEntryPtr> entries();
    // Replaces the source of the entries (tests); null restores the resource.
    static void setSourceForTesting(std::function<std::vector<LicenseEntryPtr>()> source);

    // Paragraphs of a plain licence text: blank lines separate paragraphs, the lines of one paragraph are
    // joined (kept apart where they are short or look like fields or list items), the indentation level is
    // the leading blanks of its first line in steps of two, and a lone line indented ten or more is centred.
    static std::vector<LicenseParagraph> parseParagraphs(const QString& text);
};
