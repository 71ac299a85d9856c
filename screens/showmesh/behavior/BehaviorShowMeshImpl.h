/*
 * Takes the calls of the mesh result screen and connects a view, an options, an export and a
 * data-processing part. Rebuilding or exporting a model is a round trip: a button part calls
 * RequestOptions, the answer arrives through OptionsAreReadySignal, and once the dialog is
 * accepted the part calls ApplyOptions or ExportWithOptions. Processing and cloud work report back
 * through the public slots. The naming question and the picture grabber are replaced through
 * static setters, so a replacement holds for the whole program and not for one result.
 */
#pragma once

#include "screens/showmesh/behavior/IBehaviorShowMesh.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshDataProcessing.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshOptions.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshView.h"
#include "Sources/Utils/RegService/UserInfo.h"

#include <QImage>

#include <functional>
#include <memory>

class CloudManager;
class MeshDownloader;
class VexaExportOptionsDialog;

// The mediator of the mesh result screen: the screen calls only it, and its
// four parts reach each other only through it. It owns the per-open cloud
// manager and model downloader.
class BehaviorShowMeshImpl : public IBehaviorShowMesh
{
    Q_OBJECT
public:
    // Takes over the view, options and export parts outright. The processing part is shared, so
    // another holder can keep it alive after the mediator is gone.
    BehaviorShowMeshImpl(std::unique_ptr<IBehaviorShowMeshView> view, std::unique_ptr<IBehaviorShowMeshOptions> options,
                         std::unique_ptr<IBehaviorShowMeshExport> exportPart,
                         std::shared_ptr<IBehaviorShowMeshDataProcessing> processing);
    // Defined out of line, where CloudManager and MeshDownloader are complete types: unique_ptr
    // cannot delete a class that is only forward declared, so a destructor defaulted in this
    // header would not compile for its users.
    ~BehaviorShowMeshImpl() override;

    void OpenResult(std::shared_ptr<ICurrentSession> session, QObject* screen, QWidget* form,
                    QWidget* mainForm) override;
    void OpenSavedResult(std::shared_ptr<ICurrentSession> session, QObject* screen, QWidget* form,
                         QWidget* mainForm) override;
    void OnCheckEnableLightBtn() override;
    void OnCheckShowWireframe() override;
    void OnCheckEnableMeasurements() override;
    void Resize() override;
    void OnClickTexture() override;
    void OnClickSurface() override;
    void OnClickResetView() override;
    void Retranslate() override;
    void OnClickRestore() override;
    void OnClickExportModel() override;
    void OnClickBack() override;
    void AfterOpen() override;
    void EnableButtons(bool enabled) override;
    bool SaveSession(IVexaSessionFile* sessionFile) override;
    void CloseSession() override;
    bool PrepareFor3DPrint() override;
    void OnClickExportToVive() override;
    void Reshow() override;
    void RefreshSettingsSnapshot() override;
    void OnClickOptions() override;
    void UploadModel(const QString& name) override;
    IBehaviorShowMeshDataProcessing* GetDataProcessing() override;
    void Hide() override;
    void OnClickStopProcessing() override;
    // The axis is 0 for X, 1 for Y and 2 for Z, as the OnClickFlip slots pass it.
    void Flip(int axis) override;
    void SetVertical(int axis) override;

    // Mediator operations of the parts.
    float GetModelRotation();
    bool IsObjectModel();
    bool IsFullBody();
    bool ShowsBanner();
    float GetViewStartPitch();
    float GetViewStartYaw();
    int GetTextureScaleFactor();
    bool IsTextureTuneEnabled();
    TexturedMesh* GetTexturedMesh();
    // Returns nothing: the answer is OptionsAreReadySignal. A part connects to that signal before
    // calling this, since a later connection could miss an answer sent during the call.
    void RequestOptions();
    bool HasTexture();
    CloudManager* GetCloudManager();
    // Lends the downloader, which stays owned here; the pointer is null while none is held.
    MeshDownloader* GetDownloader() { return m_downloader.get(); }
    QWidget* GetParentWidget();
    QWidget* GetForm();
    void ShowSharePanel();
    void HideSharePanel();
    void ApplyMeasurements();
    void HideMeasurements();
    void OnMeshCreated();
    void OnTexturingFinished();
    void ShowProgress(const QString& title, const QString& text);
    void HideProgress();
    void RefreshView();
    int GetExportFormat();
    void SetExportPath(const QString& path);
    void ApplyOptions(std::shared_ptr<ExportOptions> options);
    // The export part calls this after storing the accepted format, so its GetExportFormat is
    // already up to date when the export starts.
    void ExportWithOptions(std::shared_ptr<ExportOptions> options);
    // Called before the dialog is executed. The dialog is a local variable of the options slot, so
    // the pointer is dead once that slot returns.
    void ConnectTurntableCut(IBehaviorShowMeshOptions* optionsPart, VexaExportOptionsDialog* optionsDialog);
    void GrabImage(QImage& image);
    // Base name (before the first dot, without folders) + "_" + the format
    // word, blanks turned into "_"; an empty text asks for a model name.
    QString MakeExportName(const QString& text);
    QString MakeExportName(const QString& text, int format);
    // Base name with blanks turned into "_"; empty stays empty.
    static QString MakeFileName(const QString& text);

    // The model-name question (kind, default name) -> the name or empty;
    // the naming dialog unless replaced.
    using ModelNameAsker = std::function<QString(int kind, const QString& defaultName)>;
    static void SetModelNameAsker(ModelNameAsker asker);
    static QString AskModelName(int kind, const QString& defaultName);
    // The render picture of GrabImage; none unless installed.
    using ImageGrabber = std::function<QImage(bool surfaceOnly)>;
    static void SetImageGrabber(ImageGrabber grabber);

    bool IsProcessingRunning() const { return m_processingRunning; }

signals:
    void SignalSwitchMode(int viewType);
    void SignalCancelProcessing();
    // The options and export parts listen here and not to the signal of the same name on the
    // processing part; each disconnects at its first delivery.
    void OptionsAreReadySignal(std::shared_ptr<ExportOptions> options);

public slots:
    void OnExportFinished(QString id, QString url);
    void OnUploadFinished(SharedUserInfo user, QString modelId);
    void OnDownloadFinished(QString path);
    void OnCloudActionError(QString text);
    void OnClickFlipX() { Flip(0); }
    void OnClickFlipY() { Flip(1); }
    void OnClickFlipZ() { Flip(2); }
    // Set-vertical has slots for axes 0 and 2 only; no slot here passes 1.
    void OnClickSetVerticalX() { SetVertical(0); }
    void OnClickSetVerticalZ() { SetVertical(2); }
    void FinishedUploadingBinarySlot();
    void FinishedApplyingOptionsSlot();
    void StartedMeshProcessingSlot();
    void StartedMeshProcessingWithCancelSlot();
    void FinishedMeshProcessingSlot();

private:
    // The saved flag is the one argument that OpenResult and OpenSavedResult do not have.
    void Open(std::shared_ptr<ICurrentSession> session, QObject* screen, QWidget* form, QWidget* mainForm,
              bool saved);

    // Members are destroyed from last to first: the downloader and cloud manager go before the
    // four parts, and the view goes last. Reordering these lines changes that.
    std::unique_ptr<IBehaviorShowMeshView> m_view;
    std::unique_ptr<IBehaviorShowMeshOptions> m_options;
    std::unique_ptr<IBehaviorShowMeshExport> m_export;
    std::shared_ptr<IBehaviorShowMeshDataProcessing> m_processing;
    std::unique_ptr<CloudManager> m_cloudManager;
    std::unique_ptr<MeshDownloader> m_downloader;
    bool m_processingRunning = false;
};
