/*
 * Runs two kinds of background work on a video, one at a time: finding the frame numbers of a
 * loop, and copying those frames into the image caches. Each start first waits for the previous
 * worker, and results come back as signals emitted from the worker thread. The frame numbers stay
 * in the detector between the two, so a transformation must follow a finished detection with no
 * Stop or SetVideoPath in between, as both reset the detector.
 */
#include "video/processing/clips/VideoSlicer.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "video/mediainfo/VideoMediaInfo.h"

#include <QFileInfo>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <system_error>

namespace {

constexpr int kSeekRetries = 5;
// Three skipped frames still count as success; a fourth makes the transformation fail.
constexpr int kTolerableUnreadable = 3;

// The capture's position may lag a seek on some files; reopening helps.
void SeekTo(cv::VideoCapture& capture, const std::string& path, int frame)
{
    // Reopens the file up to five times until the reported position matches. If it never does, the
    // function still returns normally and the next read starts from wherever the capture stands.
    capture.set(cv::CAP_PROP_POS_FRAMES, frame);
    for (int attempt = 0; attempt < kSeekRetries && int(capture.get(cv::CAP_PROP_POS_FRAMES)) != frame; ++attempt) {
        capture.release();
        capture.open(path, cv::CAP_FFMPEG);
        capture.set(cv::CAP_PROP_POS_FRAMES, frame);
    }
}

} // namespace

VideoSlicer::VideoSlicer()
{
    // These handlers only write the log. As the signals come from the worker, they are queued to
    // this object's thread, and the logged time includes the wait for delivery.
    connect(this, &VideoSlicer::LoopDetectComplete, this, &VideoSlicer::OnLoopDetectComplete);
    connect(this, &VideoSlicer::TransformationComplete, this, &VideoSlicer::OnTransformationComplete);
    connect(this, &VideoSlicer::LoopDetectFailed, this, &VideoSlicer::OnLoopDetectFailed);
    connect(this, &VideoSlicer::TransformationFailed, this, &VideoSlicer::OnTransformationFailed);
    m_detector.SetProgressCallback([this](float fraction) { emit LoopDetectionProgress(fraction); });
}

VideoSlicer::~VideoSlicer()
{
    // The worker uses the detector, so it must have ended before the reset.
    StopWorker();
    m_detector.Reset();
}

bool VideoSlicer::SetVideoPath(const QString& path)
{
    m_detector.Reset();
    m_path = path;
    // Tells only whether the path exists, not whether it is a readable video. The path is stored
    // in either case.
    return QFileInfo::exists(path);
}

void VideoSlicer::SetRotation(int degrees)
{
    // Brings any angle into 0 to 359: 450 becomes 90, 360 becomes 0, and -90, whose remainder
    // stays negative in C++, becomes 270.
    int rotation = degrees % 360;
    if (rotation < 0)
        rotation += 360;
    m_rotation = rotation;
}

void VideoSlicer::StopWorker()
{
    // Detect and Transform test this flag before they announce completion, so a run that is
    // stopped in time ends without that signal; a failure is still reported. The flag is cleared
    // again after the join, ready for the next start.
    m_stopRequested.exchange(true);
    if (m_worker.joinable()) {
        // Joining itself would never return; refuse as std::thread would,
        // without an exception crossing into the caller.
        if (m_worker.get_id() == std::this_thread::get_id()) {
            m_stopRequested = false;
            LogHub::Log(QString::fromStdString(
                            std::make_error_code(std::errc::resource_deadlock_would_occur).message()),
                        true);
            return;
        }
        m_worker.join();
    }
    m_stopRequested = false;
}

bool VideoSlicer::Stop()
{
    // Afterwards the detector is reset, so callers fetch GetLoopFrames first.
    StopWorker();
    m_detector.Reset();
    return true;
}

std::vector<int> VideoSlicer::GetLoopFrames() const
{
    return std::vector<int>(m_detector.frameIndices.begin(), m_detector.frameIndices.end());
}

void VideoSlicer::StartLoopDetection(int frameCount, int firstFrame, int lastFrame, bool detectLoop)
{
    // Comes before the other assignments because a running worker still reads these fields.
    StopWorker();
    m_detector.Reset();
    m_detector.SetRotation(m_rotation);
    m_frameCount = frameCount;
    m_firstFrame = firstFrame;
    m_lastFrame = lastFrame;
    m_timer.start();
    m_worker = std::thread([this, detectLoop] { Detect(detectLoop); });
}

void VideoSlicer::Detect(bool detectLoop)
{
    if (!m_detector.Detect(m_path.toStdString(), m_frameCount, m_firstFrame, m_lastFrame, detectLoop)) {
        emit LoopDetectFailed(QStringLiteral("Cycle finding failed"));
        return;
    }
    if (!m_stopRequested)
        emit LoopDetectComplete();
}

void VideoSlicer::StartTransformation(int rotation)
{
    // Unlike StartLoopDetection this leaves the detector as it is, because Transform takes its
    // frame numbers from there.
    StopWorker();
    m_rotation = rotation;
    m_timer.start();
    m_worker = std::thread([this] { Transform(); });
}

void VideoSlicer::Transform()
{
    VexaImgProc::ImageCacheSet& caches = VexaImgProc::GetImgProcLib()->Caches();
    caches.ReopenCaches();
    const std::vector<int32_t> loop = m_detector.frameIndices;
    const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(m_path);
    const cv::Size display(info.displayWidth, info.displayHeight);
    const std::string path = m_path.toStdString();
    // The text carries a printf placeholder, while QString::arg fills only numbered ones, so %s is
    // turned into %1 first.
    const QString cannotOpen = TranslatorError::Tr(QStringLiteral("Couldn't open file %s"))
                                   .replace(QStringLiteral("%s"), QStringLiteral("%1"))
                                   .arg(m_path);
    // A file whose metadata could not be read within bounds is damaged: it
    // is not handed to the decoder.
    if (!info.error.isEmpty()) {
        LogHub::Log(info.error, false);
        emit TransformationFailed(cannotOpen + QLatin1Char('\n') + info.error);
        return;
    }
    cv::VideoCapture capture(path, cv::CAP_FFMPEG);
    if (!capture.isOpened()) {
        emit TransformationFailed(cannotOpen);
        return;
    }
    cv::Mat frame;
    capture.read(frame);
    int unreadable = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const int n = loop[i];
        SeekTo(capture, path, n);
        // Emptied so that a failed read cannot pass off the previous picture as this frame.
        frame.release();
        capture.read(frame);
        if (frame.empty() || frame.rows == 0 || frame.cols == 0) {
            ++unreadable;
            LogHub::Log(QStringLiteral("Transformation Warning: can't read frame number %1/nFrame will be skipped").arg(n),
                        false);
            continue;
        }
        // An unknown display size leaves frames at their decoded size.
        if (display.width > 0 && display.height > 0 && frame.size() != display) {
            cv::Mat resized;
            cv::resize(frame, resized, display, 0, 0, cv::INTER_LINEAR);
            frame = resized;
        }
        caches.AddFrame(frame);
        // Counts the frames before this one: a loop of four reports 0, 0.25, 0.5 and 0.75. The end
        // is told by the completion signal, and skipped frames report nothing.
        const float fraction = float(i) / float(loop.size());
        LogHub::Progress(fraction, "#VideoSlicing");
        emit TransformationProgress(fraction);
    }
    // Checked after the loop, so the readable frames have already been added to the caches when
    // this failure is reported.
    if (unreadable > kTolerableUnreadable) {
        emit TransformationFailed(QStringLiteral("Unexpected error occurred. Please try again or contact support."));
        return;
    }
    if (!m_stopRequested)
        emit TransformationComplete();
}

void VideoSlicer::OnLoopDetectComplete()
{
    LogHub::Log(QStringLiteral("Loop Detection complete. Elapsed Time: %1 ms").arg(m_timer.elapsed()), false);
}

void VideoSlicer::OnTransformationComplete()
{
    LogHub::Log(QStringLiteral("Transformation complete. Elapsed Time: %1 ms").arg(m_timer.elapsed()), false);
}

void VideoSlicer::OnLoopDetectFailed(QString message)
{
    LogHub::Log(QStringLiteral("Loop Detection failed. Error: ") + message, false);
}

void VideoSlicer::OnTransformationFailed(QString message)
{
    LogHub::Log(QStringLiteral("Transformation failed. Error: ") + message, false);
}
