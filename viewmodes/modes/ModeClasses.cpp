/*
 * Prepares tool bars, file-exporter mode and screens as modes open and close. The open and close
 * hooks do not touch the bars at once but queue callbacks, which run in order once the
 * transition's target is open, so a leaving mode's hiding must be queued before the entering
 * mode's showing. The Create methods connect screens to the developer console and to each other,
 * looking up components 7 and 12 only when a handler fires. Some modes reach a chooser through a
 * weak pointer, and FusionMode also switches the depth camera, directly and not through the queue.
 */
#include "viewmodes/modes/ModeClasses.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "screens/developer/VexaDeveloper.h"
#include "screens/showmesh/MeshResultRenderHooks.h"
#include "screens/mainwindow/splash/VexaSlogan.h"
#include "viewmodes/modes/DepthDeviceModes.h"
#include "widgets/waiting/FileExporterHolder.h"

#include <QToolButton>

void UncheckButton(QToolButton* button)
{
    if (button)
        button->setChecked(false);
}

// Tool-bar entries of the left bar and the right bar that the hooks address.
namespace {

// The values are the indexes handed to FindChild on the left bar, so they must match the numbering
// of the bar's nodes. A wrong value raises no error: either nothing is found or another entry
// changes.
enum LeftEntry
{
    barExit = 1,
    barBack = 3,
    barBackCrop = 4,
    barBackEditor = 5,
    barBackSV = 6,
    barBackBatch = 7,
    barProfiles = 8,
    barFusionMain = 10,
    barFusionCalibrate = 15,
    barMultiCamera = 16,
    subBarMultiFusionMain = 18,
    barScan = 20,
    barSettings = 25,
    barCameraSettings = 26,
    barShowView = 29,
    barCropView = 32,
    barCropContinue = 33,
    barBatchProcessing = 34,
    barVideo = 35,
    barVideoPlayer = 36,
    barVideoPlayerContinue = 37,
    barEditor3DView = 38,
    barVideoShift = 39,
};

// These indexes belong to the right bar and go through SetRightToolBarEntryVisible; the left-bar
// helpers would search the wrong bar for them.
enum RightEntry
{
    barChessboardCalibrationRight = 40,
    barMultiFusionMainRight = 41,
    barSensorCalibrationRight = 42,
};

// Runs a device-mode switch behind the splash while the depth device lives.
template <class Switch>
void SwitchDepthDevice(Switch modeSwitch, int mode)
{
    // The locked pointer keeps the device alive during the switch. Without a device neither the
    // switch nor the splash happens.
    std::shared_ptr<IRecDevice> device = RecDeviceManager::Instance().GetDepthDevice().lock();
    if (!device)
        return;
    ShowSplash();
    modeSwitch(*device, mode);
    HideSplash();
}

std::shared_ptr<Preset> MultiFullBodyPreset()
{
    // Looked up at each opening, so a change of the current camera model takes effect the next
    // time a screen opens.
    return Settings::FusionPreset(QStringLiteral("Multi"), QStringLiteral("FullBody"),
                                  Settings::CurrentIntelModel().CurrentModel);
}

void LogExpiredChooser(const char* mode)
{
    // Only reports: the callers go on opening their screen. They also come here when the chooser
    // mode exists but has no screen.
    LogHub::LogCString((std::string(mode) + ": the chooser mode is gone; opened without a chosen type").c_str(), false);
}

} // namespace

// ---- modes whose hooks only queue their tool-bar changes ----

void BatchMode::QueueCloseCallbacks(int)
{
    // Hides just this mode's entries and leaves the bar's area visible for the mode that follows.
    QueueCallback([this] {
        SetToolBarAreaVisible(true);
        SetEntriesVisible({barBatchProcessing, barBackBatch, barProfiles}, false);
    });
}

void BatchMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarAreaVisible(true);
        SetEntriesVisible({barBatchProcessing, barBackBatch, barProfiles}, true);
        SetRightToolBarAreaVisible(false);
    });
}

// For modes that show neither bar. Opening hides both areas, while closing brings back only the
// left one, so a following mode that wants the right bar has to show it itself.
#define VEXA_CHOOSER_LIKE(Mode)                                                                                \
    void Mode::QueueCloseCallbacks(int)                                                                        \
    {                                                                                                          \
        QueueCallback([this] { SetToolBarAreaVisible(true); });                                                \
    }                                                                                                          \
    void Mode::QueueOpenCallbacks(int)                                                                         \
    {                                                                                                          \
        QueueCallback([this] {                                                                                 \
            SetToolBarAreaVisible(false);                                                                      \
            SetRightToolBarAreaVisible(false);                                                                 \
        });                                                                                                    \
    }

VEXA_CHOOSER_LIKE(BrowserMode)
VEXA_CHOOSER_LIKE(ChooseScanMode)
VEXA_CHOOSER_LIKE(ChooseTurntableMode)
VEXA_CHOOSER_LIKE(CloudBrowserMode)
VEXA_CHOOSER_LIKE(TutorialMode)
#undef VEXA_CHOOSER_LIKE

void CanonCalibrateMode::QueueCloseCallbacksBeforeScreen(int)
{
    QueueUncheck(&RevidovuzClass::calibration);
}

void CanonCalibrateMode::QueueCloseCallbacks(int)
{
    // Switches the tool-bar node the mode was built with as a whole, so no list of entries is
    // needed here.
    QueueCallback([this] { SetToolBarVisible(false); });
}

void CanonCalibrateMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarVisible(true);
        SetRightToolBarAreaVisible(false);
    });
}

void CropViewMode::QueueCloseCallbacks(int)
{
    // The profiles entry is shared with other modes. Going from here to the 3D editor, this
    // callback hides entry 8 and the editor's then shows it again; in the opposite order the
    // editor would be left without it.
    QueueCallback([this] { SetEntriesVisible({barCropView, barCropContinue, barProfiles, barBackCrop}, false); });
}

void CropViewMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarAreaVisible(true);
        SetEntriesVisible({barCropView, barCropContinue, barProfiles, barBackCrop}, true);
        SetRightToolBarAreaVisible(false);
    });
}

void Editor3DViewMode::QueueCloseCallbacks(int)
{
    QueueCallback([this] { SetEntriesVisible({barEditor3DView, barProfiles, barBackEditor}, false); });
}

void Editor3DViewMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarAreaVisible(true);
        SetEntriesVisible({barEditor3DView, barProfiles, barBackEditor}, true);
        SetRightToolBarAreaVisible(false);
    });
}

void Look3DMode::QueueCloseCallbacks(int)
{
    QueueCallback([this] {
        // The camera settings, settings and back entries (26, 25, 3) are also used by Model3DMode;
        // the two modes differ only in entry 16 here and entry 20 there.
        SetEntriesVisible({barMultiCamera, barCameraSettings, barSettings, barBack}, false);
        // Has to run before the next mode's open callback, or this 0 would overwrite the value
        // that mode has just set.
        SetFileExporterMode(0);
    });
}

void Look3DMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarAreaVisible(true);
        SetEntriesVisible({barMultiCamera, barCameraSettings, barSettings, barBack}, true);
        SetRightToolBarAreaVisible(false);
        SetFileExporterMode(3);
    });
}

void Model3DMode::QueueCloseCallbacks(int)
{
    QueueCallback([this] {
        SetEntriesVisible({barScan, barCameraSettings, barSettings, barBack}, false);
        SetFileExporterMode(0);
    });
}

void Model3DMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarAreaVisible(true);
        SetEntriesVisible({barScan, barCameraSettings, barSettings, barBack}, true);
        SetRightToolBarAreaVisible(false);
        SetFileExporterMode(3);
    });
}

// For modes whose tool-bar node is switched as a whole. OpenFileBar is a statement pasted into the
// open callback; (void)0 fills the place when the file exporter is to be left alone.
#define VEXA_OWN_BAR_MODE(Mode, OpenFileBar)                                                                   \
    void Mode::QueueCloseCallbacks(int)                                                                        \
    {                                                                                                          \
        QueueCallback([this] { SetToolBarVisible(false); });                                                   \
    }                                                                                                          \
    void Mode::QueueOpenCallbacks(int)                                                                         \
    {                                                                                                          \
        QueueCallback([this] {                                                                                 \
            SetToolBarVisible(true);                                                                           \
            OpenFileBar;                                                                                       \
            SetRightToolBarAreaVisible(false);                                                                 \
        });                                                                                                    \
    }

VEXA_OWN_BAR_MODE(OrderPrintingMode, (void)0)
VEXA_OWN_BAR_MODE(TurntableCutMode, (void)0)
VEXA_OWN_BAR_MODE(TurntableHeadMode, SetFileExporterMode(3))
#undef VEXA_OWN_BAR_MODE

void ShowViewMode::QueueCloseCallbacks(int)
{
    // The open callback sets the file exporter to 6 and this one returns it to 0, in step with the
    // two entries.
    QueueCallback([this] {
        SetEntriesVisible({barShowView, barBackSV}, false);
        SetFileExporterMode(0);
    });
}

void ShowViewMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetEntriesVisible({barShowView, barBackSV}, true);
        SetFileExporterMode(6);
        SetRightToolBarAreaVisible(false);
    });
}

void VideoPlayerMode::QueueCloseCallbacks(int)
{
    QueueCallback([this] {
        SetEntriesVisible({barVideoPlayer, barVideoPlayerContinue}, false);
        SetFileExporterMode(0);
    });
}

void VideoPlayerMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarAreaVisible(true);
        SetEntriesVisible({barVideoPlayer, barVideoPlayerContinue}, true);
        SetRightToolBarAreaVisible(false);
        SetFileExporterMode(2);
    });
}

void VideoShiftMode::QueueCloseCallbacks(int)
{
    // A single entry is addressed directly, without a list; the bar's area stays as it is.
    QueueCallback([this] { SetToolBarEntryVisible(barVideoShift, false); });
}

void VideoShiftMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarAreaVisible(true);
        SetToolBarEntryVisible(barVideoShift, true);
        SetRightToolBarAreaVisible(false);
    });
}

void View3DMode::QueueCloseCallbacks(int)
{
    QueueCallback([this] {
        // Also hides the back entry, which opening has already turned off, so none of the five
        // stays visible whatever happened in between. Entry 1 is the same exit entry that MainMode
        // switches.
        SetEntriesVisible({barVideo, barSettings, barBack, barExit, barProfiles}, false);
        SetFileExporterMode(0);
    });
}

void View3DMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarAreaVisible(true);
        SetEntriesVisible({barVideo, barSettings}, true);
        // This view offers exit in place of back: entry 1 is shown and entry 3 is hidden, even if
        // an earlier mode left it visible.
        SetToolBarEntryVisible(barExit, true);
        SetToolBarEntryVisible(barBack, false);
        SetToolBarEntryVisible(barProfiles, true);
        SetRightToolBarAreaVisible(false);
        SetFileExporterMode(1);
    });
}

// ---- modes with more to do ----

void TutorialMode::OpenScreen(VexaTutorialDialog& screen, int viewId, SharedTransmittedContainer data)
{
    // View ids 19 to 23 become tutorials 1 to 5, so 21 gives 3. Other ids give 0, and the screen
    // is still opened with that number.
    const int tutorial = viewId >= 19 && viewId <= 23 ? viewId - 18 : 0;
    screen.OpenTutorial(tutorial, std::move(data));
}

VexaChooseScanMode* GetChooseScanDialog(int componentId)
{
    // The result can be null and is not owned; callers test it and ask again each time rather than
    // keep it.
    return GetModeScreen<VexaChooseScanMode>(componentId);
}

void ChooseScanMode::OpenOrReshow(int viewId, bool open, bool withSession, SharedTransmittedContainer data)
{
    // The first button is shown for view 25 alone. This is done before the base opens or reshows
    // the screen, so the screen comes up with the right buttons, on a reshow too.
    if (VexaChooseScanMode* screen = GetScreen())
        screen->SetButtonsVisible(viewId == 25, true, true);
    StandardMode::OpenOrReshow(viewId, open, withSession, std::move(data));
}

void ShowMeshMode::Create()
{
    // The base must run first, as the screen is asked for only afterwards. If there is still none,
    // the render hooks are not installed either.
    StandardMode::Create();
    if (!GetScreen())
        return;
    // The screen is registered here only if the console is already in the common info when the
    // mode is created.
    if (GetDeveloperConsole())
        GetDeveloperConsole()->SetShowMeshScreen(GetScreen());
    InstallMeshResultRenderHooks();
}

void TurntableCutMode::Create()
{
    StandardMode::Create();
    if (VexaTurntableCut* screen = GetScreen()) {
        // The lambda holds no pointer and looks up component 12 whenever the kind is wanted, so it
        // does not matter which of the two modes is created first. Without a mesh-result screen
        // the kind is 0.
        screen->SetResultKindSource([] {
            VexaShowMeshDialog* meshResult = GetModeScreen<VexaShowMeshDialog>(12);
            return meshResult ? meshResult->GetResultKind() : 0;
        });
    }
}

void TurntableHeadMode::Create()
{
    StandardMode::Create();
    if (VexaTurntableHead* screen = GetScreen()) {
        // Goes through the mode, not the screen, so that a missing screen is handled in
        // SetResultKind. The cast of a null mode gives null, which makes one test enough for both
        // cases.
        screen->SetResultKindHandler([](int kind) {
            if (auto* meshResult = dynamic_cast<ShowMeshMode*>(GetModeByComponentId(12)))
                meshResult->SetResultKind(kind);
        });
        // Writes the type back into the chooser of component 7, where FusionMode reads it at its
        // next opening.
        screen->SetScanTypeHandler([](int type) {
            if (VexaChooseScanMode* chooser = GetChooseScanDialog(7))
                chooser->SetChosenScanType(type);
        });
    }
}

bool ShowMeshMode::SetResultKind(int kind, std::shared_ptr<OrbTexturedMesh> /*mesh*/)
{
    // The mesh is not used; only the kind reaches the screen.
    return SetResultKind(kind);
}

bool ShowMeshMode::SetResultKind(int kind)
{
    VexaShowMeshDialog* screen = GetScreen();
    // False means the kind was lost: it is not remembered for a screen made later.
    if (!screen)
        return false;
    screen->SetResultKind(kind);
    return true;
}

void ShowMeshMode::QueueCloseCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarVisible(false);
        SetFileExporterMode(0);
    });
}

void ShowMeshMode::QueueOpenCallbacks(int viewId)
{
    // The kind is fixed from the id at the time of the open.
    const int fileBar = viewId == 18 || viewId == 32 ? 8 : 5;
    // The number is captured by value because viewId no longer exists when the callback runs. View
    // 18 or 32 gives 8, another id such as 17 gives 5.
    QueueCallback([this, fileBar] {
        SetToolBarVisible(true);
        SetFileExporterMode(fileBar);
        SetRightToolBarAreaVisible(false);
    });
}

// The weak pointer does not keep the chooser alive, so each opening has to lock it and cope with
// its absence.
MultiFusionMode::MultiFusionMode(ModeCreationInfo info, std::weak_ptr<ChooseScanMode> scanChooser)
    : StandardMode(std::move(info))
    , m_scanChooser(std::move(scanChooser))
{
}

void MultiFusionMode::Create()
{
    StandardMode::Create();
    if (GetScreen() && GetDeveloperConsole())
        GetDeveloperConsole()->SetMultiFusionScreen(GetScreen());
    // Reports the kind to component 12 in the same way as TurntableHeadMode, looking the mode up
    // at the time of the report.
    if (VexaMultiFusionDialog* screen = GetScreen()) {
        screen->SetResultKindHandler([](int kind) {
            if (auto* meshResult = dynamic_cast<ShowMeshMode*>(GetModeByComponentId(12)))
                meshResult->SetResultKind(kind);
        });
    }
}

void MultiFusionMode::OpenScreen(VexaMultiFusionDialog& screen, int, SharedTransmittedContainer data)
{
    std::shared_ptr<ChooseScanMode> chooser = m_scanChooser.lock();
    // The screen opens whether or not the chooser is there. Type 2 is stored after this call, so
    // anything that reads the chooser during the opening still sees the earlier type.
    screen.OpenWithPreset(MultiFullBodyPreset(), std::move(data));
    // Both the mode and its screen must exist. The locked pointer above keeps the mode alive until
    // the function ends.
    if (chooser && chooser->GetScreen())
        chooser->GetScreen()->SetChosenScanType(2);
    else
        LogExpiredChooser("MultiFusionMode");
}

void MultiFusionMode::QueueCloseCallbacksBeforeScreen(int)
{
    QueueUncheck(&RevidovuzClass::btnFusion);
}

void MultiFusionMode::QueueCloseCallbacks(int)
{
    // The left node goes as a whole, but on the right bar only entry 41 is hidden; its area is
    // left to the next mode.
    QueueCallback([this] {
        SetToolBarVisible(false);
        SetRightToolBarEntryVisible(barMultiFusionMainRight, false);
        SetFileExporterMode(0);
    });
}

void MultiFusionMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarVisible(true);
        SetToolBarEntryVisible(subBarMultiFusionMain, true);
        // Unlike the modes that hide the right area on opening, this one needs it, and needs its
        // own entry there as well: both calls belong together.
        SetRightToolBarAreaVisible(true);
        SetRightToolBarEntryVisible(barMultiFusionMainRight, true);
        SetFileExporterMode(3);
    });
}

SensorCalibrateMode::SensorCalibrateMode(ModeCreationInfo info, std::weak_ptr<ChooseScanMode> scanChooser)
    : StandardMode(std::move(info))
    , m_scanChooser(std::move(scanChooser))
{
}

void SensorCalibrateMode::OpenScreen(VexaSensorCalibrateDialog& screen, int, SharedTransmittedContainer data)
{
    std::shared_ptr<ChooseScanMode> chooser = m_scanChooser.lock();
    // Here type 2 is stored before the screen opens, so the chooser already holds it during
    // OpenWithPreset.
    if (chooser && chooser->GetScreen())
        chooser->GetScreen()->SetChosenScanType(2);
    else
        LogExpiredChooser("SensorCalibrateMode");
    screen.OpenWithPreset(MultiFullBodyPreset(), std::move(data));
}

void SensorCalibrateMode::QueueCloseCallbacksBeforeScreen(int)
{
    QueueUncheck(&RevidovuzClass::btnCalibrateSensor);
}

void SensorCalibrateMode::QueueCloseCallbacks(int)
{
    // Hides both right-bar entries, 40 and 42, whichever of them was showing. The open callback
    // switches on only the right bar's area and neither entry.
    QueueCallback([this] {
        SetToolBarVisible(false);
        SetRightToolBarEntryVisible(barChessboardCalibrationRight, false);
        SetRightToolBarEntryVisible(barSensorCalibrationRight, false);
    });
}

void SensorCalibrateMode::QueueOpenCallbacks(int)
{
    QueueCallback([this] {
        SetToolBarVisible(true);
        SetRightToolBarAreaVisible(true);
    });
}

// ---- the fusion mode ----

FusionMode::FusionMode(ModeCreationInfo info, std::weak_ptr<ChooseScanMode> scanChooser,
                       std::weak_ptr<ChooseTurntableMode> turntableChooser)
    : ModePrototype(std::move(info))
    , m_scanChooser(std::move(scanChooser))
    , m_turntableChooser(std::move(turntableChooser))
{
}

void FusionMode::Create()
{
    // The screen is fetched only after the base Create, and each later step checks it again.
    ModePrototype::Create();
    if (GetScreen() && GetDeveloperConsole())
        GetDeveloperConsole()->SetFusionScreen(GetScreen());
    if (GetScreen()) {
        GetScreen()->SetResultKindHandler([](int kind) {
            if (auto* meshResult = dynamic_cast<ShowMeshMode*>(GetModeByComponentId(12)))
                meshResult->SetResultKind(kind);
        });
    }
}

// The part of the bar work that does not depend on the view id. Closing turns off entries 10 and
// 15, while opening turns on neither: OpenOrReshow queues entry 10 itself, and only for views 1
// and 2.
void FusionMode::QueueEntryCallback(bool close)
{
    if (close) {
        QueueCallback([this] {
            SetToolBarVisible(false);
            SetToolBarEntryVisible(barFusionMain, false);
            SetToolBarEntryVisible(barFusionCalibrate, false);
            SetFileExporterMode(0);
        });
    } else {
        QueueCallback([this] {
            SetToolBarVisible(true);
            SetRightToolBarAreaVisible(false);
            SetFileExporterMode(3);
        });
    }
}

void FusionMode::CloseOrHide(int viewId, bool close, bool withSession)
{
    VexaFusionDialog* screen = GetScreen();
    if (!screen)
        return;
    // A close of a session skips the screen, the button and the camera and goes straight to the
    // bar callback. A hide passes this test even after a session opening, so (1, false, true)
    // hides the screen and (1, true, true) does not touch it.
    if (!(close && withSession)) {
        if (viewId == 1) {
            // The button is unchecked from the queue, and the form is looked up only when the
            // callback runs.
            QueueCallback([this] {
                if (RevidovuzClass* form = GetForm())
                    UncheckButton(form->scan);
            });
            if (close) {
                screen->Close();
                // The camera goes back to its depth mode only on a real close. A hidden scan keeps
                // the current mode, which is why the reshow path does not switch it. This happens
                // at once, after the screen has closed.
                SwitchDepthDevice(SetDepthDeviceDepthMode, 1);
            } else {
                screen->Hide();
            }
        } else if (viewId == 2) {
            QueueCallback([this] {
                if (RevidovuzClass* form = GetForm())
                    UncheckButton(form->turntableScan);
            });
            if (close)
                screen->Close();
            else
                screen->Hide();
        }
    }
    // Queued last and for every view id, so the bar entries disappear even when the id is neither
    // 1 nor 2.
    QueueEntryCallback(true);
}

void FusionMode::OpenOrReshow(int viewId, bool open, bool withSession, SharedTransmittedContainer data)
{
    VexaFusionDialog* screen = GetScreen();
    // For a session opening, another view id or a missing screen only the bar callback at the end
    // is queued, and data is not passed on.
    if (screen && !(open && withSession) && (viewId == 1 || viewId == 2)) {
        if (!open) {
            // A reshow needs neither chooser nor camera switch: the scan set up at opening is
            // still there. Data is ignored.
            screen->Reshow();
        } else if (viewId == 1) {
            // The shared pointer must stay in scope as long as chooserScreen is used, since it
            // keeps the owning mode alive.
            std::shared_ptr<ChooseScanMode> chooser = m_scanChooser.lock();
            VexaChooseScanMode* chooserScreen = chooser ? chooser->GetScreen() : nullptr;
            // Stays the type name when the chooser is gone; the scan still opens, but the camera
            // is not switched.
            QString typeName = QStringLiteral("Unknown");
            if (chooserScreen) {
                const int type = chooserScreen->ChosenScanType();
                // Only types 1 and 2 use the colour mode. The switch comes before OpenScan, so the
                // camera is already in that mode when the scan starts; with type 3, for example,
                // the camera stays as it was.
                if (type == 1 || type == 2)
                    SwitchDepthDevice(SetDepthDeviceColorMode, 1);
                typeName = chooserScreen->ChosenScanTypeName();
            } else {
                LogExpiredChooser("FusionMode");
            }
            screen->OpenScan(1, typeName, std::move(data));
        } else {
            std::shared_ptr<ChooseTurntableMode> chooser = m_turntableChooser.lock();
            VexaChooseTurntableMode* chooserScreen = chooser ? chooser->GetScreen() : nullptr;
            // Only logged: the scan then opens with an empty turntable type.
            if (!chooserScreen)
                LogExpiredChooser("FusionMode");
            screen->SetCalibrationRequest(calibrationRequest);
            // The request counts for one opening. It is cleared once handed over, so the next
            // opening passes false unless it has been set again.
            calibrationRequest = false;
            screen->OpenScan(2, chooserScreen ? chooserScreen->TurntableType() : QString(), std::move(data));
        }
        ShowOwnPage();
        // Queued ahead of the general open callback, so the main fusion entry is already on when
        // the bar itself is shown.
        QueueCallback([this] { SetToolBarEntryVisible(barFusionMain, true); });
    }
    QueueEntryCallback(false);
}
