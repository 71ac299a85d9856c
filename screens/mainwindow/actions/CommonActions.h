#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class IVexaToolBar;
class ImportPhotosPresenter;
class ImportService;
class QWidget;
class RevidovuzClass;
class SessionActions;
class TemporaryStorage;
class VideosLoaderPresenter;
#include "screens/developer/VexaDeveloper.h"
#include "Sources/Utils/RegService/PlanData.h"

// The handlers of the buttons the main window's form shows in every mode:
// the file bar (open, save, save as, upload, batch, export, load 3D View,
// import files, AR), the account bar (account, cloud, settings, help), back,
// exit and the developer button. It also ties the session screens' save and
// closing requests to the session actions and the main window, and passes
// the upload, export and AR requests on to the screens that carry them out.
// It never shows a screen itself: navigation goes through SwitchViewMode.
// Build it after the view-mode manager and every mode exist; GUI thread.
class CommonActions : public QObject
{
    Q_OBJECT
public:
    // The main window must have the slots OnClickDoQuit() and
    // AcceptClosing(). The left tool bar is the window's own root, which
    // the account handlers disable while their dialogs run.
    CommonActions(RevidovuzClass* form, QObject* mainWindow, std::shared_ptr<TemporaryStorage> startupObject,
                  std::shared_ptr<IVexaToolBar> leftToolBar = nullptr);
    ~CommonActions() override;

    VexaDeveloper* DeveloperConsole() const { return m_developer; }
    SessionActions* GetSessionActions() const { return m_sessionActions.get(); }
    ImportPhotosPresenter* PhotoImport() const { return m_photoImport.get(); }
    VideosLoaderPresenter* VideoLoader() const { return m_videoLoader.get(); }
    // Connects a mode screen's save requests (SignalSaveInAnotherThread,
    // SignalSaveBeforeExit) to the session actions, directly, and its
    // SignalAcceptClosing to the main window, queued.
    void ConnectModeScreen(QObject* screen);

    // The mesh warning, then an OBJ or STL file to import (parent: the given
    // widget, else the main window).
    void Import3DModel(QWidget* parent);
    void ImportPhotos();

signals:
    void Upload3DModel(QString name);
    void Upload3DView();
    void UploadToFacebook();
    void UploadToInstagram();
    void SignalExportVideo();
    void SignalExportPhoto();
    void SignalShowARDebug();
    void SignalShowARFactory();

public slots:
    // Back to the start mode.
    void OpenMainWindow();
    void OnClickOpenScan();
    void OnClickBatch();
    void OnClickCloud();
    void OnClickUploadScan();
    void OnClickExport();
    void OnClickExportPhoto();
    void OnClickExportVideo();
    // The player's video to Facebook or Instagram, as the user picks in the
    // network chooser; nothing when the chooser is cancelled.
    void OnClickShareVideo();
    void OnClickLoad3DView();
    void OnClickImportFiles();
    void OnClickImport3DModel();
    void OnClickImportPhotos();
    void OnLoadOneVideo(const QString& path);
    // The account button of the regional edition: sign out (after asking)
    // or sign in.
    void OnClickAccountForRu();
    // The account button of the world edition: the account screen, when
    // the cloud offers plans.
    void OnClickAccount();
    void OnClickCommonSettings();
    void OnClickHelp();
    // Runs the developer console's command prompt when the console exists.
    void OnClickDeveloper();
    void OnClickARDebug();
    void OnClickARFactory();

private:
    void ConnectButtons();
    void ConnectModeScreens();
    QWidget* MainWidget() const;
    int EnsureSignedIn(bool secondOption) const;
    // The subscription plans for the signed-in user; empty when the cloud
    // gave none.
    std::vector<SharedPlanData> RequestPlans() const;
    void SetLeftToolBarEnabled(bool enabled) const;
    void ReleaseAccountButton() const;

    RevidovuzClass* m_form;
    QPointer<QObject> m_mainWindow;
    // Released first on destruction: its manager waits for its worker.
    std::unique_ptr<SessionActions> m_sessionActions;
    // Its parent is the main window; deleted here unless the window went
    // before.
    QPointer<VexaDeveloper> m_developer;
    std::unique_ptr<ImportService> m_importService;
    std::shared_ptr<TemporaryStorage> m_startupObject;
    std::unique_ptr<ImportPhotosPresenter> m_photoImport;
    std::unique_ptr<VideosLoaderPresenter> m_videoLoader;
    std::shared_ptr<IVexaToolBar> m_leftToolBar;
};
