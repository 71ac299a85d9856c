#pragma once

#include "Sources/Utils/ExportSettings/ExportPhotoSettings.h"
#include "Sources/Utils/PhotoExport/PhotoExportService.h"
#include "screens/videoexport/VideoExportService.h"

#include "viewmodes/dialogs/IModeSession.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QProgressBar;

// The 3D View player screen, so far a page naming it and its photo export:
// the export runs on the service's thread, and its progress and outcome come
// back to the GUI thread as the progress display's value and
// SignalCompletePhotoExport. Opening keeps what the switch handed over until
// the screen is closed.
class VexaShowView : public IModeSession
{
    Q_OBJECT

public:
    explicit VexaShowView(ModeDialogInfo listeners);
    ~VexaShowView() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void OpenSession(int viewId, SharedTransmittedContainer data) override;
    void CloseSession() override;
    std::shared_ptr<ISessionHandler> Session() const override;
    // Keeps a container only when it carries a session.
    void SetSession(SharedTransmittedContainer data) override;
    SharedTransmittedContainer GetOpenedData() const { return m_data; }

    // Starts the export of the engine's current 3D View, one photo per
    // angle with angle >= 0 into its file, when the dialog was accepted with
    // a positive size; false when nothing was started.
    bool OnPhotoExportChosen(const ExportPhotoSettings& choice);
    // The frame on screen into one file, on the GUI thread.
    bool SaveCurrentPhoto(const ExportPhotoSettings& choice, const QString& path);
    // Where the single photo goes; by default the operator is asked with a
    // save dialog (empty: cancelled). Tests answer it themselves.
    void SetSinglePhotoPathChooser(std::function<QString(const QString& proposed)> chooser);
    QProgressBar* ProgressDisplay() const { return m_progress; }

    // What the player was last asked through its request slots (empty when
    // nothing yet): "StartUpload", "ShareVideoToFacebook", ...
    QString LastRequest() const { return m_lastRequest; }
    revidovuz::VideoExportService* VideoExport() const { return m_videoExport.get(); }

public slots:
    // The main window's file-bar requests. Each is logged ("VexaShowView | "
    // + its name) and kept as the last one. ExportVideo exports the open
    // session's 3D View as a video; the upload, sharing and AR pieces of
    // the player are not part of this build.
    void StartUpload();
    void ShareVideoToFacebook();
    void ExportVideo();
    // Runs the photo export dialog until it is cancelled or accepted, then
    // writes the photos.
    void ExportPhotos();
    void ShowARFactoryDebug();
    void ShowARFactory();

signals:
    void SignalCompletePhotoExport(bool succeeded);

private:
    void NoteRequest(const char* name);

    QString m_lastRequest;
    std::function<QString(const QString&)> m_singlePhotoPath;
    QPointer<QWidget> m_page;
    QProgressBar* m_progress;
    SharedTransmittedContainer m_data;
    // Destroyed first, so a running export ends before the widgets go.
    std::unique_ptr<revidovuz::PhotoExportService> m_photoExport;
    std::unique_ptr<revidovuz::VideoExportService> m_videoExport;
};
