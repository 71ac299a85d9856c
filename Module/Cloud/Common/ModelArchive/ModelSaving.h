#pragma once

#include <QString>

#include <functional>

class QFile;

// Formats SaveAndCompressModel can be asked for; only OBJ and VRML models
// can be archived, an STL one ends as a failure.
enum ModelSaveFormat
{
    kModelSaveStl = 0,
    kModelSaveObj = 1,
    kModelSaveWrl = 2,
};

// Saves a model through saver under dir/"meshFramed_<time stamp>" with the
// format's extension and packs it into dir/"meshFramed_<time stamp>.zip".
// On success zipPath names the archive, zipFile points at it (closed) and
// baseName holds "meshFramed_<time stamp>". When the saver fails, no file
// appears or no archive comes out, "Can't create zip archive with model" is
// logged for the user, every file named after baseName is removed, and the
// result is false. An empty saver or an unknown format returns false without
// a message. Shows the progress plate while it works; GUI thread.
bool SaveAndCompressModel(const QString& dir, QString& zipPath, QString& baseName, QFile& zipFile, int format,
                          const std::function<bool(const QString& path)>& saver);
