#pragma once

#include "viewmodes/core/Components.h"
#include "viewmodes/modes/ModeClasses.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace viewmode {

// A component that creates its mode, with the mode's screen, at once and
// answers for the view-mode ids it serves.
class ModeComponentBase : public IComponentImpl
{
public:
    ModeComponentBase(const ComponentCreationInfo& info, int componentId, std::initializer_list<int> viewIds);

    IVexaMode* ModeForViewModeId(int viewId) const override;

protected:
    // The mode's creation record: the page area of this component's page and
    // toolbar A, or its entry under `entry` (an empty node when absent).
    ModeCreationInfo MakeModeInfo(int entry) const;
    // Stores the mode and creates its screen.
    void Install(std::shared_ptr<ImplVexaMode> mode);

private:
    std::vector<int> m_viewIds;
};

#define VEXA_COMPONENT(Name, Mode, Id, Entry, ...)                                                             \
    class Name : public ModeComponentBase                                                                      \
    {                                                                                                          \
    public:                                                                                                    \
        explicit Name(const ComponentCreationInfo& info)                                                       \
            : ModeComponentBase(info, Id, {__VA_ARGS__})                                                       \
        {                                                                                                      \
            Install(std::make_shared<Mode>(MakeModeInfo(Entry)));                                              \
        }                                                                                                      \
    };

constexpr int kWholeBar = -1;

VEXA_COMPONENT(MainComponent, MainMode, 0, kWholeBar, 0)
VEXA_COMPONENT(TutorialComponent, TutorialMode, 2, kWholeBar, 19, 20, 21, 22, 23)
VEXA_COMPONENT(CanonCalibrateComponent, CanonCalibrateMode, 4, 0, 4)
VEXA_COMPONENT(ChooseScanComponent, ChooseScanMode, 7, kWholeBar, 24, 25, 26)
VEXA_COMPONENT(ChooseTurntableComponent, ChooseTurntableMode, 8, kWholeBar, 27)
VEXA_COMPONENT(OrderPrintingComponent, OrderPrintingMode, 9, 19, 7)
VEXA_COMPONENT(BrowserComponent, BrowserMode, 10, kWholeBar, 35)
VEXA_COMPONENT(CloudBrowserComponent, CloudBrowserMode, 11, kWholeBar, 36)
VEXA_COMPONENT(ShowMeshComponent, ShowMeshMode, 12, 27, 8, 18, 29, 30, 31, 32)
VEXA_COMPONENT(TurntableCutComponent, TurntableCutMode, 13, 30, 38)
VEXA_COMPONENT(TurntableHeadComponent, TurntableHeadMode, 14, 31, 9)
VEXA_COMPONENT(VideoPlayerComponent, VideoPlayerMode, 16, kWholeBar, 10, 33)
VEXA_COMPONENT(Editor3DViewComponent, Editor3DViewMode, 17, kWholeBar, 11)
VEXA_COMPONENT(ShowViewComponent, ShowViewMode, 18, kWholeBar, 12, 34)
VEXA_COMPONENT(CropViewComponent, CropViewMode, 19, kWholeBar, 13)
VEXA_COMPONENT(View3DComponent, View3DMode, 20, kWholeBar, 15)
VEXA_COMPONENT(Model3DComponent, Model3DMode, 21, kWholeBar, 16)
VEXA_COMPONENT(Look3DComponent, Look3DMode, 22, kWholeBar, 17)
VEXA_COMPONENT(BatchModeComponent, BatchMode, 23, kWholeBar, 37)
VEXA_COMPONENT(VideoShiftComponent, VideoShiftMode, 24, kWholeBar, 14)

#undef VEXA_COMPONENT

class FusionComponent : public ModeComponentBase
{
public:
    FusionComponent(const ComponentCreationInfo& info, const IComponent& scanChooser,
                    const IComponent& turntableChooser);
};

class MultiFusionComponent : public ModeComponentBase
{
public:
    MultiFusionComponent(const ComponentCreationInfo& info, const IComponent& scanChooser);
};

class SensorCalibrateComponent : public ModeComponentBase
{
public:
    SensorCalibrateComponent(const ComponentCreationInfo& info, const IComponent& scanChooser);
};

// Builds the program's components in their fixed order (the choosers
// first, since three modes keep weak references to them) into the root.
void BuildProgramComponents(Composite& root, const ComponentCreationInfo& info);

// Installs BuildProgramComponents as the composite's builder; the main
// window's preparation calls it before the components are built. The scan
// chooser's mode is then also the view-mode manager's chosen-type source.
void InstallProgramComponents();

} // namespace viewmode
