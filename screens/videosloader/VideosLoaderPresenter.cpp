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

} // namespace

VideosLoaderPresenter::VideosLoaderPresenter(std::shared_ptr<TemporaryStorage> storage, QWidget* parent)
    : m_storage(std::move(storage))
    , m_view(new FilesSortView(parent))
    , m_router(std::make_unique<VideosLoaderRouter>())
{
    m_view->setWindowTitle(QCoreApplication::translate("VideosLoader", "#CheckVideosOrder"));
    connect(m_view, &FilesSortView::SignalContinue, this, [this] {
        m_files = m_view->Files();
        StartLoading();
    });
}

VideosLoaderPresenter::~VideosLoaderPresenter()
{
    m_files.clear();
    delete m_view.data();
}

bool VideosLoaderPresenter::SelectFiles()
{
    QWidget* parent = m_view && m_view->isVisible() ? m_view.data() : nullptr;
    const FileDialogs::FileTypeList types{
        {QStringLiteral("Videos (*.mp4 *.mov *.m4v *.mxf)"), QStringLiteral("*.mp4;*.mov;*.m4v;*.mxf")}};
    m_files = FilesSortView::ChooseFiles(parent, QCoreApplication::translate("RevidovuzClass", "Import Video Files"),
                                         types);
    if (m_files.isEmpty())
        return false;
    m_files = FilesSortView::NaturalOrder(m_files);
    if (m_view)
        m_view->SetFiles(m_files);
    return true;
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
        m_view->SetFiles(m_files);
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
