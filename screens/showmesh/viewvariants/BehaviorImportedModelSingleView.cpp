/*
 * Shows an imported model in one scene without scan coordinates and puts a settings strip into the
 * form in place of the share row. CreateView places the strip and CloseSession takes it out again,
 * while the strip's clicks are passed on as this part's own signals. Whether the processing part
 * reports a texture decides the start: the inherited one with the light off, or surface display
 * with the texture button locked. Processing states 0 to 3 switch the main window's side area,
 * processing bar and back button.
 */
#include "screens/showmesh/viewvariants/BehaviorImportedModelSingleView.h"

#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/showmesh/behavior/IBehaviorShowMeshDataProcessing.h"
#include "screens/showmesh/importedmeshsettings/VexaImportedMeshSettings.h"
#include "screens/showmesh/views/VexaSingleView.h"

#include <QAbstractButton>
#include <QLayout>
#include <QWidget>

BehaviorImportedModelSingleView::BehaviorImportedModelSingleView()
    : m_settingsPanel(std::make_unique<VexaImportedMeshSettings>())
{
    VexaImportedMeshSettings* panel = m_settingsPanel.get();
    // Signal to signal: listeners connect to this part and need not know the panel.
    connect(panel, &VexaImportedMeshSettings::SignalFlipXClicked, this,
            &BehaviorImportedModelSingleView::SignalFlipXClicked);
    connect(panel, &VexaImportedMeshSettings::SignalFlipYClicked, this,
            &BehaviorImportedModelSingleView::SignalFlipYClicked);
    connect(panel, &VexaImportedMeshSettings::SignalFlipZClicked, this,
            &BehaviorImportedModelSingleView::SignalFlipZClicked);
    connect(panel, &VexaImportedMeshSettings::SignalSetVerticalXClicked, this,
            &BehaviorImportedModelSingleView::SignalSetVerticalXClicked);
    connect(panel, &VexaImportedMeshSettings::SignalSetVerticalZClicked, this,
            &BehaviorImportedModelSingleView::SignalSetVerticalZClicked);
}

BehaviorImportedModelSingleView::~BehaviorImportedModelSingleView()
{
    // The strip may sit in the screen's form, which outlives this part: it
    // leaves the layout before it goes.
    if (m_settingsPanel) {
        if (QWidget* frame = m_settingsPanel->parentWidget())
            if (QLayout* layout = frame->layout())
                layout->removeWidget(m_settingsPanel.get());
        // Deleting the panel here also removes it from its Qt parent, so the frame will not delete
        // it a second time.
        m_settingsPanel.reset();
    }
}

std::unique_ptr<IVexaView> BehaviorImportedModelSingleView::CreateMeshView(float rotationDegrees)
{
    return std::make_unique<VexaSingleView>(false, rotationDegrees);
}

void BehaviorImportedModelSingleView::CreateView()
{
    BehaviorShowMeshViewImpl::CreateView();
    QWidget* frame = FormWidget("frame_main");
    if (!m_settingsPanel || !frame)
        return;
    m_settingsPanel->setParent(frame);
    if (QLayout* layout = frame->layout()) {
        layout->addWidget(m_settingsPanel.get());
        // setParent hides a widget, so it has to be shown explicitly.
        m_settingsPanel->show();
        if (QWidget* share = FormWidget("frameShare"))
            share->hide();
    }
}

void BehaviorImportedModelSingleView::CloseSession()
{
    // The button belongs to the main window and is not rebuilt with this part; SetInitialDisplay
    // may have disabled it for a model without texture.
    if (QAbstractButton* texture = MainButton("btnTextureSM"))
        texture->setEnabled(true);
    QWidget* frame = FormWidget("frame_main");
    if (m_settingsPanel && frame && frame->layout()) {
        frame->layout()->removeWidget(m_settingsPanel.get());
        m_settingsPanel->hide();
        if (QWidget* share = FormWidget("frameShare"))
            share->show();
    }
    BehaviorShowMeshViewImpl::CloseSession();
}

void BehaviorImportedModelSingleView::CreateShare()
{
    // The old share is destroyed first; a single call would build the new one on the same row
    // while the old one still existed.
    SetShare(nullptr);
    SetShare(std::make_unique<Share>(&ShareRow(), nullptr, 0));
}

void BehaviorImportedModelSingleView::SetInitialDisplay()
{
    if (QWidget* restore = MainWidget("btnRestoreSM"))
        restore->hide();
    if (ModelHasTexture()) {
        if (QAbstractButton* texture = MainButton("btnTextureSM"))
            texture->setEnabled(true);
        if (QAbstractButton* light = MainButton("btnLightSM")) {
            light->setChecked(false);
            light->setEnabled(true);
        }
        // Cleared together with the button, so that a later return to texture display does not
        // bring back a light chosen for an earlier model.
        SetSavedLight(false);
        BehaviorSingleView::SetInitialDisplay();
    } else {
        if (QAbstractButton* texture = MainButton("btnTextureSM"))
            texture->setEnabled(false);
        ChooseSurfaceDisplay();
        // Also when the surface button was checked already and its click
        // changed nothing.
        OnClickSurface();
    }
    // Runs last, so developer mode overrides the hide at the top on both paths.
    if (Settings::IsDeveloperMode())
        if (QWidget* restore = MainWidget("btnRestoreSM"))
            restore->show();
}

bool BehaviorImportedModelSingleView::IsSurfaceOnly()
{
    // Also true without a processing part, since ModelHasTexture is false then.
    return !ModelHasTexture();
}

void BehaviorImportedModelSingleView::Retranslate()
{
    if (m_settingsPanel)
        m_settingsPanel->Retranslate();
    BehaviorShowMeshViewImpl::Retranslate();
}

void BehaviorImportedModelSingleView::SetControlsEnabled(bool enabled)
{
    if (m_settingsPanel)
        m_settingsPanel->SetButtonsVisible(enabled);
    BehaviorShowMeshViewImpl::SetControlsEnabled(enabled);
}

void BehaviorImportedModelSingleView::UpdateOptionsButton()
{
    if (Settings::IsDeveloperMode())
        if (QWidget* options = MainWidget("btnOptions"))
            options->show();
}

void BehaviorImportedModelSingleView::ApplyProcessingState()
{
    if (!MainForm())
        return;
    QWidget* left = MainWidget("leftScroll");
    QWidget* bar = MainWidget("barMeshProcessing");
    QWidget* back = MainWidget("btnBackSM");
    const auto setEnabled = [](QWidget* widget, bool on) {
        if (widget)
            widget->setEnabled(on);
    };
    const auto setVisible = [](QWidget* widget, bool on) {
        if (widget)
            widget->setVisible(on);
    };
    // A state may set just some of the widgets, and the rest carry over: 1 locks the side area but
    // keeps the bar and back button as they were, so going from 2 to 1 still shows the bar. State
    // 2 enables the bar explicitly, while state 3 makes it visible without changing whether it is
    // enabled.
    switch (GetProcessingState()) {
    case 0:
        setEnabled(left, true);
        setVisible(bar, false);
        setVisible(back, true);
        break;
    case 1:
        setEnabled(left, false);
        break;
    case 2:
        setEnabled(left, true);
        setVisible(bar, true);
        setEnabled(bar, true);
        setVisible(back, false);
        break;
    case 3:
        setEnabled(left, false);
        setVisible(bar, true);
        setVisible(back, false);
        break;
    default:
        break;
    }
    // Also runs for states not listed above; the row is hidden again whenever a share exists.
    if (GetShare()) {
        if (QWidget* row = FormWidget("frameShare"))
            row->hide();
        if (ShareRow().btnEmail)
            ShareRow().btnEmail->setEnabled(sharepanel::IsProxyOff());
    }
}

bool BehaviorImportedModelSingleView::ModelHasTexture() const
{
    IBehaviorShowMeshDataProcessing* processing = Processing();
    return processing && processing->HasTexture();
}
