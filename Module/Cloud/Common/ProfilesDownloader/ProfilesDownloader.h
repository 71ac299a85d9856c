#pragma once

#include <QString>

// Fetches the presets' cloud copy (a ZIP of one entry) and writes the
// entry's bytes to a file, with the progress plate shown meanwhile. Body
// and entry are capped: the copy is a small JSON document, and anything
// larger is refused rather than held in memory. Blocks the caller until
// done.
class ProfilesDownloader
{
public:
    static constexpr qint64 kSizeLimit = 16 << 20;

    // Creates the path's folder and removes an old file there first. False
    // (nothing left at path) on any failure, with a log line saying why.
    bool Download(const QString& link, const QString& path);
};
