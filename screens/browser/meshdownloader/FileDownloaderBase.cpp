/*
 * Runs one download from start to end and leaves the choice of file and the fetching to
 * subclasses. Their Start gets a path from AskSavePath and hands it to Download, which makes the
 * folder, shows the plate and calls DoDownload, where Fetch and ReportFailure are used. The calls
 * block until the result is known. The path chooser is shared by the whole process, the plate flag
 * belongs to one object.
 */
#include "screens/browser/meshdownloader/FileDownloaderBase.h"

#include "Module/Cloud/Common/DownloadService.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/IFileFilter.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/LinkMarkup.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/progress/ProgressPlate.h"

#include <QDir>
#include <QFileInfo>

namespace {

FileDownloaderBase::PathChooser& Chooser()
{
    // Built on the first call and empty until SetPathChooser fills it; while empty, AskSavePath
    // opens the native dialog.
    static FileDownloaderBase::PathChooser chooser;
    return chooser;
}

} // namespace

FileDownloaderBase::FileDownloaderBase() = default;

FileDownloaderBase::~FileDownloaderBase()
{
    // A virtual call in a destructor stops at this class, so a subclass's HideProgress isn't
    // reached from here.
    HideProgress();
}

void FileDownloaderBase::SetPathChooser(PathChooser chooser)
{
    Chooser() = std::move(chooser);
}

bool FileDownloaderBase::Download(const QString& url, const QString& path)
{
    PrepareTarget(path);
    ShowProgress();
    const bool downloaded = DoDownload(url, path);
    HideProgress();
    return downloaded;
}

void FileDownloaderBase::PrepareTarget(const QString& path)
{
    // An existing file stays until a complete download replaces it.
    QDir().mkpath(QFileInfo(path).absolutePath());
}

void FileDownloaderBase::ShowProgress()
{
    ShowProgressPlate(VexaPhrases::Downloading(), VexaPhrases::Completed().toLower());
    m_plateShown = true;
}

void FileDownloaderBase::HideProgress()
{
    if (!m_plateShown)
        return;
    // Cleared first, so a further call, such as the destructor's after a finished Download,
    // returns early.
    m_plateShown = false;
    HideProgressPlate();
}

void FileDownloaderBase::OnDownloadProgress(float fraction)
{
    // A fraction outside the range, or NaN, is dropped, not clamped.
    if (fraction >= 0.0f && fraction <= 1.0f)
        LogHub::Progress(fraction, VexaPhrases::Downloading().toUtf8().constData());
}

QString FileDownloaderBase::AskSavePath(QWidget* parent, const QString& title, const QString& proposedPath) const
{
    if (Chooser())
        return Chooser()(parent, proposedPath);
    const std::unique_ptr<IFileFilter> filter = MakeDialogFilter();
    return FileDialogs::GetSaveFileName(parent, title, filter.get(), proposedPath);
}

bool FileDownloaderBase::Fetch(const QString& url, const QString& path, Outcome& outcome)
{
    if (!LinkMarkup::IsWebLink(url)) {
        LogHub::Log(QStringLiteral("Not a web address, not downloaded"), false);
        outcome = {DownloadService::RequestFailed, QStringLiteral("Not a web address")};
        return false;
    }
    DownloadService service;
    connect(&service, &DownloadService::SignalProgress, this, &FileDownloaderBase::OnDownloadProgress);
    const bool downloaded = service.DownloadToFile(url, path, false);
    // Filled on success too, and read now because the service ends with this function.
    outcome = {service.GetResultCode(), service.GetStatus().Reason()};
    return downloaded;
}

void FileDownloaderBase::ReportFailure(const Outcome& outcome)
{
    // These two codes get their own text and no log entry here; for others the reason goes to the
    // log and the box shows just the headline.
    if (outcome.code == DownloadService::OpenFailed || outcome.code == DownloadService::ShortWrite) {
        VexaMessageBox box(QString(), QStringLiteral("Can't save the file"));
        ExecMessageBox(&box);
        return;
    }
    const QString failed = TranslatorError::Tr(QStringLiteral("Downloading failed"));
    LogHub::Log(QStringLiteral("%1\n%2").arg(failed, outcome.reason), false);
    VexaMessageBox box(QString(), QStringLiteral("%1").arg(failed));
    ExecMessageBox(&box);
}
