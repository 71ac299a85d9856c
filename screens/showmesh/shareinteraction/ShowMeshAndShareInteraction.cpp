/*
 * Produces the file that sharing sends for the current result, in one of two ways that return only
 * when the outcome is known. ExportForSharing uploads the result's buffer through the cloud
 * manager, whose finished signal downloads the export to the path kept in m_targetPath.
 * SaveScanWithPedestal has the scan rebuild itself and runs a nested event loop until the outcome
 * is reported or the time is up.
 */
#include "screens/showmesh/shareinteraction/ShowMeshAndShareInteraction.h"

#include "Module/Cloud/Common/CloudManager/CloudManager.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "screens/browser/meshdownloader/MeshDownloader.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshDataProcessing.h"
#include "screens/showmesh/behavior/ShowMeshBinaryBuffer.h"
#include "screens/showmesh/shareinteraction/ScanShareTarget.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/RegService/RegService.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/progress/ProgressPlate.h"

#include <QColor>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QVector4D>

namespace {

// The model as the render widget shows it, over white.
QImage PreviewOfRenderView()
{
    const int width = 1280;
    const int height = 960;
    QImage preview;
    if (RenderModes* modes = RenderSystem::Instance().GetRenderModes())
        preview = modes->GetMeshMode().ScreenshotPlain(width, height, QVector4D(1.0f, 1.0f, 1.0f, 1.0f));
    // Without render modes, or with an empty screenshot, a blank white picture of the same size is
    // used, so the cloud manager does not get a null image.
    if (preview.isNull()) {
        preview = QImage(width, height, QImage::Format_RGB32);
        preview.fill(Qt::white);
    }
    return preview;
}

} // namespace

ShowMeshAndShareInteraction& ShowMeshAndShareInteraction::Instance()
{
    // Never destroyed: a QObject must not outlive the application object
    // in a static destructor.
    static ShowMeshAndShareInteraction* const instance = new ShowMeshAndShareInteraction;
    return *instance;
}

ShowMeshAndShareInteraction::ShowMeshAndShareInteraction()
    : m_cloudManager(std::make_unique<CloudManager>())
{
    connect(m_cloudManager.get(), &CloudManager::exportFinished, this, &ShowMeshAndShareInteraction::onExportFinished);
    connect(m_cloudManager.get(), &CloudManager::error, this, &ShowMeshAndShareInteraction::onExportError);
}

ShowMeshAndShareInteraction::~ShowMeshAndShareInteraction() = default;

void ShowMeshAndShareInteraction::SetCurrentResult(IBehaviorShowMeshDataProcessing* processing)
{
    m_current = processing;
}

void ShowMeshAndShareInteraction::ForgetResult(const IBehaviorShowMeshDataProcessing* processing)
{
    // A screen that closes after a newer one has opened must not take the newer result away.
    if (m_current.data() == processing)
        m_current.clear();
}

IBehaviorShowMeshDataProcessing* ShowMeshAndShareInteraction::GetCurrentResult() const
{
    return m_current.data();
}

bool ShowMeshAndShareInteraction::IsImportedModel() const
{
    return m_current && m_current->GetResultKind() == 3;
}

bool ShowMeshAndShareInteraction::ExportForSharing(const QString& path)
{
    if (!m_current || path.isEmpty())
        return false;
    const std::unique_ptr<BinaryBuffer> buffer = m_current->CreateDefaultBinaryBuffer();
    if (!buffer) {
        LogTranslatedError(QStringLiteral("Couldn't create binary file."));
        return false;
    }
    // A file left from an earlier share must never pass for this export.
    QFile::remove(path);
    // A non-empty target path marks an export in progress; onExportFinished ignores a finish that
    // comes while it is empty.
    m_targetPath = path;
    m_downloaded = false;
    const QImage preview = PreviewOfRenderView();
    m_cloudManager->SetUserInfo(RegService::Instance().GetCurrentUser());
    // The finished signal has to arrive during this call: the path and the flag are reset right
    // after it, and a later signal would be dropped.
    const bool exportedOk = m_cloudManager->ExportTo3D(&buffer->package, &preview, 2);
    RegService::Instance().UpdateCurrentUser();
    const bool downloaded = m_downloaded;
    m_downloaded = false;
    m_targetPath.clear();
    return exportedOk && downloaded;
}

void ShowMeshAndShareInteraction::onExportFinished(QString, QString url)
{
    if (m_targetPath.isEmpty())
        return;
    {
        MeshDownloader downloader;
        m_downloaded = downloader.Download(url, m_targetPath);
    }
    if (!m_downloaded)
        LogHub::Log(QStringLiteral("ShowMeshInteraction: Failed to download obj"), false);
    HideProgressPlate();
}

void ShowMeshAndShareInteraction::onExportError(QString text)
{
    VexaMessageBox box(QString(), text);
    ExecMessageBox(&box);
}

bool ShowMeshAndShareInteraction::SaveScanWithPedestal(const QString& path)
{
    // A cross-cast to a separate base of the scan results. It gives null for a result without that
    // base and also when there is no current result.
    auto* scan = dynamic_cast<IScanShareTarget*>(m_current.data());
    if (!scan)
        return false;
    // The nested loop handles events that can close the screen or make another result current.
    // This guarded copy tells whether the object behind the plain pointer scan still exists.
    const QPointer<IBehaviorShowMeshDataProcessing> result = m_current;
    bool watermark = false;
    const bool hadPreset = scan->GetSessionWatermark(watermark);

    bool finished = false;
    bool rebuilt = false;
    QEventLoop loop;
    // The callback writes to locals of this function, so it must not stay registered after the
    // return.
    scan->WhenRebuilt([&](bool succeeded) {
        finished = true;
        rebuilt = succeeded;
        loop.quit();
    });
    scan->RebuildWithPedestalAndWatermark();
    // The rebuild may already have ended inside the call above. A quit() before exec() has no
    // effect on the loop, so entering it then would wait for the full timeout of 600000 ms, ten
    // minutes.
    if (!finished) {
        // A rebuild that never ends must not hold sharing for ever.
        QTimer::singleShot(kRebuildTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The screen may have closed while the loop ran.
    if (!result)
        return false;
    // After a timeout the callback is still registered, so it is removed while its locals exist.
    scan->CancelRebuildWait();
    if (hadPreset)
        scan->SetSessionWatermark(watermark);
    // A timeout leaves rebuilt false, so the mesh is not saved then.
    return rebuilt && scan->SaveMeshFile(path);
}
