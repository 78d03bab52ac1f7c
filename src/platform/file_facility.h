#pragma once
// Plain file operations for logs written piece by piece (e.g. the diagnostic log). Each reports success.
#include <QByteArray>
#include <QString>

class FileFacility {
public:
    // True when path does not exist afterwards (also when it never existed).
    static bool deleteFile(const QString& path);
    // Creates path empty, truncating an existing file and making its folder.
    static bool createFile(const QString& path);
    // Appends bytes at the end, creating the file (and its folder) when missing.
    static bool appendToFile(const QString& path, const QByteArray& bytes);
};
