/*
 * Drives the widgets of a mesh result screen: the 3D view, the share row, the banner, the progress
 * plate and the tool buttons of the main form. The data-processing part, reached through the
 * owner, supplies the mesh, the start angles and several flags; UpdateView passes them to the view
 * and then applies the checkable buttons, which hold the display state. Init has to run before
 * InitView, because it sets the screen and forms used there, and CreateView has to run before it
 * for a view to be attached. Widgets are looked up by name, and one that is missing is skipped.
 */
#include "screens/showmesh/viewbehavior/BehaviorShowMeshViewImpl.h"

#include "Sources/Mesh/TextureAtlas/TexturedMesh.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "screens/showmesh/behavior/IBehaviorShowMesh.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshDataProcessing.h"
#include "screens/showmesh/shareinteraction/ShowMeshAndShareInteraction.h"
#include "screens/showmesh/views/IVexaView.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMetaObject>
#include <QWidget>

BehaviorShowMeshViewImpl::BehaviorShowMeshViewImpl()
    : m_progressPlate(MakeProgressPlateScope())
{
}

BehaviorShowMeshViewImpl::~BehaviorShowMeshViewImpl()
{
    // Released by hand so that the order does not hang on how the members are declared: the share
    // keeps a pointer to m_shareRow and has to go while that still exists.
    m_progressPlate.reset();
    m_share.reset();
    m_view.reset();
    m_form.clear();
}

void BehaviorShowMeshViewImpl::SetOwner(IBehaviorShowMesh* owner) { m_owner = owner; }

void BehaviorShowMeshViewImpl::Init(QObject* screen, QWidget* form, QWidget* mainForm)
{
    m_form = form;
    m_mainForm = mainForm;
    // The row holds plain pointers into this form, found once here. Another form needs another
    // Init before a share is made for it.
    m_shareRow = ShareRowWidgets::Find(form);
    BindToolButtons();
    m_screen = screen;
}

void BehaviorShowMeshViewImpl::CreateView()
{
    IBehaviorShowMeshDataProcessing* processing = Processing();
    const float rotation = processing ? processing->GetModelRotation() : 0.0f;
    std::unique_ptr<IVexaView> view = CreateMeshView(rotation);
    // The old view leaves the layout before the new one is attached.
    m_view = std::move(view);
    // Only the stored number is reset here; ApplyProcessingState runs with the next
    // SetProcessingState or SetControlsEnabled.
    m_processingState = 0;
}

void BehaviorShowMeshViewImpl::InitView()
{
    if (m_view)
        m_view->Attach(m_screen, FormLayout("mainLayout"));
    CreateShare();
    UpdateView(false);
    SetInitialDisplay();
}

void BehaviorShowMeshViewImpl::AfterOpen() { UpdateOptionsButton(); }

void BehaviorShowMeshViewImpl::ShowSharePanel()
{
    // Showing or hiding the panel also reads the proxy setting again for the e-mail button, so a
    // changed proxy takes effect at the next such call.
    if (m_share)
        m_share->ShowSharePanel(true);
    IBehaviorShowMeshDataProcessing* processing = Processing();
    if (QWidget* banner = FormWidget("frameBanner"))
        banner->setVisible(processing && processing->ShowsBanner());
}

void BehaviorShowMeshViewImpl::HideSharePanel()
{
    if (m_share)
        m_share->ShowSharePanel(false);
    if (QWidget* banner = FormWidget("frameBanner"))
        banner->hide();
}

void BehaviorShowMeshViewImpl::UpdateTextureTunePanel()
{
    IBehaviorShowMeshDataProcessing* processing = Processing();
    if (QWidget* panel = FormWidget("frame_TextureTune"))
        panel->setVisible(processing && processing->IsTextureTuneEnabled());
}

void BehaviorShowMeshViewImpl::ApplyLight()
{
    if (m_view)
        m_view->SetLighted(IsChecked("btnLightSM"));
}

void BehaviorShowMeshViewImpl::ApplyWireframe()
{
    if (m_view)
        m_view->SetWireframe(IsChecked("btnWireframeSM"));
}

void BehaviorShowMeshViewImpl::ApplyMeasurements()
{
    if (!m_view)
        return;
    IBehaviorShowMeshDataProcessing* processing = Processing();
    const bool on = IsChecked("btnMeasurementsSM");
    // Asked afresh: processing may have replaced the mesh since.
    const TexturedMesh* result = TexturedResult();
    const OrbMesh* mesh = result ? &result->GetMesh() : nullptr;
    // Anything that is not a full-body result counts as an object, also when there is no
    // processing part. Without a result the view is handed a null mesh.
    if (processing && processing->IsFullBody())
        m_view->ShowBodyMeasurements(on, mesh);
    else
        m_view->ShowObjectMeasurements(on, mesh);
}

void BehaviorShowMeshViewImpl::OnMeasurementsToggled()
{
    ApplyMeasurements();
    IBehaviorShowMeshDataProcessing* processing = Processing();
    // Switching measurements off on a full-body result also puts the camera back to its start
    // angles. In the other cases this method leaves the camera alone.
    if (processing && processing->IsFullBody() && !IsChecked("btnMeasurementsSM"))
        ResetView();
}

void BehaviorShowMeshViewImpl::ResizeView()
{
    if (m_view) {
        QWidget* frame = FormWidget("outputFrame");
        // Without the frame the view gets a default QSize, which is -1 by -1 and thus invalid, not
        // an empty 0 by 0.
        m_view->Resize(frame ? frame->size() : QSize());
    }
    if (m_share)
        m_share->UpdateIconSizes();
    // The screen places its logo beside the share row; a screen without
    // the slot has no logo.
    if (m_screen && m_screen->metaObject()->indexOfMethod("UpdateLogo()") >= 0)
        QMetaObject::invokeMethod(m_screen, "UpdateLogo", Qt::DirectConnection);
}

void BehaviorShowMeshViewImpl::OnClickTexture()
{
    // Sets the light to the state put aside by OnClickSurface and unlocks its button. With the
    // light off, a click on surface saves false and forces the light on; a click on texture then
    // switches it off again.
    if (QAbstractButton* light = MainButton("btnLightSM")) {
        light->setChecked(m_savedLight);
        light->setEnabled(true);
    }
    // setChecked does not emit clicked, so the view is told about the light directly.
    ApplyLight();
    if (m_view)
        m_view->SetTextured(IsChecked("btnTextureSM"));
}

void BehaviorShowMeshViewImpl::OnClickSurface()
{
    if (QAbstractButton* light = MainButton("btnLightSM")) {
        // Has to be read before the light is forced on, or the forced value would be the one
        // saved.
        m_savedLight = light->isChecked();
        light->setChecked(true);
        light->setEnabled(false);
    }
    ApplyLight();
    // Read from the texture button instead of assumed, so the button must already have its new
    // state when this runs.
    if (m_view)
        m_view->SetTextured(IsChecked("btnTextureSM"));
}

void BehaviorShowMeshViewImpl::ResetView()
{
    if (!m_view)
        return;
    IBehaviorShowMeshDataProcessing* processing = Processing();
    // Yaw goes first, then pitch, as in ShowMesh. Both are floats, so the compiler would not
    // notice a swap.
    m_view->SetCameraAngles(processing ? processing->GetViewStartYaw() : 0.0f,
                            processing ? processing->GetViewStartPitch() : 0.0f);
}

QObject* BehaviorShowMeshViewImpl::GetScreen() { return m_screen; }

QWidget* BehaviorShowMeshViewImpl::GetParentWidget()
{
    // The screen is held as a plain QObject; one that is gone or is not a widget gives no parent.
    auto* screen = qobject_cast<QWidget*>(m_screen.data());
    return screen ? screen->parentWidget() : nullptr;
}

void BehaviorShowMeshViewImpl::SetControlsEnabled(bool enabled)
{
    // Whole containers are switched, not single buttons: Qt disables the children along with them,
    // and a button disabled on its own stays so when its container is enabled again.
    if (m_mainForm) {
        for (const char* bar : {"barFiles", "barShowMesh"})
            if (QWidget* widget = MainWidget(bar))
                widget->setEnabled(enabled);
    }
    if (QWidget* banner = FormWidget("frameBanner"))
        banner->setEnabled(enabled);
    if (m_share)
        if (QWidget* inner = m_share->InnerFrame())
            inner->setEnabled(enabled);
    // Comes last so that the enabling above does not overwrite what is set for the current
    // processing state.
    ApplyProcessingState();
}

void BehaviorShowMeshViewImpl::CloseSession()
{
    // The buttons belong to the main form, not to the result's form, so they are unchecked here to
    // keep the next result from starting with wireframe or measurements on.
    for (const char* name : {"btnWireframeSM", "btnMeasurementsSM"})
        if (QAbstractButton* button = MainButton(name))
            button->setChecked(false);
    m_savedLight = false;
    // Detached but not destroyed, so Reshow can attach the same view again through InitView.
    if (m_view)
        m_view->Detach();
}

void BehaviorShowMeshViewImpl::Reshow()
{
    InitView();
    ResetView();
    ResizeView();
}

void BehaviorShowMeshViewImpl::HideMeasurements()
{
    QAbstractButton* measurements = MainButton("btnMeasurementsSM");
    if (measurements && measurements->isChecked())
        measurements->setChecked(false);
    // Done also when the button is missing or was already off, so clearing does not depend on a
    // toggle.
    if (m_view)
        m_view->ClearMeasurements();
}

QWidget* BehaviorShowMeshViewImpl::GetForm() { return m_form; }

void BehaviorShowMeshViewImpl::OnMeshCreated()
{
    // Has to come before UpdateView, which takes the wireframe state from this button.
    if (QAbstractButton* wireframe = MainButton("btnWireframeSM"))
        wireframe->setChecked(false);
    UpdateView(true);
    ChooseSurfaceDisplay();
}

void BehaviorShowMeshViewImpl::OnTexturingFinished()
{
    UpdateView(false);
    SelectDefaultDisplay();
}

bool BehaviorShowMeshViewImpl::IsSurfaceOnly() { return false; }

void BehaviorShowMeshViewImpl::ShowProgress(const QString&, const QString&)
{
    // The plate names the work in general; the callers' own titles are not
    // translated.
    ShowProgressPlate(VexaPhrases::Processing(), VexaPhrases::Completed().toLower());
}

void BehaviorShowMeshViewImpl::ShowProgressMessage(const QString& text) { ShowProgress(QString(), text); }

void BehaviorShowMeshViewImpl::HideProgress() { HideProgressPlate(); }

void BehaviorShowMeshViewImpl::OnHide() { HideProgress(); }

void BehaviorShowMeshViewImpl::RefreshView()
{
    UpdateView(false);
    SetInitialDisplay();
}

void BehaviorShowMeshViewImpl::SetProcessingState(int state)
{
    m_processingState = state;
    ApplyProcessingState();
}

void BehaviorShowMeshViewImpl::Retranslate()
{
    if (m_view)
        m_view->RedrawMeasurements();
}

void BehaviorShowMeshViewImpl::BindToolButtons()
{
    m_textureButton = MainButton("btnTextureSM");
    m_surfaceButton = MainButton("btnSurfaceSM");
}

void BehaviorShowMeshViewImpl::CreateShare()
{
    // The old share goes first. A plain assignment would build the new one while the old one is
    // still connected to the same buttons. The new share has no parent, as the unique pointer owns
    // it, and the 1 asks for the two-page row.
    m_share.reset();
    m_share = std::make_unique<Share>(&m_shareRow, nullptr, 1);
    // The model shared is the one on this screen, through the interaction
    // that knows the result opened last.
    ShareModelSource source = ShareModelSource::Default();
    // These functions capture nothing of this object and ask the interaction only when called, so
    // they use whatever result is current at that moment.
    source.isImportedModel = [] { return ShowMeshAndShareInteraction::Instance().IsImportedModel(); };
    source.exportCommercialArchive = [](const QString& path) {
        return ShowMeshAndShareInteraction::Instance().ExportForSharing(path);
    };
    source.saveScanWithPedestal = [](const QString& path) {
        return ShowMeshAndShareInteraction::Instance().SaveScanWithPedestal(path);
    };
    m_share->SetModelSource(source);
}

void BehaviorShowMeshViewImpl::SetInitialDisplay()
{
    if (QWidget* restore = MainWidget("btnRestoreSM"))
        restore->hide();
}

void BehaviorShowMeshViewImpl::UpdateOptionsButton() {}

void BehaviorShowMeshViewImpl::ApplyProcessingState() {}

void BehaviorShowMeshViewImpl::ChooseTextureDisplay()
{
    if (!m_textureButton)
        return;
    // Checking a button from code emits no clicked signal, so it is emitted by hand to run what a
    // real click would. The check comes first because the click handlers read the button state.
    m_textureButton->setChecked(true);
    emit m_textureButton->clicked(true);
}

void BehaviorShowMeshViewImpl::ChooseSurfaceDisplay()
{
    if (!m_surfaceButton)
        return;
    m_surfaceButton->setChecked(true);
    emit m_surfaceButton->clicked(true);
}

QWidget* BehaviorShowMeshViewImpl::MainWidget(const char* name) const
{
    return m_mainForm ? m_mainForm->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

QAbstractButton* BehaviorShowMeshViewImpl::MainButton(const char* name) const
{
    return m_mainForm ? m_mainForm->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

QWidget* BehaviorShowMeshViewImpl::FormWidget(const char* name) const
{
    return m_form ? m_form->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

QGridLayout* BehaviorShowMeshViewImpl::FormLayout(const char* name) const
{
    return m_form ? m_form->findChild<QGridLayout*>(QString::fromLatin1(name)) : nullptr;
}

bool BehaviorShowMeshViewImpl::IsChecked(const char* button) const
{
    const QAbstractButton* found = MainButton(button);
    // A missing button counts as off.
    return found && found->isChecked();
}

IBehaviorShowMeshDataProcessing* BehaviorShowMeshViewImpl::Processing() const
{
    // Null without an owner; callers then fall back to zero angles, hidden panels and no mesh.
    return m_owner ? m_owner->GetDataProcessing() : nullptr;
}

const TexturedMesh* BehaviorShowMeshViewImpl::TexturedResult() const
{
    IBehaviorShowMeshDataProcessing* processing = Processing();
    return processing ? processing->GetTexturedMesh() : nullptr;
}

// OnMeshCreated passes true for rotate; opening, refreshing and the end of texturing pass false.
void BehaviorShowMeshViewImpl::UpdateView(bool rotate)
{
    if (!m_view)
        return;
    IBehaviorShowMeshDataProcessing* processing = Processing();
    const TexturedMesh* result = TexturedResult();
    // Called even without a result: the view then gets a null mesh, so a result that has gone is
    // passed on as well.
    m_view->ShowMesh(result, processing ? processing->GetTextureScaleFactor() : 0,
                     processing ? processing->GetViewStartYaw() : 0.0f,
                     processing ? processing->GetViewStartPitch() : 0.0f, rotate);
    // The flag is true only for an object model with measurements switched on.
    m_view->PlaceModel(result ? &result->GetMesh() : nullptr,
                       IsChecked("btnMeasurementsSM") && processing && processing->IsObjectModel());
    // The button states are applied after the mesh is handed over and placed, so they act on the
    // new mesh and not on the one it replaces.
    ApplyLight();
    m_view->SetTextured(IsChecked("btnTextureSM"));
    ApplyWireframe();
    ApplyMeasurements();
    ResizeView();
}
