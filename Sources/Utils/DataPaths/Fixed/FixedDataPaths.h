#pragma once

#include <QString>

#include <cstdio>

// The program's folders and files that are fixed relative to the four roots
// (data, documents, temporary, program folder), plus the path helpers.
// Stateless: every call recomputes its path from the platform's standard
// locations. Nothing here creates a folder.
//
// Most code uses DataPaths (DataPaths.h), which adds the folders the user can
// move through user settings; only the settings store and the user settings
// themselves use this class directly.
class FixedDataPaths
{
public:
    // first + "/" + second; either part alone when the other is empty. No
    // separator is removed, so "a/" and "b" give "a//b".
    static QString Join(const QString& first, const QString& second);

    // Join(data folder, sub). The data folder is the per-user application
    // data location with the program's folder "Velmora", the same before and
    // after the application object names itself. Its case is kept.
    static QString DataRoot(const QString& sub = QString());
    // Join(documents location + "/Velmora", sub).
    static QString DocumentsRoot(const QString& sub = QString());
    // Join(temporary location + "/Velmora", sub).
    static QString TempRoot(const QString& sub = QString());
    // Join(per-user cache location + "/Velmora", sub); the default cache
    // folder lies here rather than in the data folder.
    static QString CacheRoot(const QString& sub = QString());
    // Join(folder of the program's executable, sub); known also before the
    // application object exists.
    static QString AppDir(const QString& sub = QString());

    // Fixed files and folders in the data folder.
    static QString LogFile();          // "revidovuz_log.txt"
    static QString UserSettingsFile(); // "usersettings.xml"
    static QString AccountsFile();     // "accounts.xml"
    static QString AccountsDir();      // "accounts"
    static QString ModelsFile();       // "models.xml"
    // "usersettings/exportsettings.json": the export dialogs' settings.
    static QString ExportSettingsFile();

    // Folders in the documents root.
    static QString ScreenShots(const QString& sub = QString());
    static QString Video(const QString& sub = QString());
    static QString ViveModels();

    // Read-only resources beside the program.
    static QString Resources(const QString& sub = QString());
    static QString Background(const QString& sub = QString());
    static QString Meshes(const QString& sub = QString());
    static QString Shaders(const QString& sub = QString());
    static QString Textures(const QString& sub = QString());
    static QString UserGuide();
    static QString Acknowledgements();
    static QString PrintBoard(const QString& sub = QString());

    // Turns every "/" into "\" and removes every trailing "\", in place;
    // returns the changed path. Gives the path registry its keys.
    static QString& StripTrailingSeparator(QString& path);
    // The path in Unicode normalisation form C.
    static QString NormalizeNfc(const QString& path);
    // Both exist: the same file-system entry (canonical paths). Otherwise the
    // texts compared after FileInfo::NormalizeSeparators.
    static bool IsSameFile(const QString& first, const QString& second);
    // The C stream of fopen with mode ("rb", "w", ...); null on failure,
    // without a message. The caller closes it.
    static std::FILE* OpenFile(const QString& path, const QString& mode);
};
