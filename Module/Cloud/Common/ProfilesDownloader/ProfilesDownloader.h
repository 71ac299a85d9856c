#pragma once

#include <QByteArray>
#include <QString>

// Fetches the presets' cloud copy (a ZIP of one entry, or the preset file
// gzip-compressed) and writes the preset's bytes to a file, with the
// progress plate shown meanwhile. Body and preset are capped: the copy is a
// small document, and anything larger is refused rather than held in
// memory. Blocks the caller until done.
class ProfilesDownloader
{
public:
    static constexpr qint64 kSizeLimit = 16 << 20;

    // Creates the path's folder and removes an old file there first. False
    // (nothing left at path) on any failure, with a log line saying why.
    bool Download(const QString& link, const QString& path);

    // The preset in a downloaded body: the first entry of a ZIP (itself
    // possibly gzip-compressed) or a gzip-compressed file; false for
    // anything else, an empty preset or one past the cap.
    static bool ReadPreset(const QByteArray& body, QByteArray& preset);
};
