/*
 * Builds one component per program mode, each creating its mode and that mode's screen inside its
 * own constructor. A component turns the shared creation record into a mode record with its
 * toolbar and page area, stores the mode, then has it create its screen. The scan and turntable
 * choosers are built first, because the fusion, multi-fusion and sensor calibration modes take
 * weak references to them. Signals between screens are connected only after the last component is
 * in the root, since those connections look the screens up by component id.
 */
#include "viewmodes/modes/ModeComponents.h"

#include "viewmodes/modes/ModeClasses.h"
#include "viewmodes/modes/ModePrototype.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "viewmodes/host/IMainWindowForm.h"
#include "viewmodes/host/IVexaToolBar.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <algorithm>
#include <string>

namespace viewmode {

ModeComponentBase::ModeComponentBase(const ComponentCreationInfo& info, int componentId,
                                     std::initializer_list<int> viewIds)
    : IComponentImpl(info, componentId)
    , m_viewIds(viewIds)
{
}

// Matches view-mode ids, which are numbered separately from component ids: component 7 answers for
// 24, 25 and 26, while view-mode id 7 belongs to component 9. An id outside the list gives null.
IVexaMode* ModeComponentBase::ModeForViewModeId(int viewId) const
{
    return std::find(m_viewIds.begin(), m_viewIds.end(), viewId) != m_viewIds.end() ? GetMode() : nullptr;
}

ModeCreationInfo ModeComponentBase::MakeModeInfo(int entry) const
{
    const ComponentCreationInfo& info = GetCreationInfo();
    ModeCreationInfo modeInfo;
    modeInfo.commonInfo = info.commonInfo;
    // Entry 0 is a real child (the Canon calibration uses it), so the whole bar needs the negative
    // constant. Without a toolbar A, a child entry leaves the record's toolbar as it was
    // initialised.
    if (entry == kWholeBar)
        modeInfo.toolBar = info.toolBarA;
    else if (info.toolBarA)
        modeInfo.toolBar = info.toolBarA->GetChild(entry);
    modeInfo.toolBarB = info.toolBarB;
    modeInfo.startupObject = info.startupObject;
    const int id = GetComponentId();
    IMainWindowForm* ui = info.commonInfo ? info.commonInfo->ui : nullptr;
    // The component id doubles as the page number, so component 12 gets page area 12. Ids 0, 3 and
    // above 24 get null, as does a record without a main window form; a ModePrototype given null
    // adds no sub-window and skips its resizing.
    modeInfo.pageArea = ui && id != 0 && id != 3 && id <= 24 ? ui->PageArea(id) : nullptr;
    return modeInfo;
}

void ModeComponentBase::Install(std::shared_ptr<ImplVexaMode> mode)
{
    // The raw pointer is taken first because the move below empties the parameter. The mode must
    // not be null.
    ImplVexaMode* created = mode.get();
    SetMode(std::move(mode));
    // Runs after the mode is stored, so the component already holds it while the screen is being
    // constructed.
    created->Create();
    LogHub::LogCString(("View mode component " + std::to_string(GetComponentId()) + " created").c_str(), false);
}

namespace {

// Gives an empty reference when the component is of another kind or its mode is of another class.
// Being weak, the result does not keep the chooser's mode alive.
template <class Mode>
std::weak_ptr<Mode> ModeOf(const IComponent& component)
{
    auto* impl = dynamic_cast<const IComponentImpl*>(&component);
    return impl ? std::dynamic_pointer_cast<Mode>(impl->GetSharedMode()) : std::weak_ptr<Mode>();
}

} // namespace

FusionComponent::FusionComponent(const ComponentCreationInfo& info, const IComponent& scanChooser,
                                 const IComponent& turntableChooser)
    : ModeComponentBase(info, 1, {1, 2})
{
    Install(std::make_shared<FusionMode>(MakeModeInfo(9), ModeOf<ChooseScanMode>(scanChooser),
                                         ModeOf<ChooseTurntableMode>(turntableChooser)));
}

MultiFusionComponent::MultiFusionComponent(const ComponentCreationInfo& info, const IComponent& scanChooser)
    : ModeComponentBase(info, 6, {6})
{
    Install(std::make_shared<MultiFusionMode>(MakeModeInfo(17), ModeOf<ChooseScanMode>(scanChooser)));
}

SensorCalibrateComponent::SensorCalibrateComponent(const ComponentCreationInfo& info, const IComponent& scanChooser)
    : ModeComponentBase(info, 5, {5})
{
    Install(std::make_shared<SensorCalibrateMode>(MakeModeInfo(22), ModeOf<ChooseScanMode>(scanChooser)));
}

namespace {

// The 3D Model screen presets the choosers and the fusion mode before it
// switches to them; it cannot reach their modes itself.
void ConnectModelScreen()
{
    auto* model = GetModeScreen<mode3dmodel::Vexa3DModelDialog>(21);
    if (!model)
        return;
    // The fusion screen is looked up once, here, so component 1 must already be built; otherwise
    // the model screen is handed null.
    model->SetFusionScreen(GetModeScreen<VexaFusionDialog>(1));
    // This handler and the two below look their target up at each signal, so a missing one is
    // simply skipped. With the model screen as context, the connections end when it is destroyed.
    QObject::connect(model, &mode3dmodel::Vexa3DModelDialog::SignalScanTypeChosen, model, [](int type) {
        if (auto* chooser = GetModeScreen<VexaChooseScanMode>(7))
            chooser->SetChosenScanType(type);
    });
    QObject::connect(model, &mode3dmodel::Vexa3DModelDialog::SignalTurntableTypeChosen, model,
                     [](const QString& type) {
                         if (auto* chooser = GetModeScreen<VexaChooseTurntableMode>(8))
                             chooser->SetTurntableType(type);
                     });
    // The request is a flag on the mode, not on its screen, hence the lookup of the mode itself.
    QObject::connect(model, &mode3dmodel::Vexa3DModelDialog::SignalTurntableCalibrationWanted, model, [] {
        if (auto* fusion = dynamic_cast<FusionMode*>(GetModeByComponentId(1)))
            fusion->calibrationRequest = true;
    });
}

// The 3Z Orov home restarts the devices of the sensor calibration and the
// multi-device fusion while they are shown, and reconnects when the fusion
// asks; it cannot reach their modes itself.
void ConnectLookScreen()
{
    auto* look = GetModeScreen<mode3dlook::Vexa3DLookDialog>(22);
    if (!look)
        return;
    auto* calibration = GetModeScreen<VexaSensorCalibrateDialog>(5);
    auto* multiFusion = GetModeScreen<VexaMultiFusionDialog>(6);
    if (calibration)
        QObject::connect(look, &mode3dlook::Vexa3DLookDialog::RestartDevicesSensorCalibrate, calibration,
                         &VexaSensorCalibrateDialog::RestartDevices);
    if (multiFusion) {
        // The same restart signal also drives the calibration screen above; each connection is
        // made independently, so either screen may be absent.
        QObject::connect(look, &mode3dlook::Vexa3DLookDialog::RestartDevicesSensorCalibrate, multiFusion,
                         &VexaMultiFusionDialog::RestartDevices);
        QObject::connect(multiFusion, &VexaMultiFusionDialog::SignalRestartNetwork, look,
                         &mode3dlook::Vexa3DLookDialog::RestartNetwork);
    }
}

} // namespace

void BuildProgramComponents(Composite& root, const ComponentCreationInfo& info)
{
    auto scanChooser = std::make_shared<ChooseScanComponent>(info);
    auto turntableChooser = std::make_shared<ChooseTurntableComponent>(info);
    root.Add(std::make_shared<MainComponent>(info));
    root.Add(scanChooser);
    root.Add(turntableChooser);
    root.Add(std::make_shared<View3DComponent>(info));
    root.Add(std::make_shared<Look3DComponent>(info));
    root.Add(std::make_shared<Model3DComponent>(info));
    root.Add(std::make_shared<TutorialComponent>(info));
    root.Add(std::make_shared<CanonCalibrateComponent>(info));
    root.Add(std::make_shared<OrderPrintingComponent>(info));
    root.Add(std::make_shared<BrowserComponent>(info));
    root.Add(std::make_shared<CloudBrowserComponent>(info));
    root.Add(std::make_shared<ShowMeshComponent>(info));
    root.Add(std::make_shared<TurntableCutComponent>(info));
    root.Add(std::make_shared<TurntableHeadComponent>(info));
    root.Add(std::make_shared<VideoPlayerComponent>(info));
    root.Add(std::make_shared<Editor3DViewComponent>(info));
    root.Add(std::make_shared<ShowViewComponent>(info));
    root.Add(std::make_shared<CropViewComponent>(info));
    root.Add(std::make_shared<VideoShiftComponent>(info));
    root.Add(std::make_shared<FusionComponent>(info, *scanChooser, *turntableChooser));
    root.Add(std::make_shared<MultiFusionComponent>(info, *scanChooser));
    root.Add(std::make_shared<SensorCalibrateComponent>(info, *scanChooser));
    root.Add(std::make_shared<BatchModeComponent>(info));

    // Must follow the last Add: the screens of components 1, 5 and 6, built near the end, are
    // fetched once during these calls.
    ConnectModelScreen();
    ConnectLookScreen();

    // The next screen after the scan chooser follows the type chosen on it;
    // a chooser gone counts as no choice.
    std::weak_ptr<ChooseScanMode> chooser = std::dynamic_pointer_cast<ChooseScanMode>(scanChooser->GetSharedMode());
    // The weak capture keeps the provider from prolonging the mode's life, and the lock holds the
    // mode for the length of one query. No choice is reported as 0.
    SetChosenScanTypeProvider([chooser] {
        auto mode = chooser.lock();
        return mode && mode->GetScreen() ? mode->GetScreen()->ChosenScanType() : 0;
    });
}

void InstallProgramComponents()
{
    // Only registers the function; no component is created until the builder is run.
    SetComponentBuilder(BuildProgramComponents);
}

} // namespace viewmode
