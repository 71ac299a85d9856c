#pragma once

#include "video/processing/clips/VideoSlicer.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

Q_DECLARE_METATYPE(std::vector<QByteArray>)

// A short clip of one turn of the turntable video behind the 3D View, for a
// social network: the turn is found by loop detection, its frames are fitted
// to the video's display size and encoded into the output file. Every job
// ends with exactly one SignalFinished or SignalFailed.
class VideoGenerator : public QObject
{
    Q_OBJECT
public:
    enum Target { NoTarget = 0, Instagram = 1, Facebook = 2 };

    VideoGenerator();
    ~VideoGenerator() override;

    void SetTarget(int target) { m_target = target; }
    // Where jobs without an output path write their clip; the program's
    // temporary folder unless set.
    void SetTemporaryFolder(const QString& folder) { m_temporaryFolder = folder; }
    // Refused (with SignalFailed) while a job runs. The flag is the dialog's
    // logo choice: the clip's frames then carry the maker's logo.
    void Generate(const QString& inputPath, const QString& outputPath, float durationSeconds, bool flag);
    void Generate(const QString& inputPath, float durationSeconds, bool flag);

    // The JPEG frames, all of frameSize, into the output path; false, with
    // SignalFailed unless there is no output path.
    bool WriteFrames(QSize frameSize, const std::vector<QByteArray>& frames, QString& writtenPath);
    // WriteFrames, then SignalFinished with the path.
    void WriteClip(QSize frameSize, const std::vector<QByteArray>& frames);
    // Turns the loop so it begins nearest the first displayed frame.
    void AlignLoopStart(std::vector<int>& loop) const;

    float TargetFrameRate() const;
    int FrameCount() const { return m_frameCount; }
    bool IsStarted() const { return m_started; }
    QString OutputPath() const { return m_outputPath; }
    // The input frame numbers of the last clip written, in clip order.
    std::vector<int> ClipFrames() const { return m_clipFrames; }

signals:
    void SignalFinished(QString path);
    void SignalFailed(QString message);

private slots:
    void OnLoopDetectComplete();
    void OnLoopDetectFailed(QString message);
    void OnExtraLoopDetectComplete();
    void OnExtraLoopDetectFailed();

private:
    void StartDetection(float durationSeconds);
    void StartMainDetection();
    void Fail(const QString& message);
    // On the worker: the loop's frames into JPEG frames of one size.
    void MakeClip(std::vector<int> loop);
    // False for a frame that cannot be had; damage then tells when the
    // file's metadata could not be read.
    bool DecodeLoop(const std::vector<int>& loop, std::vector<QByteArray>& frames, QSize& size,
                    QString& damage) const;

    VideoSlicer m_mainSlicer;
    VideoSlicer m_extraSlicer;
    std::thread m_worker;
    QString m_inputPath;
    QString m_outputPath;
    std::atomic<bool> m_started{false};
    bool m_flag = true;
    int m_frameCount = 0;
    int m_target = NoTarget;
    QString m_temporaryFolder;
    std::vector<int> m_clipFrames;
};
