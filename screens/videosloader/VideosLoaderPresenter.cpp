#include "screens/videosloader/VideosLoaderPresenter.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "viewmodes/routers/ModeRouters.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/progress/ProgressPlate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

void ShowMessage(const QString& key)
{
    VexaMessageBox box(key, nullptr);
    ExecMessageBox(&box);
}

QString Title()
{
    return QCoreApplication::translate("VideosLoader", "#CheckVideosOrder");
}

} // namespace

// The file-order dialog's buttons: Continue loads, Cancel hides, the list
// buttons change the dialog's list, which StartLoading reads.
class VideosLoaderPresenter::ViewDelegate : public IFilesSortViewDelegate
{
public:
    explicit ViewDelegate(VideosLoaderPresenter* presenter) : m_presenter(presenter) {}

    void OnContinue() override
    {
        if (m_presenter->m_view)
            m_presenter->m_files = ToStringList(m_presenter->m_view->GetFiles());
        m_presenter->StartLoading();
    }
    void OnCancel() override
    {
        if (m_presenter->m_view)
            m_presenter->m_view->hide();
    }
    void OnAddFiles() override { m_presenter->AddFiles(); }
    void OnRemoveFiles() override
    {
        if (m_presenter->m_view)
            emit m_presenter->m_view->SignalRemoveSelectedFiles();
    }
    void OnMoveUp() override
    {
        if (m_presenter->m_view)
            emit m_presenter->m_view->SignalMoveSelectedFiles(true);
    }
    void OnMoveDown() override
    {
        if (m_presenter->m_view)
            emit m_presenter->m_view->SignalMoveSelectedFiles(false);
    }
    void OnRetranslate() override
    {
        if (m_presenter->m_view)
            emit m_presenter->m_view->SignalSetTitle(Title());
    }
    void OnConfirmed() override {}

    static QStringList ToStringList(const FileList& files) { return QStringList(files.begin(), files.end()); }

private:
    VideosLoaderPresenter* m_presenter;
};

VideosLoaderPresenter::VideosLoaderPresenter(std::shared_ptr<TemporaryStorage> storage, QWidget* parent)
    : m_storage(std::move(storage))
    , m_view(new FilesSortView(parent))
    , m_interactor(std::make_unique<VideosLoaderInteractor>(this))
    , m_router(std::make_unique<VideosLoaderRouter>())
    , m_viewDelegate(std::make_shared<ViewDelegate>(this))
{
    m_view->setWindowTitle(Title());
    m_view->SetDelegate(m_viewDelegate);
}

VideosLoaderPresenter::~VideosLoaderPresenter()
{
    m_files.clear();
    // Waits for a load under way; what it posts to this object is dropped
    // with it.
    m_interactor.reset();
    HideProgressPlate();
    delete m_view.data();
}

FileList VideosLoaderPresenter::ChooseVideos() const
{
    FilesSortParams params;
    params.parent = m_view && m_view->isVisible() ? m_view.data() : nullptr;
    params.title = QCoreApplication::translate("RevidovuzClass", "Import Video Files");
    params.filter = QStringLiteral("Videos (*.mp4 *.mov *.m4v *.mxf)");
    return FilesSortView::ChooseFiles(params);
}

bool VideosLoaderPresenter::SelectFiles()
{
    const FileList chosen = SortFilesNaturally(ChooseVideos());
    m_files = ViewDelegate::ToStringList(chosen);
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
    const FileList kept = FilterUniqueFileNames(m_view->GetFiles(), chosen);
    if (kept.empty()) {
        ShowMessage(QStringLiteral("#FilenamesAreNotUnique"));
        return;
    }
    emit m_view->SignalAddFiles(kept);
}

bool VideosLoaderPresenter::ShowFilesView()
{
    if (m_files.isEmpty() || !m_view) {
        ShowMessage(QStringLiteral("#FileListEmpty"));
        return false;
    }
    m_view->show();
    return true;
}

void VideosLoaderPresenter::SetFiles(const QStringList& files)
{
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
    if (m_loading)
        return;
    m_loading = true;
    if (m_view)
        m_view->setEnabled(false);
    ShowProgressPlate(VexaPhrases::Opening(), VexaPhrases::Completed().toLower());
    const std::shared_ptr<vstreams::ITempFolder> root = m_storage ? m_storage->Get() : nullptr;
    std::shared_ptr<const vstreams::ITempFolder> folder = root ? root->CreateSubFolder() : nullptr;
    std::vector<std::string> paths;
    for (const QString& path : m_files)
        paths.push_back(path.toStdString());
    m_loadingFiles = m_files;
    m_interactor->LoadVideos(std::move(folder), paths, DataPaths::LookUpTables().toStdString());
}

void VideosLoaderPresenter::OnVideosLoadingProgress(double fraction)
{
    SetProgressPlateValue(int(fraction * 100));
}

void VideosLoaderPresenter::OnVideosLoadingComplete(int summary)
{
    // Called on the loader's thread, which is still loading: the results
    // are taken over on the GUI thread once the load has ended.
    QMetaObject::invokeMethod(this, [this, summary] { FinishLoading(summary); }, Qt::QueuedConnection);
}

void VideosLoaderPresenter::FinishLoading(int summary)
{
    m_loading = false;
    HideProgressPlate();
    if (summary == revidovuz::LoadingOpened) {
        if (m_view) {
            m_view->hide();
            m_view->setEnabled(true);
        }
        ContinueToNextMode();
        return;
    }
    if (summary == revidovuz::LoadingHevcError) {
        ShowMessage(TranslatorMessage::Tr(QStringLiteral("#HEVCWindowsError"))
                        .arg(LinksTable::Instance()->MediaFoundationCodecs()));
    } else {
        LogHub::Log(QStringLiteral("VideosLoaderPresenter | can't open ") + m_loadingFiles.join(QStringLiteral(", ")),
                    false);
        ShowMessage(QStringLiteral("#CantOpenVideo"));
    }
    m_interactor->Clear();
    if (m_view)
        m_view->setEnabled(true);
}

void VideosLoaderPresenter::ContinueToNextMode()
{
    auto container = std::make_shared<mode::TransmittedMultipleVideoPlayerContainer>();
    const std::shared_ptr<vstreams::ITempFolder> root = m_storage ? m_storage->Get() : nullptr;
    container->tempFolder = root ? root->CreateSubFolder() : nullptr;
    container->results = m_interactor->GetResults();
    container->streams = m_interactor->GetStreams();
    m_router->SwitchToNextMode(container);
    m_interactor->Clear();
}
