/*
 * Asks where to save a ZIP archive, fetches it through the base class and announces the finished
 * file by a signal.
 */
#include "screens/browser/meshdownloader/MeshDownloader.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QFileInfo>

MeshDownloader::MeshDownloader() = default;
MeshDownloader::~MeshDownloader() = default;

QString MeshDownloader::GetFileSuffix() const
{
    return QStringLiteral(".zip");
}

std::unique_ptr<IFileFilter> MeshDownloader::MakeDialogFilter() const
{
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter(QStringLiteral("Zip archive"), {QStringLiteral("zip")});
    return filter;
}

bool MeshDownloader::Start(QWidget* parent, const QString& url, const QString& name)
{
    QString fileName;
    // "parts/chair.v2.obj" loses its folder and last suffix, giving "chair.v2", then "chair_v2";
    // with the suffix added below, "chair_v2.zip" is proposed.
    if (!name.isEmpty())
        fileName = QFileInfo(name).completeBaseName().replace(QLatin1Char('.'), QLatin1Char('_'));
    fileName += GetFileSuffix();
    QString proposed = DataPaths::Join(DataPaths::DocumentsRoot(), fileName);
    // Without settings or a stored folder, the proposal in the documents root stands.
    if (UserSettings* settings = UserSettings::Instance()) {
        const QString folder = settings->GetString(QStringLiteral("LastModelsDir"), QString());
        if (!folder.isEmpty())
            proposed = folder + QLatin1Char('/') + fileName;
    }
    const QString path = AskSavePath(parent, tr("#ChooseModelPath"), proposed);
    if (path.isEmpty())
        return false;
    return Download(url, path);
}

bool MeshDownloader::DoDownload(const QString& url, const QString& path)
{
    Outcome outcome;
    if (Fetch(url, path, outcome)) {
        // Emitted once the file is complete; directly connected slots run before Start returns to
        // its caller.
        emit DownloadingFinished(path);
        return true;
    }
    ReportFailure(outcome);
    return false;
}

void MeshDownloader::Destroy()
{
    // Deletion is deferred so that a slot of DownloadingFinished may call this while DoDownload is
    // still running on the object.
    deleteLater();
}
