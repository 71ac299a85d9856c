/*
 * Shows the videos of a session, lets the operator mark a range and turns it into the frames of a
 * 3D view. Open brings videos already loaded, OpenSession only a session; once the screen is up,
 * OnWindowShown loads what is missing and OnVideosLoaded fills the player. Continue cuts the
 * marked range and starts the processing, whose results are written into the session before the
 * next view mode opens. Loader and processing run on worker threads, and their reports are passed
 * to the GUI thread by posted calls and queued signals. Failures end in LeaveToMainWindow, which
 * closes the screen and resets the engine.
 */
#include "screens/videoplayer/VexaVideoPlayerDialog.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "GUI/ui/RevidovuzClass.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "imageprocessing/vimagecontainer/AlphaImportWrapper.h"
#include "Module/Filtering/Processors/ImportProcessors.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "screens/arfactory/choosers/BackgroundColorSelectionView.h"
#include "screens/videoplayer/VideoGUI.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/LogHub/LogTranslatedError.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"
#include "Sources/Utils/Threads/QueuedCall.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/vstreams/IStream.h"
#include "video/engine/IVideo.h"
#include "video/engine/IVideoInfo.h"
#include "video/engine/VideoFragment.h"
#include "video/processing/import/MultipleVideoProcessing.h"
#include "video/processing/loading/VideoAnalyticsSender.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/TransmittedMultipleVideoPlayerContainer.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxCustomButtons.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/playbar/PlayBar.h"
#include "widgets/videowidget/VideoWidget.h"

#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <system_error>

namespace {

constexpr int kCropViewMode = 13;
constexpr int kVideoShiftViewMode = 14;
constexpr unsigned kAllProfileParts = 0x7ffff;
constexpr float kCacheSpaceMb = 10240.0f;
constexpr int kCacheFailSpaceMb = 10000;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

std::shared_ptr<VexaImgProc::ImgProcLib> Engine()
{
    return VexaImgProc::GetImgProcLib();
}

orbsession::Rgba ToRgba(uint32_t colour)
{
    // The lowest byte comes first: 0xFF000000 gives {0, 0, 0, 255}, and 0xFF0000FF gives {255, 0,
    // 0, 255}.
    return {{uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF),
             uint8_t((colour >> 24) & 0xFF)}};
}

bool HasAlpha(const vvideo::SharedVideoFragment& fragment)
{
    // A missing fragment, video or info counts as having no alpha.
    const vvideo::SharedVideoInfo info = fragment && fragment->video ? fragment->video->GetInfo() : nullptr;
    return info && info->HasAlpha();
}

} // namespace

VexaVideoPlayerDialog::VexaVideoPlayerDialog(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
    , m_plate(MakeProgressPlateScope())
{
    qRegisterMetaType<VideoProcessingAction*>("VideoProcessingAction*");
    m_ui.setupUi(this);
    m_videoGUI = new revidovuz::VideoGUI(this);
    // Hidden until OnVideosLoaded has usable fragments to show.
    m_ui.playerWidget->hide();
    ConnectMainWindowButtons();
    // Queued, so the loading does not start inside OnAfterOpen but when the event loop gets to it,
    // with the opening code already done.
    connect(this, &VexaVideoPlayerDialog::SignalWindowShown, this, &VexaVideoPlayerDialog::OnWindowShown,
            Qt::QueuedConnection);
    connect(this, &VexaVideoPlayerDialog::SignalVideosLoaded, this, &VexaVideoPlayerDialog::OnVideosLoaded);
}

VexaVideoPlayerDialog::~VexaVideoPlayerDialog()
{
    // Both wait for their workers, whose last reports still reach this
    // object: they go first, while everything they touch is alive.
    m_loader.reset();
    StopProcessing();
    DisconnectPlayBar();
    if (m_videoGUI)
        m_videoGUI->Release();
}

RevidovuzClass* VexaVideoPlayerDialog::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

// The buttons belong to the main window's form and outlive this screen. With this object as
// receiver, Qt drops the connections when the screen is destroyed. A button the form lacks is
// passed over, and without a form nothing is connected.
void VexaVideoPlayerDialog::ConnectMainWindowButtons()
{
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    const struct
    {
        QAbstractButton* button;
        void (VexaVideoPlayerDialog::*handler)();
    } buttons[] = {
        {form->btnRotateVideo, &VexaVideoPlayerDialog::OnClickRotate},
        {form->btnBackFromVideoPlayer, &VexaVideoPlayerDialog::OnClickBack},
        {form->btnContinueVideoPlayer, &VexaVideoPlayerDialog::OnClickContinueInVideo},
        {form->rBtnStatic, &VexaVideoPlayerDialog::OnStaticBtnClicked},
        {form->rBtnMotion, &VexaVideoPlayerDialog::OnMotionBtnClicked},
        {form->btnSetStartFrame, &VexaVideoPlayerDialog::OnClickSetStartFrame},
        {form->btnSetEndFrame, &VexaVideoPlayerDialog::OnClickSetEndFrame},
        {form->btnClearSelection, &VexaVideoPlayerDialog::OnClickClearSelection},
    };
    for (const auto& entry : buttons)
        if (entry.button)
            connect(entry.button, &QAbstractButton::clicked, this, entry.handler);
}

QWidget* VexaVideoPlayerDialog::ViewWidget()
{
    return m_ui.playerWidget;
}

bool VexaVideoPlayerDialog::IsProcessing() const
{
    return m_processing && m_processing->IsRunning();
}

void VexaVideoPlayerDialog::SetSaveEnabled(bool enabled)
{
    if (RevidovuzClass* form = MainForm())
        if (form->btnSave)
            form->btnSave->setEnabled(enabled);
}

// Data of another type leaves the session and the fragments as they were and only resets the
// controls.
void VexaVideoPlayerDialog::Open(SharedTransmittedContainer data)
{
    if (auto videos = std::dynamic_pointer_cast<mode::TransmittedMultipleVideoPlayerContainer>(data)) {
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>(videos->tempFolder);
        m_session->CreateSession();
        std::vector<std::shared_ptr<vstreams::IFileStream>> files;
        for (const auto& stream : videos->streams)
            if (auto file = std::dynamic_pointer_cast<vstreams::IFileStream>(stream))
                files.push_back(std::move(file));
        // All or nothing: a shorter list would shift the positions by which results are later
        // matched to videos. If one of three streams is not a file stream, none is set.
        if (files.size() == videos->streams.size())
            m_session->SetVideos(std::move(files));
        m_analyticsFlag = videos->flag;
        m_fragments.clear();
        // With fragments already here, OnWindowShown skips the loading.
        AppendFragments(videos->results);
    }
    ResetControls();
}

void VexaVideoPlayerDialog::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    SetSession(std::move(data));
    // Emptied on purpose, so that OnWindowShown loads the videos of the new session.
    m_fragments.clear();
    ResetControls();
}

void VexaVideoPlayerDialog::SetSession(SharedTransmittedContainer data)
{
    auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(data);
    // A container of another type, or a session of another kind, gives a null session, and
    // OnWindowShown then loads nothing.
    m_session = container ? std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(container->Handler())
                          : nullptr;
    m_analyticsFlag = false;
}

std::shared_ptr<ISessionHandler> VexaVideoPlayerDialog::Session() const
{
    return m_session;
}

void VexaVideoPlayerDialog::Close()
{
    // Marks everything loaded so far as outdated. If a load was started under generation 4, this
    // makes it 5, and the results it posts are dropped on arrival.
    ++m_generation;
    m_ui.playerWidget->hide();
    m_session.reset();
    m_fragments.clear();
    m_selection = {};
    // The play bar comes from the video GUI, so its connections are cut before that is released.
    DisconnectPlayBar();
    m_videoGUI->Release();
    // Waits for the loader and the processing to end, so no worker of this screen is running when
    // Close returns.
    StopProcessing();
}

void VexaVideoPlayerDialog::CloseSession()
{
    Close();
}

void VexaVideoPlayerDialog::SetEnabledButtons(bool enabled)
{
    m_ui.frameVideoWidget->setEnabled(enabled);
    m_ui.framePlayBar->setEnabled(enabled);
}

void VexaVideoPlayerDialog::OnAfterOpen()
{
    LogHub::Log(QStringLiteral("VexaVideoPlayerDialog mode is shown"), false);
    SetSaveEnabled(true);
    if (QObject* window = GetMainWindow()) {
        // The window is known here only as a QObject, so its signal is looked up by name first; a
        // window without it gets no connection.
        if (window->metaObject()->indexOfSignal("AboutToCloseSignal()") >= 0) {
            // The order matters: Qt calls slots in the order they were connected, so closing is
            // suspended before CheckForSavedModelWhenExit puts its question.
            m_openConnections.push_back(connect(window, SIGNAL(AboutToCloseSignal()), window, SLOT(SuspendClosing())));
            m_openConnections.push_back(
                connect(window, SIGNAL(AboutToCloseSignal()), this, SLOT(CheckForSavedModelWhenExit())));
        }
    }
    ProfileManager::Instance().ApplyCurrentProfile(kAllProfileParts);
    emit SignalWindowShown();
}

void VexaVideoPlayerDialog::OnBeforeClose()
{
    LogHub::Log(QStringLiteral("VexaVideoPlayerDialog mode is closed or hidden"), false);
    SetSaveEnabled(true);
    // Without this each new showing would add another pair of connections, and one attempt to
    // close would ask about saving several times.
    for (const QMetaObject::Connection& connection : m_openConnections)
        disconnect(connection);
    m_openConnections.clear();
}

void VexaVideoPlayerDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui.retranslateUi(this);
    IModeSession::changeEvent(event);
}

void VexaVideoPlayerDialog::ResetControls()
{
    if (RevidovuzClass* form = MainForm()) {
        if (form->rBtnStatic)
            form->rBtnStatic->setChecked(true);
        if (form->rBtnMotion)
            form->rBtnMotion->setChecked(false);
    }
    m_ui.lblHint->show();
    // Climbs from the player to the nearest enclosing MDI window and paints that one white.
    // Outside an MDI area the loop ends without effect.
    for (QWidget* widget = m_ui.playerWidget->parentWidget(); widget; widget = widget->parentWidget())
        if (auto* window = qobject_cast<QMdiSubWindow*>(widget)) {
            window->setStyleSheet(QStringLiteral("QMdiSubWindow {background: white;}"));
            break;
        }
}

void VexaVideoPlayerDialog::OnStaticBtnClicked()
{
    if (RevidovuzClass* form = MainForm()) {
        // The two buttons are kept opposite by hand. setChecked does not emit clicked, the signal
        // these handlers are connected to, so they don't trigger each other.
        form->rBtnStatic->setChecked(true);
        form->rBtnMotion->setChecked(false);
    }
    m_ui.lblHint->show();
}

void VexaVideoPlayerDialog::OnMotionBtnClicked()
{
    if (RevidovuzClass* form = MainForm()) {
        form->rBtnStatic->setChecked(false);
        form->rBtnMotion->setChecked(true);
    }
    m_ui.lblHint->hide();
}

void VexaVideoPlayerDialog::AppendFragments(const std::vector<revidovuz::VideoLoadingResult>& results)
{
    // Results that failed become fragments too, carrying their error, because AreFragmentsUsable
    // reads the reason for the message from them.
    for (const revidovuz::VideoLoadingResult& result : results)
        m_fragments.push_back(vvideo::MakeVideoFragment(result.video, result.error, result.converter, 0, -1));
}

void VexaVideoPlayerDialog::OnWindowShown()
{
    // Drops the workers and connections of an earlier showing; otherwise each report would be
    // handled once per showing.
    StopProcessing();
    m_processing = std::make_unique<revidovuz::MultipleVideoProcessing>(this);
    // The first three reports need no reply and are queued. The cache question needs one, so its
    // delivery blocks the worker until the GUI thread has answered. That signal must not be
    // emitted from the GUI thread, which would then wait for itself.
    m_processingConnections = {
        connect(this, &VexaVideoPlayerDialog::SignalVideoProcessingProgress, this,
                &VexaVideoPlayerDialog::OnVideoProcessingProgressImpl, Qt::QueuedConnection),
        connect(this, &VexaVideoPlayerDialog::SignalVideoProcessingComplete, this,
                &VexaVideoPlayerDialog::OnVideoProcessingCompleteImpl, Qt::QueuedConnection),
        connect(this, &VexaVideoPlayerDialog::SignalVideoProcessingError, this,
                &VexaVideoPlayerDialog::OnVideoProcessingErrorImpl, Qt::QueuedConnection),
        connect(this, &VexaVideoPlayerDialog::SignalCacheGenerationFailed, this,
                &VexaVideoPlayerDialog::OnCacheGenerationFailedImpl, Qt::BlockingQueuedConnection),
    };
    m_loader = std::make_unique<revidovuz::MultipleVideoLoader>();
    if (!m_fragments.empty()) {
        OnVideosLoaded();
        return;
    }
    if (!m_session)
        return;
    revidovuz::MultipleVideoLoadingParams request;
    for (const auto& video : m_session->GetVideos())
        request.streams.push_back(video);
    request.lutFolder = DataPaths::LookUpTables().toStdString();
    request.tempFolder = m_session->GetTempFolder();
    // Noted before the start, as the results can arrive at any time after it.
    m_loadGeneration = m_generation;
    SetProgressPlateValue(0);
    ShowProgressPlate(VexaPhrases::Opening(), VexaPhrases::Completed().toLower());
    // std::system_error is what the standard library throws when no thread can be started.
    // OnVideosLoaded then finds no fragments, reports that the video can't be opened and leaves
    // the screen.
    try {
        m_loader->LoadAsync(request, this);
    } catch (const std::system_error&) {
        HideProgressPlate();
        OnVideosLoaded();
    }
}

// The reports on single videos are ignored; the plate follows the progress of the whole load.
void VexaVideoPlayerDialog::OnVideoLoadingProgress(double /*fraction*/) {}

void VexaVideoPlayerDialog::OnVideoLoadingComplete(const revidovuz::VideoLoadingResult& /*result*/) {}

void VexaVideoPlayerDialog::OnMultipleVideoLoadingProgress(double fraction)
{
    SetProgressPlateValue(int(fraction * 100));
}

void VexaVideoPlayerDialog::OnMultipleVideoLoadingComplete(std::vector<revidovuz::VideoLoadingResult> results)
{
    HideProgressPlate();
    // On the loader's thread: the fragments are the GUI thread's, and a
    // screen closed meanwhile drops what this load found. Close waits for
    // the load, so this is posted before anything a later showing posts.
    vexathread::PostCall(this, [this, results = std::move(results)] {
        if (m_loadGeneration != m_generation)
            return;
        AppendFragments(results);
        emit SignalVideosLoaded();
    });
}

// One bad fragment makes the whole set unusable. The loop still runs to the end, so the error
// handed back is the last one found: errors 0, 3 and 7 give 7. With no error code, or no fragments
// at all, the caller's value stays as it was.
bool VexaVideoPlayerDialog::AreFragmentsUsable(int& error) const
{
    bool usable = !m_fragments.empty();
    for (const vvideo::SharedVideoFragment& fragment : m_fragments) {
        if (fragment && fragment->error != 0)
            error = fragment->error;
        if (!fragment || !fragment->video || fragment->error != 0 || !fragment->IsValid())
            usable = false;
    }
    return usable;
}

void VexaVideoPlayerDialog::OnVideosLoaded()
{
    int error = 0;
    bool usable = AreFragmentsUsable(error);
    if (usable) {
        m_ui.playerWidget->show();
        if (m_session) {
            // The widgets are placed and the bar connected only after the fragments have been
            // accepted; a refusal takes the failure path below, where closing hides the player
            // again.
            usable = m_videoGUI->InitWithFragments(m_fragments);
            if (usable) {
                m_ui.verticalLayout_2->addWidget(m_videoGUI->GetVideoWidget());
                m_ui.verticalLayout_3->addWidget(m_videoGUI->GetPlayBar());
                ConnectPlayBar();
            }
        }
    }
    if (usable)
        return;
    // HEVC has its own message because the operator can do something about it: the text links to
    // the codecs. Other failures share the general one.
    if (error == revidovuz::LoadingHevcError)
        LogTranslatedError(
            TranslatorMessage::Tr(QStringLiteral("#HEVCWindowsError")).arg(LinksTable::Instance()->MediaFoundationCodecs()));
    else
        LogTranslatedError(QStringLiteral("#CantOpenVideo"));
    LeaveToMainWindow();
}

void VexaVideoPlayerDialog::ConnectPlayBar()
{
    // Cuts the old connections first, so calling this twice does not make one click count double.
    DisconnectPlayBar();
    vexawidgets::PlayBar* bar = m_videoGUI->GetPlayBar();
    if (!bar)
        return;
    m_playBarConnections = {
        connect(bar, &vexawidgets::PlayBar::SignalPlayClicked, this, &VexaVideoPlayerDialog::OnClickPlayBarPlay),
        connect(bar, &vexawidgets::PlayBar::SignalPauseClicked, this, &VexaVideoPlayerDialog::OnClickPlayBarPause),
        connect(bar, &vexawidgets::PlayBar::SignalStopClicked, this, &VexaVideoPlayerDialog::OnClickPlayBarStop),
    };
}

void VexaVideoPlayerDialog::DisconnectPlayBar()
{
    for (const QMetaObject::Connection& connection : m_playBarConnections)
        disconnect(connection);
    m_playBarConnections.clear();
}

void VexaVideoPlayerDialog::OnClickPlayBarPlay()
{
    // Save is off while the video plays. Pause, Stop, Continue and leaving the screen turn it on
    // again.
    SetSaveEnabled(false);
}

void VexaVideoPlayerDialog::OnClickPlayBarPause()
{
    SetSaveEnabled(true);
}

void VexaVideoPlayerDialog::OnClickPlayBarStop()
{
    SetSaveEnabled(true);
}

void VexaVideoPlayerDialog::OnClickSetStartFrame()
{
    m_videoGUI->SetStartFrameToCurrent();
}

void VexaVideoPlayerDialog::OnClickSetEndFrame()
{
    m_videoGUI->SetEndFrameToCurrent();
}

void VexaVideoPlayerDialog::OnClickClearSelection()
{
    m_videoGUI->ClearSelection();
}

void VexaVideoPlayerDialog::OnClickRotate()
{
    m_videoGUI->Rotate();
}

void VexaVideoPlayerDialog::ResetEngine()
{
    Engine()->Reset();
}

void VexaVideoPlayerDialog::LeaveToMainWindow()
{
    SetSaveEnabled(true);
    DisconnectPlayBar();
    // Close waits for the processing's worker, which may still be leaving
    // its run: the engine is reset once nothing else works on its caches.
    Close();
    ResetEngine();
    // Emitted last, when the session, the fragments and the engine's state are already gone, so
    // listeners must not expect to find them here.
    emit SignalOpenMainWindow();
}

void VexaVideoPlayerDialog::OnClickBack()
{
    LeaveToMainWindow();
}

void VexaVideoPlayerDialog::OnClickContinueInVideo()
{
    if (m_fragments.empty() || IsProcessing())
        return;
    // Used for sources without transparency, where there is no colour to ask for.
    uint32_t fill = kOpaqueWhite;
    // The first fragment decides for the whole selection, by the same test StartProcessing uses to
    // choose the image processor.
    if (HasAlpha(m_fragments.front())) {
        auto view = CreateBackgroundColorSelectionView(qobject_cast<QWidget*>(GetMainWindow()));
        // Cancelling the colour choice leaves the player as it is, with nothing started.
        if (!view || view->exec() != QDialog::Accepted)
            return;
        fill = view->GetColor();
    }
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer())
        renderer->ResetSpin();
    SetSaveEnabled(true);
    RevidovuzClass* form = MainForm();
    // Static is the default when the form or its button is missing.
    StartProcessing(!form || !form->rBtnStatic || form->rBtnStatic->isChecked(), fill);
}

// The count depends on the kind of object and on whether the cut left one piece or several. With
// the settings at 0, a static object gives 120 frames from one piece and 240 from three; a setting
// of 90 for one piece gives 90.
int VexaVideoPlayerDialog::FrameCount(bool isStatic, size_t pieces) const
{
    // Settings not read yet hold 0: the built-in counts stand then.
    const GeneralParams& general = Settings::General();
    const auto orDefault = [](int value, int fallback) { return value > 0 ? value : fallback; };
    if (isStatic)
        return pieces == 1 ? orDefault(general.MinStaticModelFramesCount, 120)
                           : orDefault(general.MaxStaticModelFramesCount, 240);
    return pieces == 1 ? orDefault(general.MinMotionModelFramesCount, 240)
                       : orDefault(general.MaxMotionModelFramesCount, 240);
}

void VexaVideoPlayerDialog::StartProcessing(bool isStatic, uint32_t fillColor)
{
    if (m_session)
        m_session->SetStaticObject(isStatic);
    // Shows its own message; the processing is tried all the same.
    (void)FileUtils::CheckDiskSpace(DataPaths::CacheDir(), kCacheSpaceMb);
    // Read before the player is reset below; the cut and the parameters then work from these
    // copies.
    const int64_t start = m_videoGUI->GetStartFrame();
    const int64_t end = m_videoGUI->GetEndFrame();
    const int rotation = m_videoGUI->GetRotation();
    // Done before the reset, so whatever the bar emits during it no longer switches the Save
    // button.
    DisconnectPlayBar();
    m_videoGUI->Reset();
    ShowProgressPlate(VexaPhrases::Processing(), VexaPhrases::Completed().toLower());

    revidovuz::VideoFragmentSequence sequence(m_fragments);
    sequence.Recompute();
    // The marks count frames across all videos joined end to end, and the cut returns only the
    // pieces inside them. Its sources list says which video each piece came from: if the marks
    // leave out the first of three videos, there are two pieces with sources 1 and 2.
    m_selection = sequence.Cut(start, end);

    revidovuz::VideoProcessingParams params;
    params.fragments = m_selection.fragments;
    params.temporaryStorage = GetStartupObject();
    params.totalFrames = FrameCount(isStatic, m_selection.fragments.size());
    params.mode = rotation;
    // Loop detection is asked for with static objects only.
    params.detectLoop = isStatic;
    params.imageProcessor = vimport::CreateDefaultImageProcessor();
    // OnVideoProcessingCompleteImpl takes a mask source as the sign that this run produced masks,
    // so one left from an earlier run must go.
    m_maskSource.reset();
    m_fillColor = fillColor;
    if (HasAlpha(m_fragments.front()) && m_session) {
        // For transparent videos the default processor is replaced by one that fills the
        // background with the chosen colour and stores the alpha masks in this source, which the
        // completion handler later finishes.
        m_maskSource = vimage::CreateAlphaImportWrapper(m_session->GetTempFolder());
        params.imageProcessor = vimport::CreateFillBackgroundAndSaveAlphaMask(m_maskSource, m_fillColor);
    }
    LogHub::Log(QStringLiteral("VexaVideoPlayerDialog Video Processing Start"), false);
    if (params.fragments.empty() || !m_processing) {
        // Marks that cut nothing would leave the plate up with no run to end it.
        emit SignalVideoProcessingError();
        return;
    }
    m_processing->Start(params);
}

// The processing's listener calls come on its worker; their signals are
// connected queued (OnWindowShown).
void VexaVideoPlayerDialog::OnVideoProcessingProgress(double fraction)
{
    emit SignalVideoProcessingProgress(fraction);
}

void VexaVideoPlayerDialog::OnVideoProcessingComplete()
{
    emit SignalVideoProcessingComplete();
}

void VexaVideoPlayerDialog::OnVideoProcessingError()
{
    emit SignalVideoProcessingError();
}

int VexaVideoPlayerDialog::OnCacheGenerationFailed()
{
    // Without a connection (the screen stopping) the answer stays Stop.
    VideoProcessingAction action = VideoProcessingStop;
    // Points to a local variable on the worker's stack. It is valid only while the worker is
    // blocked in the emit below, so it is set just before and cleared straight after.
    m_cacheAnswer = &action;
    emit SignalCacheGenerationFailed();
    const VideoProcessingAction answer = __atomic_load_n(&action, __ATOMIC_ACQUIRE);
    m_cacheAnswer = nullptr;
    return answer;
}

void VexaVideoPlayerDialog::OnVideoProcessingProgressImpl(double fraction)
{
    LogHub::Progress(float(fraction), nullptr);
}

void VexaVideoPlayerDialog::OnVideoProcessingCompleteImpl()
{
    const uint64_t count = m_processing ? m_processing->GetResultsCount() : 0;
    // Every piece of the cut must have its result. Two pieces with one result count as a failure,
    // and nothing is written to the session.
    if (count == 0 || count != m_selection.fragments.size()) {
        emit SignalVideoProcessingError();
        return;
    }
    Engine()->GetTransform().SetRotation(revidovuz::VideoGUI::RotationDegrees(m_videoGUI->GetRotation()));
    // Set only when the run had transparent videos; the colour used for filling then becomes the
    // session's background too.
    if (m_maskSource) {
        if (m_session) {
            m_session->SetSourceMasks(m_maskSource->Finish());
            m_session->SetBackgroundFillColor(ToRgba(m_fillColor));
            m_session->SetBackgroundColor(ToRgba(m_fillColor));
        }
        m_maskSource.reset();
        m_fillColor = kOpaqueBlack;
    }
    if (m_session) {
        // One record per original video, not per piece. With three videos and sources 1 and 2,
        // result 0 fills record 1, result 1 fills record 2, and record 0 keeps its default values.
        std::vector<vexaformat::VideoFrameInfo> records(m_fragments.size());
        for (uint64_t i = 0; i < count; ++i) {
            const revidovuz::VideoProcessingResult result = m_processing->GetResult(i);
            const uint64_t source = i < m_selection.sources.size() ? m_selection.sources[size_t(i)] : i;
            if (source >= records.size())
                continue;
            vexaformat::VideoFrameInfo& record = records[size_t(source)];
            record.firstFrameIndex = result.firstFrame;
            record.lastFrameIndex = result.lastFrame;
            record.framesOrder.assign(result.chosenFrames.begin(), result.chosenFrames.end());
            record.clockwise = result.flag;
        }
        m_session->SetVideoSettings(std::move(records));
        m_session->SetDetectedClockwise(m_processing->GetResult(0).flag);
        // The session now holds new results, so CheckForSavedModelWhenExit will ask about saving
        // them.
        m_session->SetSessionSaved(false);
        m_session->RecomputeViewParams();
        // Loading and processing have read these streams, so they are put back to the start for
        // whoever reads them next.
        for (const auto& video : m_session->GetVideos())
            if (video)
                video->Seek(0);
    }
    HideProgressPlate();
    LogHub::Log(QStringLiteral("VexaVideoPlayerDialog Video Processing Complete "), false);
    if (m_session)
        m_session->SetCropAspectRatioFlag(2);
    RevidovuzClass* form = MainForm();
    // Motion leads to the shift mode, 14; static, or a form without the button, leads to the crop
    // mode, 13.
    const bool motion = form && form->rBtnMotion && form->rBtnMotion->isChecked();
    emit SignalOpenSession(motion ? kVideoShiftViewMode : kCropViewMode, MakeTransmittedSessionContainer(m_session));
}

void VexaVideoPlayerDialog::SendFailureAnalytics()
{
    // This index counts the pieces of the cut, not the session's videos. With sources 1 and 2,
    // index 0 stands for video 1, hence the lookup below. Without a processing, or with an index
    // outside the selection, nothing is sent.
    const int64_t current = m_processing ? m_processing->GetCurrentVideoIndex() : -1;
    if (current < 0 || uint64_t(current) >= m_selection.fragments.size())
        return;
    const uint64_t source = m_selection.sources[size_t(current)];
    const vvideo::SharedVideoFragment fragment = m_selection.fragments[size_t(current)];
    const std::shared_ptr<vstreams::IFileStream> file = m_session ? m_session->GetVideo(size_t(source)) : nullptr;
    const QString suffix =
        file ? QFileInfo(QString::fromStdString(file->Path())).completeSuffix().toLower() : QString();
    const int64_t size = file ? std::max<int64_t>(0, file->Size()) : 0;
    const vvideo::SharedVideoInfo info = fragment && fragment->video ? fragment->video->GetInfo() : nullptr;
    revidovuz::VideoAnalyticsSender::Send(false, suffix, size, false, info.get(),
                                          revidovuz::VideoAnalyticsSender::Processing);
}

// Reached in three ways: the worker reports an error, the marks cut nothing, or the number of
// results does not match the pieces. All three end with the same message and leave the screen.
void VexaVideoPlayerDialog::OnVideoProcessingErrorImpl()
{
    LogHub::Log(QStringLiteral("Video processing failed"), false);
    const QString address = LinksTable::Instance()->Support();
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>").arg(QStringLiteral("mailto:") + address, address);
    VexaMessageBox box(TranslatorMessage::Tr(QStringLiteral("#videoprocessingerror")).arg(link),
                       qobject_cast<QWidget*>(GetMainWindow()));
    ExecMessageBox(&box);
    // Has to come before leaving, which clears the selection and the processing that the report is
    // read from.
    if (m_analyticsFlag)
        SendFailureAnalytics();
    LeaveAfterCancel();
}

void VexaVideoPlayerDialog::OnCacheGenerationFailedImpl()
{
    VexaMessageBoxCustomButtons box(QString(),
                                    TranslatorMessage::Tr(QStringLiteral("#CacheGenerationFail")).arg(kCacheFailSpaceMb),
                                    QStringLiteral("Retry"), QStringLiteral("Abort"), QString(),
                                    qobject_cast<QWidget*>(GetMainWindow()));
    // A box closed without a button aborts as well.
    const bool retry = ExecMessageBoxButton(&box) == MessageBoxFirstButton;
    // The blocking delivery already orders this write before the worker's
    // read, through a semaphore of Qt's that ThreadSanitizer cannot see; the
    // explicit release and acquire make the hand-over visible to it too.
    __atomic_store_n(m_cacheAnswer, retry ? VideoProcessingRetry : VideoProcessingStop, __ATOMIC_RELEASE);
    // On Retry nothing is taken down: the plate stays up and the worker goes on with the answer.
    if (retry)
        return;
    LogHub::Log(QStringLiteral("Video processing canceled"), false);
    // The worker is still waiting for this answer: deleting the processing
    // here would wait for the worker in turn. Leaving follows once the
    // answer has reached it.
    QMetaObject::invokeMethod(this, [this] { LeaveAfterCancel(); }, Qt::QueuedConnection);
}

// The common end of a failed and an aborted run. The plate is hidden here because closing the
// screen does not do it.
void VexaVideoPlayerDialog::LeaveAfterCancel()
{
    HideProgressPlate();
    m_maskSource.reset();
    m_fillColor = kOpaqueBlack;
    LeaveToMainWindow();
}

void VexaVideoPlayerDialog::StopProcessing()
{
    // The connections go before the worker is waited for. A cache question raised after that finds
    // no receiver and returns at once with Stop; still connected, it would wait for this thread
    // while this thread waits for the worker.
    for (const QMetaObject::Connection& connection : m_processingConnections)
        disconnect(connection);
    m_processingConnections.clear();
    m_processing.reset();
    m_loader.reset();
}

void VexaVideoPlayerDialog::CheckForSavedModelWhenExit()
{
    // Playback may have left Save switched off.
    SetSaveEnabled(true);
    // With no session, or one already saved, there is nothing to lose and the closing is accepted
    // without a question.
    if (!m_session || m_session->IsSessionSaved()) {
        emit SignalAcceptClosing();
        return;
    }
    VexaMessageBoxYesNo box(QStringLiteral("#OrbSave3DViewBeforeExitQuestion"));
    if (!ExecMessageBoxAccepted(&box)) {
        emit SignalAcceptClosing();
        return;
    }
    DisconnectPlayBar();
    if (vexawidgets::PlayBar* bar = m_videoGUI->GetPlayBar())
        bar->ShowPlayButton();
    // The workers are stopped before the first video is rewound and the save is requested, so they
    // no longer read the same streams.
    StopProcessing();
    if (const auto video = m_session->GetVideo(0))
        video->Seek(0);
    // Closing is not accepted on this path; the request to save goes out instead, and the window
    // stays suspended until something else lets it close.
    emit SignalSaveBeforeExit();
}
