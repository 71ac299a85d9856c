/*
 * Runs one video export from the operator's choices to the finished file. Export asks its
 * questions on the GUI thread, PrepareAndStart turns the session and the engine's state into
 * runner parameters, and the runner then reports back on its own thread. OnVideoExportFinished
 * settles the file there and posts ShowOutcome to the GUI thread. The output path, the part file
 * and its stream are shared by these steps, and m_running keeps a second export from overwriting
 * them before the first outcome has been shown.
 */
#include "screens/videoexport/VideoExportService.h"

#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Module/Filtering/View3DHelpers/ParamsAggregator.h"
#include "Module/Filtering/View3DHelpers/ProcessingProfileJson.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "formats/session/handlers/ISessionHandler.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimagecombine/MaskedBackgroundAction.h"
#include "screens/exportdialog/exportvideo/ExportVideoDialog.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/ffmpeg/VideoLoading.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>

namespace revidovuz {
namespace {

constexpr int32_t kFramesPerSecond = 30;
constexpr int kMaskedBackgroundMode = 1;
const char* const kExtension = ".mp4";

void Log(const QString& text)
{
    LogHub::Log(QStringLiteral("VideoExportService | ") + text, false);
}

// The runner's parameters and the stream functions take std::string. Converting explicitly to
// UTF-8 keeps folder names outside ASCII intact whatever the system's locale.
std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// libx264's 4:2:0 takes even sides only.
int EvenDown(int side)
{
    // 1081 becomes 1080, 1080 stays as it is, and 1 gives 0.
    return side - side % 2;
}

// Opens the videos one after another just to read their codec and stops at the first HEVC one. A
// video that can't be opened counts as not HEVC, so it raises no question here.
bool HasHevcVideo(orbsession::Photo3DSessionHandler& session)
{
    const std::shared_ptr<vstreams::ITempFolder> folder = session.GetTempFolder();
    if (!session.HasVideos() || !folder)
        return false;
    for (const std::shared_ptr<vstreams::IFileStream>& item : session.GetVideos()) {
        const vvideo::SharedVideo video = vvideo::OpenVideo(folder, item);
        if (video && video->GetInfo() && video->GetInfo()->GetCodec() == vvideo::CodecKind::Hevc)
            return true;
    }
    return false;
}

int SuggestedDuration(orbsession::Photo3DSessionHandler* session)
{
    if (!session)
        return ExportVideoDialog::kDefaultDuration;
    // Rounded to whole seconds, halves away from zero: a view time of 7.5 suggests 8.
    return static_cast<int>(std::lround(session->GetViewTime()));
}

} // namespace

VideoExportService::VideoExportService(VideoFactory factory)
    : m_plateScope(MakeProgressPlateScope())
    , m_runner(std::make_unique<VideoExportRunner>(std::move(factory)))
    , m_resultBox(std::make_unique<VexaMessageBox>(QString(), QString(), nullptr))
{
}

VideoExportService::~VideoExportService()
{
    // The runner goes first because its last report still uses the part path and the stream. Left
    // to the automatic order, members declared later, those two among them, would be destroyed
    // before the runner.
    m_runner.reset();
    m_resultBox.reset();
    m_plateScope.reset();
}

void VideoExportService::Export(ISessionHandler* session)
{
    if (!session)
        return;
    // The flag stays set while the outcome's message box is open, so an export requested at that
    // moment is refused too.
    if (m_running) {
        Log(QStringLiteral("an export is running; another is not started"));
        return;
    }
    auto* photoSession = dynamic_cast<orbsession::Photo3DSessionHandler*>(session);
    if (photoSession && HasHevcVideo(*photoSession)) {
        VexaMessageBoxYesNo question(QStringLiteral("#HEVCLongProcessing"));
        if (!ExecMessageBoxAccepted(&question))
            return;
    }
    // completeBaseName cuts only the last suffix: a session "shoe.v2.abc" proposes "shoe.v2.mp4".
    const QString baseName = QFileInfo(session->GetSessionPath()).completeBaseName();

    VideoExportSettings settings;
    {
        ExportVideoDialog dialog;
        dialog.SetDuration(SuggestedDuration(photoSession));
        dialog.SetLogoChecked(true);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Backing out of the file dialog drops the whole export; the options dialog is not shown
        // again.
        if (ChooseOutputPath(baseName).isEmpty())
            return;
        settings = dialog.GetVideoSettings();
    }
    PrepareAndStart(settings, session);
}

QString VideoExportService::ChooseOutputPath(const QString& baseName)
{
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter(QStringLiteral("Video"), {QStringLiteral("mp4")});
    // Stored even when the operator cancels, so OutputPath() is empty after a cancelled choice.
    m_outputPath = FileDialogs::GetSaveFileName(nullptr, TranslatorMessage::Tr(QStringLiteral("Choose video path")),
                                                filter.get(), baseName + QLatin1String(kExtension));
    if (m_outputPath.isEmpty())
        return {};
    // "clip" becomes "clip.mp4". The comparison is case-sensitive, so "clip.MP4" becomes
    // "clip.MP4.mp4".
    if (!m_outputPath.endsWith(QLatin1String(kExtension), Qt::CaseSensitive))
        m_outputPath += QLatin1String(kExtension);
    return m_outputPath;
}

// Each return of false comes before the part file is made and the plate is shown, so a refused
// start has nothing to undo. Keep new checks above OpenPartFile.
bool VideoExportService::PrepareAndStart(const VideoExportSettings& settings, ISessionHandler* session)
{
    if (!session)
        return false;
    auto* photoSession = dynamic_cast<orbsession::Photo3DSessionHandler*>(session);
    const bool fromVideos = photoSession && photoSession->HasVideos();

    LoadingParamsAndProcessingResults videos;
    if (fromVideos) {
        videos.lutFolder = Utf8(DataPaths::LookUpTables());
        videos.tempFolder = photoSession->GetTempFolder();
        for (const std::shared_ptr<vstreams::IFileStream>& item : photoSession->GetVideos()) {
            if (!item) {
                Log(QStringLiteral("a video item is missing"));
                return false;
            }
            videos.streams.push_back(item);
        }
        if (!videos.tempFolder) {
            Log(QStringLiteral("the session has no working folder"));
            return false;
        }
        // One record per video in the session's order, the same order as the streams above, so
        // entry 0 here describes stream 0. The session's 64-bit frame numbers are narrowed to the
        // runner's 32 bits.
        for (const vexaformat::VideoFrameInfo& info : photoSession->GetVideoSettings()) {
            VideoProcessingData data;
            data.firstFrameIndex = static_cast<int32_t>(info.firstFrameIndex);
            data.lastFrameIndex = static_cast<int32_t>(info.lastFrameIndex);
            data.clockwise = info.clockwise;
            for (int64_t frame : info.framesOrder)
                data.framesOrder.push_back(static_cast<int32_t>(frame));
            videos.processingResults.push_back(std::move(data));
        }
    }

    const std::shared_ptr<VexaImgProc::ImgProcLib> engine = VexaImgProc::GetImgProcLib();
    const auto aggregator = std::make_shared<ParamsAggregator>(engine);

    VideoExportRunnerParams params;
    params.boomerang = settings.boomerang;
    // An exclusive or: each of the two conditions flips the direction, and both together cancel
    // out. Reversed order with rotateRight gives false, either one alone gives true. Without an
    // engine rotateRight decides alone.
    params.reverse = (engine && IsFramesOrderReversed(*engine)) != settings.rotateRight;
    // Widened before the multiplication: in 32 bits, 2148 seconds would already overflow as
    // microseconds.
    params.durationUs = int64_t(settings.duration) * 1000000;
    params.fps = kFramesPerSecond;
    params.lutFolder = Utf8(DataPaths::LookUpTables());
    params.colorDescription = {1, 1, 1, 1, 0};
    params.outputPath = Utf8(m_outputPath);
    params.startFrameIndex = engine ? GetStartFrameIndex(*engine) : 0;
    params.profileJson = BuildProcessingProfileJson(
        std::string(), aggregator->BackgroundStageJson(), aggregator->PaintStageJson(),
        aggregator->TransformStageJson(),
        BuildOutputStageJson(EvenDown(settings.width), EvenDown(settings.height), true, settings.resizeToFit,
                             settings.addLogo));
    params.paintMask = aggregator->BrushMaskImage();
    params.logo = aggregator->LogoImage();
    params.colorFilter = aggregator->ColorFilterAction();
    const orbsession::Rgba background = photoSession ? photoSession->GetBackgroundFillColor()
                                                     : orbsession::Rgba{{0, 0, 0, 255}};
    params.maskedBackground = vimage::CreateMaskedBackgroundAction(
        vexaprocess::ColorWord({background[0], background[1], background[2], background[3]}),
        kMaskedBackgroundMode);
    // Made here, on the GUI thread, so the file exists before encoding.
    params.outputStream = OpenPartFile();

    // The plate and the flag are set before the start, because the runner may report from its
    // thread before the call below returns.
    ShowProgressPlate(VexaPhrases::Processing(), VexaPhrases::Completed().toLower());
    m_running = true;
    if (fromVideos)
        m_runner->RunWithVideosAsync(videos, params, this);
    else
        m_runner->RunWithImagesAsync(aggregator->CaptureIndexArray(), params, this);
    return true;
}

// QTemporaryFile serves only to claim an unused name; the writing goes through a stream opened on
// that name. For "clip.mp4" it is something like ".clip.mp4.AbCdEf.part". It lies in the target's
// folder because rename() can't move a file between file systems.
std::shared_ptr<vstreams::IStream> VideoExportService::OpenPartFile()
{
    const QFileInfo target(m_outputPath);
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                        + QStringLiteral(".XXXXXX.part"));
    // Otherwise the local object would delete the file when this function returns.
    part.setAutoRemove(false);
    m_partStream.reset();
    m_partPath.clear();
    if (!part.open()) {
        Log(QStringLiteral("can't create a file beside ") + m_outputPath);
        return nullptr;
    }
    m_partPath = part.fileName();
    part.close();
    const std::shared_ptr<vstreams::IFileStream> stream
        = vstreams::OpenFileStream(Utf8(m_partPath), vstreams::OpenMode::Write | vstreams::OpenMode::Truncate);
    if (!stream || !stream->IsOpen()) {
        DiscardPartFile();
        return nullptr;
    }
    // The service keeps its own reference so that it can close the stream itself, whoever else
    // still holds it.
    m_partStream = stream;
    return stream;
}

// Closes explicitly, since the runner's parameters may hold the stream too and dropping one
// reference need not close it. With no stream or no path the matching step is skipped, so a second
// call does nothing.
void VideoExportService::DiscardPartFile()
{
    if (m_partStream)
        m_partStream->Close();
    m_partStream.reset();
    if (!m_partPath.isEmpty())
        QFile::remove(m_partPath);
    m_partPath.clear();
}

bool VideoExportService::PublishPartFile()
{
    if (!m_partStream || m_partPath.isEmpty())
        return false;
    m_partStream->Close();
    m_partStream.reset();
    // rename() replaces an existing file in one step.
    const bool renamed = std::rename(QFile::encodeName(m_partPath).constData(),
                                     QFile::encodeName(m_outputPath).constData())
        == 0;
    if (!renamed) {
        Log(QStringLiteral("can't rename the written file to ") + m_outputPath);
        DiscardPartFile();
    }
    // After a successful rename the part name no longer exists; forgetting it keeps a later
    // discard from looking for it.
    m_partPath.clear();
    return renamed;
}

void VideoExportService::OnVideoExportProgress(double fraction)
{
    // Truncated, so 0.999 shows as 99 and 100 appears only at a fraction of 1.
    SetProgressPlateValue(static_cast<int>(fraction * 100.0));
}

void VideoExportService::OnVideoExportFinished(int status)
{
    // The file is settled here and not in ShowOutcome, so no part file stays behind when the
    // service goes before the outcome is shown. A failed rename turns the status into a failure,
    // and the operator then sees the error text.
    if (status == VideoExportWritten) {
        if (!PublishPartFile())
            status = VideoExportFailed;
    } else {
        DiscardPartFile();
    }
    Log(QStringLiteral("export ended with status %1").arg(status));
    // On the runner's thread, which the destructor waits for: were it to wait
    // here for the box, a service going meanwhile would wait for it in turn
    // on the thread the box needs. Posted, the outcome goes with the service.
    vexathread::PostCall(this, [this, status] { ShowOutcome(status); });
}

void VideoExportService::ShowOutcome(int status)
{
    const QString success = TranslatorMessage::Tr(QStringLiteral("#VideoFileSaveSuccess"));
    const QString hevc = TranslatorMessage::Tr(QStringLiteral("#HEVCWindowsError"))
                             .arg(LinksTable::Instance()->MediaFoundationCodecs(), 0, QLatin1Char(' '));
    const QString error = VexaPhrases::Error();
    const QString text = status == VideoExportWritten ? success : status == VideoExportCodecMissing ? hevc : error;
    emit m_resultBox->SignalSetText(text);
    ExecMessageBox(m_resultBox.get());
    if (status == VideoExportWritten)
        FileDialogs::ShowInExplorer(m_outputPath);
    HideProgressPlate();
    // Cleared last: a new export let in while the box is open would replace m_outputPath before
    // the folder is shown.
    m_running = false;
}

} // namespace revidovuz
