/*
 * Takes videos from a file dialog through a sorting list to a background load, and on to the next
 * view mode. The list's buttons come back through a delegate, and after an add, a removal or a
 * move the order is read back from the view, so m_files follows what the operator sees. The load
 * ends on the loader's thread, and its outcome is posted to the GUI thread, where it leads to the
 * next mode, a question or a message. The interactor holds the loaded videos until they are handed
 * over or given up, and is cleared then.
 */
#include "screens/videosloader/VideosLoaderPresenter.h"

#include "screens/batch/filessort/FilesSortView.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileDialogs/QtFilterSyntax.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "viewmodes/routers/ModeRouters.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/progress/ProgressPlate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// The import's own filter, in the file dialogs' "name|patterns|" form,
// named in the program's language.
QString VideoFilter()
{
    // The name is the only translated part; the patterns are added after it, so they stay the same
    // in every language.
    return TranslatorMessage::Tr(QStringLiteral("Video files")) +
           QStringLiteral(" (*.mp4 *.mov *.m4v *.mxf)|*.mp4;*.mov;*.m4v;*.mxf|");
}

QString Title()
{
    // Looked up at each call, so Retranslate gets the title in the new language just by asking
    // again.
    return QCoreApplication::translate("VideosLoader", "#CheckVideosOrder");
}

QStringList ToStringList(const FileList& files)
{
    return QStringList(files.begin(), files.end());
}

} // namespace

// The sorting list's buttons, each one presenter operation.
class VideosLoaderPresenter::ViewDelegate : public IFilesSortViewDelegate
{
public:
    explicit ViewDelegate(VideosLoaderPresenter* presenter) : m_presenter(presenter) {}

    void OnContinue() override
    {
        // The list as the operator left it, order included.
        m_presenter->ReadFilesFromView();
        // StartLoading takes its paths from m_files, so the list has to be read back before this
        // call.
        m_presenter->StartLoading();
    }
    void OnCancel() override { m_presenter->Cancel(); }
    void OnAddFiles() override { m_presenter->AddFiles(); }
    void OnRemoveFiles() override { m_presenter->RemoveSelectedFiles(); }
    void OnMoveUp() override { m_presenter->MoveSelectedFilesUp(); }
    void OnMoveDown() override { m_presenter->MoveSelectedFilesDown(); }
    void OnRetranslate() override { m_presenter->Retranslate(); }
    void OnConfirmed() override { m_presenter->ContinueAfterQuestion(); }

private:
    // Not owned: the presenter holds this delegate.
    VideosLoaderPresenter* m_presenter;
};

// The interactor gets this object as its delegate, which is how a load's progress and outcome come
// back to the two OnVideosLoading methods.
VideosLoaderPresenter::VideosLoaderPresenter(std::shared_ptr<TemporaryStorage> storage, QWidget* parent)
    : m_storage(std::move(storage))
    , m_view(new FilesSortView(parent))
    , m_interactor(std::make_unique<VideosLoaderInteractor>(this))
    , m_router(std::make_unique<VideosLoaderRouter>())
    , m_viewDelegate(std::make_shared<ViewDelegate>(this))
{
    m_view->SetDelegate(m_viewDelegate);
    emit m_view->SignalSetTitle(Title());
}

VideosLoaderPresenter::~VideosLoaderPresenter()
{
    // A load under way reports on its own thread into this object: stopped
    // before anything here goes, it finds everything whole if it is reporting
    // now and reports nothing after. What it posted is dropped with the
    // object.
    m_interactor->Stop();
    m_files.clear();
    // A load cut short by the destructor never gets to FinishLoading, so the plate has to be taken
    // down here.
    HideProgressPlate();
    m_router.reset();
    m_interactor.reset();
    m_viewDelegate.reset();
    // The QPointer is null if the parent widget has already deleted the view; deleting null then
    // does nothing.
    delete m_view.data();
}

FileList VideosLoaderPresenter::ChooseVideos() const
{
    FilesSortParams params;
    // The dialog is placed over the sorting list only when that is on screen; the first choice,
    // made before the list is shown, has no parent.
    params.parent = m_view && m_view->isVisible() ? m_view.data() : nullptr;
    params.title = QCoreApplication::translate("RevidovuzClass", "Import Video Files");
    // Qt's file dialogs expect several name filters in one string, parted by two semicolons.
    params.filter = FileDialogs::QtNameFilters(VideoFilter()).join(QStringLiteral(";;"));
    return FilesSortView::ChooseFiles(params);
}

void VideosLoaderPresenter::ReadFilesFromView()
{
    // With the view gone, m_files keeps the last list that was read.
    if (m_view)
        m_files = ToStringList(m_view->GetFiles());
}

void VideosLoaderPresenter::ShowMessage(const QString& text)
{
    if (m_view) {
        emit m_view->SignalShowMessageBox(text);
        return;
    }
    VexaMessageBox box(text, nullptr);
    ExecMessageBox(&box);
}

bool VideosLoaderPresenter::SelectFiles()
{
    const FileList chosen = SortFilesNaturally(ChooseVideos());
    // The list is replaced before the check, so choosing nothing leaves m_files empty and sends
    // nothing to the view.
    m_files = ToStringList(chosen);
    if (m_files.isEmpty())
        return false;
    if (m_view)
        emit m_view->SignalSetFiles(chosen);
    return true;
}

void VideosLoaderPresenter::AddFiles()
{
    const FileList chosen = ChooseVideos();
    if (chosen.empty() || !m_view)
        return;
    // Only new names are added: with a.mp4 listed, choosing a.mp4 and b.mp4 appends b.mp4. The
    // message below comes up only when nothing at all is left to add.
    const FileList kept = FilterUniqueFileNames(m_view->GetFiles(), chosen);
    if (kept.empty()) {
        ShowMessage(QStringLiteral("#FilenamesAreNotUnique"));
        return;
    }
    emit m_view->SignalAddFiles(kept);
    m_view->show();
    // Read back straight after the signal, which counts on the view having handled it before emit
    // returns, as a direct connection does.
    ReadFilesFromView();
}

void VideosLoaderPresenter::RemoveSelectedFiles()
{
    if (!m_view)
        return;
    if (m_view->GetSelectedFiles().empty()) {
        ShowMessage(QStringLiteral("#FileListEmpty"));
        return;
    }
    emit m_view->SignalRemoveSelectedFiles();
    ReadFilesFromView();
}

void VideosLoaderPresenter::MoveSelectedFilesUp()
{
    if (!m_view)
        return;
    // The flag is the direction: true moves the selection up, false moves it down.
    emit m_view->SignalMoveSelectedFiles(true);
    ReadFilesFromView();
}

void VideosLoaderPresenter::MoveSelectedFilesDown()
{
    if (!m_view)
        return;
    emit m_view->SignalMoveSelectedFiles(false);
    ReadFilesFromView();
}

void VideosLoaderPresenter::Cancel()
{
    if (m_view)
        m_view->hide();
}

void VideosLoaderPresenter::Retranslate()
{
    if (m_view)
        emit m_view->SignalSetTitle(Title());
}

bool VideosLoaderPresenter::ShowFilesView()
{
    // A missing view is answered like an empty list; ShowMessage then uses a box of its own.
    if (m_files.isEmpty() || !m_view) {
        ShowMessage(QStringLiteral("#FileListEmpty"));
        return false;
    }
    m_view->show();
    return true;
}

void VideosLoaderPresenter::SetFiles(const QStringList& files)
{
    // Taken in the order given, without the natural sort that SelectFiles applies.
    m_files = files;
    if (m_view)
        emit m_view->SignalSetFiles(FileList(files.begin(), files.end()));
}

void VideosLoaderPresenter::StartLoading()
{
    if (m_files.isEmpty()) {
        ShowMessage(QStringLiteral("#FileListEmpty"));
        return;
    }
    // One load at a time: a second call is ignored until FinishLoading clears the flag.
    if (m_loading)
        return;
    // Without the program's temporary folder the videos would have nowhere
    // to keep their working files: said now, not after the load.
    const std::shared_ptr<vstreams::ITempFolder> root = m_storage ? m_storage->Get() : nullptr;
    // Each load gets its own subfolder under the program's temporary folder.
    std::shared_ptr<const vstreams::ITempFolder> folder = root ? root->CreateSubFolder() : nullptr;
    if (!folder) {
        LogHub::Log(QStringLiteral("VideosLoaderPresenter | no temporary folder"), false);
        if (m_view)
            m_view->setEnabled(true);
        ShowMessage(QStringLiteral("#ErrorTempDirectoryAccess"));
        return;
    }
    // Set only once the folder exists, so a failure above leaves the way open for another try.
    m_loading = true;
    if (m_view)
        m_view->setEnabled(false);
    ShowProgressPlate(VexaPhrases::Opening(), VexaPhrases::Completed().toLower());
    std::vector<std::string> paths;
    for (const QString& path : m_files)
        paths.push_back(path.toStdString());
    // Kept apart from m_files, which SetFiles can replace while the load runs.
    m_loadingFiles = m_files;
    m_interactor->LoadVideos(std::move(folder), paths, DataPaths::LookUpTables().toStdString());
}

void VideosLoaderPresenter::OnVideosLoadingProgress(double fraction)
{
    // The fraction becomes a whole percentage, cut and not rounded: 0.756 shows as 75.
    SetProgressPlateValue(int(fraction * 100));
}

void VideosLoaderPresenter::OnVideosLoadingComplete(int summary)
{
    // On the loader's thread, while the loader still counts the load: the
    // only time the interactor compares the videos.
    const bool alike = m_interactor->AreVideosAlike();
    const bool hevc = m_interactor->HasHEVCVideo();
    // The answers are captured by value, so FinishLoading doesn't have to ask the interactor on
    // the GUI thread.
    vexathread::PostCall(this, [this, summary, alike, hevc] { FinishLoading(summary, alike, hevc); });
}

void VideosLoaderPresenter::FinishLoading(int summary, bool alike, bool hevc)
{
    // Cleared before any message or mode switch, so a new load started from there isn't turned
    // away.
    m_loading = false;
    HideProgressPlate();
    // Opened, alike and without HEVC goes straight on. Opened and alike with HEVC asks first.
    // Opened but different ends in a message, HEVC or not.
    if (summary == revidovuz::LoadingOpened && alike && !hevc) {
        if (m_view) {
            m_view->hide();
            // Enabled although hidden, so that the list can be used when it is next shown.
            m_view->setEnabled(true);
        }
        ContinueToNextMode();
        return;
    }
    if (m_view)
        m_view->setEnabled(true);
    if (summary == revidovuz::LoadingOpened && alike) {
        // Yes reaches ContinueAfterQuestion through the view's delegate; the
        // results wait for it.
        if (m_view)
            emit m_view->SignalShowMessageBoxYesNo(QStringLiteral("#HEVCLongProcessing"));
        // Returns before the Clear at the end, because ContinueAfterQuestion still takes the
        // results from the interactor.
        return;
    }
    // Alike videos have returned by now, so an opened load that gets here holds videos that
    // differ.
    if (summary == revidovuz::LoadingOpened) {
        ShowMessage(QStringLiteral("#VideosAreDifferent"));
    } else if (summary == revidovuz::LoadingHevcError) {
        ShowMessage(TranslatorMessage::Tr(QStringLiteral("#HEVCWindowsError"))
                        .arg(LinksTable::Instance()->MediaFoundationCodecs()));
    } else {
        LogHub::Log(QStringLiteral("VideosLoaderPresenter | can't open ") + m_loadingFiles.join(QStringLiteral(", ")),
                    false);
        ShowMessage(TranslatorError::Tr(QStringLiteral("#CantOpenVideo")));
    }
    // The loaded videos are dropped once the load is refused; the next try starts from the file
    // list.
    m_interactor->Clear();
}

void VideosLoaderPresenter::ContinueAfterQuestion()
{
    // Without results there is nothing to hand over, so a Yes that comes after they were cleared
    // does nothing.
    if (m_interactor->GetResults().empty())
        return;
    if (m_view) {
        m_view->hide();
        m_view->setEnabled(true);
    }
    ContinueToNextMode();
}

void VideosLoaderPresenter::ContinueToNextMode()
{
    auto container = std::make_shared<mode::TransmittedMultipleVideoPlayerContainer>();
    const std::shared_ptr<vstreams::ITempFolder> root = m_storage ? m_storage->Get() : nullptr;
    // A new subfolder for the next mode, apart from the one the load was given.
    container->tempFolder = root ? root->CreateSubFolder() : nullptr;
    container->results = m_interactor->GetResults();
    container->streams = m_interactor->GetStreams();
    container->flag = false;
    m_router->SwitchToNextMode(container);
    // Cleared last: the container has to take the results and streams before the interactor lets
    // go of them.
    m_interactor->Clear();
}
