#include "Sources/Utils/DataPaths/DataPaths.h"

#include "Sources/Utils/Hashing/Digest.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Setting(const char* key)
{
    return UserSettings::Instance()->GetString(QString::fromLatin1(key), QString());
}

// Two threads may race to create the same folder; mkpath accepts one that
// exists, and a failure is ignored: the path is answered all the same.
QString CreatedWhenMissing(const QString& folder)
{
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

QString ConfiguredOr(const char* key, const QString& fallback)
{
    const QString configured = Setting(key);
    return configured.isEmpty() ? fallback : configured;
}

} // namespace

QString DataPaths::VXMDir()
{
    const QString configured = Setting("VXMDir");
    return configured.isEmpty() ? CreatedWhenMissing(DocumentsRoot()) : configured;
}

QString DataPaths::CacheDir()
{
    const QString configured = Setting("ImgProcCacheDir");
    return configured.isEmpty() ? CreatedWhenMissing(CacheRoot(QStringLiteral("Cache"))) : configured;
}

QString DataPaths::ImgProcProfileFile()
{
    return ConfiguredOr("ImgProcProfileFilePath", DataRoot(QStringLiteral("profile.json")));
}

QString DataPaths::ClientTokensFile()
{
    return ConfiguredOr("ClientTokensPath", DataRoot(QStringLiteral("tokens.json")));
}

QString DataPaths::ClientTokensFile(const QString& account)
{
    return ConfiguredOr("ClientTokensPath", Join(AccountDir(account), QStringLiteral("tokens")));
}

QString DataPaths::RemoveBgKeysFile()
{
    return ConfiguredOr("RemoveBGAPIKeysPath", DataRoot(QStringLiteral("removebgapikeys.json")));
}

QString DataPaths::RemoveBgKeysFile(const QString& account)
{
    return ConfiguredOr("RemoveBGAPIKeysPath", Join(AccountDir(account), QStringLiteral("removebgparameters")));
}

QString DataPaths::UploadRecordFile(const QString& account)
{
    const QString folder = AccountDir(account);
    return folder.isEmpty() ? QString() : Join(folder, QStringLiteral("uploadrecord.json"));
}

QString DataPaths::UploadWritersDir(const QString& account)
{
    const QString folder = AccountDir(account);
    return folder.isEmpty() ? QString() : Join(folder, QStringLiteral("uploadwriters"));
}

QString DataPaths::RemoveBgDir(const QString& sub)
{
    const QString configured = Setting("RemoveBgPath");
    return Join(configured.isEmpty() ? Join(VXMDir(), QStringLiteral("RemoveBG")) : configured, sub);
}

QString DataPaths::Scans(const QString& sub)
{
    return Join(Join(VXMDir(), QStringLiteral("Scans")), sub);
}

QString DataPaths::HeadScans(const QString& sub)
{
    return Join(Join(VXMDir(), QStringLiteral("HeadScans")), sub);
}

QString DataPaths::FullBody(const QString& sub)
{
    return Join(Join(VXMDir(), QStringLiteral("FullBody")), sub);
}

QString DataPaths::ImportedModels(const QString& sub)
{
    return Join(Join(VXMDir(), QStringLiteral("ImportedModels")), sub);
}

QString DataPaths::Selfies(const QString& sub)
{
    return Join(Join(VXMDir(), QStringLiteral("Selfies")), sub);
}

QString DataPaths::TurntableScans(const QString& sub)
{
    return Join(Join(VXMDir(), QStringLiteral("TurntableScans")), sub);
}

QString DataPaths::View3D(const QString& sub)
{
    const QString vxm = VXMDir();
    // A folder the user chose receives 3D View sessions directly.
    const QString folder = QDir(vxm) == QDir(DocumentsRoot()) ? Join(vxm, QStringLiteral("3DView")) : vxm;
    return Join(folder, sub);
}

QString DataPaths::LookUpTables()
{
    return Join(CacheDir(), QStringLiteral("LookUpTables"));
}

QString DataPaths::TempDir()
{
    return CacheDir() + QStringLiteral("/VelmoraTemp");
}

QString DataPaths::AccountDir(const QString& account)
{
    QString failure;
    const QString digits = Digest::Sha256HexText(account, failure);
    if (!failure.isEmpty() || digits.isEmpty())
        return QString();
    return Join(AccountsDir(), digits);
}
