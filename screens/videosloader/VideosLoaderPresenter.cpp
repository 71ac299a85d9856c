#include "screens/videosloader/VideosLoaderPresenter.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/batch/filessort/FilesSortView.h"
#include "viewmodes/routers/ModeRouters.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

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
    , m_router(std::make_unique<VideosLoaderRouter>())
    , m_viewDelegate(std::make_shared<ViewDelegate>(this))
{
    m_view->setWindowTitle(Title());
    m_view->SetDelegate(m_viewDelegate);
}

VideosLoaderPresenter::~VideosLoaderPresenter()
{
    m_files.clear();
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
    for (const QString& path : m_files) {
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable()) {
            LogHub::Log(QStringLiteral("VideosLoaderPresenter | can't open ") + path, false);
            ShowMessage(QStringLiteral("#CantOpenVideo"));
            return;
        }
    }
    if (m_view)
        m_view->hide();
    m_router->SwitchToNextMode(std::make_shared<TransmittedVideoFilesContainer>(m_files));
}
