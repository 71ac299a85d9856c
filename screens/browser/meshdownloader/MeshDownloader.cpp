#include "screens/browser/meshdownloader/MeshDownloader.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/UserSettings/UserSettings.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

MeshDownloader::PathChooser& Chooser()
{
    static MeshDownloader::PathChooser chooser;
    return chooser;
}

QString AskPath(QWidget* parent, const QString& proposed)
{
    if (Chooser())
        return Chooser()(parent, proposed);
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter(QStringLiteral("Zip archive"), {QStringLiteral("zip")});
    return FileDialogs::GetSaveFileName(parent, MeshDownloader::tr("#ChooseModelPath"), filter.get(),
                                        proposed);
}

} // namespace

MeshDownloader::MeshDownloader() = default;
MeshDownloader::~MeshDownloader() = default;

void MeshDownloader::SetPathChooser(PathChooser chooser)
{
    Chooser() = std::move(chooser);
}

bool MeshDownloader::SaveAs(QWidget* parent, const QUrl& url, const QString& name)
{
    QString folder;
    if (UserSettings* settings = UserSettings::Instance())
        folder = settings->GetString(QStringLiteral("LastModelsDir"), QString());
    if (folder.isEmpty())
        folder = DataPaths::DocumentsRoot();
    const QString fileName = QFileInfo(name).completeBaseName().replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = AskPath(parent, DataPaths::Join(folder, fileName + QStringLiteral(".zip")));
    if (path.isEmpty())
        return false;
    const bool downloaded = Download(url, path);
    if (downloaded)
        emit DownloadingFinished(path);
    return downloaded;
}

void MeshDownloader::Destroy()
{
    m_file.reset();
    deleteLater();
}
