#pragma once

#include <QString>

// File-name helpers on path texts; nothing touches the file system.
class FileInfo
{
public:
    // Every "\" becomes "/", for comparing paths. The case is kept: the file
    // system here tells "a" and "A" apart.
    static QString NormalizeSeparators(const QString& path);

    // The text after the last "." of the file name.
    static QString Suffix(const QString& path);
    // The file name with its suffix.
    static QString FileName(const QString& path);
    // The file name up to its last ".".
    static QString BaseName(const QString& path);
    // The folder that holds the path; empty rather than "." for a bare name.
    static QString DirPath(const QString& path);
    // DirPath, BaseName and Suffix at once.
    static void SplitPath(const QString& path, QString& folder, QString& baseName, QString& suffix);

    // Takes the base name up to the first "." and replaces every occurrence
    // of it in the path (case-sensitive) by the same text with each ":" made
    // "//". A base name without ":" leaves the path unchanged.
    static QString ColonsToDoubleSlashInBaseName(const QString& path);
};
