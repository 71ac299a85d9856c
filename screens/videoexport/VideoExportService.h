#pragma once

#include "screens/exportdialog/exportvideo/VideoExportSettings.h"
#include "video/processing/export/runner/VideoExportRunner.h"
#include "widgets/progress/ProgressPlate.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class ISessionHandler;
class VexaMessageBox;

namespace vstreams {
class IStream;
}

namespace revidovuz {

// Exports the 3D View on screen as a video: warns about slow HEVC
// sources, asks for the options and the file, starts the runner on its
// worker thread with the session's videos or the engine's photos, shows
// progress on the progress plate and the outcome in a message box, opening
// the file's folder on success. The file is written under a temporary name
// beside the chosen one and takes the chosen name only when the export
// succeeded, so a failed export leaves an existing file as it was.
class VideoExportService : public QObject, public IVideoExportRunnerDelegate
{
    Q_OBJECT
public:
    // The factory makes the videos the runner opens (the engine's by
    // default).
    explicit VideoExportService(VideoFactory factory = {});
    // Waits until a running export has ended; its outcome is then not
    // shown: the runner posts it to this object, and it goes with it.
    ~VideoExportService() override;

    // GUI thread. Returns once the export runs on its worker (or at once
    // when the operator backs out). One export at a time: while one runs,
    // another is not started.
    void Export(ISessionHandler* session);

    void OnVideoExportProgress(double fraction) override;
    void OnVideoExportFinished(int status) override;

    // The file the last file dialog chose, ".mp4" added.
    QString OutputPath() const { return m_outputPath; }
    bool IsRunning() const { return m_running; }

private:
    // Empty when the operator cancelled.
    QString ChooseOutputPath(const QString& baseName);
    bool PrepareAndStart(const VideoExportSettings& settings, ISessionHandler* session);
    // GUI thread: the outcome's box, the folder on success, the plate gone.
    void ShowOutcome(int status);
    // Opens the stream the export writes; null when the file can't be made.
    std::shared_ptr<vstreams::IStream> OpenPartFile();
    void DiscardPartFile();
    // Gives the written file its chosen name; false when it could not.
    bool PublishPartFile();

    ProgressPlateScopePtr m_plateScope;
    std::unique_ptr<VideoExportRunner> m_runner;
    QString m_outputPath;
    std::unique_ptr<VexaMessageBox> m_resultBox;
    // Of the export under way; written on the GUI thread before it starts.
    QString m_partPath;
    std::shared_ptr<vstreams::IStream> m_partStream;
    // From the start until the outcome has been shown.
    std::atomic<bool> m_running{false};
};

} // namespace revidovuz
