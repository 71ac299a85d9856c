#include "screens/batch/presenter/BatchPresenter.h"

#include "formats/session/photo/OrbPhoto3DSession.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimagecontainer/AlphaImportWrapper.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "screens/batch/presenter/BatchImportFiles.h"
#include "screens/settings/datafolders/VexaDataFolders.h"
#include "screens/sku/SkuQuestions.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SystemUtils/DiskSpaceProvider.h"
#include "Sources/Utils/Tasks/OpenRetry/OpenFileWithRetry.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"

namespace {

constexpr double kOpenRetrySeconds = 10.0;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

orbsession::Rgba ToRgba(std::uint32_t colour)
{
    return {{static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
             static_cast<std::uint8_t>((colour >> 16) & 0xFF), static_cast<std::uint8_t>((colour >> 24) & 0xFF)}};
}

// Whether the 3D View folder's volume is known to hold less than the
// estimate; an unknown volume is not called full.
bool LacksSpace(std::uint64_t requiredMb)
{
    const std::shared_ptr<FileUtils::IDiskSpaceProvider> provider = FileUtils::GetDiskSpaceProvider();
    std::uint64_t available = 0;
    return provider && provider->AvailableBytes(DataPaths::View3D(), available) && available < requiredMb * 1048576ull;
}

bool IsValidSelection(const revidovuz::VideoProcessingResult& selection)
{
    return selection.firstFrame >= 0 && selection.lastFrame >= 0 && selection.firstFrame <= selection.lastFrame
        && !selection.chosenFrames.empty();
}

} // namespace

int BatchPresenter::AskRetryOrAbort(const QString& text)
{
    VexaMessageBoxCustomButtons box(QString(), text, QStringLiteral("Retry"), QStringLiteral("Abort"), QString(),
                                    m_view.get());
    return ExecMessageBoxButton(&box) == MessageBoxFirstButton ? 1 : 0;
}

bool BatchPresenter::WriteContainer(bool photos, const std::function<bool(const QString&)>& save,
                                    std::uint64_t sourceBytes, const QString& path)
{
    const int run = m_run;
    for (;;) {
        if (save(path))
            return true;
        const std::uint64_t required = batchimport::RequiredSpaceMb(sourceBytes);
        if (!LacksSpace(required)) {
            // Retrying would not mend what free space does not explain.
            LogHub::Log(QStringLiteral("Batch Processing: the container %1 was not written").arg(path), false);
            const QString text = TranslatorMessage::Tr(QStringLiteral("#OrbSessionSaveError"));
            photos ? emit SignalImportImagesFailed(run, text, ImportFailType::ImportFailed)
                   : emit SignalImportVideoFailed(run, text, ImportFailType::ImportFailed);
            return false;
        }
        const QString text =
            TranslatorMessage::Tr(QStringLiteral("#BatchImportNotEnoughDiscSpace")).arg(QString::number(required));
        if (AskRetryOrAbort(text) != 1) {
            photos ? emit SignalImportImagesCanceledDiscSpace(run) : emit SignalImportVideoCanceledDiscSpace(run);
            return false;
        }
    }
}

bool BatchPresenter::SaveImportedImagesAsVXM(std::uint32_t background, std::shared_ptr<vimage::IAlphaImportWrapper> images)
{
    const int run = m_run;
    const int position = m_processedCount;
    const int rows = RowCount();
    m_view->SetUploadProgress(80, rows > 0 ? static_cast<int>((position * 100.0 + 80.0) / rows) : 0);
    LogHub::Log(QStringLiteral("BatchPresenter::SaveImportedImagesAsVXM():"), false);
    const SpItemData item = ItemAt(m_currentRow);
    if (!item) {
        emit SignalImportImagesFailed(run, TranslatorMessage::Tr(QStringLiteral("#OrbSessionSaveError")),
                                      ImportFailType::ImportFailed);
        return false;
    }
    if (m_cancelRequested) {
        emit SignalImportImagesCanceled(run);
        return false;
    }
    if (!VexaDataFolders::AskFolder(nullptr)) {
        emit SignalImportImagesFailed(run, TranslatorMessage::Tr(QStringLiteral("#PathNotExist")).arg(DataPaths::View3D()),
                                      ImportFailType::PathNotExist);
        return false;
    }
    ProfileManager::Instance().ApplyDefaultProfile(true);
    if (m_presetMask != 0)
        ProfileManager::Instance().ApplyCurrentProfile(m_presetMask);
    VexaImgProc::GetImgProcLib()->SetFullfilled(true);

    const QString path =
        batchimport::MakeUniqueFilePath(DataPaths::View3D(batchimport::MakeSafeFileName(item->name + ".vxm")));
    orbsession::OrbPhoto3DSession session;
    const std::shared_ptr<vstreams::ITempFolder> folder = ImportTempFolder();
    session.SetTempFolder(folder ? folder->CreateSubFolder() : nullptr);
    if (!item->sku.isEmpty() && ValidateSku(item->sku, true))
        session.sku = item->sku;
    // The colour of an alpha import stands even where no masks were kept.
    if (images)
        session.SetSourceMasks(images->Finish());
    if (images || background != kOpaqueBlack) {
        session.SetBackgroundFillColor(ToRgba(background));
        session.ApplyBackgroundColor(ToRgba(background));
    }
    session.RecomputeViewParams();
    const orbsession::Progress progress = [this, position, rows](double p) {
        const float current = static_cast<float>(p * 100.0);
        emit SignalUpdateProgress(current, StageTotal(current, position, rows, 8));
    };
    const bool written = WriteContainer(
        true, [&](const QString& target) { return session.SaveAsSession(target.toStdString(), progress); },
        batchimport::TotalFileBytes(batchimport::ListFolderImages(item->path, m_photoFilter)), path);
    if (!written)
        return false;
    LogHub::Log(QStringLiteral("BatchPresenter::SaveImportedImagesAsVXM(): success"), false);
    emit SignalSaveImportedImagesAsVXMFinished(run, path);
    return true;
}

bool BatchPresenter::SaveImportedVideoAsVXM(const revidovuz::VideoProcessingResult& selection, std::uint32_t background,
                                            std::shared_ptr<vimage::IAlphaImportWrapper> images)
{
    if (!IsValidSelection(selection))
        return false;
    const int run = m_run;
    const int position = m_processedCount;
    const int rows = RowCount();
    m_view->SetUploadProgress(80, rows > 0 ? static_cast<int>((position * 100.0 + 80.0) / rows) : 0);
    const auto item = std::dynamic_pointer_cast<CloudItemData>(ItemAt(m_currentRow));
    if (!item) {
        emit SignalImportVideoFailed(run, TranslatorMessage::Tr(QStringLiteral("#OrbSessionSaveError")),
                                     ImportFailType::ImportFailed);
        return false;
    }
    if (m_cancelRequested) {
        emit SignalImportVideoCanceled(run);
        return false;
    }
    if (!VexaDataFolders::AskFolder(nullptr)) {
        emit SignalImportVideoFailed(run, TranslatorMessage::Tr(QStringLiteral("#PathNotExist")).arg(DataPaths::View3D()),
                                     ImportFailType::PathNotExist);
        return false;
    }
    ProfileManager::Instance().ApplyDefaultProfile(true);
    if (m_presetMask != 0)
        ProfileManager::Instance().ApplyCurrentProfile(m_presetMask);
    VexaImgProc::GetImgProcLib()->SetFullfilled(true);

    const QString path =
        batchimport::MakeUniqueFilePath(DataPaths::View3D(batchimport::MakeSafeFileName(item->name + ".vxm")));
    orbsession::OrbPhoto3DSession session;
    const std::shared_ptr<vstreams::ITempFolder> folder = ImportTempFolder();
    session.SetTempFolder(folder ? folder->CreateSubFolder() : nullptr);
    if (!item->sku.isEmpty() && ValidateSku(item->sku, true))
        session.sku = item->sku;
    session.SetStaticObject(!item->isMotion);
    const std::shared_ptr<vstreams::IFileStream> video =
        vexathread::OpenFileWithRetry(item->path, vstreams::OpenMode::Read, kOpenRetrySeconds);
    if (!video) {
        emit SignalImportVideoFailed(run, TranslatorError::Tr(QStringLiteral("#CantOpenVideo")),
                                     ImportFailType::CantOpenVideo);
        return false;
    }
    session.SetVideo(video);
    vexaformat::VideoFrameInfo frames;
    frames.firstFrameIndex = selection.firstFrame;
    frames.lastFrameIndex = selection.lastFrame;
    frames.framesOrder.assign(selection.chosenFrames.begin(), selection.chosenFrames.end());
    frames.clockwise = selection.flag;
    session.SetVideoSettings({frames});
    // The colour of an alpha import stands even where no masks were kept.
    if (images)
        session.SetSourceMasks(images->Finish());
    if (images || background != kOpaqueBlack) {
        session.SetBackgroundFillColor(ToRgba(background));
        session.ApplyBackgroundColor(ToRgba(background));
    }
    session.RecomputeViewParams();
    const orbsession::Progress progress = [this, position, rows](double p) {
        const float current = static_cast<float>(p * 100.0);
        emit SignalUpdateProgress(current, StageTotal(current, position, rows, 8));
    };
    const bool written = WriteContainer(
        false, [&](const QString& target) { return session.SaveAsSession(target.toStdString(), progress); },
        static_cast<std::uint64_t>(std::max<int64_t>(0, video->Size())), path);
    if (!written)
        return false;
    emit SignalImportVideoFinished(run, path);
    return true;
}
