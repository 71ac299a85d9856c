#include "render/videoupdater/VideoUpdater.h"

#include "render/modes/ImageViewMode.h"
#include "video/mediainfo/VideoMediaInfo.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>

namespace {

// Above this many decoded pixels the frames are handed on at half size.
constexpr long long kFullSizePixels = 0x200000;
// The pace of a file whose frame rate rounds to 0.
constexpr int kFallbackIntervalMs = 33;

} // namespace

VideoUpdater::VideoUpdater(VideoViewMode* viewMode, QObject* parent)
    : QObject(parent)
    , m_viewMode(viewMode)
{
    connect(this, &VideoUpdater::SignalTime, this, &VideoUpdater::OnTime, Qt::QueuedConnection);
}

VideoUpdater::~VideoUpdater()
{
    StopWorker();
    m_state = Stopped;
    emit StateChanged();
    m_image = QImage();
    m_capture.release();
}

QSize VideoUpdater::OutputSize(const QSize& decoded, const QSize& display)
{
    const bool useDisplay = display.width() != 0 && display.height() != 0 && display != decoded;
    const QSize chosen = useDisplay ? display : decoded;
    if (static_cast<long long>(decoded.width()) * decoded.height() <= kFullSizePixels)
        return chosen;
    return QSize(chosen.width() / 2, chosen.height() / 2);
}

bool VideoUpdater::Open(const QString& path)
{
    // A new file starts stopped.
    StopWorker();
    if (m_state != Stopped) {
        m_state = Stopped;
        emit StateChanged();
    }
    const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(path);
    const QSize display(info.displayWidth, info.displayHeight);
    m_capture = cv::VideoCapture();
    // A file whose metadata could not be read within bounds is damaged: it
    // is not handed to the decoder.
    if (!info.error.isEmpty()) {
        m_lastError = info.error;
        return false;
    }
    m_lastError.clear();
    // FFmpeg reads every video file; trying any back end would also let the
    // camera back ends probe their hardware (gphoto2 over USB) for a name.
    if (!m_capture.open(path.toUtf8().toStdString(), cv::CAP_FFMPEG)) {
        m_capture = cv::VideoCapture();
        return false;
    }
    // The view turns the frames by the file's rotation: the decoder must not
    // turn them as well.
    m_capture.set(cv::CAP_PROP_ORIENTATION_AUTO, 0);
    m_frameWidth = int(m_capture.get(cv::CAP_PROP_FRAME_WIDTH));
    m_frameHeight = int(m_capture.get(cv::CAP_PROP_FRAME_HEIGHT));
    m_frameCount = int(m_capture.get(cv::CAP_PROP_FRAME_COUNT));
    m_fps = int(std::lround(m_capture.get(cv::CAP_PROP_FPS)));
    m_frameIntervalMs = m_fps > 0 ? 1000 / m_fps : kFallbackIntervalMs;
    m_rotation = info.rotation;
    const QSize output = OutputSize(QSize(m_frameWidth, m_frameHeight), display);
    m_outputWidth = output.width();
    m_outputHeight = output.height();
    m_image = QImage(output, QImage::Format_RGBA8888);
    m_currentFrame = 0;
    ReadFrame();
    if (m_viewMode)
        m_viewMode->SetVideoRotation(m_rotation);
    return true;
}

bool VideoUpdater::ReadFrame()
{
    if (!m_capture.isOpened() || m_image.isNull())
        return false;
    const int index = int(m_capture.get(cv::CAP_PROP_POS_FRAMES));
    cv::Mat frame;
    if (!m_capture.read(frame) || frame.empty())
        return false;
    cv::Mat target(m_outputHeight, m_outputWidth, CV_8UC4, m_image.bits(), size_t(m_image.bytesPerLine()));
    if (frame.cols == m_outputWidth && frame.rows == m_outputHeight) {
        cv::cvtColor(frame, target, cv::COLOR_BGR2RGBA);
    } else {
        cv::Mat resized;
        cv::resize(frame, resized, cv::Size(m_outputWidth, m_outputHeight), 0, 0, cv::INTER_LINEAR);
        cv::cvtColor(resized, target, cv::COLOR_BGR2RGBA);
    }
    if (m_viewMode)
        m_viewMode->SetImage(m_image.copy());
    m_currentFrame = index;
    emit FrameUpdated();
    return true;
}

void VideoUpdater::Play()
{
    m_state = Playing;
    StartWorker();
    emit StateChanged();
}

void VideoUpdater::Pause()
{
    m_state = Paused;
    StopWorker();
    emit StateChanged();
}

void VideoUpdater::Stop()
{
    m_state = Stopped;
    StopWorker();
    emit StateChanged();
    if (m_capture.isOpened() && m_capture.set(cv::CAP_PROP_POS_FRAMES, 0))
        ReadFrame();
}

void VideoUpdater::Seek(int frame)
{
    if (m_capture.isOpened() && m_capture.set(cv::CAP_PROP_POS_FRAMES, frame))
        ReadFrame();
}

void VideoUpdater::Close()
{
    StopWorker();
    m_state = Stopped;
    emit StateChanged();
    m_image = QImage();
    m_capture = cv::VideoCapture();
}

void VideoUpdater::OnTime()
{
    if (m_state != Playing)
        return;
    if (ReadFrame())
        return;
    // The end: stopped on the first frame.
    m_state = Stopped;
    StopWorker();
    emit StateChanged();
    if (m_capture.isOpened() && m_capture.set(cv::CAP_PROP_POS_FRAMES, 0))
        ReadFrame();
}

void VideoUpdater::StartWorker()
{
    if (m_worker.joinable())
        return;
    m_stopWorker = false;
    m_worker = std::thread([this] {
        std::unique_lock<std::mutex> hold(m_wakeLock);
        while (!m_stopWorker) {
            // Without an open file there is no pace of its own: the worker
            // still waits between ticks, or it would hold the lock a stop
            // needs and flood the event queue with ticks.
            const int interval = m_frameIntervalMs > 0 ? int(m_frameIntervalMs) : kFallbackIntervalMs;
            // A stop wakes the pause at once instead of after the interval.
            const auto stopAsked = [this] { return bool(m_stopWorker); };
            if (m_wake.wait_for(hold, std::chrono::milliseconds(interval), stopAsked))
                break;
            if (!m_stopWorker)
                emit SignalTime();
        }
    });
}

void VideoUpdater::StopWorker()
{
    {
        std::lock_guard<std::mutex> hold(m_wakeLock);
        m_stopWorker = true;
    }
    m_wake.notify_all();
    if (!m_worker.joinable())
        return;
    // Joining from the worker itself would wait for ever: it ends on its own.
    if (m_worker.get_id() == std::this_thread::get_id())
        return;
    m_worker.join();
    m_worker = std::thread();
}
