#pragma once

#include "screens/batch/presenter/BatchPresenter.h"
#include "screens/browser/VexaBrowserDialog.h"
#include "screens/calibration/canon/VexaCalibrateDialog.h"
#include "screens/calibration/sensor/VexaSensorCalibrateDialog.h"
#include "screens/choosescan/VexaChooseScanMode.h"
#include "screens/chooseturntable/VexaChooseTurntableMode.h"
#include "screens/cloud/VexaCloudDialog.h"
#include "screens/cropview/VexaCropView.h"
#include "screens/editor3dview/Vexa3DViewEditor.h"
#include "screens/fusion/VexaFusionDialog.h"
#include "screens/look3d/Vexa3DLookDialog.h"
#include "screens/model3d/Vexa3DModelDialog.h"
#include "screens/multifusion/VexaMultiFusionDialog.h"
#include "screens/orderprinting/VexaOrderPrinting.h"
#include "screens/showmesh/VexaShowMeshDialog.h"
#include "Sources/Mesh/Import/Service/IMeshResultScreen.h"
#include "screens/showview/VexaShowView.h"
#include "screens/turntablecut/VexaTurntableCut.h"
#include "screens/turntablehead/VexaTurntableHead.h"
#include "screens/tutorial/VexaTutorialDialog.h"
#include "screens/videoplayer/VexaVideoPlayerDialog.h"
#include "screens/videoshift/VideoShiftPresenter.h"
#include "screens/view3d/Vexa3DViewDialog.h"
#include "viewmodes/modes/StandardMode.h"

#include <memory>

// The concrete modes: each names its screen class and page, and what its
// hooks queue for the tool bars and the file bar.

#define VEXA_PLAIN_MODE(Name, Dialog, Page)                                                                    \
    class Name : public StandardMode<Dialog, Page>                                                             \
    {                                                                                                          \
    public:                                                                                                    \
        using StandardMode::StandardMode;                                                                      \
                                                                                                               \
    protected:                                                                                                 \
        void QueueCloseCallbacks(int viewId) override;                                                         \
        void QueueOpenCallbacks(int viewId) override;                                                          \
    };

VEXA_PLAIN_MODE(BatchMode, BatchPresenter, 23)
VEXA_PLAIN_MODE(BrowserMode, VexaBrowserDialog, 10)
VEXA_PLAIN_MODE(ChooseTurntableMode, VexaChooseTurntableMode, 8)
VEXA_PLAIN_MODE(CloudBrowserMode, VexaCloudDialog, 11)
VEXA_PLAIN_MODE(Editor3DViewMode, Vexa3DViewEditor, 17)
VEXA_PLAIN_MODE(Look3DMode, mode3dlook::Vexa3DLookDialog, 22)
VEXA_PLAIN_MODE(Model3DMode, mode3dmodel::Vexa3DModelDialog, 21)
VEXA_PLAIN_MODE(OrderPrintingMode, VexaOrderPrinting, 9)
VEXA_PLAIN_MODE(ShowViewMode, VexaShowView, 18)
VEXA_PLAIN_MODE(VideoPlayerMode, VexaVideoPlayerDialog, 16)
VEXA_PLAIN_MODE(View3DMode, mode3dview::Vexa3DViewDialog, 20)

#undef VEXA_PLAIN_MODE

class CropViewMode : public StandardMode<VexaCropView, 19>
{
    Q_OBJECT
public:
    using StandardMode::StandardMode;

protected:
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;
};

class VideoShiftMode : public StandardMode<VideoShiftPresenter, 24>
{
    Q_OBJECT
public:
    using StandardMode::StandardMode;

protected:
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;
};

class CanonCalibrateMode : public StandardMode<VexaCalibrateDialog, 4>
{
public:
    using StandardMode::StandardMode;

protected:
    void QueueCloseCallbacksBeforeScreen(int viewId) override;
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;
};

class TutorialMode : public StandardMode<VexaTutorialDialog, 2>
{
public:
    using StandardMode::StandardMode;

protected:
    // Ids 19 to 23 open tutorials 1 to 5; any other id the general one.
    void OpenScreen(VexaTutorialDialog& screen, int viewId, SharedTransmittedContainer data) override;
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;
};

class ChooseScanMode : public StandardMode<VexaChooseScanMode, 7>
{
public:
    using StandardMode::StandardMode;

    // The head button is offered only on view-mode id 25.
    void OpenOrReshow(int viewId, bool open, bool withSession, SharedTransmittedContainer data) override;

protected:
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;
};

// The scan chooser's screen when the mode registered under the component id
// is the scan chooser's mode; null otherwise (no mode, another mode, no
// screen yet).
VexaChooseScanMode* GetChooseScanDialog(int componentId);

// The mesh result screen's mode. An import finds it as the screen that
// takes the kind of result it is about to show. Creating the screen also
// gives the result behaviours the render picture and camera they send and
// save with a result.
class ShowMeshMode : public StandardMode<VexaShowMeshDialog, 12>, public IMeshResultScreen
{
public:
    using StandardMode::StandardMode;

    void Create() override;
    // Hands the kind of result to show to the screen; false before it exists.
    bool SetResultKind(int kind);
    bool SetResultKind(int kind, std::shared_ptr<OrbTexturedMesh> mesh) override;

protected:
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;
};

// The turntable cut screen sizes its plane by the mesh result screen's kind
// of result.
class TurntableCutMode : public StandardMode<VexaTurntableCut, 13>
{
public:
    using StandardMode::StandardMode;

    void Create() override;

protected:
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;
};

// The turntable head scan screen hands its scan to the mesh result screen
// with result kind 3 and records a head scan on the scan chooser.
class TurntableHeadMode : public StandardMode<VexaTurntableHead, 14>
{
public:
    using StandardMode::StandardMode;

    void Create() override;

protected:
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;
};

// The multi-device and sensor-calibration modes open their screen with the
// "Multi"/"FullBody" fusion preset of the current Intel model, and record a
// full-body scan on the scan chooser.
class MultiFusionMode : public StandardMode<VexaMultiFusionDialog, 6>
{
public:
    MultiFusionMode(ModeCreationInfo info, std::weak_ptr<ChooseScanMode> scanChooser);

    void Create() override;

protected:
    void OpenScreen(VexaMultiFusionDialog& screen, int viewId, SharedTransmittedContainer data) override;
    void QueueCloseCallbacksBeforeScreen(int viewId) override;
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;

private:
    std::weak_ptr<ChooseScanMode> m_scanChooser;
};

class SensorCalibrateMode : public StandardMode<VexaSensorCalibrateDialog, 5>
{
public:
    SensorCalibrateMode(ModeCreationInfo info, std::weak_ptr<ChooseScanMode> scanChooser);

protected:
    void OpenScreen(VexaSensorCalibrateDialog& screen, int viewId, SharedTransmittedContainer data) override;
    void QueueCloseCallbacksBeforeScreen(int viewId) override;
    void QueueCloseCallbacks(int viewId) override;
    void QueueOpenCallbacks(int viewId) override;

private:
    std::weak_ptr<ChooseScanMode> m_scanChooser;
};

// The fusion mode: id 1 comes through the scan chooser, id 2 through the
// turntable chooser. Opening for a head or full-body scan switches the depth
// camera to its colour mode; closing id 1 puts it back to its depth mode.
class FusionMode : public ModePrototype<VexaFusionDialog>
{
public:
    FusionMode(ModeCreationInfo info, std::weak_ptr<ChooseScanMode> scanChooser,
               std::weak_ptr<ChooseTurntableMode> turntableChooser);

    void Create() override;
    void ShowOwnPage() override { ShowPage(1); }
    void CloseOrHide(int viewId, bool close, bool withSession) override;
    void OpenOrReshow(int viewId, bool open, bool withSession, SharedTransmittedContainer data) override;

    std::weak_ptr<ChooseScanMode> GetScanChooser() const { return m_scanChooser; }
    std::weak_ptr<ChooseTurntableMode> GetTurntableChooser() const { return m_turntableChooser; }

    // Set by the 3D Model screen when a turntable scan goes through the
    // calibration tutorial; the next turntable open hands it on and clears it.
    bool calibrationRequest = false;

private:
    void QueueEntryCallback(bool close);

    std::weak_ptr<ChooseScanMode> m_scanChooser;
    std::weak_ptr<ChooseTurntableMode> m_turntableChooser;
};
