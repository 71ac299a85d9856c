#pragma once

#include "video/processing/VideoLoopDetector.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

// One turntable video: finds the frames of one turn (or spreads them over a
// range) and copies those frames into the engine's caches, each on a worker
// thread of its own, reporting through signals.
class VideoSlicer : public QObject
{
    Q_OBJECT
public:
    VideoSlicer();
    ~VideoSlicer() override;

    // Also forgets the loop found; true when the file exists.
    bool SetVideoPath(const QString& path);
    // Kept in 0..359.
    void SetRotation(int degrees);
    int Rotation() const { return m_rotation; }
    void StartLoopDetection(int frameCount, int firstFrame, int lastFrame, bool detectLoop);
    // The rotation is kept as given: the next detection hands it on.
    void StartTransformation(int rotation);
    // Waits for the worker and discards the loop; may come from another
    // thread of the owner, never from the slicer's worker.
    bool Stop();

    std::vector<int> GetLoopFrames() const;
    int GetLoopStart() const { return m_detector.start; }
    int GetLoopEnd() const { return m_detector.end; }
    bool IsReversed() const { return !m_detector.forward; }

signals:
    void LoopDetectComplete();
    void TransformationComplete();
    void LoopDetectFailed(QString message);
    void TransformationFailed(QString message);
    void LoopDetectionProgress(float fraction);
    void TransformationProgress(float fraction);

public slots:
    void OnLoopDetectComplete();
    void OnTransformationComplete();
    void OnLoopDetectFailed(QString message);
    void OnTransformationFailed(QString message);

private:
    void StopWorker();
    void Detect(bool detectLoop);
    void Transform();

    QString m_path;
    std::thread m_worker;
    QElapsedTimer m_timer;
    // Set only while StopWorker waits: a completion of the run being
    // stopped is not announced.
    std::atomic<bool> m_stopRequested{false};
    int m_frameCount = 0;
    int m_rotation = 0;
    int m_firstFrame = -1;
    int m_lastFrame = -1;
    VideoLoopDetector m_detector;
};
