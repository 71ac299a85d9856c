#include "screens/showmesh/scanprocessing/BehaviorMultiScanRawDataProcessing.h"

#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/scan/ScanSession.h"
#include "Module/Cloud/Common/CloudManager/CloudManager.h"
#include "screens/account/SignInGate.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Threads/TimestampName.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// What of a name may stand in a file name: letters, digits, "_" and "-".
QString FileNamePart(const QString& text)
{
    QString kept;
    for (const QChar c : text)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-'))
            kept += c;
    return kept;
}

} // namespace

void BehaviorMultiScanRawDataProcessing::OnNewResult()
{
    BehaviorMultiScanDataProcessing::OnNewResult();
    connect(this, SIGNAL(SignalAfterOpenMesh()), this, SLOT(AutoUploadMF()), Qt::UniqueConnection);
}

void BehaviorMultiScanRawDataProcessing::AfterOpen()
{
    // As every kind does: automatic saving and the booth upload run once,
    // then the camera comes back.
    BehaviorMultiScanDataProcessing::AfterOpen();
    disconnect(this, SIGNAL(SignalAfterOpenMesh()), this, SLOT(AutoUploadMF()));
}

QString BehaviorMultiScanRawDataProcessing::BoothFileName(const QString& firstName, const QString& lastName,
                                                          const QString& stamp)
{
    return FileNamePart(firstName) + FileNamePart(lastName) + QLatin1Char('_') + stamp + QStringLiteral(".vxm");
}

void BehaviorMultiScanRawDataProcessing::AutoUploadMF()
{
    if (!Settings::General().AutoRegistration || SignInGate::Instance().State() == 0)
        return;
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    BehaviorShowMeshImpl* owner = Owner();
    const std::shared_ptr<OrbFusion> fusion = GetFusion();
    if (!user || !owner || !GetSession() || !fusion)
        return;

    const QString folder = DataPaths::Scans();
    const QString name = BoothFileName(user->firstName, user->lastName, TimestampName(QStringLiteral("_")));
    std::string contained;
    bool saved = false;
    if (vpath::ContainedPath(folder.toStdString(), name.toStdString(), contained)) {
        const QString path = QString::fromStdString(contained);
        QDir().mkpath(QFileInfo(path).absolutePath());
        std::unique_ptr<IVexaSessionFile> file = CreateSessionFile();
        saved = file && file->Create(path, GetSessionFileKind()) && SaveSession(file.get()) && file->Close();
    }
    GetSession()->saved = saved;
    if (!saved)
        LogHub::Log(QStringLiteral("Saving session failed"), false);

    owner->ShowProgress(QString(), QStringLiteral("Creating binary buffer"));
    const std::unique_ptr<BinaryBuffer> buffer = CreateBinaryBuffer(
        BehaviorShowMeshImpl::MakeFileName(QString::fromLatin1(kUploadTitle)), 2048, false, GetTextureQuality());
    if (!buffer) {
        LogTranslatedError(QStringLiteral("Couldn't create binary file."));
        owner->HideProgress();
        return;
    }
    QImage preview;
    owner->GrabImage(preview);
    CloudModelParams attributes;
    attributes.name = QString::fromLatin1(kUploadTitle);
    attributes.description = QString::fromLatin1(kUploadDescription);
    attributes.backgroundColor = QColor(Qt::white).name().toUpper();
    attributes.modelType = GetUploadKind();
    for (double value : ReadCameraPose())
        attributes.controlsData.append(static_cast<float>(value));
    attributes.previewSize = preview.size();

    auto exported = std::make_unique<ExportedMeshBuffers>(buffer->package);
    // A manager of its own: the screen's may be busy with the operator's
    // export.
    CloudManager cloud;
    cloud.SetUserInfo(user);
    cloud.QuickUpload(std::move(exported), std::make_unique<QImage>(preview), attributes, true);
    owner->HideProgress();
}
