#include "Sources/Utils/VersionChecker/UpdateFiles.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The shared temporary root is used only when it is a real folder of this
// user; otherwise the private folder goes straight into the system's
// temporary folder, where its unique name and mode keep it safe as well.
bool IsOwnFolder(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::getuid();
}

QString MakePrivateFolder()
{
    const QString root = FixedDataPaths::TempRoot();
    QDir().mkpath(root);
    const QString pattern = IsOwnFolder(root) ? FixedDataPaths::Join(root, QStringLiteral("update-XXXXXX"))
                                              : QDir::tempPath() + QStringLiteral("/Velmora-update-XXXXXX");
    QTemporaryDir folder(pattern); // mode 0700
    if (!folder.isValid())
        return QString();
    folder.setAutoRemove(false);
    return folder.path();
}

struct PrivateFolder
{
    QString path = MakePrivateFolder();
    QString versionList = path.isEmpty() ? QString() : path + QLatin1Char('/') + RandomLetters(8) + QStringLiteral(".csv");
    QString installer = path.isEmpty() ? QString() : path + QStringLiteral("/setup.exe");

    // rmdir removes only an empty folder.
    ~PrivateFolder()
    {
        if (!path.isEmpty())
            QDir().rmdir(path);
    }
};

const PrivateFolder& Files()
{
    static const PrivateFolder files;
    return files;
}

} // namespace

namespace UpdateFiles {

QString Folder()
{
    return Files().path;
}

QString VersionListFile()
{
    return Files().versionList;
}

QString InstallerFile()
{
    return Files().installer;
}

} // namespace UpdateFiles

QString RandomLetters(int count)
{
    QString letters;
    for (int i = 0; i < count; ++i)
        letters += QLatin1Char(static_cast<char>('a' + QRandomGenerator::system()->bounded(26)));
    return letters;
}

qint64 CurrentUnixSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}
