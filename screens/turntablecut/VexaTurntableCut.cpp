/*
 * Lets the operator choose a height with a slider, cut the scan's mesh there, and save, undo or
 * leave the cut. Open takes the scan and its options from TurntableCutData and shows the uncut
 * mesh; OnAfterOpen then puts the slider and the cut plane at the saved height. A cut changes only
 * the fusion's mesh until Save writes its height to the options, and Close recuts the mesh at the
 * height found there. m_totalShift holds the total height in whole millimetres, while the fusion
 * and the options use metres. m_sliderAbsolute tells whether the slider shows that total or a step
 * on top of it.
 */
#include "screens/turntablecut/VexaTurntableCut.h"

#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "render/core/IRenderWidget.h"
#include "render/meshresources/MeshRenderResources.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "screens/turntablecut/cutdata/TurntableCutData.h"
#include "screens/turntablecut/cutshift/SavedTurntableCutShift.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVector3D>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScene = 0;
constexpr int kMeshRenderMode = 10;
constexpr int kMeshResultViewMode = 8;
constexpr int kOrderPrintingResultKind = 1;
constexpr int kPrintViewMode = 31;

RenderModes* Modes()
{
    return RenderSystem::Instance().GetRenderModes();
}

float Metres(int millimetres)
{
    // Dividing by a double keeps the fraction: 20 gives 0.02, where whole-number division would
    // give 0.
    return static_cast<float>(millimetres / 1000.0);
}

// Whole millimetres, truncated, of a length in metres. A float in metres
// rarely holds a whole millimetre exactly (0.02f is 0.0199999995): a plain
// truncation would read a saved 20 mm back as 19, and every save after an
// open would lower the scan's cut by another millimetre.
int Millimetres(double metres)
{
    // The added thousandth of a millimetre lifts 19.9999995 over 20, while a real 19.9 still
    // becomes 19.
    return static_cast<int>(std::floor(metres * 1000.0 + 1e-3));
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget)
        widget->setVisible(shown);
}

void LogForUser(const QString& text)
{
    LogHub::Log(TranslatorError::Tr(QStringLiteral("ERROR")) + QStringLiteral(": ") + TranslatorError::Tr(text), true);
}

} // namespace

// Hears the scan's fusion while the screen is open. The cut runs on the GUI
// thread and needs none of the fusion's events: the listener only proves
// that the screen is still there.
class VexaTurntableCut::OrbFusionListener : public IOrbFusionListener
{
public:
    explicit OrbFusionListener(std::weak_ptr<VexaTurntableCut> screen) : m_screen(std::move(screen)) {}
    void OnFusionEvent(int) override { (void)m_screen.lock(); }

private:
    // A weak pointer, because the screen owns this listener: a shared one would form a cycle and
    // keep the screen alive for good.
    std::weak_ptr<VexaTurntableCut> m_screen;
};

VexaTurntableCut::VexaTurntableCut(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_plateScope(MakeProgressPlateScope())
{
    m_ui.setupUi(this);
    ConnectSignals();
}

VexaTurntableCut::~VexaTurntableCut()
{
    // The fusion holds a plain pointer to the listener, and the page would delete the render
    // widget as its child, so both ties are cut before the members go. Doing this again after
    // Close has no effect.
    DetachFusionListener();
    TakeOutRenderWidget();
}

RevidovuzClass* VexaTurntableCut::MainForm() const
{
    return GetUi() ? GetUi()->Form() : nullptr;
}

void VexaTurntableCut::ConnectSignals()
{
    connect(m_ui.btnCut, &QPushButton::clicked, this, &VexaTurntableCut::OnClickCut);
    // sliderMoved comes from the operator's dragging, not from a setValue in code while the handle
    // is at rest. Code that sets the slider therefore updates the plane and the title itself.
    connect(m_ui.sliderShift, &QSlider::sliderMoved, this, &VexaTurntableCut::OnSliderMoved);
    connect(m_ui.btnSaveCutParams, &QPushButton::clicked, this, &VexaTurntableCut::OnClickSaveParams);
    RevidovuzClass* form = MainForm();
    if (!form)
        return;
    if (form->btnSaveCut)
        connect(form->btnSaveCut, &QToolButton::clicked, this, &VexaTurntableCut::OnClickSave);
    if (form->btnUndo)
        connect(form->btnUndo, &QToolButton::clicked, this, &VexaTurntableCut::OnClickUndo);
    if (form->btnTurntableCutBack) {
        // OnClickBack runs first, so the question about an unsaved cut is answered before the
        // signal asks for the previous view.
        connect(form->btnTurntableCutBack, &QToolButton::clicked, this, [this] {
            OnClickBack();
            emit SignalOpenPreviousViewMode();
        });
    }
}

QWidget* VexaTurntableCut::ViewWidget()
{
    return m_ui.mainWidget;
}

// The container is not used. LoadCutData must come first, as it sets the fusion that
// RestoreUncutMesh works on.
void VexaTurntableCut::Open(SharedTransmittedContainer)
{
    LoadCutData();
    RestoreUncutMesh();
}

void VexaTurntableCut::OnAfterOpen()
{
    m_ui.sliderShift->setValue(m_totalShift);
    if (RenderModes* modes = Modes())
        modes->GetMeshMode().SetCutPlaneHeight(Metres(m_totalShift), kScene);
    UpdateShiftTitle(m_totalShift);
    // Attaching needs a shared pointer that already owns the screen, so it could not be done in
    // the constructor.
    AttachFusionListener();
}

void VexaTurntableCut::Close()
{
    if (m_fusion) {
        // The scan keeps the cut saved last; an unsaved cut goes (only Back
        // asks about it first).
        m_fusion->RecutMesh(m_options ? m_options->CutHeight : 0.0f);
        // Called for its side effect: it points the mesh operations at the recut mesh and renews
        // the bounding box.
        MeshHeightMm();
    }
    if (RenderModes* modes = Modes())
        modes->GetMeshMode().SetMarkerBVisible(false, kScene);
    TakeOutRenderWidget();
    if (RevidovuzClass* form = MainForm())
        SetShown(form->barTurntableCut, false);
    // This needs m_fusion, so the fusion is released only at the end.
    DetachFusionListener();
    m_preset = nullptr;
    m_options = nullptr;
    m_totalShift = 0;
    m_saved = true;
    m_sliderAbsolute = true;
    m_fusion.reset();
}

void VexaTurntableCut::OnResize()
{
    UpdateSliderRange();
    m_ui.sliderShift->setValue(0);
    RevidovuzClass* form = MainForm();
    if (form)
        SetShown(form->btnSaveCutParams, false);
    // Lets pending layout events run, so that the left panel's width is current when it is read
    // below.
    QCoreApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The screen takes what the left panel leaves: 1920 by 1080 with a panel of 300 gives 1620
        // by 1080.
        const int left = form && form->leftScroll ? form->leftScroll->width() : 0;
        resize(screen->size().width() - left, screen->size().height());
    }
}

void VexaTurntableCut::SetEnabledButtons(bool enabled)
{
    m_ui.btnCut->setEnabled(enabled);
    m_ui.sliderShift->setEnabled(enabled);
    if (RevidovuzClass* form = MainForm())
        if (form->barTurntableCut)
            form->barTurntableCut->setEnabled(enabled);
}

bool VexaTurntableCut::HoldsSwitch(int)
{
    return false;
}

void VexaTurntableCut::changeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange) {
        m_ui.retranslateUi(this);
        // retranslateUi puts the form's own title back on the group box, so the millimetres are
        // written into it again.
        if (m_fusion)
            UpdateShiftTitle(m_ui.sliderShift->value());
    }
    IModeDialog::changeEvent(event);
}

// ---- Opening ----

void VexaTurntableCut::LoadCutData()
{
    const TurntableCutData& data = TurntableCutData::Instance();
    m_fusion = data.fusion;
    m_options = data.options;
    m_preset = m_options ? m_options->GetPreset() : nullptr;
    if (!m_fusion)
        LogHub::Log(QStringLiteral("Turntable cut: opened without a scan"), false);
    m_totalShift = m_options ? Millimetres(m_options->CutHeight) : 0;
    // A total above the limit can only come from the options, so m_options is not null here. The
    // lowered height is written back as well, or Close would recut at the old one.
    if (m_totalShift > kMaxShiftMm) {
        m_totalShift = kMaxShiftMm;
        m_options->CutHeight = Metres(kMaxShiftMm);
    }
    UpdateSliderRange();
    m_ui.sliderShift->setValue(0);
    if (RevidovuzClass* form = MainForm())
        SetShown(form->btnSaveCutParams, false);
    EmbedRenderWidget();
}

// Shows the whole mesh again but leaves m_totalShift alone, so OnAfterOpen and OnClickUndo can
// still place the plane at the last height.
void VexaTurntableCut::RestoreUncutMesh()
{
    if (!m_fusion)
        return;
    m_fusion->RecutMesh(0.0f);
    ShowCutResult();
    FitCutPlane();
    if (RenderModes* modes = Modes()) {
        MeshMode& mesh = modes->GetMeshMode();
        mesh.SetInfoFlag(false);
        mesh.SetVisible(true, kScene);
        mesh.SetSolid(true, kScene);
        mesh.SetWireframe(false, kScene);
        mesh.SetModelRotation(0.0f, kScene);
        mesh.SetMarkerAVisible(false, kScene);
        mesh.SetHelperVisible(false, kScene);
        mesh.SetVisible(true, kScene);
        modes->SwitchMode(kMeshRenderMode);
    }
}

void VexaTurntableCut::EmbedRenderWidget()
{
    if (!m_ui.outputFrame->layout()) {
        auto* layout = new QGridLayout(m_ui.outputFrame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // The render system has one render widget, which the layout takes over as a child of the page.
    // The flag keeps a second call from adding it again.
    if (m_renderWidgetEmbedded || !widget)
        return;
    m_ui.outputFrame->layout()->addWidget(widget);
    widget->show();
    m_renderWidgetEmbedded = true;
}

void VexaTurntableCut::TakeOutRenderWidget()
{
    VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
    // The widget is taken out only while it is inside this page; if it has moved elsewhere since,
    // it stays where it is.
    if (widget && m_ui.outputFrame->layout() && m_ui.outputFrame->isAncestorOf(widget)) {
        m_ui.outputFrame->layout()->removeWidget(widget);
        // The render widget belongs to the render system: it leaves the page
        // before the page can go with the main window.
        widget->hide();
        widget->setParent(nullptr);
    }
    m_renderWidgetEmbedded = false;
}

void VexaTurntableCut::AttachFusionListener()
{
    std::shared_ptr<VexaTurntableCut> self = weak_from_this().lock();
    if (!self) {
        LogHub::Log(QStringLiteral("Turntable cut: the screen is not held by a shared pointer; no fusion listener"),
                    false);
        return;
    }
    // Removes an earlier listener first, so the screen never has two registered with the fusion.
    DetachFusionListener();
    if (!m_fusion)
        return;
    m_listener = std::make_unique<OrbFusionListener>(self);
    m_fusion->AddListener(m_listener.get());
}

void VexaTurntableCut::DetachFusionListener()
{
    // The listener is removed from the fusion before it is deleted, as the fusion has only its
    // plain pointer.
    if (m_fusion && m_listener)
        m_fusion->RemoveListener(m_listener.get());
    // RemoveListener has waited for an event under way.
    m_listener.reset();
}

// ---- The view ----

int VexaTurntableCut::MeshHeightMm() const
{
    if (!m_fusion)
        return 0;
    // Although the method is const, it changes the fusion's mesh operations: they get the current
    // mesh and a fresh bounding box. FitCutPlane, Close and OnClickCut call it for that and ignore
    // the height.
    OrbMeshOperations& ops = m_fusion->GetMeshOps();
    ops.SetMesh(m_fusion->GetMesh());
    ops.UpdateBoundingBox();
    return Millimetres(ops.GetBoxSize().y);
}

void VexaTurntableCut::UpdateSliderRange()
{
    const int height = std::max(MeshHeightMm(), 0);
    // An absolute slider runs to the mesh height or the limit, whichever is less; a relative one
    // runs over what the limit leaves. Were the limit 100, a total of 30 on a mesh 250 high would
    // give 0 to 70. Without a scan the range is 0 to 0.
    const int maximum = m_sliderAbsolute ? std::min(height, kMaxShiftMm) : std::min(kMaxShiftMm - m_totalShift, height);
    m_ui.sliderShift->setRange(0, std::max(maximum, 0));
}

void VexaTurntableCut::UpdateShiftTitle(int millimetres)
{
    m_ui.grbShift->setTitle(tr("Shift [%1 mm]").arg(millimetres));
}

void VexaTurntableCut::ShowCutResult()
{
    RenderModes* modes = Modes();
    if (!m_fusion || !modes)
        return;
    MeshMode& mesh = modes->GetMeshMode();
    std::shared_ptr<VexaRender::MeshRenderResources> resources;
    if (VexaRender::RenderManager* manager = RenderSystem::Instance().Manager()) {
        // New resources are built from the fusion's present mesh each time, so this has to run
        // after a recut for the picture to change. Without a render manager the mode gets a null
        // mesh.
        resources = std::make_shared<VexaRender::MeshRenderResources>(manager);
        resources->LoadFusion(m_fusion.get(), m_preset ? m_preset->ResizeTextureFactorAtRender : 0);
    }
    mesh.SetMesh(resources);
    const std::shared_ptr<const Preset>& preset = m_fusion->GetPreset();
    mesh.SetCameraAngles(preset ? preset->ViewControlsStartYaw : 0.0f, preset ? preset->ViewControlsStartPitch : 0.0f);
    m_fusion->GetMeshOps().SetMesh(m_fusion->GetMesh());
}

void VexaTurntableCut::FitCutPlane()
{
    RenderModes* modes = Modes();
    if (!m_fusion || !modes)
        return;
    // Renews the bounding box, which the extent and centre below are read from.
    MeshHeightMm();
    const OrbMeshOperations& ops = m_fusion->GetMeshOps();
    const vmesh::Float3 extent = ops.GetBoxSize();
    const vmesh::Float3 centre = ops.GetBoxCentre();
    const int previous = GetPreviousViewModeId();
    const bool printScale =
        previous == kPrintViewMode || (previous == kMeshResultViewMode && ResultKind() == kOrderPrintingResultKind);
    // The smaller divisor makes the part taken from the widget ten times larger: 500 mm gives 0.35
    // with 1000 and 3.5 with 100.
    const double divisor = printScale ? 100.0 : 1000.0;
    double widthMm = 0.0;
    double heightMm = 0.0;
    if (VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget()) {
        widthMm = widget->widthMM();
        heightMm = widget->heightMM();
    }
    const float w = std::max(static_cast<float>(widthMm / divisor * 0.7), extent.x);
    const float v = std::max(static_cast<float>(heightMm / divisor * 0.7), extent.z);
    // The plane is a square with the longest side of all. A widget of 500 by 300 mm at divisor
    // 1000 gives 0.35 and 0.21; a mesh 0.4 by 0.3 raises these to 0.4 and 0.3, so the side is 0.4.
    // Without a widget the mesh alone decides.
    const float s = std::max(w, v);
    MeshMode& mesh = modes->GetMeshMode();
    mesh.SetCutPlane(QVector3D(s, extent.y, s), QVector3D(centre.x, 0.0f, -centre.z), kScene);
    mesh.SetMarkerBVisible(true, kScene);
}

// ---- The operator's actions ----

void VexaTurntableCut::OnSliderMoved(int value)
{
    // Only the plane and the title follow the slider; the mesh stays as it is until Cut.
    if (RenderModes* modes = Modes())
        modes->GetMeshMode().SetCutPlaneHeight(Metres(value), kScene);
    UpdateShiftTitle(value);
}

void VexaTurntableCut::OnClickCut()
{
    if (!m_fusion)
        return;
    if (!m_fusion->HasMesh()) {
        LogForUser(QStringLiteral(
            "You have to rebuild your model once to create missing data essential for this option (old file format)"));
        return;
    }
    // RecutMesh takes the total height, not the step. A first cut at 20 makes the slider relative,
    // and a second one with the slider at 5 then cuts at 25.
    const int total = m_sliderAbsolute ? m_ui.sliderShift->value() : m_totalShift + m_ui.sliderShift->value();
    ShowProgressPlate(QStringLiteral("#Processing"), QStringLiteral("#Completed").toLower());
    RenderModes* modes = Modes();
    if (modes)
        modes->GetMeshMode().SetMarkerBVisible(false, kScene);
    if (!m_fusion->RecutMesh(Metres(total))) {
        // Nothing would be left of the mesh: the fusion kept the mesh it
        // had, and so does the screen, with its total and its slider.
        LogHub::Log(QStringLiteral("Turntable cut: a cut at %1 mm leaves no mesh; nothing was cut").arg(total), false);
        // Shows the plane again, which was hidden before the attempt.
        FitCutPlane();
        HideProgressPlate();
        return;
    }
    // The state changes only after the cut has succeeded, and before UpdateSliderRange, which
    // works out the new range from the total and the slider's mode.
    m_saved = false;
    m_totalShift = total;
    m_sliderAbsolute = false;
    MeshHeightMm();
    if (modes && m_preset && m_preset->TextureMesh != 0)
        modes->GetMeshMode().SetTextured(true, kScene);
    ShowCutResult();
    UpdateSliderRange();
    m_ui.sliderShift->setValue(0);
    UpdateShiftTitle(0);
    if (modes)
        modes->GetMeshMode().SetMarkerBVisible(false, kScene);
    FitCutPlane();
    HideProgressPlate();
}

// Shows the uncut mesh with the slider at the last total, so pressing Cut at once repeats that
// cut. The saved height and m_saved are not touched.
void VexaTurntableCut::OnClickUndo()
{
    if (!m_fusion)
        return;
    RestoreUncutMesh();
    m_sliderAbsolute = true;
    // The range has to grow before the value is set, as Qt limits the value to the range. With a
    // relative range ending at 10, a total of 25 would become 10.
    UpdateSliderRange();
    m_ui.sliderShift->setValue(m_totalShift);
    if (RenderModes* modes = Modes())
        modes->GetMeshMode().SetCutPlaneHeight(Metres(m_totalShift), kScene);
    UpdateShiftTitle(m_totalShift);
}

void VexaTurntableCut::OnClickSave()
{
    // Only the height is stored; the mesh itself is recut from it in Close.
    if (m_options)
        m_options->CutHeight = Metres(m_totalShift);
    m_saved = true;
}

void VexaTurntableCut::OnClickBack()
{
    if (m_saved)
        return;
    VexaMessageBoxYesNo question(QStringLiteral("#MeshSaveQuestion"));
    // On any other answer the options keep the old height, and Close returns the mesh to it.
    if (ExecMessageBoxAccepted(&question))
        OnClickSave();
}

void VexaTurntableCut::OnClickSaveParams()
{
    // Takes the height the slider points at, whether or not it has been cut: 25 for a relative
    // slider at 5 over a total of 20. It goes to the separately saved shift, so the scan's options
    // and m_saved stay as they are.
    const int total = m_ui.sliderShift->value() + (m_sliderAbsolute ? 0 : m_totalShift);
    SetSavedTurntableCutShift(Metres(total));
}
