#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <opencv2/videoio.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class VideoViewMode;

// Plays a video file into the video view mode: frames are decoded with
// OpenCV and converted to an RGBA image of the output size on the GUI
// thread; a worker thread only paces playback, emitting a tick at the
// file's frame interval that reaches OnTime queued. One for the process,
// owned by the render record.
class VideoUpdater : public QObject
{
    Q_OBJECT

public:
    enum State : int
    {
        Playing = 0,
        Paused = 1,
        Stopped = 2,
    };

    // The view mode is not owned and outlives the feeder; null hands the
    // frames to no one.
    explicit VideoUpdater(VideoViewMode* viewMode = nullptr, QObject* parent = nullptr);
    // Stops the worker, stops and releases the image and the decoder.
    ~VideoUpdater() override;
    VideoUpdater(const VideoUpdater&) = delete;
    VideoUpdater& operator=(const VideoUpdater&) = delete;

    void SetViewMode(VideoViewMode* viewMode) { m_viewMode = viewMode; }

    // Stops playback, opens the file, shows its first frame and gives the
    // view its rotation; false (and closed) when it cannot be decoded or its
    // metadata cannot be read (a damaged file: LastError says why).
    bool Open(const QString& path);
    // Why the last Open refused a damaged file; empty otherwise.
    QString LastError() const { return m_lastError; }
    // Starts the pacing worker unless it runs already.
    void Play();
    void Pause();
    // Back to frame 0, shown.
    void Stop();
    // Shows that frame when the decoder can seek to it.
    void Seek(int frame);
    void Close();

    int GetState() const { return m_state; }
    QSize GetFrameSize() const { return QSize(m_frameWidth, m_frameHeight); }
    QSize GetOutputSize() const { return QSize(m_outputWidth, m_outputHeight); }
    int GetRotation() const { return m_rotation; }
    int GetFrameCount() const { return m_frameCount; }
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetFps() const { return m_fps; }
    int GetFrameIntervalMs() const { return m_frameIntervalMs; }
    const QImage& GetImage() const { return m_image; }
    bool IsWorkerRunning() const { return m_worker.joinable(); }

    // The size the frames are handed on at, from the decoded size and the
    // display size of the media information.
    static QSize OutputSize(const QSize& decoded, const QSize& display);

signals:
    void StateChanged();
    void FrameUpdated();
    void SignalTime();

public slots:
    // One tick while playing: the next frame, or at the end stop and show
    // frame 0 again.
    void OnTime();

private:
    bool ReadFrame();
    void StartWorker();
    void StopWorker();

    VideoViewMode* m_viewMode;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    int m_rotation = 0;
    QString m_lastError;
    int m_frameCount = 0;
    int m_currentFrame = 0;
    int m_fps = 0;
    std::atomic<int> m_frameIntervalMs{0};
    QImage m_image;
    cv::VideoCapture m_capture;
    int m_state = Stopped;
    std::thread m_worker;
    std::atomic<bool> m_stopWorker{false};
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
};
