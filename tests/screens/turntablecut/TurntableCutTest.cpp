/*
 * Drives the turntable cut screen through its own widgets and checks the slider, the cut mesh, the
 * scan's stored height and the log. A small closed mesh is wrapped in a fusion and put in the
 * shared TurntableCutData, and the switch to view mode 38 lets the screen pick it up from there.
 * The expected mesh comes from a second fusion that cuts the same uncut mesh in one step, so a
 * result reached through several clicks can be compared with it. The second fixture adds a live
 * render system and reads pixels back. The cut data, the saved shift and the log outlive a test,
 * so the fixture resets them around each one.
 */
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "render/core/IRenderWidget.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "render/meshscene/SceneMarkers.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/objects/RenderObjects.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "tests/render/support/SurfaceReadback.h"
#include "screens/showmesh/VexaShowMeshDialog.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "screens/turntablecut/VexaTurntableCut.h"
#include "screens/turntablecut/cutdata/TurntableCutData.h"
#include "screens/turntablecut/cutshift/SavedTurntableCutShift.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using modetest::ProgramModesTest;
using screentest::BoxAnswer;
using screentest::ScriptedBoxes;

// Log lines with their show-to-user flag.
std::mutex g_logMutex;
// Hold g_logMutex for every access, also while an iterator into it is in use.
std::vector<std::pair<QString, bool>> g_log;
// The listener stays registered after a test ends, so lines from a teardown can land here too;
// SetUp drops them before the next test looks.
void RecordLine(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.emplace_back(text, error);
}

// A closed box of the given height (metres) standing on the turntable: the
// floor at stored y 0, the top at -height (stored y points down). Each side
// has its own corners with the side's normal, so the box shades flat.
OrbMesh Box(float height)
{
    OrbMesh mesh;
    // Half the width: the box is 80 mm wide in x and z, the same 0.08 that the plane size test
    // takes as its lower bound.
    const float h = 0.04f;
    // Bit 0 of the index picks the x side, bit 1 the top and bit 2 the z side: 6 (binary 110)
    // gives (-h, -height, h).
    const auto corner = [&](int i) {
        return vmesh::Float3{(i & 1) ? h : -h, (i & 2) ? -height : 0.0f, (i & 4) ? h : -h};
    };
    // Each row walks the rim of one side in the order whose u x v points out of the box. For 0, 1,
    // 3 u is (2h, 0, 0) and v is (2h, -height, 0), so n points to -z, away from the side at z =
    // -h. Reversing a row would turn that side inside out.
    const int sides[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& side : sides) {
        const vmesh::Float3 a = corner(side[0]);
        const vmesh::Float3 b = corner(side[1]);
        const vmesh::Float3 c = corner(side[2]);
        const vmesh::Float3 u{b.x - a.x, b.y - a.y, b.z - a.z};
        const vmesh::Float3 v{c.x - a.x, c.y - a.y, c.z - a.z};
        vmesh::Float3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        // The height must not be 0: the upright sides would have no area, and dividing by a length
        // of 0 would give NaN normals.
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = {n.x / length, n.y / length, n.z / length};
        // Taken before the side's corners are added, so the faces below refer to this side's own
        // four vertices and not to those of a neighbour.
        const int first = static_cast<int>(mesh.Vertices().size());
        for (const int i : side)
            mesh.AddVertex(corner(i), n, {0.0f, 0.0f}, -1);
        // The rim is split along the diagonal from its first to its third corner; both triangles
        // keep the rim's direction.
        mesh.AddFace(first, first + 1, first + 2, -1);
        mesh.AddFace(first, first + 2, first + 3, -1);
    }
    mesh.UpdateTopology();
    return mesh;
}

// A four-sided pyramid of the given height on the turntable: a cut at its
// full height leaves no face.
OrbMesh Pyramid(float height)
{
    OrbMesh mesh;
    const float h = 0.04f;
    const vmesh::Float3 corners[5] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, -height, 0}};
    for (int i = 0; i < 5; ++i) {
        mesh.AddPosition(corners[i]);
        // One vertex record per position, so the index i serves for both. Unlike in Box,
        // neighbouring faces share their corners and there are no normals.
        mesh.AddVertexRecord(i, -1, -1, -1);
    }
    // The first two triangles close the base at y 0, the other four meet in the apex, corner 4. A
    // plane at the full height touches the apex alone, which leaves nothing above it.
    const int faces[6][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    for (const auto& f : faces)
        mesh.AddFace(f[0], f[1], f[2], -1);
    mesh.UpdateTopology();
    return mesh;
}

// The fused mesh as the mesh result screen leaves it for the cut screen:
// its uncut form kept as the backup (ReplaceMesh at 0).
std::shared_ptr<OrbFusion> ScannedFusion(const OrbMesh& mesh, bool withBackup = true)
{
    auto fusion = std::make_shared<OrbFusion>();
    // A preset that shows the result from above, as the turntable presets do.
    auto preset = fusiontest::PlainPreset();
    preset->ViewControlsStartYaw = 30.0f;
    preset->ViewControlsStartPitch = 30.0f;
    fusion->SetPreset(preset);
    fusion->GetMesh()->CopyFrom(mesh);
    // Left out for a scan that has no backup yet: the old-format session, whose cut is refused,
    // and the fresh scan, whose test calls ReplaceMesh itself.
    if (withBackup)
        fusion->ReplaceMesh(0.0f);
    return fusion;
}

// Gives the top of the mesh, as stored y points down: -0.1 for an uncut box of 100 mm. It goes
// through the vertex records, so a position that no vertex refers to does not count. A mesh
// without vertices gives 1e9.
float LowestY(const OrbMesh& mesh)
{
    float lowest = 1e9f;
    for (const OrbMesh::Vertex& v : mesh.Vertices())
        lowest = std::min(lowest, mesh.Positions()[v.position].y);
    return lowest;
}

// Points the fusion's mesh ops at its current mesh and computes the box anew, since a cut changes
// the mesh after an earlier measurement. Rounding takes out the float error: 0.0799999 m still
// gives 80.
int HeightMm(OrbFusion& fusion)
{
    fusion.GetMeshOps().SetMesh(fusion.GetMesh());
    fusion.GetMeshOps().UpdateBoundingBox();
    return static_cast<int>(std::lround(fusion.GetMeshOps().GetBoxSize().y * 1000.0));
}

// The mesh equals the uncut mesh cut at `metres` by a fusion of its own.
void ExpectCutAt(const OrbMesh& uncut, const OrbFusion& fusion, float metres)
{
    // The reference has its own backup of the uncut mesh. It is cut only for a height above 0, so
    // 0 compares with the mesh as it was scanned. A failed ASSERT leaves this helper alone; the
    // calling test goes on.
    auto reference = ScannedFusion(uncut);
    if (metres > 0.0f) {
        ASSERT_TRUE(reference->RecutMesh(metres));
    }
    const OrbMesh& want = *reference->GetMesh();
    const OrbMesh& got = *fusion.GetMesh();
    EXPECT_EQ(got.LiveFaceCount(), want.LiveFaceCount()) << metres;
    EXPECT_EQ(got.Positions().size(), want.Positions().size()) << metres;
    EXPECT_FLOAT_EQ(LowestY(got), LowestY(want)) << metres;
}

// Works on the real screen of view mode 38 with a scan the test owns. The cut data is given the
// bare pointer to `options`, so it must be reset before the fixture's members go.
class TurntableCut : public ProgramModesTest
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        LogHub::AddLogListener(&RecordLine);
    }

    void SetUp() override
    {
        ProgramModesTest::SetUp();
        screen = ModeAs<TurntableCutMode>(38)->GetScreen();
        ASSERT_NE(screen, nullptr);
        std::shared_ptr<const Preset> preset =
            Settings::FusionPreset(QStringLiteral("Turntable"), QStringLiteral("EyeHead"), QStringLiteral("R200"));
        ASSERT_TRUE(preset);
        // Made anew for each test, so a CutHeight written by one test does not reach the next.
        options = std::make_unique<ScanSettings>(ScanSettings::WithGeneralSettings(*preset));
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.clear();
    }
    void TearDown() override
    {
        boxes.reset();
        ProgramModesTest::TearDown();
        // Both are global. Without the reset the cut data would keep the fusion alive and still
        // point to the options that go with this fixture, and a saved shift would carry over into
        // later tests.
        TurntableCutData::Instance() = TurntableCutData();
        SetSavedTurntableCutShift(0.0f);
    }

    // The mesh result screen's hand-over: the scan in the cut data, then the
    // switch to view mode 38 from the mesh result (view mode 8).
    void OpenCut(const OrbMesh& mesh, float savedCut, bool withBackup = true)
    {
        fusion = ScannedFusion(mesh, withBackup);
        // Has to be set before the switch, because opening reads the height and writes a clamped
        // one back: 0.08 becomes 0.05.
        options->CutHeight = savedCut;
        TurntableCutData::Instance() = TurntableCutData{fusion, options.get()};
        // With view mode 0 as the only entry before the cut screen, Back leads there, which the
        // Back test relies on.
        ModeHistory::Global().Reset({0});
        SwitchViewMode(38);
        QCoreApplication::processEvents();
        ASSERT_EQ(GetCurrentViewModeId(), 38);
        ASSERT_EQ(screen->GetFusion(), fusion);
    }
    const QSlider& Slider() const { return *screen->Form().sliderShift; }
    // QAbstractSlider emits sliderMoved only while the slider is down, so the press is what makes
    // this an operator's drag. A plain setValue changes the value without that signal. Qt bounds
    // the position to the slider's range.
    void Drag(int value)
    {
        QSlider& slider = *screen->Form().sliderShift;
        slider.setSliderDown(true);
        slider.setSliderPosition(value);
        slider.setSliderDown(false);
    }
    // What the value means depends on the slider's state: before the first cut and after Undo it
    // is the absolute height, after a cut it is added to the total. Cut(20) followed by Cut(15)
    // gives 35.
    void Cut(int value)
    {
        Drag(value);
        screen->Form().btnCut->click();
    }

    // Belongs to view mode 38, so it is valid only while the view modes exist.
    VexaTurntableCut* screen = nullptr;
    std::shared_ptr<OrbFusion> fusion;
    std::unique_ptr<ScanSettings> options;
    std::shared_ptr<ScriptedBoxes> boxes;
};

// The total is the stored height in millimetres, at most 50, and the slider ends at the smaller of
// 50 and the mesh height: a mesh of 100 mm gives 50, one of 30 mm gives 30. The rounds share one
// screen, so each also shows that nothing of the last scan is left in it.
TEST_F(TurntableCut, OpeningTakesTheScansCutAndBoundsTheSliderByTheMesh)
{
    struct Case
    {
        float meshHeight;
        float savedCut;
        int totalShift;
        float cutAfterOpen;
        int sliderMaximum;
    };
    const Case cases[] = {
        {0.1f, 0.08f, 50, 0.05f, 50}, // a stored cut above 50 mm is clamped
        {0.03f, 0.0f, 0, 0.0f, 30},   // a low mesh bounds the slider
        {0.1f, 0.02f, 20, 0.02f, 50},
    };
    for (const Case& c : cases) {
        OpenCut(Box(c.meshHeight), c.savedCut);
        EXPECT_EQ(screen->GetTotalShift(), c.totalShift) << c.savedCut;
        EXPECT_FLOAT_EQ(options->CutHeight, c.cutAfterOpen) << c.savedCut;
        EXPECT_EQ(Slider().minimum(), 0);
        EXPECT_EQ(Slider().maximum(), c.sliderMaximum) << c.meshHeight;
        // The slider offers the scan's cut as the absolute height, over the
        // uncut mesh.
        EXPECT_EQ(Slider().value(), c.totalShift);
        EXPECT_EQ(screen->Form().grbShift->title(), QStringLiteral("Shift [%1 mm]").arg(c.totalShift));
        EXPECT_TRUE(screen->IsSliderAbsolute());
        EXPECT_TRUE(screen->IsSaved());
        EXPECT_EQ(HeightMm(*fusion), std::lround(c.meshHeight * 1000.0f));
        // The open screen is the one listener. After leaving, the list must be empty, or a fusion
        // that outlives the visit would still call the closed screen.
        EXPECT_EQ(fusion->Listeners().size(), 1u);
        SwitchViewMode(0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(screen->GetFusion());
        EXPECT_TRUE(fusion->Listeners().empty());
    }
}

// The range shrinks as the total grows: 50 at first, 30 after a cut of 20, and 15 after another
// 15.
TEST_F(TurntableCut, EveryCutStartsFromTheUncutMeshAndUndoOffersTheTotal)
{
    const OrbMesh uncut = Box(0.1f);
    OpenCut(uncut, 0.0f);
    Cut(20);
    EXPECT_EQ(screen->GetTotalShift(), 20);
    EXPECT_FALSE(screen->IsSaved());
    EXPECT_FALSE(screen->IsSliderAbsolute());
    EXPECT_EQ(HeightMm(*fusion), 80);
    EXPECT_EQ(Slider().maximum(), 30); // at most 50 mm in all
    EXPECT_EQ(Slider().value(), 0);
    EXPECT_EQ(screen->Form().grbShift->title(), QStringLiteral("Shift [0 mm]"));

    Cut(15);
    EXPECT_EQ(screen->GetTotalShift(), 35);
    EXPECT_EQ(HeightMm(*fusion), 65);
    // Compares two cuts made one after the other with a single one at 35 mm. Cutting the already
    // cut mesh again could differ in faces and positions even at the same height.
    ExpectCutAt(uncut, *fusion, 0.035f);
    EXPECT_EQ(Slider().minimum(), 0);
    EXPECT_EQ(Slider().maximum(), 15);

    // Undo brings back the uncut mesh but does not forget the total: the slider turns absolute
    // again and stands at 35.
    form.btnUndo->click();
    ExpectCutAt(uncut, *fusion, 0.0f);
    EXPECT_EQ(HeightMm(*fusion), 100);
    EXPECT_TRUE(screen->IsSliderAbsolute());
    EXPECT_EQ(Slider().maximum(), 50);
    EXPECT_EQ(Slider().value(), 35);
    EXPECT_EQ(screen->Form().grbShift->title(), QStringLiteral("Shift [35 mm]"));
    // The slider's 35 is now the absolute height.
    screen->Form().btnCut->click();
    // 35 and not 70: an absolute value replaces the total instead of adding to it.
    EXPECT_EQ(screen->GetTotalShift(), 35);
    ExpectCutAt(uncut, *fusion, 0.035f);
}

TEST_F(TurntableCut, BackAsksOnlyForAnUnsavedCutAndLeavesTheSavedCutOnTheScan)
{
    struct Case
    {
        // The answer given to the save question: First keeps the cut of 35 mm, Second drops it for
        // the 10 mm the scan was opened with.
        BoxAnswer answer;
        float savedAfter;
    };
    const Case cases[] = {{BoxAnswer::Second, 0.01f}, {BoxAnswer::First, 0.035f}};
    const OrbMesh uncut = Box(0.1f);
    for (const Case& c : cases) {
        boxes = ScriptedBoxes::Install({c.answer});
        OpenCut(uncut, 0.01f);
        Cut(35);
        form.btnTurntableCutBack->click();
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], QStringLiteral("#MeshSaveQuestion"));
        EXPECT_EQ(GetCurrentViewModeId(), 0);
        EXPECT_FLOAT_EQ(options->CutHeight, c.savedAfter);
        // A dropped cut does not leave the uncut mesh behind; the fusion is cut again at the
        // height stored on the scan.
        ExpectCutAt(uncut, *fusion, c.savedAfter);
    }
    // Saved with the tool-bar button: Back asks nothing, and the cut stays.
    boxes = ScriptedBoxes::Install();
    OpenCut(uncut, 0.0f);
    Cut(20);
    form.btnSaveCut->click();
    EXPECT_TRUE(screen->IsSaved());
    EXPECT_FLOAT_EQ(options->CutHeight, 0.02f);
    form.btnTurntableCutBack->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes->Texts().empty());
    ExpectCutAt(uncut, *fusion, 0.02f);
}

// A switch that does not come from Back asks no question. The mesh goes back to the stored 10 mm,
// so it agrees with CutHeight for whoever shows it next.
TEST_F(TurntableCut, LeavingOtherwiseDropsAnUnsavedCut)
{
    boxes = ScriptedBoxes::Install();
    const OrbMesh uncut = Box(0.1f);
    OpenCut(uncut, 0.01f);
    Cut(30);
    SwitchViewMode(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_FLOAT_EQ(options->CutHeight, 0.01f);
    ExpectCutAt(uncut, *fusion, 0.01f);
}

TEST_F(TurntableCut, SavedParametersAreTheTotalTheSliderDesignates)
{
    OpenCut(Box(0.1f), 0.0f);
    Drag(12);
    screen->Form().btnSaveCutParams->click();
    EXPECT_FLOAT_EQ(SavedTurntableCutShift(), 0.012f); // absolute before a cut
    Cut(20);
    Drag(10);
    screen->Form().btnSaveCutParams->click();
    // 20 mm already cut plus the 10 on the slider, which is relative after a cut.
    EXPECT_FLOAT_EQ(SavedTurntableCutShift(), 0.03f);
    // This button writes the shared shift alone; the scan's own height stays at 0 although the
    // mesh is cut.
    EXPECT_FLOAT_EQ(options->CutHeight, 0.0f);
}

TEST_F(TurntableCut, ACutThatLeavesNoFaceChangesNothing)
{
    const OrbMesh uncut = Pyramid(0.03f);
    OpenCut(uncut, 0.0f);
    ASSERT_EQ(Slider().maximum(), 30);
    // The full height of the pyramid. The refused cut must leave the total, the slider's meaning
    // and the saved state as they were.
    Cut(30);
    EXPECT_EQ(screen->GetTotalShift(), 0);
    EXPECT_TRUE(screen->IsSliderAbsolute());
    EXPECT_TRUE(screen->IsSaved());
    EXPECT_EQ(Slider().maximum(), 30);
    ExpectCutAt(uncut, *fusion, 0.0f);
    // Saving now stores the total, which is still 0, and not the 30 that was asked for.
    form.btnSaveCut->click();
    EXPECT_FLOAT_EQ(options->CutHeight, 0.0f);
}

TEST_F(TurntableCut, AnOldFormatSessionReportsTheMissingBackupAndChangesNothing)
{
    const OrbMesh uncut = Box(0.1f);
    OpenCut(uncut, 0.0f, false);
    Cut(20);
    EXPECT_EQ(screen->GetTotalShift(), 0);
    EXPECT_TRUE(screen->IsSaved());
    EXPECT_TRUE(screen->IsSliderAbsolute());
    // The slider keeps the requested 20, whereas a cut that succeeds sets it back to 0.
    EXPECT_EQ(Slider().value(), 20);
    EXPECT_EQ(HeightMm(*fusion), 100);
    // Held to the end of the test, as `shown` points into g_log and a new line could move its
    // entries.
    std::lock_guard<std::mutex> lock(g_logMutex);
    const auto shown = std::find_if(g_log.begin(), g_log.end(), [](const std::pair<QString, bool>& line) {
        return line.first.contains(QStringLiteral("You have to rebuild your model once"));
    });
    ASSERT_NE(shown, g_log.end());
    EXPECT_TRUE(shown->second);
    EXPECT_TRUE(shown->first.startsWith(QStringLiteral("ERROR: ")));
}

TEST_F(TurntableCut, ReplaceMeshGivesAFreshScanItsBackupAndItsSessionCanSave)
{
    auto handler = std::make_shared<orbsession::ScanSessionHandler>();
    handler->CreateSession();
    std::shared_ptr<orbsession::OrbScanSession> session = handler->GetSession();
    ASSERT_TRUE(session);
    auto fresh = ScannedFusion(Box(0.1f), false);
    session->GetScanData().fusion = fresh;
    // A mesh copied into the fusion is not enough: HasMesh and the session's CanSave turn true
    // only after ReplaceMesh.
    EXPECT_FALSE(fresh->HasMesh());
    EXPECT_FALSE(session->CanSave());
    fresh->ReplaceMesh(0.02f);
    EXPECT_TRUE(fresh->HasMesh());
    EXPECT_TRUE(session->CanSave());
    EXPECT_EQ(HeightMm(*fresh), 80);
    // The backup is the uncut mesh every later cut starts from.
    ASSERT_TRUE(fresh->RecutMesh(0.0f));
    EXPECT_EQ(HeightMm(*fresh), 100);
}

// The cut plane under the X server: its size by where the scan came from,
// moved only by the operator's dragging, and drawn green over the mesh.
class TurntableCutView : public TurntableCut
{
protected:
    void SetUp() override
    {
        // Returns before anything is made. GoogleTest calls TearDown after a skip as well, so that
        // one has to test the same condition.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        TurntableCut::SetUp();
        RenderSystem::Instance().Init();
        ASSERT_TRUE(RenderSystem::Instance().Check());
        window->resize(1400, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        // The view modes go while the render system they draw with still exists. The screen goes
        // with them, so its pointer is cleared before the rest is released.
        DestroyViewModeManager();
        screen = nullptr;
        RenderSystem::Instance().Release();
        TurntableCut::TearDown();
    }
    VexaRender::MeshSceneRenderer& Scene() const
    {
        return *RenderSystem::Instance().GetRenderModes()->GetMeshMode().Scene(0);
    }
    // The first column of the part's local matrix is its scaled x axis, so the length of that
    // column is the plane's size. Without an object or a part the result is 0.
    float PlaneSize() const
    {
        const auto& object = Scene().GetCutPlane().Object();
        return object && object->PartCount() ? object->GetPart(0)->GetLocal().column(0).toVector3D().length() : 0.0f;
    }
    float PlaneHeight() const { return Scene().GetCutPlane().GetHeight(); }

    // The render surface after the frames that upload and show a change.
    static QImage Surface()
    {
        VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
        // Kept so that the caller's update mode can be put back. On demand, the surface is asked
        // for just the frames requested here.
        const int mode = manager->GetUpdateMode();
        manager->SetUpdateMode(VexaRender::OnDemand);
        for (int i = 0; i < 4; ++i) {
            manager->RequestUpdate();
            // Delivers the frame requests at once, and no other events, so timers and queued
            // screen work cannot change the picture in between.
            QCoreApplication::sendPostedEvents(manager->GetRenderSurface(),
                                               VexaRender::RenderSurface::FrameRequestEvent());
        }
        manager->SetUpdateMode(mode);
        return rendertest::ReadSurface(*manager, RenderSystem::Instance().GetRenderWidget()->GetPixelSize());
    }
    // The window as the operator sees it: the widgets, with the surface's
    // picture where the render widget sits.
    QImage WindowWith(const QImage& surface) const
    {
        QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QWidget* widget = RenderSystem::Instance().GetRenderWidget();
        // The surface is in pixels and this rectangle in widget units; drawImage scales the one to
        // the other where they differ.
        const QRect place(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        QPainter painter(&shot);
        painter.drawImage(place, surface);
        return shot;
    }
    static bool Near(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
    }
};

TEST_F(TurntableCutView, ThePlaneIsSizedForPrintScansAfterTheirScreens)
{
    struct Case
    {
        std::vector<int> history;
        int resultKind;
        double divisor;
    };
    // Dividing by 100 instead of 1000 makes the plane ten times as large. This is expected after
    // view mode 31, or after 8 with result kind 1. The last row shows that the kind alone does not
    // count when the screen was not entered from 8.
    const Case cases[] = {
        {{31, 38}, 0, 100.0}, {{8, 38}, 1, 100.0}, {{8, 38}, 3, 1000.0}, {{0, 38}, 1, 1000.0},
    };
    for (const Case& c : cases) {
        OpenCut(Box(0.1f), 0.0f);
        // History and result kind are set after the open, when the plane has already been sized
        // once, so the new values need the Undo below to take effect.
        ModeHistory::Global().Reset(c.history);
        ModeAs<ShowMeshMode>(8)->SetResultKind(c.resultKind);
        form.btnUndo->click(); // places the plane again
        const VexaRender::IRenderWidget* widget = RenderSystem::Instance().GetRenderWidget();
        ASSERT_TRUE(widget);
        // For a widget 300 mm wide, 300 / 100 * 0.7 gives 2.1 and 300 / 1000 * 0.7 gives 0.21. The
        // larger of both directions counts, but at least 0.08.
        const float expected = std::max({static_cast<float>(widget->widthMM() / c.divisor * 0.7),
                                         static_cast<float>(widget->heightMM() / c.divisor * 0.7), 0.08f});
        EXPECT_NEAR(PlaneSize(), expected, 1e-4f) << c.history[0] << " kind " << c.resultKind;
        EXPECT_TRUE(Scene().GetCutPlane().IsVisible());
        ModeHistory::Global().Reset({0, 38});
        SwitchViewMode(0);
        QCoreApplication::processEvents();
    }
}

TEST_F(TurntableCutView, OnlyDraggingMovesThePlaneAndTitle)
{
    OpenCut(Box(0.1f), 0.02f);
    EXPECT_FLOAT_EQ(PlaneHeight(), 0.02f);
    Drag(33);
    EXPECT_FLOAT_EQ(PlaneHeight(), 0.033f);
    EXPECT_EQ(screen->Form().grbShift->title(), QStringLiteral("Shift [33 mm]"));
    // The value changes without a press, so there is no sliderMoved and both the plane and the
    // title stay at 33.
    screen->Form().sliderShift->setValue(5);
    EXPECT_FLOAT_EQ(PlaneHeight(), 0.033f);
    EXPECT_EQ(screen->Form().grbShift->title(), QStringLiteral("Shift [33 mm]"));
}

TEST_F(TurntableCutView, ScreenshotShowsTheGreenCutPlaneOverTheMesh)
{
    OpenCut(Box(0.1f), 0.0f);
    EXPECT_TRUE(screen->IsRenderWidgetEmbedded());
    EXPECT_EQ(RenderSystem::Instance().GetRenderModes()->GetCurrentModeIndex(), 10);
    MeshMode& mesh = RenderSystem::Instance().GetRenderModes()->GetMeshMode();
    // The mesh alone, then with the plane the operator raised to 60 mm.
    mesh.SetMarkerBVisible(false, 0);
    const QImage bare = Surface();
    mesh.SetMarkerBVisible(true, 0);
    Drag(50);
    const QImage cut = Surface();
    ASSERT_EQ(bare.size(), cut.size());
    // Assumes that the mesh does not reach this corner; pixels close to its colour are left out of
    // the count.
    const QColor background(bare.pixel(2, 2));
    int meshPixels = 0;
    int greenOverMesh = 0;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x) {
            const QColor before(bare.pixel(x, y));
            if (Near(before, background))
                continue;
            ++meshPixels;
            const QColor after(cut.pixel(x, y));
            // The pixel must also differ from the bare picture, so a part of the mesh that looked
            // green before does not count as plane.
            if (after.green() > after.red() + 30 && after.green() > after.blue() + 20 && !Near(after, before))
                ++greenOverMesh;
        }
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    // QImage::save does not create folders.
    QDir().mkpath(folder);
    EXPECT_TRUE(cut.save(folder + QStringLiteral("/turntablecut-plane-view.png")));
    EXPECT_TRUE(WindowWith(cut).save(folder + QStringLiteral("/turntablecut-plane.png")));
    EXPECT_GT(meshPixels, 500);
    // More than a twentieth of the mesh has to be tinted: with 10000 mesh pixels, over 500.
    EXPECT_GT(greenOverMesh, meshPixels / 20);
}

} // namespace
