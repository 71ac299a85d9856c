#pragma once

#include "GUI/ui/showview/VexaShowViewForm.h"
#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"
#include "Sources/Utils/ExportSettings/ExportPhotoSettings.h"
#include "screens/cloud/upload3dview/TypedUploadTexts.h"
#include "viewmodes/dialogs/IModeSession.h"

#include <memory>
#include <vector>

class ARFactoryRouter;
class FacebookService;
class InstagramService;
class QEvent;
class RevidovuzClass;
class VexaShowViewSettings;

namespace cloud {
namespace model3dview {
class Generator;
}
} // namespace cloud
namespace orbsession {
class Photo3DSessionHandler;
}
namespace revidovuz {
class PhotoExportService;
class VideoExportService;
} // namespace revidovuz

// The 3D View player (view modes 12 and 34): the session's frames in the
// engine's viewer on the render widget, turned by dragging, zoomed in and
// out and reset from the tool bar under the picture, whose start frame is
// picked here. From here the session goes to the crop screen, the editor or
// the video shift screen, and the main window's 3D View commands upload,
// share and export it and open the AR factory.
//
// GUI thread, but for three callbacks: the upload result (pipeline thread)
// and the photo export's progress and end (its worker) only emit signals or
// set the progress plate. A new upload or multi-angle export waits for the
// previous one to end.
class VexaShowView : public IModeSession
{
    Q_OBJECT
public:
    explicit VexaShowView(ModeDialogInfo listeners);
    ~VexaShowView() override;

    QWidget* ViewWidget() override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void OnSessionOpened() override;
    void OnResize() override;
    void SetEnabledButtons(bool enabled) override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OpenSession(int viewId, SharedTransmittedContainer data) override;
    void CloseSession() override;
    std::shared_ptr<ISessionHandler> Session() const override;
    // The photo session a session container carries; any other container
    // leaves the screen without one.
    void SetSession(SharedTransmittedContainer data) override;
    // 0 yes (save), 1 no, 2 stay.
    int AskSave() override;

    const VexaShowViewForm& Form() const { return m_ui; }
    VexaShowViewSettings* ToolBar() const { return m_toolBar; }
    bool IsRenderWidgetAttached() const { return m_renderWidgetAttached; }
    bool HasARFactoryRouter() const { return m_arFactoryRouter != nullptr; }
    revidovuz::VideoExportService* VideoExport() const { return m_videoExportService.get(); }
    FacebookService* Facebook() const { return m_facebookService.get(); }
    InstagramService* Instagram() const { return m_instagramService.get(); }
    // The logo layout for a nearly square (narrow) screen or another one.
    void LayOutLogo(bool narrowScreen);
    // The main window's 3D View command last received ("StartUpload",
    // "ExportPhotos", ...); empty before the first.
    QString LastRequest() const { return m_lastRequest; }

signals:
    void SignalCompletePhotoExport(bool succeeded);
    void SignalUploadFinished(const cloud::model3dview::GeneratorResult& result);

public slots:
    // The main window's 3D View commands.
    void StartUpload();
    void ShareVideoToFacebook();
    void ShareVideoToInstagram();
    void ExportVideo();
    void ExportPhotos();
    void ShowARFactoryDebug();
    void ShowARFactory();

    void OnUploadFinished(const cloud::model3dview::GeneratorResult& result);
    void OnResetView();
    void OnZoomIn();
    void OnZoomOut();
    void OnClickShift();
    void OnClickCrop();
    void OnClickEdit();
    void OnClickBack();
    void OnClickSetStartFrame();
    void CheckForSavedModelWhenExit() override;
    void OnDefaultProfileLoaded();
    void OnInstaUploadCanceled();
    void OnFacebookUploadFinished(QString text);
    void OnFacebookUploadFailed(QString text);
    void OnInstagramExportFinished(QString path);
    void OnCompleteExportingPhoto(bool succeeded);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ReleaseARFactory();
    RevidovuzClass* MainForm() const;
    void ConnectMainWindowButtons();
    void CreateToolBar();
    void AttachView();
    void DetachView();
    void ExportOnePhoto(const ExportPhotoSettings& chosen);
    SharedTransmittedContainer SessionContainer() const;
    void NoteRequest(const char* name);

    VexaShowViewForm m_ui;
    bool m_renderWidgetAttached = false;
    std::unique_ptr<FacebookService> m_facebookService;
    std::unique_ptr<InstagramService> m_instagramService;
    VexaShowViewSettings* m_toolBar = nullptr;
    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::unique_ptr<revidovuz::VideoExportService> m_videoExportService;
    // Its destructor waits for a running export; it goes before the form.
    std::unique_ptr<revidovuz::PhotoExportService> m_photoExportThread;
    // Replacing or destroying it waits for its pipeline thread.
    std::unique_ptr<cloud::model3dview::Generator> m_uploadGenerator;
    // What the operator typed in the upload dialog, for the next try.
    std::shared_ptr<TypedUploadTexts> m_typedUploadTexts = std::make_shared<TypedUploadTexts>();
    std::shared_ptr<ARFactoryRouter> m_arFactoryRouter;
    std::vector<QMetaObject::Connection> m_openConnections;
    QString m_lastRequest;
};
