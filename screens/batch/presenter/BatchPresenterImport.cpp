/*
 * Imports a batch of photo folders or videos one row at a time. A start method opens a run, and
 * the row's import hands its work to a background worker. Outcomes come back as queued signals
 * that carry a run number, so a late answer from an ended run can be dropped. Recording an outcome
 * advances m_processedCount and m_currentRow together, then starts the next row or finishes the
 * run. m_imageSource and m_backgroundColour carry the alpha choice from a row's start to its save.
 * Workers waiting on a delegate's hand-off must be released before they are joined.
 */
#include "screens/batch/presenter/BatchPresenter.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/vimagecontainer/AlphaImportWrapper.h"
#include "Module/Filtering/Processors/ImportProcessors.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/ChoosePresetParams.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/presenter/BatchImportDelegates.h"
#include "screens/batch/presenter/BatchImportFiles.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/PathRegistry/ExportSettings.h"
#include "Sources/Utils/PathRegistry/PathRegistry.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Tasks/AsyncJobs/AsyncJobRunner.h"
#include "Sources/Utils/Tasks/OpenRetry/OpenFileWithRetry.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/TempFolder.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/VideoFragment.h"
#include "video/processing/import/MultipleVideoProcessing.h"
#include "video/processing/loading/VideoAnalyticsSender.h"
#include "video/processing/loading/VideoLoader.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Black goes with rows without alpha and is also the value between rows; white goes with rows
// whose alpha is split off into a mask. The colour given to the fill processor and the one kept in
// m_backgroundColour have to agree.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr double kOpenRetrySeconds = 10.0;

QString BatchViewText(const char* text)
{
    return QCoreApplication::translate("BatchView", text);
}

QString ImportPhotosFailedText()
{
    return TranslatorMessage::Tr(QStringLiteral("#ImportPhotosFailed"));
}

// The importer runs image actions; the import processors take shared
// images and never change them, so the photo is lent without a copy.
class ProcessorAction : public vimage::IImageAction
{
public:
    explicit ProcessorAction(std::shared_ptr<vimport::IImageProcessor> processor) : m_processor(std::move(processor))
    {
    }
    std::shared_ptr<vimage::IImage> Apply(const vimage::IImage* image) override
    {
        // A null image gives a null result, so the processor is not called without a photo.
        if (!image)
            return nullptr;
        // The aliasing constructor with an empty owner makes a shared_ptr that points at the image
        // but owns nothing: its use count is 0 and it never deletes. The pointer is therefore good
        // only while the caller's image lives, so it must not be kept past this call.
        std::shared_ptr<vimage::IImage> lent(std::shared_ptr<vimage::IImage>(), const_cast<vimage::IImage*>(image));
        std::shared_ptr<vimage::IImage> out = m_processor->Process(lent);
        // A processor may hand back its input. That pointer owns nothing, so returning it would
        // leave the caller with a result that dies with the source image; a clone gives it one of
        // its own.
        return out.get() == image ? image->Clone() : out;
    }

private:
    std::shared_ptr<vimport::IImageProcessor> m_processor;
};

int FramesToTake(bool isStatic)
{
    // Settings not read yet hold 0: the built-in counts stand then.
    const GeneralParams& general = Settings::General();
    // The item's kind picks the setting and also the fallback. A motion item with the setting at
    // 180 takes 180 frames; with 0 it takes 240, and a static item with 0 takes 120.
    const int wanted = isStatic ? general.MinStaticModelFramesCount : general.MinMotionModelFramesCount;
    return wanted > 0 ? wanted : (isStatic ? 120 : 240);
}

} // namespace

// --- workers

std::shared_ptr<TemporaryStorage> BatchPresenter::ImportStorage()
{
    // The view's storage has priority and is asked for on each call. The presenter's own storage
    // is made on first need and then reused, so the rows of a run without a startup object share
    // one.
    if (const ModeStartupObject storage = m_view->GetStartupObject())
        return storage;
    if (!m_ownStorage)
        m_ownStorage = std::make_shared<TemporaryStorage>();
    return m_ownStorage;
}

std::shared_ptr<vstreams::ITempFolder> BatchPresenter::ImportTempFolder()
{
    // The startup object serves directly as the temp folder here; the storage is asked for one
    // only when m_startupObject is empty. The result can be null, and callers check for that
    // before making a subfolder.
    if (m_startupObject)
        return m_startupObject;
    const std::shared_ptr<TemporaryStorage> storage = ImportStorage();
    return storage ? storage->Get() : nullptr;
}

// Needs m_photoImportDelegate, so ConnectImportSignals has to run first. ImportImages calls this
// on the first photo row, and later rows reuse the runner.
void BatchPresenter::CreatePhotoImporter()
{
    m_photoImporter = std::make_unique<AsyncJobRunner>();
    m_photoImporter->SetListener(m_photoImportDelegate);
}

void BatchPresenter::InitVideoWorkers()
{
    // Both workers were built with a raw pointer to the delegate, so they have to go before the
    // delegate is replaced. The other order would leave a running worker calling into a destroyed
    // object.
    m_videoProcessing.reset();
    m_videoLoader.reset();
    m_videoImportDelegate = std::make_unique<BatchVideoImportDelegate>(this);
    m_videoLoader = std::make_unique<revidovuz::VideoLoader>(m_videoImportDelegate.get());
    m_videoProcessing = std::make_unique<revidovuz::MultipleVideoProcessing>(m_videoImportDelegate.get());
    // Queued delivery moves the handling from the worker to the presenter's thread, where the view
    // may be touched. Since time passes in between, each of these signals carries the run it was
    // emitted for.
    connect(this, &BatchPresenter::SignalVideoProcessingProgress, this,
            &BatchPresenter::OnVideoProcessingProgressImpl, Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalVideoProcessingComplete, this,
            &BatchPresenter::OnVideoProcessingCompleteImpl, Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalCacheGenerationFailed, this, &BatchPresenter::OnCacheGenerationFailedImpl,
            Qt::QueuedConnection);
}

void BatchPresenter::ConnectImportSignals()
{
    // Qt copies the arguments of a queued signal into an event and needs the type registered for
    // that. Without this line the finished signal would not be delivered.
    qRegisterMetaType<revidovuz::PhotoImporterResult>("revidovuz::PhotoImporterResult");
    m_photoImportDelegate = std::make_shared<BatchPhotoImportDelegate>(this);
    // The job thread waits on the delegate's hand-off rather than on a
    // blocking connection, so a screen going away can let it go.
    connect(this, &BatchPresenter::SignalImportImagesFinished, this, &BatchPresenter::OnImportImagesFinishedImpl,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalImportImagesFailed, this, &BatchPresenter::OnImportImagesFailed,
            Qt::QueuedConnection);
    // The cancel signals share one handler. The lambdas add what the signal does not carry: first
    // whether the run is photos, then whether lack of disc space ended it.
    connect(this, &BatchPresenter::SignalImportImagesCanceled, this,
            [this](int run) { OnImportCanceled(run, true, false); }, Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalImportImagesCanceledDiscSpace, this,
            [this](int run) { OnImportCanceled(run, true, true); }, Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalSaveImportedImagesAsVXMFinished, this,
            &BatchPresenter::OnSaveImportedImagesAsVXMFinished, Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalImportVideoFinished, this, &BatchPresenter::OnImportVideoFinished,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalImportVideoFailed, this, &BatchPresenter::OnImportVideoFailed,
            Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalImportVideoCanceled, this,
            [this](int run) { OnImportCanceled(run, false, false); }, Qt::QueuedConnection);
    connect(this, &BatchPresenter::SignalImportVideoCanceledDiscSpace, this,
            [this](int run) { OnImportCanceled(run, false, true); }, Qt::QueuedConnection);
    // Comes last, but still before the first video row, since ImportVideo uses m_videoLoader
    // without checking it.
    InitVideoWorkers();
}

// Call this before the delegates are destroyed: the steps go through their hand-offs first and
// then end the workers that call them.
void BatchPresenter::StopImportWorkers()
{
    // Waiting workers are let go first: the joins below would otherwise
    // wait for threads that wait for this one.
    if (m_photoImportDelegate)
        m_photoImportDelegate->Handoff().Release();
    if (m_videoImportDelegate)
        m_videoImportDelegate->Handoff().Release();
    // Destroying the workers waits for their threads. By now no thread is held at a hand-off, so
    // each can run to its end.
    m_photoImporter.reset();
    m_videoLoader.reset();
    m_videoProcessing.reset();
}

// --- start of a run

bool BatchPresenter::BeginImportRun(bool photos)
{
    // An empty list is refused before any run state changes, so the caller only has to skip the
    // first row.
    if (RowCount() == 0) {
        VexaMessageBox box(QString(), QStringLiteral("#EmptyProcessingList"), m_view.get());
        ExecMessageBox(&box);
        return false;
    }
    // Zero means that no preset is applied. The mask is cleared first so that a choice from an
    // earlier run cannot carry over when the box is unticked.
    m_presetMask = 0;
    if (QCheckBox* apply = m_view->GetApplyPresetBox(); apply && apply->isChecked()) {
        ChoosePresetParams dialog(m_view.get());
        m_presetMask = dialog.RunApply(ProfileManager::Instance().GetCurrentProfileParams());
        // With the box ticked, a zero mask means nothing was chosen, and the import does not start
        // at all rather than going on without presets.
        if (m_presetMask == 0)
            return false;
    }
    if (photos)
        NumberDuplicateTitles();
    BeginRun();
    m_view->ShowUploadProgress();
    m_view->SetUploadProgress(2.0f, StageTotal(2.0f, m_processedCount, RowCount(), 6));
    if (BatchModel* model = m_view->GetBatchModel())
        model->UpdateRows(0, RowCount());
    // Rows are counted from 0 and both counters must start equal, because RecordImportOutcome
    // later copies one into the other.
    m_processedCount = 0;
    m_currentRow = 0;
    m_importState = 2;
    return true;
}

void BatchPresenter::StartPhotoImport()
{
    if (BeginImportRun(true))
        ImportImages(0);
}

void BatchPresenter::StartVideoImport()
{
    if (BeginImportRun(false))
        ImportVideo(0);
}

bool BatchPresenter::NumberDuplicateTitles()
{
    BatchModel* model = m_view->GetBatchModel();
    // Returns false when the view has no model as well as when the helper reports false;
    // BeginImportRun ignores the result.
    return model && batchimport::NumberDuplicateTitles(model->GetItems());
}

void BatchPresenter::SetItemTitles(const SpItemData& item)
{
    // The total line counts from 1 while m_processedCount counts finished rows. With 2 of 5 rows
    // done it reads 3 / 5, the row now being worked on.
    m_view->SetUploadTitles(QStringLiteral("%1 %2").arg(BatchViewText("Current:"), item->name),
                            QStringLiteral("%1 %2 / %3")
                                .arg(BatchViewText("Total:"))
                                .arg(m_processedCount + 1)
                                .arg(RowCount()));
}

// --- photos

void BatchPresenter::ImportImages(int row)
{
    // The run number is taken once, so that whichever signal this row emits belongs to the run
    // that started it.
    const int run = m_run;
    if (!m_view->GetBatchModel() || row >= RowCount()) {
        LogHub::Log(QStringLiteral("Batch Processing images: Incorrect item index %1").arg(row), false);
        // Failures are emitted instead of calling the handler. The connection is queued, so a long
        // list of bad folders returns to the event loop between rows instead of nesting
        // ImportImages ever deeper.
        emit SignalImportImagesFailed(run, ImportPhotosFailedText(), ImportFailType::IncorrectItemIndex);
        return;
    }
    const SpItemData item = ItemAt(row);
    if (!item) {
        LogHub::Log(QStringLiteral("Batch Processing images: Incorrect item index %1").arg(row), false);
        emit SignalImportImagesFailed(run, ImportPhotosFailedText(), ImportFailType::ImportFailed);
        return;
    }
    // Cancel is checked before the folder is listed and before the worker starts, so a request
    // made between two rows costs no further work.
    if (m_cancelRequested) {
        emit SignalImportImagesCanceled(run);
        return;
    }
    SetItemTitles(item);
    LogHub::LogCString("Batch Processing: Images Loading Start", false);
    const QStringList files = batchimport::ListFolderImages(item->path, m_photoFilter);
    // An empty folder, or one where the filter leaves nothing, fails this row. It also guards
    // files.front() below, which needs at least one entry.
    if (files.isEmpty()) {
        LogHub::Log(QStringLiteral("Batch Processing images: no images in the folder %1").arg(item->path), false);
        emit SignalImportImagesFailed(run, ImportPhotosFailedText(), ImportFailType::ImportFailed);
        return;
    }
    if (!m_photoImporter)
        CreatePhotoImporter();
    std::shared_ptr<vimport::IImageProcessor> processor = vimport::CreateDefaultImageProcessor();
    // The alpha state goes back to its plain values before the probe, so a row without alpha
    // cannot be saved with the mask images or white background of the row before it.
    m_imageSource.reset();
    m_backgroundColour = kOpaqueBlack;
    bool failed = false;
    // The first file decides for the whole folder: if it has alpha, the whole list goes through
    // the mask processor. The probe reports a read error through its second argument, so that has
    // to be checked before the answer is used.
    const bool alpha = AsyncJobRunner::ImageHasAlpha(files.front(), failed);
    if (failed) {
        emit SignalImportImagesFailed(run, ImportPhotosFailedText(), ImportFailType::ImportFailed);
        return;
    }
    if (alpha) {
        const std::shared_ptr<vstreams::ITempFolder> folder = ImportTempFolder();
        // The wrapper is shared: the processor gets it for the masks while m_imageSource keeps it
        // alive until the save. Without a temp folder it is created with null.
        m_imageSource = vimage::CreateAlphaImportWrapper(folder ? folder->CreateSubFolder() : nullptr);
        m_backgroundColour = kOpaqueWhite;
        processor = vimport::CreateFillBackgroundAndSaveAlphaMask(m_imageSource, kOpaqueWhite);
    }
    VexaImgProc::GetImgProcLib()->Reset();
    LogHub::LogCString("Batch Processing: PhotoImporter ImportPhotos() Start", false);
    // The path is kept in a member because the finish handler must unregister exactly what was
    // registered here, even if the list has changed by then.
    m_registeredFolder = item->path;
    ExportSettingsRegistry().RegisterPath(m_registeredFolder);
    // Everything the job depends on, meaning the engine reset, the registered path and the alpha
    // state, has to be in place before this call, since the job runs from here on by itself.
    m_photoImporter->Start(files, std::make_shared<ProcessorAction>(processor));
}

void BatchPresenter::OnImportImagesFinished(revidovuz::PhotoImporterResult result)
{
    // The delegate's callback takes the run number at this point, and the handler compares it
    // again on delivery; a run ended in between is recognised there.
    const int run = m_run;
    emit SignalImportImagesFinished(run, result);
}

void BatchPresenter::OnImportImagesProgress(float fraction)
{
    const float current = fraction * 100.0f;
    // Uses m_runRows instead of RowCount(), so the callback does not have to ask the list model. A
    // fraction of 0.25 is shown as 25 for the row, and StageTotal turns that into the share of the
    // whole batch.
    const float total = StageTotal(current, m_processedCount, m_runRows, 8);
    emit SignalUpdateProgress(current, total);
}

void BatchPresenter::OnImportImagesFinishedImpl(int run, revidovuz::PhotoImporterResult result)
{
    // The outcome is handled only for the current run, while the cleanup below is done for a stale
    // one too. The outcome signals are queued, so their handlers come after this cleanup and not
    // in the middle of it.
    if (IsRunCurrent(run))
        HandleImportImagesFinished(result);
    // On every path: the next item starts clean, and the job thread may end.
    m_imageSource.reset();
    m_backgroundColour = kOpaqueBlack;
    if (!m_registeredFolder.isEmpty())
        ExportSettingsRegistry().UnRegisterPath(m_registeredFolder);
    m_registeredFolder.clear();
    // This lets the waiting job thread go. Skipping it for a stale run would leave that thread
    // waiting until StopImportWorkers releases it.
    m_photoImportDelegate->Handoff().Answer(0);
}

void BatchPresenter::HandleImportImagesFinished(revidovuz::PhotoImporterResult result)
{
    const int run = m_run;
    LogHub::LogCString("BatchPresenter::OnImportImagesFinishedImpl():", false);
    const SpItemData item = ItemAt(m_currentRow);
    if (!item) {
        LogHub::LogCString("BatchPresenter::OnImportImagesFinishedImpl(): Batch Processing: Import Images Failed", false);
        LogHub::Log(QStringLiteral("Batch Processing images: Incorrect item"), false);
        emit SignalImportImagesFailed(run, ImportPhotosFailedText(), ImportFailType::ImportFailed);
        return;
    }
    // Failure is tested before cancel, so a folder that could not be read is recorded as failed
    // even if cancel was requested meanwhile. The next row, if there is one, then meets the cancel
    // check.
    if (!result.succeeded) {
        LogHub::LogCString("BatchPresenter::OnImportImagesFinishedImpl(): Batch Processing: Import Images Failed", false);
        LogHub::Log(QStringLiteral("Batch Processing images: error processing images in the folder %1").arg(item->path),
                    false);
        emit SignalImportImagesFailed(run, ImportPhotosFailedText(), ImportFailType::ImportFailed);
        return;
    }
    LogHub::LogCString("BatchPresenter::OnImportImagesFinishedImpl(): Batch Processing: Import Images Complete", false);
    if (m_cancelRequested) {
        emit SignalImportImagesCanceled(run);
        return;
    }
    if (!result.directionConfirmed) {
        LogHub::Log(
            QStringLiteral("Batch processing: VXM from images from folder %1 will be rotated automatically").arg(item->path),
            false);
        // The frames have to be turned round before the save below, which comes after the
        // direction is settled.
        ReverseFrameOrder();
    }
    // Both alpha values are passed along here because the caller clears the members as soon as
    // this method returns.
    SaveImportedImagesAsVXM(m_backgroundColour, m_imageSource);
}

bool BatchPresenter::ReverseFrameOrder()
{
    const auto engine = VexaImgProc::GetImgProcLib();
    engine->Caches().ReverseFrames();
    // The photo on screen stays: display index k of the old order is n - k
    // of the new one, the first frame keeping its place.
    const auto preview = engine->Caches().GetCache(VexaImgProc::PreviewImages);
    const int count = preview ? static_cast<int>(preview->Count()) : 0;
    VexaImgProc::PreviewRenderer* renderer = engine->GetPreviewRenderer();
    VexaImgProc::EventHandlerSet* handlers = engine->GetHandlers();
    if (count > 0 && renderer && handlers && handlers->GetImageView()) {
        // A negative current index is treated as frame 0. With 36 frames and frame 10 on screen
        // the new index is 26; with frame 0 it is 36 % 36 = 0, and the modulo keeps that case in
        // range.
        const int shown = std::max(renderer->CurrentIndex(), 0);
        handlers->GetImageView()->SetFrame((count - shown) % count);
        renderer->UpdateViewMatrices();
    }
    // The result is true even when there was no preview to move: reversing the caches does not
    // depend on the screen parts being there.
    return true;
}

// --- videos

QString BatchPresenter::VideoProcessingErrorText() const
{
    const LinksTable* links = LinksTable::Instance();
    // Without a links table the placeholder is filled with an empty text, so no raw %1 shows in
    // the message.
    return TranslatorMessage::Tr(QStringLiteral("#videoprocessingerror")).arg(links ? links->Support() : QString());
}

void BatchPresenter::ImportVideo(int row)
{
    // Follows the same order as ImportImages: row, item, cancel, then work. Here too each early
    // exit emits one queued signal, and that signal moves the batch on.
    const int run = m_run;
    if (!m_view->GetBatchModel() || row >= RowCount()) {
        LogHub::Log(QStringLiteral("Batch Processing: Incorrect item index %1").arg(row), false);
        emit SignalImportVideoFailed(run, VideoProcessingErrorText(), ImportFailType::IncorrectItemIndex);
        return;
    }
    const SpItemData item = ItemAt(row);
    if (!item) {
        LogHub::Log(QStringLiteral("Batch Processing: Incorrect item"), false);
        emit SignalImportVideoFailed(run, VideoProcessingErrorText(), ImportFailType::ImportFailed);
        return;
    }
    if (m_cancelRequested) {
        emit SignalImportVideoCanceled(run);
        return;
    }
    SetItemTitles(item);
    const std::shared_ptr<vstreams::IFileStream> stream =
        vexathread::OpenFileWithRetry(item->path, vstreams::OpenMode::Read, kOpenRetrySeconds);
    if (!stream) {
        emit SignalImportVideoFailed(run, TranslatorError::Tr(QStringLiteral("#CantOpenVideo")),
                                     ImportFailType::CantOpenVideo);
        return;
    }
    // A negative size is raised to 0 first; cast directly, -1 would become a huge unsigned number.
    // The size is kept for the analytics sent once loading or processing has ended.
    m_videoFileSize = static_cast<std::uint64_t>(std::max<int64_t>(0, stream->Size()));
    LogHub::LogCString("Batch Processing: Video Loading Start", false);
    revidovuz::VideoLoadingParams params;
    params.stream = stream;
    params.lutFolder = DataPaths::LookUpTables().toStdString();
    // Storage and folder are looked up now and kept, so OnVideoLoaded can use them later without
    // asking the view from the loader's callback.
    m_videoStorage = ImportStorage();
    m_videoTempFolder = ImportTempFolder();
    params.tempFolder = m_videoTempFolder;
    m_videoLoader->LoadAsync(params);
}

void BatchPresenter::OnVideoLoadingProgress(double fraction)
{
    const float current = static_cast<float>(fraction * 100.0);
    // Loading has its own stage, 6, and processing uses 7, so the total goes on from one to the
    // other within the same row.
    const float total = StageTotal(current, m_processedCount, m_runRows, 6);
    emit SignalUpdateProgress(current, total);
}

void BatchPresenter::OnVideoLoaded(const revidovuz::VideoLoadingResult& result)
{
    const int run = m_run;
    bool loaded = false;
    {
        // m_loadedVideo is shared between the loader's callback and the presenter's handlers. The
        // lock covers just the copy: ReportVideoAnalytics takes the same non-recursive mutex, so
        // calling it with the lock held would deadlock.
        std::lock_guard<std::mutex> lock(m_videoMutex);
        m_loadedVideo = result;
        loaded = result.Succeeded();
    }
    ReportVideoAnalytics(loaded, revidovuz::VideoAnalyticsSender::Import);
    LogHub::Log(QStringLiteral("Batch Processing: Video Loading Complete, result: %1").arg(loaded ? 1 : 0), false);
    if (!loaded) {
        const QString text = TranslatorError::Tr(QStringLiteral("#CantOpenVideo"));
        emit SignalImportVideoFailed(run, text, ImportFailType::CantOpenVideo);
        return;
    }
    if (m_cancelRequested) {
        emit SignalImportVideoCanceled(run);
        return;
    }
    // The cast is needed for isMotion, which decides the frame count and the loop detection. An
    // item of another kind, or a row that is gone, fails here.
    const auto item = std::dynamic_pointer_cast<CloudItemData>(ItemAt(m_currentRow));
    if (!item) {
        LogHub::Log(QStringLiteral("Batch Processing: Incorrect item index %1").arg(m_currentRow.load()), false);
        const QString text = VideoProcessingErrorText();
        emit SignalImportVideoFailed(run, text, ImportFailType::ImportFailed);
        return;
    }
    const bool isStatic = !item->isMotion;
    const vvideo::SharedVideoInfo info = result.video->GetInfo();
    revidovuz::VideoProcessingParams params;
    // A row always gives one fragment, which is why the completion handler reads result 0.
    params.fragments = {vvideo::MakeVideoFragment(result.video, result.error, result.converter, 0, -1)};
    params.temporaryStorage = m_videoStorage;
    params.totalFrames = FramesToTake(isStatic);
    params.mode = info ? info->GetRotation() : 0;
    params.detectLoop = isStatic;
    params.imageProcessor = vimport::CreateDefaultImageProcessor();
    {
        // The alpha state is settled before Start because the completion handler takes it over.
        // The plain image processor set above is replaced only when the video information reports
        // alpha.
        std::lock_guard<std::mutex> lock(m_videoMutex);
        m_imageSource.reset();
        m_backgroundColour = kOpaqueBlack;
        if (info && info->HasAlpha()) {
            m_imageSource = vimage::CreateAlphaImportWrapper(m_videoTempFolder ? m_videoTempFolder->CreateSubFolder()
                                                                               : nullptr);
            m_backgroundColour = kOpaqueWhite;
            params.imageProcessor = vimport::CreateFillBackgroundAndSaveAlphaMask(m_imageSource, kOpaqueWhite);
        }
    }
    LogHub::Log(QStringLiteral("Batch Processing: Video Processing Start"), false);
    m_videoProcessing->Start(params);
}

void BatchPresenter::ReportVideoAnalytics(bool success, int eventKind)
{
    const SpItemData item = ItemAt(m_currentRow);
    const QString extension = item ? QFileInfo(item->path).completeSuffix().toLower() : QString();
    vvideo::SharedVideo video;
    {
        std::lock_guard<std::mutex> lock(m_videoMutex);
        // The shared pointer is copied under the lock and used after it, so the video stays alive
        // even if another load replaces m_loadedVideo. After a failed load it may be null, and
        // then null information is passed on.
        video = m_loadedVideo.video;
    }
    const vvideo::SharedVideoInfo info = video ? video->GetInfo() : nullptr;
    revidovuz::VideoAnalyticsSender::Send(success, extension, static_cast<int64_t>(m_videoFileSize), true, info.get(),
                                          eventKind);
}

void BatchPresenter::OnCacheGenerationFailed()
{
    const int run = m_run;
    // The answer travels back separately: the handler asks the operator and passes the choice to
    // the delegate's hand-off.
    emit SignalCacheGenerationFailed(run);
}

void BatchPresenter::OnVideoProcessingError()
{
    // The report goes out before the failure signal, while m_currentRow still names the failed
    // video; handling that signal moves to the next row.
    ReportVideoAnalytics(false, revidovuz::VideoAnalyticsSender::Processing);
    const int run = m_run;
    const QString text = VideoProcessingErrorText();
    emit SignalImportVideoFailed(run, text, ImportFailType::VideoProcessingError);
}

void BatchPresenter::OnVideoProcessingProgress(double fraction)
{
    const int run = m_run;
    emit SignalVideoProcessingProgress(run, fraction);
}

void BatchPresenter::OnVideoProcessingComplete()
{
    const int run = m_run;
    emit SignalVideoProcessingComplete(run);
}

void BatchPresenter::OnVideoProcessingProgressImpl(int run, double value)
{
    // Progress queued before a run ended would otherwise overwrite the display of a later run.
    if (!IsRunCurrent(run))
        return;
    const float current = static_cast<float>(value * 100.0);
    m_view->SetUploadProgress(current, StageTotal(current, m_processedCount, RowCount(), 7));
}

void BatchPresenter::OnVideoProcessingCompleteImpl(int run)
{
    if (!IsRunCurrent(run))
        return;
    LogHub::LogCString("Batch Processing: Video Processing Complete", false);
    // Cancel is checked before rotation, frame order and save, so a canceled row leaves the engine
    // as the processing left it.
    if (m_cancelRequested) {
        emit SignalImportVideoCanceled(run);
        return;
    }
    vvideo::SharedVideo video;
    {
        std::lock_guard<std::mutex> lock(m_videoMutex);
        video = m_loadedVideo.video;
    }
    const vvideo::SharedVideoInfo info = video ? video->GetInfo() : nullptr;
    // Set before the save, with 0 when there is no information, so the angle of the previous video
    // is not carried over.
    VexaImgProc::GetImgProcLib()->GetTransform().SetRotation(
        batchimport::RoundedRotation(info ? info->GetRotationAngle() : 0.0));
    const revidovuz::VideoProcessingResult result = m_videoProcessing->GetResult(0);
    if (!result.flag) {
        const SpItemData item = ItemAt(m_currentRow);
        LogHub::Log(QStringLiteral("Batch processing: video %1 will be rotated automatically")
                        .arg(item ? item->path : QString()),
                    false);
        ReverseFrameOrder();
    }
    // The alpha state moves into locals and the members are cleared before the save. The local
    // pointer keeps the mask images alive for the call, and the next row starts from black with no
    // wrapper.
    const std::shared_ptr<vimage::IAlphaImportWrapper> images = m_imageSource;
    const std::uint32_t colour = m_backgroundColour;
    m_imageSource.reset();
    m_backgroundColour = kOpaqueBlack;
    // Cancel is left out so that a canceled save is not also reported as a processing error. As an
    // example of the check, frames 0 to 119 with chosen frames are valid, while 5 to 3 or an empty
    // choice ends the row as failed.
    if (!SaveImportedVideoAsVXM(result, colour, images) && !m_cancelRequested) {
        // A selection the processing should never hand over still ends the
        // item, so the run goes on.
        const bool valid = result.firstFrame >= 0 && result.lastFrame >= 0 && result.firstFrame <= result.lastFrame
            && !result.chosenFrames.empty();
        if (!valid)
            emit SignalImportVideoFailed(run, VideoProcessingErrorText(), ImportFailType::VideoProcessingError);
    }
}

void BatchPresenter::OnCacheGenerationFailedImpl(int run)
{
    // Zero is the abort answer and also what a stale run gets, so a worker of an ended run is told
    // to stop without a question on screen.
    int action = 0;
    if (IsRunCurrent(run)) {
        const QString message = TranslatorMessage::Tr(QStringLiteral("#CacheGenerationFail"))
                                    .arg(RequiredCacheSpaceMb(ItemAt(m_currentRow)));
        action = AskRetryOrAbort(message);
        if (action == 0)
            emit SignalImportVideoCanceledDiscSpace(run);
    }
    // Answered on both paths, since the worker that ran out of space waits for this value. The
    // cancel signal above is queued, so the run is closed after the worker has its answer.
    m_videoImportDelegate->Handoff().Answer(action);
}

std::uint64_t BatchPresenter::RequiredCacheSpaceMb(const SpItemData& item) const
{
    // Zero stands for not known: no item, or a file that could not be opened. The message is then
    // shown with 0.
    if (!item)
        return 0;
    const std::shared_ptr<vstreams::IFileStream> stream =
        vexathread::OpenFileWithRetry(item->path, vstreams::OpenMode::Read, kOpenRetrySeconds);
    if (!stream)
        return 0;
    return batchimport::RequiredSpaceMb(static_cast<std::uint64_t>(std::max<int64_t>(0, stream->Size())));
}

// --- outcomes

void BatchPresenter::RecordImportOutcome(bool photos, BatchItemStatus status, const QString& text, ImportFailType type)
{
    // Expects m_currentRow to be the row just ended. An item of another type gets no status, but
    // the counters still advance, so the run cannot stall on it.
    BatchModel* model = m_view->GetBatchModel();
    if (const auto item = std::dynamic_pointer_cast<StatusedItemDataExt>(ItemAt(m_currentRow))) {
        item->importFailType = type;
        batchitems::SetItemStatus(*item, status, text);
        if (model)
            model->UpdateRow(m_currentRow);
    }
    ++m_processedCount;
    m_currentRow = m_processedCount.load();
    // With 3 rows, ending row 0 makes the count 1 and starts row 1; ending row 2 makes it 3, which
    // is not below 3, and the run finishes.
    if (m_processedCount < RowCount())
        photos ? ImportImages(m_currentRow) : ImportVideo(m_currentRow);
    else
        FinishImport(photos);
}

void BatchPresenter::OnSaveImportedImagesAsVXMFinished(int run, QString path)
{
    if (!IsRunCurrent(run))
        return;
    LogHub::Log(QStringLiteral("Batch Processing: BatchPresenter::OnSaveImportedImagesAsVXMFinished( %1 ): Image "
                               "imported successfully")
                    .arg(path),
                false);
    // For an imported row the status text holds the path of the saved file; for a failed one it
    // holds the message.
    RecordImportOutcome(true, BatchItemStatus::Imported, path, ImportFailType::None);
}

void BatchPresenter::OnImportVideoFinished(int run, QString path)
{
    if (!IsRunCurrent(run))
        return;
    LogHub::Log(QStringLiteral("Batch Processing: Video imported successfully ( %1 )").arg(path), false);
    RecordImportOutcome(false, BatchItemStatus::Imported, path, ImportFailType::None);
}

void BatchPresenter::OnImportImagesFailed(int run, QString message, ImportFailType type)
{
    if (!IsRunCurrent(run))
        return;
    LogHub::Log(QStringLiteral("Batch Processing: BatchPresenter::OnImportImagesFailed() Import Image failed ( %1 )\n%2")
                    .arg(m_processedCount.load())
                    .arg(message),
                false);
    // Counted before the outcome is recorded: on the last row that call runs FinishImport, which
    // sets the counter back to 0, and a later increment would leak into the next run.
    ++m_failedImportCount;
    RecordImportOutcome(true, BatchItemStatus::Failed, message, type);
}

void BatchPresenter::OnImportVideoFailed(int run, QString message, ImportFailType type)
{
    if (!IsRunCurrent(run))
        return;
    LogHub::Log(QStringLiteral("Batch Processing: Import Video failed ( %1 )\n%2").arg(m_processedCount.load()).arg(message),
                false);
    ++m_failedImportCount;
    RecordImportOutcome(false, BatchItemStatus::Failed, message, type);
}

void BatchPresenter::OnImportCanceled(int run, bool photos, bool discSpace)
{
    if (!IsRunCurrent(run))
        return;
    LogHub::LogCString(photos ? "Batch Processing: Import Images canceled" : "Batch Processing: Import Video canceled",
                       false);
    // A cancel ends the whole run, not just one row. The disc space case also stores a fail type
    // and counts each marked row as failed; a plain cancel does neither.
    const QString text = TranslatorStatus::Tr(QStringLiteral("Import canceled by user"));
    if (discSpace)
        MarkRemainingImportsCanceled(text, ImportFailType::NotEnoughDiscSpace);
    else
        MarkRemainingCanceled(text);
    FinishImport(photos);
}

void BatchPresenter::MarkRemainingCanceled(const QString& text)
{
    // Starts at the row in progress, which is not yet counted as processed. Canceling while row 2
    // of 5 runs marks rows 2, 3 and 4, and the outcomes of 0 and 1 stay.
    for (int row = m_processedCount; row < RowCount(); ++row)
        if (const SpItemData item = ItemAt(row))
            batchitems::SetItemStatus(item, BatchItemStatus::Canceled, text);
    if (BatchModel* model = m_view->GetBatchModel())
        model->UpdateRows(0, RowCount());
}

void BatchPresenter::MarkRemainingImportsCanceled(const QString& text, ImportFailType type)
{
    for (int row = m_processedCount; row < RowCount(); ++row) {
        const auto item = std::dynamic_pointer_cast<StatusedItemDataExt>(ItemAt(row));
        // Rows without a fail type field are passed over and not counted, so the failure count
        // matches the rows that were really marked.
        if (!item)
            continue;
        item->importFailType = type;
        if (type != ImportFailType::None)
            ++m_failedImportCount;
        batchitems::SetItemStatus(*item, BatchItemStatus::Canceled, text);
    }
    if (BatchModel* model = m_view->GetBatchModel())
        model->UpdateRows(0, RowCount());
}

void BatchPresenter::FinishImagesImport()
{
    FinishImport(true);
}

void BatchPresenter::FinishVideosImport()
{
    FinishImport(false);
}

void BatchPresenter::FinishImport(bool photos)
{
    // The run is ended first. The counters are cleared only after ShowBatchLog, and the reload
    // comes last, when view mode and filter are already set.
    EndRun();
    m_view->HideUploadProgress();
    ShowBatchLog();
    if (m_browsingManager)
        m_browsingManager->Clear();
    m_view->ResetFilter();
    m_processedCount = 0;
    m_currentRow = 0;
    m_failedImportCount = 0;
    // Items kept for a retry stay in the session view; otherwise the view goes back to the list
    // the import was started from.
    if (KeepItemsForRetry()) {
        m_view->SetViewMode(Sessions);
        m_importState = 0;
    } else {
        m_view->SetViewMode(photos ? Photos : Videos);
    }
    // When no reload is started, no loading will end later, so the closing step is called
    // directly.
    if (!ReloadBrowser())
        OnBrowserLoadingFinished();
}
