#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include "Sources/Utils/DataPaths/Fixed/FileInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kProgramFolder = QStringLiteral("Velmora");

// Qt appends "/<organisation>/<application>" to the location once the names
// are known (the executable's name at the latest, once the application
// object exists). Dropping exactly that tail gives one folder whenever the
// path is computed, including before the program's entry runs. The case of
// the path is kept: the file system here is case-sensitive.
QString ApplicationDataBase()
{
    QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString tail;
    const QString organisation = QCoreApplication::organizationName();
    if (!organisation.isEmpty())
        tail += QLatin1Char('/') + organisation;
    const QString application = QCoreApplication::applicationName();
    if (!application.isEmpty())
        tail += QLatin1Char('/') + application;
    if (!tail.isEmpty() && location.endsWith(tail))
        location.chop(tail.size());
    return location;
}

QString ProgramFolderIn(QStandardPaths::StandardLocation location)
{
    return FixedDataPaths::Join(QStandardPaths::writableLocation(location), kProgramFolder);
}

QString ExecutableFolder()
{
    // Qt knows the executable only once the application object exists; the
    // kernel's link answers the same before that.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return executable.isEmpty() ? QString() : QFileInfo(executable).absolutePath();
}

} // namespace

QString FixedDataPaths::Join(const QString& first, const QString& second)
{
    if (second.isEmpty())
        return first;
    if (first.isEmpty())
        return second;
    return first + QLatin1Char('/') + second;
}

QString FixedDataPaths::DataRoot(const QString& sub)
{
    return Join(Join(ApplicationDataBase(), kProgramFolder), sub);
}

QString FixedDataPaths::DocumentsRoot(const QString& sub)
{
    return Join(ProgramFolderIn(QStandardPaths::DocumentsLocation), sub);
}

QString FixedDataPaths::TempRoot(const QString& sub)
{
    return Join(ProgramFolderIn(QStandardPaths::TempLocation), sub);
}

QString FixedDataPaths::CacheRoot(const QString& sub)
{
    return Join(ProgramFolderIn(QStandardPaths::GenericCacheLocation), sub);
}

QString FixedDataPaths::AppDir(const QString& sub)
{
    return Join(ExecutableFolder(), sub);
}

QString FixedDataPaths::LogFile()
{
    return DataRoot(QStringLiteral("revidovuz_log.txt"));
}

QString FixedDataPaths::UserSettingsFile()
{
    return DataRoot(QStringLiteral("usersettings.xml"));
}

QString FixedDataPaths::AccountsFile()
{
    return DataRoot(QStringLiteral("accounts.xml"));
}

QString FixedDataPaths::AccountsDir()
{
    return DataRoot(QStringLiteral("accounts"));
}

QString FixedDataPaths::ModelsFile()
{
    return DataRoot(QStringLiteral("models.xml"));
}

QString FixedDataPaths::ExportSettingsFile()
{
    return DataRoot(QStringLiteral("usersettings/exportsettings.json"));
}

QString FixedDataPaths::ScreenShots(const QString& sub)
{
    return Join(DocumentsRoot(QStringLiteral("ScreenShots")), sub);
}

QString FixedDataPaths::Video(const QString& sub)
{
    return Join(DocumentsRoot(QStringLiteral("Video")), sub);
}

QString FixedDataPaths::ViveModels()
{
    return DocumentsRoot(QStringLiteral("ViveModels"));
}

QString FixedDataPaths::Resources(const QString& sub)
{
    return Join(AppDir(QStringLiteral("Resources")), sub);
}

QString FixedDataPaths::Background(const QString& sub)
{
    return Join(Resources(QStringLiteral("Background")), sub);
}

QString FixedDataPaths::Meshes(const QString& sub)
{
    return Join(Resources(QStringLiteral("Meshes")), sub);
}

QString FixedDataPaths::Shaders(const QString& sub)
{
    return Join(Resources(QStringLiteral("Shaders")), sub);
}

QString FixedDataPaths::Textures(const QString& sub)
{
    return Join(Resources(QStringLiteral("Textures")), sub);
}

QString FixedDataPaths::UserGuide()
{
    return AppDir(QStringLiteral("Resources/Guides/OrbiquantRevidovuz_USER_GUIDE_v5.pdf"));
}

QString FixedDataPaths::Acknowledgements()
{
    return AppDir(QStringLiteral("Resources/Guides/Open Source Acknowledgements.pdf"));
}

QString FixedDataPaths::PrintBoard(const QString& sub)
{
    return Join(AppDir(QStringLiteral("print board")), sub);
}

QString& FixedDataPaths::StripTrailingSeparator(QString& path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

QString FixedDataPaths::NormalizeNfc(const QString& path)
{
    return path.normalized(QString::NormalizationForm_C);
}

bool FixedDataPaths::IsSameFile(const QString& first, const QString& second)
{
    const QFileInfo firstInfo(first);
    const QFileInfo secondInfo(second);
    if (firstInfo.exists() && secondInfo.exists())
        return firstInfo == secondInfo;
    return FileInfo::NormalizeSeparators(first) == FileInfo::NormalizeSeparators(second);
}

std::FILE* FixedDataPaths::OpenFile(const QString& path, const QString& mode)
{
    if (path.isEmpty() || mode.isEmpty())
        return nullptr;
    return std::fopen(QFile::encodeName(path).constData(), mode.toLatin1().constData());
}
