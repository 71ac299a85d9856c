#pragma once

// A scan result as a capture screen leaves it, on the real fusion: its
// volume surface is the texturing scene's sphere on a box (a triangle
// soup), its colour shots are four views of that scene, and mesh creation
// and texturing run on the fusion's own worker threads, which raise the
// events. The render record (X server OpenGL) textures the mesh and takes
// the mesh view's picture; a small OpenCL tracker lets the session be saved.
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "formats/session/scan/ScanSession.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/scanprocessing/BehaviorScanDataProcessing.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "tests/Sources/Mesh/Fusion/MapperScene/TexturingRoad.h"
#include "tests/Sources/Mesh/FusionImp/SmallTracker.h"
#include "tests/screens/showmesh/behavior/ShowMeshTestParts.h"
#include "tests/screens/showmesh/support/ShowMeshRecord.h"
#include "tests/support/WaitUntil.h"
#include "widgets/messagebox/MessageBoxObservers.h"

#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace scanresulttest {

using Point4 = std::array<float, 4>;

// A live fusion whose volume surface is a triangle soup; empty, mesh
// creation fails (unless a raw mesh is left from an earlier creation).
class SceneFusion : public OrbFusion
{
public:
    // The workers call this object's overrides: they end before it goes.
    ~SceneFusion() override
    {
        StopMeshThread();
        StopTexturingThread();
    }
    bool ExtractTrianglePoints(std::vector<Point4>& points) override
    {
        points = soup;
        return !soup.empty();
    }
    std::vector<Point4> soup;
};

// Every event a fusion raises, with whether it came on the GUI thread.
class EventRecorder : public IOrbFusionListener
{
public:
    void OnFusionEvent(int code) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_events.emplace_back(code, QThread::currentThread() == qApp->thread());
    }
    void Clear()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }
    std::vector<std::pair<int, bool>> Events() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, bool>> m_events;
};

inline std::vector<int> Codes(const std::vector<std::pair<int, bool>>& events)
{
    std::vector<int> codes;
    for (const auto& event : events)
        codes.push_back(event.first);
    return codes;
}

inline QStringList& LogLines()
{
    static QStringList lines;
    return lines;
}

inline std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

inline void RecordLine(const QString& text, bool)
{
    const std::lock_guard<std::mutex> lock(LogMutex());
    LogLines() << text;
}

inline bool Logged(const QString& text)
{
    const std::lock_guard<std::mutex> lock(LogMutex());
    for (const QString& line : LogLines())
        if (line.contains(text))
            return true;
    return false;
}

// The scene with four of its turntable views and their true colours, made
// once per program.
struct SceneShots
{
    texturingscene::Scene scene;
    std::vector<texturingscene::Image> shots;
};

inline const SceneShots& TheScene()
{
    static const SceneShots scene = [] {
        texturingscene::Options options;
        options.subdivisions = 3;
        SceneShots made{texturingscene::Build(options), {}};
        std::vector<texturingscene::View> views;
        for (size_t v = 0; v < made.scene.views.size(); v += 6)
            views.push_back(made.scene.views[v]);
        made.scene.views = views;
        for (const texturingscene::View& view : views)
            made.shots.push_back(texturingscene::RenderTruth(made.scene.mesh, view));
        return made;
    }();
    return scene;
}

// The scene's faces as the volume's triangle soup, which winds the other
// way round than the mesh it makes.
inline std::vector<Point4> SceneSoup()
{
    std::vector<Point4> soup;
    const OrbMesh& mesh = TheScene().scene.mesh;
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        vmesh::Float3 corner[3];
        for (int c = 0; c < 3; ++c)
            corner[c] = mesh.Positions()[size_t(mesh.Vertices()[size_t(mesh.Faces()[f].corner[c])].position)];
        for (int c = 2; c >= 0; --c)
            soup.push_back({corner[c].x, corner[c].y, corner[c].z, 0.0f});
    }
    return soup;
}

// The preset a scan is made with: one texturing pass, no surface
// reconstruction, no pedestal.
inline std::shared_ptr<Preset> ScanPreset()
{
    std::shared_ptr<Preset> preset = texturingscene::EveryStepPreset(1, 45);
    preset->ObjectName = QStringLiteral("Toy");
    preset->Kind = QStringLiteral("Free");
    preset->Model = QStringLiteral("SR300");
    preset->PoissonOctreeDepth = 6;
    preset->AddPedestal = 2;
    preset->RemeshingVertexBudget = 20000;
    preset->RemeshingMinVertexBudget = 3000;
    preset->RemeshingMaxVertexBudget = 90000;
    preset->RemeshingVertexBudgetStep = 500;
    return preset;
}

class ScanResultTest : public showmeshtest::ShowMeshRecord
{
protected:
    static void SetUpTestSuite()
    {
        ShowMeshRecord::SetUpTestSuite();
        static const bool once = [] {
            LogHub::AddLogListener(&RecordLine);
            return smalltracker::InitFusionLayer();
        }();
        ASSERT_TRUE(once) << "no OpenCL device for the session's tracker";
    }

    void SetUp() override
    {
        ShowMeshRecord::SetUp();
        if (IsSkipped())
            return;
        {
            const std::lock_guard<std::mutex> lock(LogMutex());
            LogLines().clear();
        }
        showmeshtest::g_calls.clear();
        answerer = std::make_shared<showmeshtest::BoxAnswerer>();
        MessageBoxObservers().Add(answerer);
        BehaviorShowMeshImpl::SetModelNameAsker([](int, const QString&) { return QStringLiteral("scan"); });
        Settings::General().AutoSaveSession = false;
    }

    void TearDown() override
    {
        behavior.reset();
        if (fusion)
            fusion->RemoveListener(&events);
        session.reset();
        fusion.reset();
        if (answerer)
            MessageBoxObservers().Remove(answerer);
        BehaviorShowMeshImpl::SetModelNameAsker({});
        BehaviorScanDataProcessing::SetCameraPoseAccess({}, {});
        Settings::General().AutoSaveSession = false;
        ShowMeshRecord::TearDown();
    }

    // A fresh scan: fused mesh, its uncut backup and the shots.
    void MakeSession(std::shared_ptr<Preset> preset = ScanPreset())
    {
        fusion = std::make_shared<SceneFusion>();
        fusion->SetTracker(smalltracker::MakeSmallTracker());
        fusion->SetCalibration(std::make_unique<MultiFusionCalibration>());
        fusion->SetPreset(std::make_shared<const Preset>(*preset));
        texturingscene::LoadFusion(*fusion, TheScene().scene, TheScene().shots);
        fusion->soup = SceneSoup();
        fusion->SetBackupMesh(std::make_unique<OrbMesh>(*fusion->GetMesh()));
        fusion->AddListener(&events);

        session = std::make_shared<orbsession::OrbScanSession>();
        session->GetScanData().fusion = fusion;
        session->GetScanData().parameters = std::make_unique<ScanSettings>(*preset, 2048, false);
        QImage preview(4, 4, QImage::Format_RGB32);
        preview.fill(Qt::red);
        session->preview = preview;
        session->path = QStringLiteral("/scans/toy scan.vxm");
        session->saved = true;
    }

    // The composition of the result screen around a processing kind, with
    // the stand-in view, options and export parts.
    template <typename Kind>
    Kind* Compose(std::unique_ptr<IBehaviorShowMeshView> view = nullptr)
    {
        auto kind = std::make_shared<Kind>();
        Kind* raw = kind.get();
        processing = raw;
        auto exportPart = std::make_unique<showmeshtest::FixedExport>();
        exporter = exportPart.get();
        if (!view)
            view = std::make_unique<showmeshtest::RecordingView>();
        behavior = std::make_unique<BehaviorShowMeshImpl>(std::move(view),
                                                          std::make_unique<showmeshtest::RecordingOptions>(),
                                                          std::move(exportPart), kind);
        done = 0;
        failed = 0;
        QObject::connect(raw, &BehaviorScanDataProcessing::RebuildMeshDone, [this] { ++done; });
        QObject::connect(raw, &BehaviorScanDataProcessing::RebuildMeshFailed, [this] { ++failed; });
        return raw;
    }

    // Until the running rebuild cycle ends, either way.
    bool WaitForCycle(int cycles = 1)
    {
        return velmoratest::WaitUntil([&] { return done + failed >= cycles; });
    }

    ScanSettings& Params() { return *session->GetScanData().parameters; }
    Preset& SessionPreset() { return *Params().GetPreset(); }

    std::shared_ptr<showmeshtest::BoxAnswerer> answerer;
    std::shared_ptr<SceneFusion> fusion;
    std::shared_ptr<orbsession::OrbScanSession> session;
    std::unique_ptr<BehaviorShowMeshImpl> behavior;
    BehaviorScanDataProcessing* processing = nullptr;
    showmeshtest::FixedExport* exporter = nullptr;
    EventRecorder events;
    int done = 0;
    int failed = 0;
};

} // namespace scanresulttest
