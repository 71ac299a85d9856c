/*
 * Runs the screen that plays a photo session: it borrows the shared render widget while shown,
 * passes zoom and reset requests to the image engine, and hands the session to other screens
 * through signals. Opening stores the session and then attaches the view; hiding, closing the
 * session and destruction detach it, and one flag makes a repeated attach or detach harmless.
 * Connections to the main window are made after opening and dropped before closing. Uploads and
 * multi-angle photo exports run on worker threads, and their results reach the GUI thread through
 * queued calls.
 */
#include "screens/showview/VexaShowView.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Cloud/Common/Model3DView/Generator.h"
#include "Module/Filtering/FrameOrder/FrameOrder.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/View3DHelpers/View3DHelpers.h"
#include "Sources/Utils/FileDialogs/FileDialogs.h"
#include "Sources/Utils/FileDialogs/WinFilter.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/PhotoExport/PhotoExportService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/WebLinks/ScreenInfo.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/engine/Signaler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "screens/arfactory/debug/ARFactoryDebugDialog.h"
#include "screens/arfactory/routers/ARFactoryRouter.h"
#include "screens/cloud/upload3dview/Upload3DViewPollingPresenter.h"
#include "screens/cloud/upload3dview/Upload3DViewProgressPresenter.h"
#include "screens/cloud/upload3dview/UploadResultReporter.h"
#include "screens/exportdialog/photo/ExportPhotoPresenter.h"
#include "screens/mainwindow/filenames/ExportFileNames.h"
#include "screens/share/video/FacebookService.h"
#include "screens/share/video/InstagramService.h"
#include "screens/showview/VexaShowViewSettings.h"
#include "screens/videoexport/VideoExportService.h"
#include "video/processing/export/ProcessedFrameExporter.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/dialogs/QuestionAnswer.h"
#include "viewmodes/dialogs/ShowLogoInLabel.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaCheckableMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/messagebox/VexaMessageBoxYesNoCancel.h"
#include "widgets/progress/ProgressPlate.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The three view modes go out with SignalOpenSession, while the render mode below goes to the
// render system. The numberings are separate, so the two values of 14 have nothing to do with each
// other.
constexpr int kCropViewMode = 13;
constexpr int kEditorViewMode = 11;
constexpr int kShiftViewMode = 14;
constexpr int kImageProcRenderMode = 14;
const char* const kShowStartFrameMessageKey = "ShowSetStartFrameMsg";

std::shared_ptr<VexaImgProc::ImgProcLib> Engine()
{
    return VexaImgProc::GetImgProcLib();
}

void SetViewerMode(int mode)
{
    // Without an editing context the request is dropped silently.
    if (VexaImgProc::EditingContext* context = Engine()->GetEditingContext())
        context->HandleZoomAction(mode);
}

// The turn back to angle 0 and the start frame on screen.
void ResetTurn()
{
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer()) {
        renderer->ResetSpin();
        renderer->UpdateTexture();
    }
}

// The settings keep both switches as integers, and a value above 0 means on: Jpeg(85, 1, 0) gives
// quality 85, optimized, not progressive.
cloud::model3dview::JpegOptions Jpeg(int quality, int optimize, int progressive)
{
    cloud::model3dview::JpegOptions options;
    options.quality = quality;
    options.optimize = optimize > 0;
    options.progressive = progressive > 0;
    return options;
}

} // namespace

VexaShowView::VexaShowView(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
    , m_videoExportService(std::make_unique<revidovuz::VideoExportService>())
    , m_photoExportThread(std::make_unique<revidovuz::PhotoExportService>())
{
    // Qt has to know the result type before it can copy it into an event, and SignalUploadFinished
    // is connected as queued below.
    cloud::model3dview::RegisterGeneratorResultMetaType();
    m_ui.setupUi(this);
    // Needs the form to be built already, because the tool bar takes the form's render frame as
    // its parent.
    CreateToolBar();
    ConnectMainWindowButtons();
    connect(this, &VexaShowView::SignalCompletePhotoExport, this, &VexaShowView::OnCompleteExportingPhoto);
    connect(this, &VexaShowView::SignalUploadFinished, this, &VexaShowView::OnUploadFinished, Qt::QueuedConnection);
}

// Ends the services by hand instead of leaving them to member destruction: while this body runs
// the object is still whole, so a worker that finishes during the wait can still emit its signal.
// The session goes last because the video export was handed a raw pointer to it.
VexaShowView::~VexaShowView()
{
    DetachView();
    // Both wait for their threads, whose callbacks reach this screen.
    m_uploadGenerator.reset();
    m_photoExportThread.reset();
    m_videoExportService.reset();
    m_facebookService.reset();
    m_instagramService.reset();
    m_session.reset();
}

// Null when there is no UI holder, so each caller in this class tests the result before touching a
// button.
RevidovuzClass* VexaShowView::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

// Pairs main window buttons with handlers in a table and skips a button the form doesn't have.
// Called once, from the constructor; a second call would make each click run its handler twice.
void VexaShowView::ConnectMainWindowButtons()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    const struct
    {
        QToolButton* button;
        void (VexaShowView::*handler)();
    } buttons[] = {
        {form->btnBackSV, &VexaShowView::OnClickBack},      {form->btnResetViewSV, &VexaShowView::OnResetView},
        {form->btnCrop, &VexaShowView::OnClickCrop},        {form->btnEdit, &VexaShowView::OnClickEdit},
        {form->btnSetStart, &VexaShowView::OnClickSetStartFrame}, {form->btnShift, &VexaShowView::OnClickShift},
    };
    for (const auto& entry : buttons)
        if (entry.button)
            connect(entry.button, &QToolButton::clicked, this, entry.handler);
}

void VexaShowView::CreateToolBar()
{
    // Both the constructor and AttachView call this, and the test keeps the later calls from
    // making a second bar with doubled connections.
    if (m_toolBar)
        return;
    m_toolBar = new VexaShowViewSettings(m_ui.frRenderWidget);
    m_toolBar->hide();
    connect(m_toolBar, &VexaShowViewSettings::SignalResetView, this, &VexaShowView::OnResetView);
    connect(m_toolBar, &VexaShowViewSettings::SignalZoomIn, this, &VexaShowView::OnZoomIn);
    connect(m_toolBar, &VexaShowViewSettings::SignalZoomOut, this, &VexaShowView::OnZoomOut);
    connect(m_toolBar, &VexaShowViewSettings::SignalSetStartFrame, this, &VexaShowView::OnClickSetStartFrame);
}

QWidget* VexaShowView::ViewWidget()
{
    return m_ui.mainWidget;
}

void VexaShowView::Close()
{
}

// Compares the new handler with the one held now: the same object keeps the typed upload texts,
// another one or none clears them. After CloseSession the held one is null, so even the same
// session then starts with empty texts. They are overwritten in place because the upload's polling
// presenter is given the same shared object.
void VexaShowView::SetSession(SharedTransmittedContainer data)
{
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(data);
    auto session = container ? std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(container->Handler())
                             : nullptr;
    // Another session's upload starts from its own name and SKU.
    if (session != m_session)
        *m_typedUploadTexts = TypedUploadTexts();
    m_session = std::move(session);
}

void VexaShowView::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    // Comes first, since the shift button's visibility below depends on the session just set.
    SetSession(std::move(data));
    AttachView();
    m_ui.labelIcon->show();
    if (RevidovuzClass* form = MainForm()) {
        // The tool bar under the picture sets the start frame.
        if (form->btnSetStart)
            form->btnSetStart->hide();
        // Shifting is offered only for a session that isn't a static object; with no session the
        // button is hidden too.
        if (form->btnShift)
            form->btnShift->setVisible(m_session && !m_session->IsStaticObject());
    }
}

// Unlike Hide, which keeps the session for a later Reshow, this also gives up the screen's share
// of it.
void VexaShowView::CloseSession()
{
    DetachView();
    m_session.reset();
}

std::shared_ptr<ISessionHandler> VexaShowView::Session() const
{
    return m_session;
}

void VexaShowView::Hide()
{
    DetachView();
}

void VexaShowView::Reshow()
{
    m_ui.labelIcon->show();
    AttachView();
}

void VexaShowView::OnSessionOpened()
{
    if (m_session)
        m_session->ReleaseSessionData();
}

void VexaShowView::OnResize()
{
    LayOutLogo(ScreenInfo::IsSquarish());
}

void VexaShowView::LayOutLogo(bool narrowScreen)
{
    if (narrowScreen) {
        m_ui.labelIcon->hide();
        m_ui.frameLeftSpacer->hide();
        return;
    }
    m_ui.labelIcon->show();
    m_ui.frameLeftSpacer->show();
    // The logo is placed before the spacer is sized, because the spacer's width is read from the
    // label's size hint. An invalid hint of -1 is clamped to 0, while 120 stays 120.
    ShowLogoInLabel(m_ui.labelIcon, nullptr, Settings::Sizes().LogoSize);
    // As wide as the logo, so the buttons between them stay centred.
    m_ui.frameLeftSpacer->setFixedWidth(std::max(m_ui.labelIcon->sizeHint().width(), 0));
}

void VexaShowView::SetEnabledButtons(bool enabled)
{
    if (m_toolBar)
        m_toolBar->setEnabled(enabled);
    m_ui.frRenderWidget->setEnabled(enabled);
}

void VexaShowView::changeEvent(QEvent* event)
{
    // Qt sends this event when the application's translators change. The tool bar is retranslated
    // separately because it isn't part of the generated form, and the base class still gets the
    // event afterwards.
    if (event->type() == QEvent::LanguageChange) {
        m_ui.retranslateUi(this);
        if (m_toolBar)
            m_toolBar->Retranslate();
        OnResize();
    }
    IModeSession::changeEvent(event);
}

// Brings the render widget, the tool bar and the zoom callback onto this page. The frame's layout
// is made on the first call only, and the flag turns a call on an attached view, such as Reshow
// without a Hide before it, into a no-op.
void VexaShowView::AttachView()
{
    CreateToolBar();
    if (!m_ui.frRenderWidget->layout()) {
        auto* layout = new QGridLayout(m_ui.frRenderWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (m_renderWidgetAttached)
        return;
    // Adding the bar to this layout also moves it from the render frame, its first parent, to the
    // button frame.
    m_ui.frameButtons->layout()->addWidget(m_toolBar);
    m_toolBar->show();
    if (VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget()) {
        m_ui.frRenderWidget->layout()->addWidget(widget);
        widget->show();
    }
    if (VexaImgProc::Signaler* signaler = Engine()->GetSignaler()) {
        // The callback captures a guarded pointer instead of the screen: the engine holds on to
        // the callback, and if the tool bar is destroyed first the pointer turns null and a late
        // zoom notice is ignored.
        QPointer<VexaShowViewSettings> toolBar = m_toolBar;
        signaler->SetZoomCallback([toolBar](bool zoomed) {
            if (toolBar)
                toolBar->SetZoomed(zoomed);
        });
    }
    if (RenderModes* modes = RenderSystem::Instance().GetRenderModes())
        modes->SwitchMode(kImageProcRenderMode);
    // A view that is attached again starts in the plain show mode, whatever zoom action was
    // requested before it was hidden.
    SetViewerMode(VexaImgProc::ModeShow);
    // Set even when there was no render widget to borrow, so that DetachView still removes the
    // tool bar and the callback.
    m_renderWidgetAttached = true;
}

void VexaShowView::DetachView()
{
    if (!m_renderWidgetAttached)
        return;
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // There is one render widget for the whole program, and another page may have taken it by now.
    // The ancestor test leaves it alone in that case, so its parent and visibility are touched
    // only while it is still on this page.
    if (widget && m_ui.frRenderWidget->layout() && m_ui.frRenderWidget->isAncestorOf(widget)) {
        m_ui.frRenderWidget->layout()->removeWidget(widget);
        // The render widget belongs to the render system: it leaves the page
        // before the page can go with the main window.
        widget->hide();
        widget->setParent(nullptr);
    }
    if (m_toolBar) {
        m_ui.frameButtons->layout()->removeWidget(m_toolBar);
        m_toolBar->hide();
    }
    if (VexaImgProc::Signaler* signaler = Engine()->GetSignaler())
        signaler->ClearZoomCallback();
    m_renderWidgetAttached = false;
}

void VexaShowView::OnAfterOpen()
{
    LogHub::Log(QStringLiteral("VexaShowView mode is shown"), false);
    OnResize();
    if (QObject* window = GetMainWindow()) {
        // The window is known here only as a QObject, so the signal is looked up by name first. A
        // string-based connect to a signal that doesn't exist would fail at run time with a
        // warning.
        if (window->metaObject()->indexOfSignal("AboutToCloseSignal()") >= 0) {
            // Made before the next connection because Qt calls directly connected slots in the
            // order they were connected: the window suspends closing first, and only then does
            // this screen ask about unsaved work.
            m_openConnections.push_back(connect(window, SIGNAL(AboutToCloseSignal()), window, SLOT(SuspendClosing())));
            m_openConnections.push_back(
                connect(window, SIGNAL(AboutToCloseSignal()), this, SLOT(CheckForSavedModelWhenExit())));
        }
    }
    // Kept in the same list, so a default profile loaded while this screen is closed or hidden
    // doesn't touch its session.
    m_openConnections.push_back(connect(&ProfileManager::Instance(), &ProfileManager::SignalDefaultProfileLoaded,
                                        this, &VexaShowView::OnDefaultProfileLoaded));
    if (RevidovuzClass* form = MainForm()) {
        if (form->btnCloud && ScreenInfo::IsSmallDiagonal())
            form->btnCloud->hide();
        // The tool bar's "Reset View" stands in for them.
        if (form->btnResetViewSV)
            form->btnResetViewSV->hide();
        if (form->separatorRresetSV)
            form->separatorRresetSV->hide();
    }
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer())
        renderer->Refresh();
}

void VexaShowView::OnBeforeClose()
{
    LogHub::Log(QStringLiteral("VexaShowView mode is closed or hidden"), false);
    // The connection from the window to itself would outlive this screen, so it has to be removed
    // through the list. Without this loop each reopening would add one more suspend and one more
    // save question.
    for (const QMetaObject::Connection& connection : m_openConnections)
        disconnect(connection);
    m_openConnections.clear();
}

SharedTransmittedContainer VexaShowView::SessionContainer() const
{
    return MakeTransmittedSessionContainer(m_session);
}

void VexaShowView::OnClickBack()
{
    emit SignalOpenMainWindow();
}

// Crop, edit and shift differ only in the mode number they send. Each passes on the session held
// at the moment of the click, even if there is none.
void VexaShowView::OnClickCrop()
{
    emit SignalOpenSession(kCropViewMode, SessionContainer());
}

void VexaShowView::OnClickEdit()
{
    emit SignalOpenSession(kEditorViewMode, SessionContainer());
}

void VexaShowView::OnClickShift()
{
    emit SignalOpenSession(kShiftViewMode, SessionContainer());
}

void VexaShowView::OnZoomIn()
{
    const auto engine = Engine();
    // The first uncompressed frame serves only to give the transform its pixel size: a 4000 by
    // 3000 image passes 4000 and 3000. If the cache is missing or empty this step is skipped and
    // only the mode request below goes out.
    cv::Mat first;
    const auto cache = engine->Caches().GetCache(VexaImgProc::UncompressedImages);
    if (cache && cache->GetFirst(first) && !first.empty())
        engine->GetTransform().ZoomToPoint(first.cols, first.rows, 0.5f, 0.5f);
    // The engine refuses this while zooming is switched off.
    SetViewerMode(VexaImgProc::ModeZoomingIn);
}

void VexaShowView::OnZoomOut()
{
    SetViewerMode(VexaImgProc::ModeZoomingOut);
}

void VexaShowView::OnResetView()
{
    ResetTurn();
}

void VexaShowView::OnClickSetStartFrame()
{
    const auto engine = Engine();
    VexaImgProc::PreviewRenderer* renderer = engine->GetPreviewRenderer();
    // Without a renderer, or with a negative index such as -1, the first frame is taken; index 17
    // stays 17.
    const int shown = renderer ? std::max(renderer->CurrentIndex(), 0) : 0;
    engine->Caches().SetStartFrame(shown);
    // Has to follow SetStartFrame: the reset turns to the start frame, so done earlier it would
    // show the old one.
    ResetTurn();
    if (m_session) {
        // Marking the session unsaved makes CheckForSavedModelWhenExit ask before the program
        // closes. The view parameters are copied, changed in one field and written back, so the
        // others keep their values. The start frame is read back from the engine, so the session
        // records what the engine holds.
        m_session->SetSessionSaved(false);
        orbsession::View3DParams params = m_session->Get3DViewParams();
        params.startFrame = GetStartFrameIndex(*engine);
        m_session->Set3DViewParams(params);
    }
    UserSettings* settings = UserSettings::Instance();
    if (!settings->GetBool(QLatin1String(kShowStartFrameMessageKey), true))
        return;
    VexaCheckableMessageBox box(QStringLiteral("#StartFrameIsSelected"), QString(), this);
    box.Exec();
    // The key stores whether to show the message again: a ticked box stores false, and the next
    // call returns before building the box.
    settings->SetValue(QLatin1String(kShowStartFrameMessageKey), !box.IsChecked());
}

// Called before a command checks anything, so LastRequest names the command even if it then
// returns early, as ShowARFactory does without a session.
void VexaShowView::NoteRequest(const char* name)
{
    m_lastRequest = QLatin1String(name);
    LogHub::Log(QStringLiteral("VexaShowView | ") + m_lastRequest, false);
}

// Collects what the pipeline needs from the session, the settings and the engine into one input on
// the GUI thread, then hands it to a new generator. A missing session isn't refused here: the
// handler and the temp folder are then passed as null.
void VexaShowView::StartUpload()
{
    NoteRequest("StartUpload");
    const auto engine = Engine();
    if (m_session)
        m_session->UpdateStartViewFrame();
    const Image3DViewParams& view = Settings::Image3DView();
    cloud::model3dview::GeneratorInput input;
    input.sessionHandler = m_session;
    input.engine = engine;
    input.tempFolder = m_session ? m_session->GetTempFolder() : nullptr;
    input.previewSize = view.ImagePreviewSize;
    input.previewJpeg = Jpeg(view.UploadPreviewQuality, view.UploadPreviewOptimize, view.UploadPreviewProgressive);
    input.uploadJpeg = Jpeg(view.UploadQuality, view.UploadOptimize, view.UploadProgressive);
    // These values are positional, from base through SD to HD, and so are the pack sizes below.
    // Reordering one would silently give the others a different meaning.
    input.levelBounds = {view.AdvancedBaseQualityMax, view.AdvancedSDQualityMin, view.AdvancedSDQualityMax,
                         view.AdvancedHDQualityMin};
    input.subPackMaxSizeMB = view.AdvancedSubPackMaxSizeMB;
    input.packMaxSizesMB = {view.AdvancedBasePackMaxSizeMB, view.AdvancedSDPackMaxSizeMB,
                            view.AdvancedHDPackMaxSizeMB};
    input.startFrame = GetStartFrameIndex(*engine);
    input.firstSubPackImageCount = view.AdvancedFirstSubpackImagesCount;
    // The cloud gets the colours the operator sees.
    input.colorFilterAction = CreateColorFilterAction(*engine);
    input.pollingDelegate = std::make_shared<Upload3DViewPollingPresenter>(m_typedUploadTexts);
    input.progressDelegate = std::make_shared<Upload3DViewProgressPresenter>();
    // On the pipeline thread: the queued connection brings the result here.
    input.resultCallback = [this](const cloud::model3dview::GeneratorResult& result) {
        // Only emits, since it runs off the GUI thread. The captured pointer stays valid because
        // the destructor resets the generator, which waits for the thread, before the screen goes.
        emit SignalUploadFinished(result);
    };
    // The previous upload's thread ends before the new one starts.
    m_uploadGenerator.reset();
    m_uploadGenerator = std::make_unique<cloud::model3dview::Generator>();
    m_uploadGenerator->Start(input);
}

void VexaShowView::OnUploadFinished(const cloud::model3dview::GeneratorResult& result)
{
    // Only a model now in the cloud makes what was typed for it go.
    if (result.code == int(cloud::model3dview::GeneratorCode::ok))
        *m_typedUploadTexts = TypedUploadTexts();
    // Reported for each result, failures included.
    UploadResultReporter().Report(result);
}

void VexaShowView::ShareVideoToFacebook()
{
    NoteRequest("ShareVideoToFacebook");
    // The service is created on first use and then kept, so its signals are connected once and a
    // second share doesn't bring each message twice.
    if (!m_facebookService) {
        m_facebookService = std::make_unique<FacebookService>();
        connect(m_facebookService.get(), &FacebookService::SignalFinished, this,
                &VexaShowView::OnFacebookUploadFinished);
        connect(m_facebookService.get(), &FacebookService::SignalFailed, this, &VexaShowView::OnFacebookUploadFailed);
        connect(m_facebookService.get(), &FacebookService::SignalCanceled, this,
                &VexaShowView::OnInstaUploadCanceled);
        // Not before: the post's dialogs and the sign-in come first.
        connect(m_facebookService.get(), &FacebookService::SignalUploadStarted, this,
                [] { ShowProgressPlate(VexaPhrases::Uploading(), VexaPhrases::Completed().toLower()); });
    }
    // Only the video at index 0 is shared. A missing session and a session without video end in
    // the same message.
    const auto video = m_session ? m_session->GetVideo(0) : nullptr;
    if (!video) {
        VexaMessageBox box(
            QStringLiteral("Uploading to Facebook failed:\nThe current session doesn't contain video data"), this);
        ExecMessageBox(&box);
        HideProgressPlate();
        return;
    }
    // The title is the file name without its folder and last suffix: "shoes.red.ext" gives
    // "shoes.red".
    const QString title = QFileInfo(m_session->GetSessionPath()).completeBaseName();
    // A refused start hides the plate here; after a successful one the finished, failed and
    // canceled slots do it.
    if (!m_facebookService->Start(title, QString::fromStdString(video->Path())))
        HideProgressPlate();
}

void VexaShowView::ShareVideoToInstagram()
{
    NoteRequest("ShareVideoToInstagram");
    if (!m_instagramService) {
        m_instagramService = std::make_unique<InstagramService>();
        connect(m_instagramService.get(), &InstagramService::SignalFinished, this,
                &VexaShowView::OnInstagramExportFinished);
        // The Facebook slots are reused because nothing in them is specific to that service: they
        // hide the plate and, for a failure, show the text they receive.
        connect(m_instagramService.get(), &InstagramService::SignalFailed, this,
                &VexaShowView::OnFacebookUploadFailed);
        connect(m_instagramService.get(), &InstagramService::SignalCanceled, this,
                &VexaShowView::OnInstaUploadCanceled);
    }
    // Unlike the Facebook path, a missing video isn't refused at this point. Name and path may go
    // out empty, and the service's return code decides what the operator sees.
    const auto video = m_session ? m_session->GetVideo(0) : nullptr;
    const QString name = m_session ? QFileInfo(m_session->GetSessionPath()).completeBaseName() : QString();
    const QString videoPath = video ? QString::fromStdString(video->Path()) : QString();
    // The session's video flag (the static-object mark) proposes the default duration.
    const bool videoFlag = m_session && m_session->IsStaticObject();
    // Shown first: a refusal of the generator arrives before ExportVideo
    // returns and must find the plate to hide.
    ShowProgressPlate(VexaPhrases::Processing(), VexaPhrases::Completed().toLower());
    const int result = m_instagramService->ExportVideo(name, videoPath, videoFlag);
    // Once started, the plate stays up until one of the service's signals hides it. Any other code
    // takes it down at once, and only NothingToExport adds a message here.
    if (result == InstagramService::Started)
        return;
    HideProgressPlate();
    if (result == InstagramService::NothingToExport) {
        VexaMessageBox box(
            QStringLiteral("Exporting to Instagram failed:\nThe current session doesn't contain video data"), this);
        ExecMessageBox(&box);
    }
}

void VexaShowView::OnInstagramExportFinished(QString)
{
    // The service has told where the clip went.
    HideProgressPlate();
}

void VexaShowView::OnFacebookUploadFinished(QString text)
{
    HideProgressPlate();
    // Shown as it comes: a text that is no catalogue key stays plain text.
    VexaMessageBox box(text, this);
    ExecMessageBox(&box);
}

// The service's text carries the outcome, so a failure is shown in the same way as a success.
void VexaShowView::OnFacebookUploadFailed(QString text)
{
    OnFacebookUploadFinished(std::move(text));
}

void VexaShowView::OnInstaUploadCanceled()
{
    HideProgressPlate();
}

void VexaShowView::ExportVideo()
{
    NoteRequest("ExportVideo");
    m_videoExportService->Export(m_session.get());
}

void VexaShowView::ExportPhotos()
{
    NoteRequest("ExportPhotos");
    // Declared outside the block so the choices survive while the presenter is destroyed before
    // the export begins.
    ExportPhotoSettings chosen;
    {
        // No parent: the dialog places itself on the screen, not on the page.
        ExportPhotoPresenter presenter;
        // Any result other than 1 leaves without exporting. A result of 1 whose settings aren't
        // marked accepted brings the dialog up again.
        for (;;) {
            if (presenter.Exec() != 1)
                return;
            chosen = presenter.GetSettings();
            if (chosen.accepted)
                break;
        }
    }
    // A size such as 1920 by 0 has nothing to write, so the command ends here without a message.
    if (chosen.width <= 0 || chosen.height <= 0)
        return;
    if (!chosen.multipleAngles) {
        ExportOnePhoto(chosen);
        return;
    }
    // Shown before the export is started, because a refusal emits the completion signal at once
    // and its slot has to find the plate to hide.
    ShowProgressPlate(VexaPhrases::Processing(), VexaPhrases::Completed().toLower());
    // Progress comes as a fraction and is shown as a whole percentage: 0.256 becomes 25.6 and is
    // rounded to 26.
    revidovuz::AsyncPhotoParams params;
    params.engine = Engine();
    params.settings = chosen;
    // Both run on the export thread: the plate's setters are queued, and
    // the end is announced on the GUI thread, so every listener of the
    // signal runs there. The destructor waits for the thread; a call still
    // queued then is dropped with this screen.
    params.onProgress = [](double fraction) { SetProgressPlateValue(int(std::lround(fraction * 100.0))); };
    params.onFinished = [this](bool succeeded) {
        QMetaObject::invokeMethod(
            this, [this, succeeded] { emit SignalCompletePhotoExport(succeeded); }, Qt::QueuedConnection);
    };
    // A refusal to start goes out through the same signal as a failed export, so listeners hear of
    // an end in either case.
    if (!m_photoExportThread->ExportAsync(std::move(params)))
        emit SignalCompletePhotoExport(false);
}

void VexaShowView::ExportOnePhoto(const ExportPhotoSettings& chosen)
{
    // The proposed name carries the frame on screen, which the viewer does
    // not report to the engine by itself.
    const auto engine = Engine();
    engine->SetPreviewImageIndex(int(GetCurrentFrameIndex(*engine)));
    const QString proposed = BuildPreviewFileName(QSize(chosen.width, chosen.height));
    std::unique_ptr<IFileFilter> filter = WinFilter::Create();
    filter->AddFilter(QStringLiteral("Images"), {QStringLiteral("jpg")});
    QString path = FileDialogs::GetSaveFileName(this, TranslatorMessage::Tr(QStringLiteral("#ChooseExportedImagePath")),
                                                filter.get(), proposed);
    // Starts as true because an empty path means the operator canceled the file dialog. The signal
    // below then reports success, and no error box appears.
    bool saved = true;
    if (!path.isEmpty()) {
        // A typed "front" becomes "front.jpg", while "front.jpg" is left as it is.
        if (!path.endsWith(QLatin1String(".jpg")))
            path += QLatin1String(".jpg");
        const auto exporter =
            CreateProcessedFrameExporter(chosen, std::make_shared<revidovuz::ParamsAggregator>(engine));
        // If no exporter could be made, the short-circuit skips the call and the photo counts as
        // not saved.
        saved = exporter && exporter->SaveFrame(size_t(GetCurrentFrameIndex(*engine)), path.toStdString());
        LogHub::Log(QStringLiteral("VexaShowView | photo %1: %2").arg(saved ? "written" : "not written", path), false);
    }
    emit SignalCompletePhotoExport(saved);
}

// Both the single photo and the multi-angle export end here. The plate goes before the message box
// opens, so the two are never up together.
void VexaShowView::OnCompleteExportingPhoto(bool succeeded)
{
    HideProgressPlate();
    if (succeeded)
        return;
    VexaMessageBox box(QStringLiteral("#CantSavePhoto"), this);
    ExecMessageBox(&box);
}

void VexaShowView::ShowARFactory()
{
    NoteRequest("ShowARFactory");
    if (!m_session)
        return;
    auto data = std::make_shared<ARFactoryData>();
    data->sessionHandler = m_session;
    data->parent = ViewWidget();
    // The wizard keeps this callback and may outlive the screen. The guarded pointer is null by
    // then, and closing the wizard does nothing here.
    QPointer<VexaShowView> self = this;
    data->onClosed = [self] {
        if (self)
            self->ReleaseARFactory();
    };
    // A wizard still held ends here: the new one takes its place.
    m_arFactoryRouter = CreateARFactoryRouter(std::move(data));
}

void VexaShowView::ReleaseARFactory()
{
    // The closing page is still inside its own notification: the wizard
    // goes on the next turn of the event loop, the screen lets go now.
    std::shared_ptr<ARFactoryRouter> closing = std::move(m_arFactoryRouter);
    m_arFactoryRouter.reset();
    // The lambda is empty on purpose: its captured copy keeps the router alive until the timer has
    // fired and the functor is destroyed. The application object is the context, so the release
    // doesn't depend on this screen still existing.
    QTimer::singleShot(0, QCoreApplication::instance(), [closing] {});
}

void VexaShowView::ShowARFactoryDebug()
{
    NoteRequest("ShowARFactoryDebug");
    // Without parent, as the developer tool stands apart from the player;
    // whatever was done in it, the session counts as changed.
    ARFactoryDebugDialog dialog;
    // Unlike ShowARFactory, the dialog also opens without a session and is then given a null one.
    dialog.SetSession(m_session);
    dialog.exec();
    if (m_session)
        m_session->SetSessionSaved(false);
}

void VexaShowView::OnDefaultProfileLoaded()
{
    if (!m_session)
        return;
    // Qt keeps override cursors on a stack for the whole application, so this needs its matching
    // restore right after the reload; otherwise the wait cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool reloaded = m_session->ReloadDefaultSettings();
    QApplication::restoreOverrideCursor();
    // A failed reload is only logged, and only for a session that has a path; without one it
    // passes silently.
    if (!reloaded && !m_session->GetSessionPath().isEmpty())
        LogHub::Log(QStringLiteral("Can't reload default settings (maybe because it's <video only> session)"), false);
}

// Each path emits exactly one signal, accepting the close or asking to save first. The window
// suspended closing just before this slot ran, so a path without a signal would leave it with no
// answer. Answering no accepts the close with the changes unsaved.
void VexaShowView::CheckForSavedModelWhenExit()
{
    if (!m_session || m_session->IsSessionSaved()) {
        emit SignalAcceptClosing();
        return;
    }
    VexaMessageBoxYesNo box(QStringLiteral("#OrbSave3DViewBeforeExitQuestion"), this);
    if (ExecMessageBoxAccepted(&box))
        emit SignalSaveBeforeExit();
    else
        emit SignalAcceptClosing();
}

// Only asks: nothing is saved or emitted here, so acting on the answer is left to the caller.
int VexaShowView::AskSave()
{
    VexaMessageBoxYesNoCancel box(QStringLiteral("#OrbSave3DViewQuestion"), this);
    return MapQuestionAnswer(ExecMessageBoxButton(&box));
}
