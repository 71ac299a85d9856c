/*
 * Runs the crop screen on top of the shared image-processing engine and render widget. Opening
 * stores the session and borrows the render widget; OnAfterOpen then connects the signals needed
 * while open, checks the turning direction, begins the preset edit and loads the aspect ratio. The
 * button handlers change the engine's transform or frame order and redraw the preview. Continue
 * commits and Back discards, and both pass the session on in a signal. OnBeforeClose drops the
 * connections and ends the edit that OnAfterOpen began.
 */
#include "screens/cropview/VexaCropView.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Module/Filtering/Profiles/PresetEditState.h"
#include "Module/Filtering/Profiles/ProfileManager.h"
#include "Module/Filtering/Profiles/Widgets/ProfilesWidget.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/OperatorPrompts/MessageBoxCodes.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/IImageCache.h"
#include "imageprocessing/VexaImgProc/engine/EditingContext.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/EventHandlerSet.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/PreviewRenderer.h"
#include "render/core/IRenderWidget.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderSystem.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"
#include "widgets/style/StyleSheets.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kEditorViewMode = 11;
constexpr int kImageProcRenderMode = 14;
// Bounds for either side of the ratio; LoadAspectRatio replaces a width outside them with 3 and a
// height outside them with 2.
constexpr int kAspectMin = 2;
constexpr int kAspectMax = 16;
constexpr int kAnswerStay = 0x100000;

// These settings are read and written only when CropAspectSource() is 2.
const char* const kUseAspectKey = "CropUseAspectRatio";
const char* const kWidthAspectKey = "CropWidthAspect";
const char* const kHeightAspectKey = "CropHeightAspect";

// The functions here dereference the result directly, so the engine has to exist while this screen
// is in use.
std::shared_ptr<VexaImgProc::ImgProcLib> Engine()
{
    return VexaImgProc::GetImgProcLib();
}

// The screens that hand over a series fresh from a recording or a video.
bool ComesFromCapture(int viewModeId)
{
    return viewModeId == 10 || viewModeId == 33 || viewModeId == 15;
}

QString CheckBoxText()
{
    return TranslatorMessage::Tr(QStringLiteral("#AspectRatioCrop"));
}

// The preview picks up the transform's matrices and draws again.
void ApplyTransform()
{
    // Without a renderer only the redraw is skipped; the change already made to the transform
    // stays in the engine.
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer()) {
        renderer->UpdateViewMatrices();
        renderer->UpdateTexture();
    }
}

} // namespace

VexaCropView::VexaCropView(ModeDialogInfo listeners)
    : IModeSession(std::move(listeners))
{
    m_ui.setupUi(this);
    InitForm();
    ConnectMainWindowButtons();
    // The check box is tied to clicked, which setChecked does not emit. The spin boxes use
    // valueChanged, which setValue does emit, so code that fills them has to block their signals.
    connect(m_ui.chbAspectRatio, &QCheckBox::clicked, this, &VexaCropView::ApplyAspectRatio);
    connect(m_ui.spinAspectWidth, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &VexaCropView::OnAspectValueChanged);
    connect(m_ui.spinAspectHeight, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &VexaCropView::OnAspectValueChanged);
}

// The attached render widget is a child of this page and would be destroyed with it. After Hide or
// CloseSession this call does nothing.
VexaCropView::~VexaCropView()
{
    DetachRenderWidget();
}

void VexaCropView::InitForm()
{
    // The first row gets 82 parts of the height and the second 18, as far as their size limits
    // allow.
    m_ui.verticalLayout->setStretch(0, 82);
    m_ui.verticalLayout->setStretch(1, 18);
    const QSignalBlocker checkBlock(m_ui.chbAspectRatio);
    const QSignalBlocker widthBlock(m_ui.spinAspectWidth);
    const QSignalBlocker heightBlock(m_ui.spinAspectHeight);
    m_ui.chbAspectRatio->setText(CheckBoxText());
    m_ui.chbAspectRatio->setChecked(false);
    m_ui.spinAspectWidth->setValue(3);
    m_ui.spinAspectHeight->setValue(2);

    // Settings not loaded yet read 0: the font keeps its own size then.
    const int textPx = Settings::Sizes().NormalTextPx;
    QFont boxFont(QStringLiteral("Open Sans"));
    boxFont.setWeight(50);
    QFont labelFont(QStringLiteral("Open Sans"));
    labelFont.setWeight(63);
    if (textPx > 0) {
        boxFont.setPixelSize(textPx);
        labelFont.setPixelSize(textPx);
    }
    m_ui.spinAspectWidth->setFont(boxFont);
    m_ui.spinAspectHeight->setFont(boxFont);
    m_ui.chbAspectRatio->setFont(labelFont);
    m_ui.lblX->setFont(labelFont);

    // Grey look and enabled state are set separately, so both have to change together;
    // ApplyAspectRatio does the same.
    SetSpinBoxesGreyed(true);
    m_ui.horizontalLayout_frSpinBoxes->setContentsMargins(10, 11, 0, 0);
    m_ui.spinAspectWidth->setFixedSize(45, 30);
    m_ui.spinAspectHeight->setFixedSize(45, 30);
    m_ui.spinAspectWidth->setEnabled(false);
    m_ui.spinAspectHeight->setEnabled(false);
}

// The buttons belong to the main window's form, not to this view. They are connected once, for the
// view's whole life, unlike the connections in m_openConnections. Without a form nothing is
// connected, and a null button is passed over.
void VexaCropView::ConnectMainWindowButtons()
{
    RevidovuzClass* form = GetUi() ? GetUi()->Form() : nullptr;
    if (!form)
        return;
    const struct
    {
        QToolButton* button;
        void (VexaCropView::*handler)();
    } buttons[] = {
        {form->btnBackCrop, &VexaCropView::OnClickBack},       {form->btnContinueCrop, &VexaCropView::OnContinueClick},
        {form->btnRotateCrop, &VexaCropView::OnRotateClick},   {form->btnReverse, &VexaCropView::OnReverseClick},
        {form->btnHFlip, &VexaCropView::OnClickHorizontalMirror}, {form->btnVFlip, &VexaCropView::OnClickVerticalMirror},
    };
    for (const auto& entry : buttons)
        if (entry.button)
            connect(entry.button, &QToolButton::clicked, this, entry.handler);
}

QWidget* VexaCropView::ViewWidget()
{
    return this;
}

void VexaCropView::Close()
{
    CloseSession();
}

void VexaCropView::SetSession(SharedTransmittedContainer data)
{
    if (auto container = std::dynamic_pointer_cast<mode::TransmittedSessionContainer>(data))
        m_session = std::dynamic_pointer_cast<orbsession::Photo3DSessionHandler>(container->Handler());
}

void VexaCropView::OpenSession(int /*viewId*/, SharedTransmittedContainer data)
{
    SetSession(std::move(data));
    AttachRenderWidget();
}

void VexaCropView::Reshow()
{
    AttachRenderWidget();
}

// Only the render widget is given up; the session stays, so Reshow can carry on with it.
void VexaCropView::Hide()
{
    DetachRenderWidget();
}

// Arms the direction check for the next opening. m_checkedSession is left alone on purpose: it is
// what keeps the same session from being asked about twice.
void VexaCropView::CloseSession()
{
    DetachRenderWidget();
    m_directionCheckPending = true;
    m_session.reset();
}

std::shared_ptr<ISessionHandler> VexaCropView::Session() const
{
    return m_session;
}

void VexaCropView::OnResize()
{
    UpdateOptionsMargins();
}

void VexaCropView::SetEnabledButtons(bool enabled)
{
    m_ui.frRenderWidget->setEnabled(enabled);
}

void VexaCropView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui.retranslateUi(this);
        // Set after retranslateUi, so that the form's own text cannot replace the translated one.
        m_ui.chbAspectRatio->setText(CheckBoxText());
    }
    IModeSession::changeEvent(event);
}

// Takes the shared render widget into this page and switches it to image processing with the crop
// action. The flag makes a repeated call harmless; OpenSession and Reshow both come through here.
void VexaCropView::AttachRenderWidget()
{
    if (!m_ui.frRenderWidget->layout()) {
        auto* layout = new QGridLayout(m_ui.frRenderWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    if (m_renderWidgetAttached)
        return;
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    if (widget) {
        m_ui.frRenderWidget->layout()->addWidget(widget);
        widget->show();
    }
    if (RenderModes* modes = RenderSystem::Instance().GetRenderModes())
        modes->SwitchMode(kImageProcRenderMode);
    if (VexaImgProc::EditingContext* context = Engine()->GetEditingContext())
        context->HandleZoomAction(VexaImgProc::ModeCrop);
    // The flag records that attaching has run, not that a widget exists, so code that relies on it
    // tests the widget as well.
    m_renderWidgetAttached = true;
}

void VexaCropView::DetachRenderWidget()
{
    if (!m_renderWidgetAttached)
        return;
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // Another screen may have taken the widget into its own layout meanwhile; then it is no longer
    // under this frame and must be left there.
    if (widget && m_ui.frRenderWidget->layout() && m_ui.frRenderWidget->isAncestorOf(widget)) {
        m_ui.frRenderWidget->layout()->removeWidget(widget);
        // The render widget belongs to the render system: it leaves the page
        // before the page can go with the main window.
        widget->hide();
        widget->setParent(nullptr);
    }
    m_renderWidgetAttached = false;
}

void VexaCropView::OnAfterOpen()
{
    LogHub::Log(QStringLiteral("VexaCropView mode is shown"), false);
    if (QObject* window = GetMainWindow()) {
        // The window is known here only as a QObject and the connections go by name, so the signal
        // is looked up first.
        if (window->metaObject()->indexOfSignal("AboutToCloseSignal()") >= 0) {
            // Slots run in the order they were connected: closing is suspended before
            // CheckForSavedModelWhenExit puts its question. Swapped, the question would come
            // first.
            m_openConnections.push_back(connect(window, SIGNAL(AboutToCloseSignal()), window, SLOT(SuspendClosing())));
            m_openConnections.push_back(
                connect(window, SIGNAL(AboutToCloseSignal()), this, SLOT(CheckForSavedModelWhenExit())));
        }
    }
    ProfileManager& profiles = ProfileManager::Instance();
    m_openConnections.push_back(
        connect(&profiles, &ProfileManager::SignalDefaultProfileLoaded, this, &VexaCropView::OnDefaultProfileLoaded));
    m_openConnections.push_back(
        connect(&profiles, &ProfileManager::SignalProfileChanged, this, &VexaCropView::OnProfileChanged));

    // An expired weak pointer locks to null, so the test for m_session keeps "no session" from
    // counting as already checked.
    const bool checkedAlready = m_session && m_session == m_checkedSession.lock();
    if (ComesFromCapture(GetPreviousViewModeId()) && m_directionCheckPending) {
        if (m_session && !checkedAlready)
            CheckRotationDirection();
        // Cleared even when no check ran, so hiding and reshowing does not bring the question up;
        // CloseSession sets it again.
        m_directionCheckPending = false;
    }
    // A reversal the check made is no edit of this screen.
    m_reversed = false;
    if (VexaImgProc::PreviewRenderer* renderer = Engine()->GetPreviewRenderer())
        renderer->Refresh();
    PresetEditState::Instance().Begin();

    SetSpinBoxesGreyed(true);
    {
        const QSignalBlocker block(m_ui.chbAspectRatio);
        m_ui.chbAspectRatio->setChecked(false);
    }
    // Loading fills the controls, applying sends them to the engine. The other way round, the
    // unchecked box would overwrite the engine's ratio before it was read.
    LoadAspectRatio();
    ApplyAspectRatio();
    UpdateOptionsMargins();
}

void VexaCropView::OnBeforeClose()
{
    LogHub::Log(QStringLiteral("VexaCropView mode is closed or hidden"), false);
    // The view can be opened many times. Connections left in place would add up, and each slot
    // would run once per earlier opening.
    for (const QMetaObject::Connection& connection : m_openConnections)
        disconnect(connection);
    m_openConnections.clear();
    PresetEditState::Instance().End();
    if (CropAspectSource() == 2)
        SaveAspectRatio();
}

// Compares the detected direction with the chosen one; the caller makes sure that m_session is
// set. Detected clockwise but counter-clockwise chosen: "yes" keeps the order, "no" reverses it.
// Detected counter-clockwise but clockwise chosen: "yes" reverses, "no" keeps. So the frames are
// reversed exactly when the answer differs from the detected flag.
void VexaCropView::CheckRotationDirection()
{
    // Remembered before the question is put, so the session counts as checked whatever the answer
    // is.
    m_checkedSession = m_session;
    const bool detected = m_session->GetDetectedClockwise();
    const bool chosen = UserSettings::Instance()->GetBool(QStringLiteral("ClockwiseRotation"), true);
    if (detected != chosen) {
        VexaMessageBoxYesNo box(QString(), detected ? QStringLiteral("ClockwiseQuestion")
                                                    : QStringLiteral("NotClockwiseQuestion"));
        const bool yes = ExecMessageBoxAccepted(&box);
        // "Clockwise" asks whether to skip the reversal, "not clockwise"
        // whether to make it.
        if (yes != detected) {
            OnReverseClick();
            // The two flags differ in this branch, so the inverted detected value equals the
            // chosen one, and a later comparison finds them in agreement.
            m_session->SetDetectedClockwise(!detected);
        }
    } else if (!chosen) {
        // Counter-clockwise chosen and turned: the series plays the other way.
        OnReverseClick();
    }
    m_directionCheckPending = false;
}

// Tells LoadAspectRatio where to look: 2 means the user settings, 0 and 1 the engine's current
// transform, and any other value a fixed 3:2 with the ratio switched off. Without a session it is
// 0.
int VexaCropView::CropAspectSource() const
{
    return m_session ? m_session->GetCropAspectRatioFlag() : 0;
}

void VexaCropView::LoadAspectRatio()
{
    const VexaImgProc::TransformState& state = Engine()->GetTransform().Current();
    bool use = state.useCropAspect;
    int width = state.cropAspectWidth;
    int height = state.cropAspectHeight;
    const int source = CropAspectSource();
    if (source == 2) {
        UserSettings* settings = UserSettings::Instance();
        // The default 0 lies below kAspectMin, so a setting that was never saved ends up as 3:2
        // through the range check.
        width = settings->GetInt(QLatin1String(kWidthAspectKey), 0);
        height = settings->GetInt(QLatin1String(kHeightAspectKey), 0);
        use = settings->GetBool(QLatin1String(kUseAspectKey), false);
    } else if (source < 0 || source > 2) {
        use = false;
        width = 3;
        height = 2;
    }
    // Each side is checked on its own: a stored 20:9 becomes 3:9, not 3:2.
    if (width < kAspectMin || width > kAspectMax)
        width = 3;
    if (height < kAspectMin || height > kAspectMax)
        height = 2;
    // Unblocked, setValue would run OnAspectValueChanged, which switches the ratio on in the
    // engine whatever the check box says.
    const QSignalBlocker checkBlock(m_ui.chbAspectRatio);
    const QSignalBlocker widthBlock(m_ui.spinAspectWidth);
    const QSignalBlocker heightBlock(m_ui.spinAspectHeight);
    m_ui.chbAspectRatio->setChecked(use);
    m_ui.spinAspectWidth->setValue(width);
    m_ui.spinAspectHeight->setValue(height);
    m_ui.spinAspectWidth->setEnabled(use);
    m_ui.spinAspectHeight->setEnabled(use);
}

void VexaCropView::SetSpinBoxesGreyed(bool greyed)
{
    const QString sheet = greyed ? ShadedSpinBoxStyleSheet() : SpinBoxStyleSheet();
    m_ui.spinAspectWidth->setStyleSheet(sheet);
    m_ui.spinAspectHeight->setStyleSheet(sheet);
}

// Makes the controls the source of truth: their state decides the enabling, the grey look and the
// engine's ratio. Width and height are sent even with the ratio off.
void VexaCropView::ApplyAspectRatio()
{
    const int width = m_ui.spinAspectWidth->value();
    const int height = m_ui.spinAspectHeight->value();
    const bool use = m_ui.chbAspectRatio->isChecked();
    m_ui.spinAspectWidth->setEnabled(use);
    m_ui.spinAspectHeight->setEnabled(use);
    SetSpinBoxesGreyed(!use);
    Engine()->GetTransform().SetCropAspect(use, width, height);
    ApplyTransform();
}

// Passes true without asking the check box: the spin boxes accept input only while it is checked,
// and changes made by code are signal-blocked.
void VexaCropView::OnAspectValueChanged()
{
    Engine()->GetTransform().SetCropAspect(true, m_ui.spinAspectWidth->value(), m_ui.spinAspectHeight->value());
    ApplyTransform();
}

void VexaCropView::SaveAspectRatio()
{
    UserSettings* settings = UserSettings::Instance();
    settings->SetValue(QLatin1String(kUseAspectKey), m_ui.chbAspectRatio->isChecked());
    settings->SetValue(QLatin1String(kWidthAspectKey), m_ui.spinAspectWidth->value());
    settings->SetValue(QLatin1String(kHeightAspectKey), m_ui.spinAspectHeight->value());
}

// A quarter turn swaps the sides of the ratio, so 3:2 becomes 2:3 in the controls and, through
// SwapCropAspect, in the engine. The signals are blocked because the half-done swap, 2:2, would
// otherwise reach the engine and switch the ratio on.
void VexaCropView::OnRotateClick()
{
    {
        const QSignalBlocker widthBlock(m_ui.spinAspectWidth);
        const QSignalBlocker heightBlock(m_ui.spinAspectHeight);
        const int width = m_ui.spinAspectWidth->value();
        m_ui.spinAspectWidth->setValue(m_ui.spinAspectHeight->value());
        m_ui.spinAspectHeight->setValue(width);
    }
    VexaImgProc::ImageTransform& transform = Engine()->GetTransform();
    transform.SwapCropAspect();
    // No wrapping is done here: from 90 the new value is 0, from 0 it is -90.
    transform.SetRotation(transform.Current().rotation - 90);
    ApplyTransform();
}

void VexaCropView::OnReverseClick()
{
    // Two reversals cancel out, so the flag tells whether the order differs from the one at
    // opening; OnClickBack relies on that.
    m_reversed = !m_reversed;
    const auto engine = Engine();
    engine->Caches().ReverseFrames();
    // The photo on screen stays: display index k of the old order is n - k
    // of the new one, the first frame keeping its place.
    const auto preview = engine->Caches().GetCache(VexaImgProc::PreviewImages);
    const int count = preview ? static_cast<int>(preview->Count()) : 0;
    VexaImgProc::PreviewRenderer* renderer = engine->GetPreviewRenderer();
    VexaImgProc::EventHandlerSet* handlers = engine->GetHandlers();
    if (count > 0 && renderer && handlers && handlers->GetImageView()) {
        const int shown = std::max(renderer->CurrentIndex(), 0);
        // With 36 photos, number 5 moves to 36 - 5 = 31. The modulo handles the first one: 36 - 0
        // would be past the end and becomes 0.
        handlers->GetImageView()->SetFrame((count - shown) % count);
    }
    ApplyTransform();
}

// Toggles the mirror and the frame order together, so a second click restores both. The reversal
// also counts as an edit in m_reversed.
void VexaCropView::OnClickHorizontalMirror()
{
    VexaImgProc::ImageTransform& transform = Engine()->GetTransform();
    transform.SetMirror(transform.Current().mirror == 0);
    ApplyTransform();
    // A mirrored turn runs the other way.
    OnReverseClick();
}

void VexaCropView::OnClickVerticalMirror()
{
    VexaImgProc::ImageTransform& transform = Engine()->GetTransform();
    transform.SetUpsideDown(transform.Current().upsideDown == 0);
    ApplyTransform();
}

SharedTransmittedContainer VexaCropView::SessionContainer() const
{
    return MakeTransmittedSessionContainer(m_session);
}

// The render widget is shared and keeps its cursor, so the crop cursor is reset before another
// screen takes the widget over.
void VexaCropView::SetArrowCursor()
{
    if (VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget())
        widget->setCursor(Qt::ArrowCursor);
}

// Commits first, because the next screen receives the session through the emitted signal. The
// session is marked unsaved only if the commit stored a transform or the profile changed.
void VexaCropView::OnContinueClick()
{
    SetArrowCursor();
    PresetEditState& edit = PresetEditState::Instance();
    const CommittedEdits done = edit.CommitEdits(m_reversed ? 1 : 0);
    if ((done.transformSaved || edit.ProfileChanged()) && m_session)
        m_session->SetSessionSaved(false);
    // A player that led here gets the session back; from anywhere else the editor opens.
    if (IsShowViewModeId(GetPreviousViewModeId()))
        emit SignalOpenPreviousSession(SessionContainer());
    else
        emit SignalOpenSession(kEditorViewMode, SessionContainer());
}

// Asks only if something was changed. "Yes" takes the same path as Continue, "No" discards, and
// any other answer leaves the screen open with the edits intact.
void VexaCropView::OnClickBack()
{
    // The ratio is saved from the controls before the question, so it is kept in the settings even
    // when the edits are discarded or the user stays.
    if (CropAspectSource() == 2)
        SaveAspectRatio();
    PresetEditState& edit = PresetEditState::Instance();
    if (HasProcessingChanges() || m_reversed || edit.ProfileChanged()) {
        const int answer = AskLeaveEditorQuestion(IsShowViewModeId(GetPreviousViewModeId()));
        if (answer == MessageBoxYes) {
            OnContinueClick();
            return;
        }
        if (answer != MessageBoxNo)
            return;
    }
    auto* window = qobject_cast<QWidget*>(GetMainWindow());
    edit.DiscardAndRestore(window ? window->findChild<ProfilesWidget*>() : nullptr);
    // The committed transform does not hold the frame order: a reversal made
    // here is undone here.
    if (m_reversed)
        OnReverseClick();
    SetArrowCursor();
    emit SignalOpenPreviousSession(SessionContainer());
}

// A profile switch during the edit turns the aspect ratio off. The numbers in the spin boxes stay
// and go to the engine with the ratio disabled.
void VexaCropView::SetCurrentProfileOfEdit()
{
    PresetEditState::Instance().NoteProfileChange();
    SetSpinBoxesGreyed(true);
    {
        const QSignalBlocker block(m_ui.chbAspectRatio);
        m_ui.chbAspectRatio->setChecked(false);
    }
    ApplyAspectRatio();
}

void VexaCropView::OnDefaultProfileLoaded()
{
    if (m_session) {
        // Override cursors are stacked, so each set needs its restore, here straight after the
        // reload.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool reloaded = m_session->ReloadDefaultSettings();
        QApplication::restoreOverrideCursor();
        if (!reloaded && !m_session->GetSessionPath().isEmpty())
            LogHub::Log(QStringLiteral("Can't reload default settings (maybe because it's <video only> session)"),
                        false);
    }
    SetCurrentProfileOfEdit();
}

void VexaCropView::OnProfileChanged()
{
    SetCurrentProfileOfEdit();
}

// Answers the window's attempt to close. With no processing changes and a saved session, or none,
// closing is accepted at once. "No" accepts it without saving. "Yes" stores the transform first
// and then asks for the save; closing is not accepted from here in that case.
void VexaCropView::CheckForSavedModelWhenExit()
{
    if (!HasProcessingChanges() && (!m_session || m_session->IsSessionSaved())) {
        emit SignalAcceptClosing();
        return;
    }
    VexaMessageBoxYesNo box(QStringLiteral("#OrbSave3DViewBeforeExitQuestion"));
    if (ExecMessageBoxAccepted(&box)) {
        const auto engine = Engine();
        engine->GetTransform().SaveState();
        engine->SetFullfilled(true);
        emit SignalSaveBeforeExit();
    } else {
        emit SignalAcceptClosing();
    }
}

void VexaCropView::UpdateOptionsMargins()
{
    // The options row starts under the photo's left edge.
    int left = 10;
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    const VexaImgProc::ImageTransform& transform = Engine()->GetTransform();
    if (m_renderWidgetAttached && widget && transform.HasValidSizes()) {
        // The unit square stands for the whole picture. If its left edge lands at 120 the row
        // starts at 120; if it lies at -40, outside the widget, the margin is 0, since a negative
        // one would push the row out.
        const QRect picture = transform.NormalizedToWidgetRect(QRectF(0.0, 0.0, 1.0, 1.0));
        left = std::max(0, picture.left());
    }
    m_ui.horizontalLayout_frSpinBoxes->setContentsMargins(left, 11, 0, 0);
    m_ui.spacerAfterCheckBox->changeSize(9, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A layout does not notice changeSize on its spacer by itself; without this the new width
    // would not take effect.
    m_ui.horizontalLayout_frSpinBoxes->invalidate();
}
