#pragma once

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include <QString>

// The one place that knows where the program keeps its files; no other part
// builds a data path itself. Besides the fixed paths (FixedDataPaths), it
// answers the locations the user can move through user settings. Each call
// reads the settings again, so a moved folder takes effect at the next call.
// A non-empty setting is used exactly as stored: not joined, cleaned, tested
// or created. Any thread may call these.
class DataPaths : public FixedDataPaths
{
public:
    // "VXMDir", else the documents root, created when missing.
    static QString VXMDir();
    // "ImgProcCacheDir", else CacheRoot("Cache"), created when missing.
    static QString CacheDir();
    // "ImgProcProfileFilePath", else DataRoot("profile.json").
    static QString ImgProcProfileFile();
    // "ClientTokensPath", else DataRoot("tokens.json"), or with an account
    // Join(AccountDir(account), "tokens").
    static QString ClientTokensFile();
    static QString ClientTokensFile(const QString& account);
    // "RemoveBGAPIKeysPath", else DataRoot("removebgapikeys.json"), or with
    // an account Join(AccountDir(account), "removebgparameters").
    static QString RemoveBgKeysFile();
    static QString RemoveBgKeysFile(const QString& account);
    // Join(AccountDir(account), "uploadrecord.json"): the account's uploads
    // that may leave a model without all its files, and its replacements of
    // a model by its SKU, that have not ended yet. Empty without an account
    // folder.
    static QString UploadRecordFile(const QString& account);
    // Join(AccountDir(account), "uploadwriters"): one lock file per entry of
    // that record, held by the process working on it.
    static QString UploadWritersDir(const QString& account);
    // Join("RemoveBgPath" or Join(VXMDir, "RemoveBG"), sub).
    static QString RemoveBgDir(const QString& sub = QString());

    // Folders of the VXM folder: Join(Join(VXMDir, name), sub).
    static QString Scans(const QString& sub = QString());
    static QString HeadScans(const QString& sub = QString());
    static QString FullBody(const QString& sub = QString());
    static QString ImportedModels(const QString& sub = QString());
    static QString Selfies(const QString& sub = QString());
    static QString TurntableScans(const QString& sub = QString());
    // 3D View sessions: Join(VXMDir, "3DView") while the VXM folder is the
    // documents root, else the chosen VXM folder itself; then joined with sub.
    // Nothing is created.
    static QString View3D(const QString& sub = QString());

    // Join(CacheDir, "LookUpTables").
    static QString LookUpTables();
    // CacheDir + "/VelmoraTemp", a plain concatenation.
    static QString TempDir();

    // Join(AccountsDir, 64 upper-case hex digits of the SHA-256 of the
    // account's UTF-8 bytes); empty when the digest fails.
    static QString AccountDir(const QString& account);
};
