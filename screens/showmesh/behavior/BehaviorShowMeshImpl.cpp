/*
 * Ties the view, options, export and data-processing parts of a mesh result into one object that
 * the screen drives and through which the parts reach each other. Most calls are passed straight
 * to one part; the rest keep an order between parts. Signals from the processing part switch the
 * running flag and the progress display. A cloud export travels from the processing part to the
 * CloudManager, then to the MeshDownloader, and ends with the file shown in its folder. The parts
 * hold a pointer back to this object, so it must outlive their use of it, and Open must run before
 * cloud work.
 */
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"

#include "Module/Cloud/Common/CloudManager/CloudManager.h"
#include "screens/showmesh/behavior/BehaviorShowMeshDataProcessingImpl.h"
#include "screens/account/scanagain/AskScanOneMoreTime.h"
#include "screens/browser/meshdownloader/MeshDownloader.h"
#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"
#include "screens/naming/NameVXMPresenter.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "widgets/progress/ProgressPlate.h"
#include "Sources/Utils/WebLinks/LinkMessages.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// A single asker for the whole program, empty until SetModelNameAsker installs one; while it is
// empty AskModelName opens the naming dialog instead.
BehaviorShowMeshImpl::ModelNameAsker& NameAsker()
{
    static BehaviorShowMeshImpl::ModelNameAsker asker;
    return asker;
}

// Held in a function-local static like the asker, so it can be installed before any behaviour
// exists.
BehaviorShowMeshImpl::ImageGrabber& Grabber()
{
    static BehaviorShowMeshImpl::ImageGrabber grabber;
    return grabber;
}

QString FormatWord(int format)
{
    if (format == ExportOptions::kObj)
        return QStringLiteral("OBJ");
    if (format == ExportOptions::kWrl)
        return QStringLiteral("WRL");
    // Every format other than the two tested above is named STL, an unknown value included.
    return QStringLiteral("STL");
}

} // namespace

// All parts must be non-null, since each is used at once. The processing part is shared rather
// than owned alone, so a worker can keep it alive a little past this object.
BehaviorShowMeshImpl::BehaviorShowMeshImpl(std::unique_ptr<IBehaviorShowMeshView> view,
                                           std::unique_ptr<IBehaviorShowMeshOptions> options,
                                           std::unique_ptr<IBehaviorShowMeshExport> exportPart,
                                           std::shared_ptr<IBehaviorShowMeshDataProcessing> processing)
    : m_view(std::move(view)), m_options(std::move(options)), m_export(std::move(exportPart)),
      m_processing(std::move(processing))
{
    // Registered so that these shared pointers can be carried as signal arguments through queued
    // connections.
    qRegisterMetaType<std::shared_ptr<ExportOptions>>();
    qRegisterMetaType<SharedUserInfo>();
    m_view->SetOwner(this);
    m_options->SetOwner(this);
    m_export->SetOwner(this);
    m_processing->SetOwner(this);
    IBehaviorShowMeshDataProcessing* processingPart = m_processing.get();
    connect(processingPart, &IBehaviorShowMeshDataProcessing::StartedMeshProcessingSignal, this,
            &BehaviorShowMeshImpl::StartedMeshProcessingSlot);
    connect(processingPart, &IBehaviorShowMeshDataProcessing::StartedMeshProcessingWithCancelSignal, this,
            &BehaviorShowMeshImpl::StartedMeshProcessingWithCancelSlot);
    connect(processingPart, &IBehaviorShowMeshDataProcessing::FinishedMeshProcessingSignal, this,
            &BehaviorShowMeshImpl::FinishedMeshProcessingSlot);
    // A signal connected to a signal: listeners of this object get the notice without knowing the
    // processing part.
    connect(processingPart, &IBehaviorShowMeshDataProcessing::OptionsAreReadySignal, this,
            &BehaviorShowMeshImpl::OptionsAreReadySignal);
}

BehaviorShowMeshImpl::~BehaviorShowMeshImpl()
{
    // A download cut short here can no longer take its plate down, so the plate is hidden before
    // the downloader goes.
    if (m_downloader) {
        HideProgressPlate();
        m_downloader.reset();
    }
    m_cloudManager.reset();
    // WaitForTask belongs to the implementation class and not to the interface, hence the cast; a
    // processing part of another class skips the wait and the clearing of the owner.
    if (auto* base = dynamic_cast<BehaviorShowMeshDataProcessingImpl*>(m_processing.get())) {
        base->WaitForTask();
        // A fusion worker reporting right now keeps the processing a little
        // longer, and the event it queued still arrives: it must not reach
        // this composition any more.
        base->SetOwner(nullptr);
    }
    // The processing part goes first and the view last, because the processing part calls back
    // through this object to both the export part and the view.
    m_processing.reset();
    m_export.reset();
    m_options.reset();
    m_view.reset();
}

// The order matters: the view learns its widgets, the processing part gets the session and is told
// whether it is new or saved, Prepare runs, and only then is the view built on that result.
void BehaviorShowMeshImpl::Open(std::shared_ptr<ICurrentSession> session, QObject* screen, QWidget* form,
                                QWidget* mainForm, bool saved)
{
    // The screen is known only as a QObject, so its meta-object is asked for the signal by name.
    // An index of -1 means that it has none, and the connection is left out.
    if (screen && screen->metaObject()->indexOfSignal("SignalSwitchMode(int)") >= 0)
        connect(this, SIGNAL(SignalSwitchMode(int)), screen, SIGNAL(SignalSwitchMode(int)), Qt::UniqueConnection);
    m_view->Init(screen, form, mainForm);
    m_processing->SetSession(std::move(session));
    if (saved)
        m_processing->OnLoadedResult();
    else
        m_processing->OnNewResult();
    // Comes before the share panel is shown, because the base processing part registers itself
    // here as the result that sharing works on.
    m_processing->Prepare();
    m_view->CreateView();
    m_view->InitView();
    m_view->ShowSharePanel();
    m_view->UpdateTextureTunePanel();

    // Each opening gets a new manager; the old one is destroyed with its connections, so replies
    // cannot arrive twice and plain connections are enough.
    m_cloudManager = std::make_unique<CloudManager>();
    connect(m_cloudManager.get(), &CloudManager::exportFinished, this, &BehaviorShowMeshImpl::OnExportFinished);
    connect(m_cloudManager.get(), &CloudManager::uploadFinished, this, &BehaviorShowMeshImpl::OnUploadFinished);
    connect(m_cloudManager.get(), &CloudManager::error, this, &BehaviorShowMeshImpl::OnCloudActionError);

    // On a second opening the former downloader is about to be replaced, so a plate left from its
    // download is hidden first.
    if (m_downloader)
        HideProgressPlate();
    m_downloader = std::make_unique<MeshDownloader>();
    connect(m_downloader.get(), &MeshDownloader::DownloadingFinished, this, &BehaviorShowMeshImpl::OnDownloadFinished);
}

void BehaviorShowMeshImpl::OpenResult(std::shared_ptr<ICurrentSession> session, QObject* screen, QWidget* form,
                                      QWidget* mainForm)
{
    Open(std::move(session), screen, form, mainForm, false);
}

void BehaviorShowMeshImpl::OpenSavedResult(std::shared_ptr<ICurrentSession> session, QObject* screen, QWidget* form,
                                           QWidget* mainForm)
{
    Open(std::move(session), screen, form, mainForm, true);
}

void BehaviorShowMeshImpl::OnCheckEnableLightBtn() { m_view->ApplyLight(); }
void BehaviorShowMeshImpl::OnCheckShowWireframe() { m_view->ApplyWireframe(); }
void BehaviorShowMeshImpl::OnCheckEnableMeasurements()
{
    m_view->OnMeasurementsToggled();
    // Runs after the toggle, so the new size is worked out with the measurements already in their
    // new state.
    m_view->ResizeView();
}
void BehaviorShowMeshImpl::Resize() { m_view->ResizeView(); }
void BehaviorShowMeshImpl::OnClickTexture() { m_view->OnClickTexture(); }
void BehaviorShowMeshImpl::OnClickSurface() { m_view->OnClickSurface(); }
void BehaviorShowMeshImpl::OnClickResetView() { m_view->ResetView(); }
void BehaviorShowMeshImpl::Retranslate() { m_view->Retranslate(); }
void BehaviorShowMeshImpl::OnClickRestore() { m_processing->Restore(); }
void BehaviorShowMeshImpl::OnClickExportModel() { m_export->ExportModel(); }

// Only offers another scan, and only when the processing part asks for it; leaving the screen is
// up to the caller.
void BehaviorShowMeshImpl::OnClickBack()
{
    if (m_processing->AsksScanAgain())
        AskScanOneMoreTime();
}

void BehaviorShowMeshImpl::AfterOpen()
{
    // The processing part comes first, so an automatic save armed for this opening has run before
    // the view takes its own step.
    m_processing->AfterOpen();
    m_view->AfterOpen();
}

void BehaviorShowMeshImpl::EnableButtons(bool enabled)
{
    // Once the destructor has released the view, the call does nothing.
    if (m_view)
        m_view->SetControlsEnabled(enabled);
}

bool BehaviorShowMeshImpl::SaveSession(IVexaSessionFile* sessionFile) { return m_processing->SaveSession(sessionFile); }

void BehaviorShowMeshImpl::CloseSession()
{
    m_view->CloseSession();
    m_processing->CloseSession();
}

// The screen runs this on its worker, so it goes to the processing part alone and must not touch
// the view or other widgets.
bool BehaviorShowMeshImpl::PrepareFor3DPrint() { return m_processing->PrepareFor3DPrint(); }
void BehaviorShowMeshImpl::OnClickExportToVive() { m_processing->ExportToVive(); }

void BehaviorShowMeshImpl::Reshow()
{
    m_view->Reshow();
    m_processing->OnReshow();
}

void BehaviorShowMeshImpl::RefreshSettingsSnapshot() { m_processing->RefreshSettingsSnapshot(); }
void BehaviorShowMeshImpl::OnClickOptions() { m_options->ShowOptions(); }

void BehaviorShowMeshImpl::UploadModel(const QString& name)
{
    // Connected before the upload starts, so the finish signal cannot be missed.
    // FinishedUploadingBinarySlot undoes it, and the unique flag covers an upload that ended
    // without the signal.
    connect(m_processing.get(), &IBehaviorShowMeshDataProcessing::FinishedUploadingBinarySignal, this,
            &BehaviorShowMeshImpl::FinishedUploadingBinarySlot, Qt::UniqueConnection);
    m_processing->UploadModel(name);
}

IBehaviorShowMeshDataProcessing* BehaviorShowMeshImpl::GetDataProcessing() { return m_processing.get(); }
void BehaviorShowMeshImpl::Hide() { m_view->OnHide(); }

void BehaviorShowMeshImpl::OnClickStopProcessing()
{
    // Without running processing there is nothing to cancel, and a late click must not leave the
    // cancel message on the screen.
    if (!m_processingRunning)
        return;
    m_view->HideProgress();
    m_view->ShowProgressMessage(QStringLiteral("Canceling operation..."));
    m_view->SetProcessingState(3);
    // Only a request: the running flag stays set until FinishedMeshProcessingSlot reports the end
    // and clears the display.
    emit SignalCancelProcessing();
}

void BehaviorShowMeshImpl::Flip(int axis)
{
    m_processing->Flip(axis);
    // The processing part changes the model, and the view is refreshed after it so that it draws
    // the new position. The base processing part ignores the axis, and then only the refresh
    // remains.
    m_view->RefreshView();
}

void BehaviorShowMeshImpl::SetVertical(int axis)
{
    m_processing->SetVertical(axis);
    m_view->RefreshView();
}

// These forwards rely on the parts being present from the constructor to the destructor and do not
// test for them.
float BehaviorShowMeshImpl::GetModelRotation() { return m_processing->GetModelRotation(); }
bool BehaviorShowMeshImpl::IsObjectModel() { return m_processing->IsObjectModel(); }
bool BehaviorShowMeshImpl::IsFullBody() { return m_processing->IsFullBody(); }
bool BehaviorShowMeshImpl::ShowsBanner() { return m_processing->ShowsBanner(); }
float BehaviorShowMeshImpl::GetViewStartPitch() { return m_processing->GetViewStartPitch(); }
float BehaviorShowMeshImpl::GetViewStartYaw() { return m_processing->GetViewStartYaw(); }
int BehaviorShowMeshImpl::GetTextureScaleFactor() { return m_processing->GetTextureScaleFactor(); }
bool BehaviorShowMeshImpl::IsTextureTuneEnabled() { return m_processing->IsTextureTuneEnabled(); }
TexturedMesh* BehaviorShowMeshImpl::GetTexturedMesh() { return m_processing->GetTexturedMesh(); }
void BehaviorShowMeshImpl::RequestOptions() { m_processing->RequestOptions(); }
bool BehaviorShowMeshImpl::HasTexture() { return m_processing->HasTexture(); }
// Null until the first Open and replaced by each further one, so callers should fetch it when
// needed, test it and not keep it.
CloudManager* BehaviorShowMeshImpl::GetCloudManager() { return m_cloudManager.get(); }
QWidget* BehaviorShowMeshImpl::GetParentWidget() { return m_view->GetParentWidget(); }
QWidget* BehaviorShowMeshImpl::GetForm() { return m_view->GetForm(); }
void BehaviorShowMeshImpl::ShowSharePanel() { m_view->ShowSharePanel(); }
void BehaviorShowMeshImpl::HideSharePanel() { m_view->HideSharePanel(); }
void BehaviorShowMeshImpl::ApplyMeasurements() { m_view->ApplyMeasurements(); }
void BehaviorShowMeshImpl::HideMeasurements() { m_view->HideMeasurements(); }
void BehaviorShowMeshImpl::OnMeshCreated() { m_view->OnMeshCreated(); }
void BehaviorShowMeshImpl::OnTexturingFinished() { m_view->OnTexturingFinished(); }
void BehaviorShowMeshImpl::ShowProgress(const QString& title, const QString& text) { m_view->ShowProgress(title, text); }
void BehaviorShowMeshImpl::HideProgress() { m_view->HideProgress(); }
void BehaviorShowMeshImpl::RefreshView() { m_view->RefreshView(); }
int BehaviorShowMeshImpl::GetExportFormat() { return m_export->GetExportFormat(); }
// ExportWithOptions hands over a bare name such as "my_head_OBJ", not a full path;
// OnExportFinished passes it on to the downloader.
void BehaviorShowMeshImpl::SetExportPath(const QString& path) { m_export->SetExportPath(path); }

void BehaviorShowMeshImpl::ApplyOptions(std::shared_ptr<ExportOptions> options)
{
    // Lasts for one run, as in UploadModel: FinishedApplyingOptionsSlot removes it, and a repeated
    // call adds no second one.
    connect(m_processing.get(), &IBehaviorShowMeshDataProcessing::FinishedApplyingOptionsSignal, this,
            &BehaviorShowMeshImpl::FinishedApplyingOptionsSlot, Qt::UniqueConnection);
    m_processing->ApplyOptions(std::move(options));
}

void BehaviorShowMeshImpl::ExportWithOptions(std::shared_ptr<ExportOptions> options)
{
    m_processing->ExportWithOptions(std::move(options));
}

void BehaviorShowMeshImpl::ConnectTurntableCut(IBehaviorShowMeshOptions* optionsPart,
                                               VexaExportOptionsDialog* optionsDialog)
{
    Q_UNUSED(optionsPart);
    // Only the turntable scan kind takes the cut request. Queued: the cut
    // screen opens after the dialog's click has been handled.
    QObject* processing = m_processing.get();
    // The slot is looked up by name because the interface does not declare it; for kinds without
    // it the dialog's signal stays unconnected.
    if (!optionsDialog || !processing || processing->metaObject()->indexOfSlot("TurntableCutSlot()") < 0)
        return;
    // Joining two connection flags gives an int, hence the cast back. The unique flag keeps a
    // dialog passed in twice from sending the request twice.
    connect(optionsDialog, SIGNAL(TurntableCutSignal()), processing, SLOT(TurntableCutSlot()),
            static_cast<Qt::ConnectionType>(Qt::UniqueConnection | Qt::QueuedConnection));
}

// Without a grabber the image is left as the caller passed it, so a fresh QImage stays null. The
// flag tells the grabber whether the view shows only the surface.
void BehaviorShowMeshImpl::GrabImage(QImage& image)
{
    if (Grabber())
        image = Grabber()(m_view->IsSurfaceOnly());
}

QString BehaviorShowMeshImpl::MakeExportName(const QString& text)
{
    return MakeExportName(text, GetExportFormat());
}

// "D:/scans/my head.v2.vxm" with the OBJ format gives "my_head_OBJ": baseName drops the folder and
// everything from the first dot, and spaces become underscores. An empty text opens the name
// question, and an empty answer gives an empty result that callers must treat as a cancel.
QString BehaviorShowMeshImpl::MakeExportName(const QString& text, int format)
{
    QString name = text;
    if (name.isEmpty())
        name = AskModelName(1, QString());
    if (name.isEmpty())
        return {};
    QString exportName = QFileInfo(name).baseName() + QLatin1Char('_') + FormatWord(format);
    return exportName.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Like MakeExportName but without the format word and without asking: "my head.vxm" gives
// "my_head". The result can be empty for a text that is not, as with ".vxm".
QString BehaviorShowMeshImpl::MakeFileName(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString fileName = QFileInfo(text).baseName();
    return fileName.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Replaces the asker for all behaviours; an empty one brings the naming dialog back.
void BehaviorShowMeshImpl::SetModelNameAsker(ModelNameAsker asker) { NameAsker() = std::move(asker); }

// The kind is ignored and an installed asker is handed 1 every time. A cancelled dialog becomes an
// empty string, so callers need only test for empty.
QString BehaviorShowMeshImpl::AskModelName(int /*kind*/, const QString& defaultName)
{
    if (NameAsker())
        return NameAsker()(1, defaultName);
    const std::pair<QString, bool> answer = AskSaveName(true, defaultName);
    return answer.second ? answer.first : QString();
}

void BehaviorShowMeshImpl::SetImageGrabber(ImageGrabber grabber) { Grabber() = std::move(grabber); }

void BehaviorShowMeshImpl::OnExportFinished(QString id, QString url)
{
    Q_UNUSED(id);
    // The target is the name stored when the export began, so a new export started before this
    // reply would change where the file goes.
    if (m_downloader)
        m_downloader->Start(m_view->GetParentWidget(), url, m_export->GetExportPath());
}

void BehaviorShowMeshImpl::OnUploadFinished(SharedUserInfo user, QString modelId)
{
    // The link is made from the user, so without one there is no address to show.
    if (!user)
        return;
    // The same page address every other upload road shows for the model.
    ShowModelLinkMessage(user->MakeModelLink(modelId), QString());
}

void BehaviorShowMeshImpl::OnDownloadFinished(QString path)
{
    FileDialogs::ShowInExplorer(path);
}

void BehaviorShowMeshImpl::OnCloudActionError(QString text)
{
    // A text that is not a catalogue key is shown as plain text, never as
    // markup.
    VexaMessageBox box(QString(), text);
    ExecMessageBox(&box);
}

void BehaviorShowMeshImpl::FinishedUploadingBinarySlot()
{
    // Ends the connection UploadModel made, so the next upload starts without one.
    disconnect(m_processing.get(), &IBehaviorShowMeshDataProcessing::FinishedUploadingBinarySignal, this,
               &BehaviorShowMeshImpl::FinishedUploadingBinarySlot);
}

void BehaviorShowMeshImpl::FinishedApplyingOptionsSlot()
{
    disconnect(m_processing.get(), &IBehaviorShowMeshDataProcessing::FinishedApplyingOptionsSignal, this,
               &BehaviorShowMeshImpl::FinishedApplyingOptionsSlot);
}

// The view's state follows the run: 1 here, 2 for a run started with the cancel signal, 3 once a
// stop is requested and 0 at the end.
void BehaviorShowMeshImpl::StartedMeshProcessingSlot()
{
    m_processingRunning = true;
    // Clears an earlier progress display before the plain message takes its place.
    m_view->HideProgress();
    m_view->ShowProgressMessage(QStringLiteral("Processing..."));
    m_view->SetProcessingState(1);
}

void BehaviorShowMeshImpl::StartedMeshProcessingWithCancelSlot()
{
    // The flag is what lets OnClickStopProcessing act, so it is set before the progress appears.
    m_processingRunning = true;
    m_view->SetProcessingState(2);
    m_view->ShowProgress(QStringLiteral("Remeshing"), QString());
}

void BehaviorShowMeshImpl::FinishedMeshProcessingSlot()
{
    // Cleared first, so a stop click handled after this is ignored. A cancelled run has to come
    // through here as well, or the cancel message would stay up.
    m_processingRunning = false;
    m_view->SetProcessingState(0);
    m_view->HideProgress();
}
