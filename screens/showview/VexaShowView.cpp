#include "screens/showview/VexaShowView.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/exportdialog/photo/ExportPhotoPresenter.h"
#include "screens/mainwindow/filenames/ExportFileNames.h"
#include "video/processing/export/ProcessedFrameExporter.h"

#include "viewmodes/dialogs/ScreenPage.h"
#include "viewmodes/host/TransmittedSessionContainer.h"

#include <QLayout>
#include <QMetaObject>
#include <QProgressBar>

VexaShowView::VexaShowView(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaShowView")))
    , m_progress(new QProgressBar(m_page))
    , m_photoExport(std::make_unique<revidovuz::PhotoExportService>())
    , m_videoExport(std::make_unique<revidovuz::VideoExportService>())
{
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_page->layout()->addWidget(m_progress);
}

VexaShowView::~VexaShowView()
{
    m_videoExport.reset();
    m_photoExport.reset();
    // The page lives in the mode's page once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaShowView::ViewWidget()
{
    return m_page;
}

void VexaShowView::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaShowView::Close()
{
    m_data.reset();
}

void VexaShowView::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaShowView::CloseSession()
{
    m_data.reset();
}

std::shared_ptr<ISessionHandler> VexaShowView::Session() const
{
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(m_data);
    return container ? container->Handler() : nullptr;
}

bool VexaShowView::OnPhotoExportChosen(const ExportPhotoSettings& choice)
{
    if (!choice.accepted || choice.width <= 0 || choice.height <= 0)
        return false;
    revidovuz::AsyncPhotoParams params;
    params.engine = VexaImgProc::GetImgProcLib();
    params.settings = choice;
    // The callbacks run on the export thread. This screen outlives the
    // export (its destructor waits for it), and calls still queued when it
    // goes are dropped with it.
    params.onProgress = [this](double fraction) {
        QMetaObject::invokeMethod(
            this, [this, fraction] { if (m_page) m_progress->setValue(static_cast<int>(fraction * 100.0)); },
            Qt::QueuedConnection);
    };
    params.onFinished = [this](bool succeeded) {
        QMetaObject::invokeMethod(
            this, [this, succeeded] { emit SignalCompletePhotoExport(succeeded); }, Qt::QueuedConnection);
    };
    return m_photoExport->ExportAsync(std::move(params));
}

void VexaShowView::NoteRequest(const char* name)
{
    m_lastRequest = QLatin1String(name);
    LogHub::Log(QStringLiteral("VexaShowView | ") + m_lastRequest, false);
}

void VexaShowView::StartUpload()
{
    NoteRequest("StartUpload");
}

void VexaShowView::ShareVideoToFacebook()
{
    NoteRequest("ShareVideoToFacebook");
}

void VexaShowView::ExportVideo()
{
    NoteRequest("ExportVideo");
    const std::shared_ptr<ISessionHandler> session = Session();
    m_videoExport->Export(session.get());
}

void VexaShowView::SetSinglePhotoPathChooser(std::function<QString(const QString&)> chooser)
{
    m_singlePhotoPath = std::move(chooser);
}

bool VexaShowView::SaveCurrentPhoto(const ExportPhotoSettings& choice, const QString& path)
{
    const auto engine = VexaImgProc::GetImgProcLib();
    const auto exporter =
        CreateProcessedFrameExporter(choice, std::make_shared<revidovuz::ParamsAggregator>(engine));
    const bool saved = exporter && exporter->SaveFrame(size_t(GetCurrentFrameIndex(*engine)), path.toStdString());
    LogHub::Log(QStringLiteral("VexaShowView | photo %1: %2").arg(saved ? "written" : "not written", path), false);
    return saved;
}

void VexaShowView::ExportPhotos()
{
    NoteRequest("ExportPhotos");
    // No parent: the dialog places itself on the screen, not on the page.
    ExportPhotoPresenter presenter;
    ExportPhotoSettings chosen;
    for (;;) {
        if (presenter.Exec() != 1)
            return;
        chosen = presenter.GetSettings();
        if (chosen.accepted)
            break;
    }
    if (chosen.width <= 0 || chosen.height <= 0)
        return;
    if (chosen.multipleAngles) {
        OnPhotoExportChosen(chosen);
        return;
    }
    const QString proposed = BuildExportFileName(QString(), QSize(chosen.width, chosen.height),
                                                 int(GetCurrentFrameIndex(*VexaImgProc::GetImgProcLib())));
    QString path;
    if (m_singlePhotoPath) {
        path = m_singlePhotoPath(proposed);
    } else {
        std::unique_ptr<IFileFilter> filter = WinFilter::Create();
        filter->AddFilter(QStringLiteral("JPEG"), {QStringLiteral("jpg")});
        path = FileDialogs::GetSaveFileName(nullptr, TranslatorMessage::Tr(QStringLiteral("#ChooseExportedImagePath")),
                                            filter.get(), proposed);
    }
    if (!path.isEmpty())
        SaveCurrentPhoto(chosen, path);
}

void VexaShowView::ShowARFactoryDebug()
{
    NoteRequest("ShowARFactoryDebug");
}

void VexaShowView::ShowARFactory()
{
    NoteRequest("ShowARFactory");
}

void VexaShowView::SetSession(SharedTransmittedContainer data)
{
    std::shared_ptr<ISessionHandler> handler;
    if (TakeSessionHandler(data, handler))
        m_data = std::move(data);
}
