/*
 * Tests that save scan sessions to chunked mesh files and load them again. Fill builds a complete
 * turntable session around a one-triangle fusion, Save and Load handle the file around SaveSession
 * and LoadSession, and each test removes or changes one thing. Required data such as the preset
 * makes an operation fail when it is absent, while optional chunks only leave a log line and a
 * default. Those log lines are gathered in a global list through a listener, so the tests can
 * check them as well. The fusion layer is set up once for the whole suite, before any fusion is
 * made.
 */
#include "formats/session/scan/ScanSession.h"

#include "formats/session/file/MeshSessionFile.h"
#include "formats/session/file/OrbStoredFusion.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Sources/Mesh/FusionImp/SmallTracker.h"

#include <QFile>
#include <QString>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using orbsession::OrbScanSession;

namespace {

// Guards g_log, since one test saves on a worker thread and lines may then arrive from there.
std::mutex g_logMutex;
std::vector<std::string> g_log;

void Collect(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(text.toStdString());
}

// Looks for the text anywhere in a line, so whatever else the line contains does not matter. The
// list covers the current test only, because SetUp empties it.
bool Logged(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const std::string& line : g_log)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Makes the smallest usable fusion: a tracker, a calibration and one face over three vertices.
// With processed set, a copy of the mesh becomes the backup mesh, without which a turntable
// session cannot be saved.
std::shared_ptr<OrbFusion> Fusion(bool processed)
{
    auto fusion = std::make_shared<OrbFusion>();
    fusion->SetTracker(smalltracker::MakeSmallTracker());
    fusion->SetCalibration(std::make_unique<MultiFusionCalibration>());
    OrbMesh& mesh = *fusion->GetMesh();
    // The vertices and their records have to exist before the face that refers to indices 0, 1 and
    // 2.
    for (int i = 0; i < 3; ++i) {
        mesh.AddPosition({float(i), 0, 0});
        mesh.AddVertexRecord(i, -1, -1, -1);
    }
    mesh.AddFace(0, 1, 2, -1);
    if (processed)
        fusion->SetBackupMesh(std::make_unique<OrbMesh>(mesh));
    return fusion;
}

class ScanSessionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(smalltracker::InitFusionLayer());
    }
    static void TearDownTestSuite() { smalltracker::ReleaseFusionLayer(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_log.clear();
        }
        // A function-local static is initialised once per process, whereas SetUp runs for every
        // test. Registering each time would add the same listener again and again.
        static const bool registered = (LogHub::AddLogListener(&Collect), true);
        (void)registered;
    }

    // A session as the turntable scan screen leaves it.
    static void Fill(OrbScanSession& session, bool withOptionalData)
    {
        // The preset is changed before it is handed to ScanSettings. The four values set here are
        // the ones the full round trip looks for after loading.
        std::shared_ptr<Preset> preset = Settings::FusionPreset("Turntable", "Toy", "R200");
        ASSERT_TRUE(preset);
        preset->PoissonOctreeDepth = 9;
        preset->AddPedestal = 2;
        preset->TextureQuality = 3;
        preset->RemeshingVertexBudget = 12345;
        session.GetScanData().fusion = Fusion(true);
        session.GetScanData().parameters = std::make_unique<ScanSettings>(*preset, 4096, true);
        session.GetScanData().parameters->LastExportValue = 0.5f;
        QImage preview(4, 4, QImage::Format_RGB32);
        preview.fill(Qt::white);
        session.preview = preview;
        if (withOptionalData) {
            session.sku = "SHOE-7";
            session.deviceInfo = {"NetIntel", "Canon"};
            session.viewState = {1, 2, 3, 4, 5, 6};
        }
    }

    // Kind 1 is a turntable scan, and the tests for free scans pass 2 to Create. When the session
    // refuses, Discard drops the unfinished file so that the path keeps its earlier state. Success
    // also requires Close to succeed.
    bool Save(OrbScanSession& session, const QString& path, int kind = 1)
    {
        ScannedMeshSessionFile file;
        if (!file.Create(path, kind))
            return false;
        if (!session.SaveSession(&file)) {
            file.Discard();
            return false;
        }
        return file.Close();
    }

    // Returns -1 if the file does not open and the status of LoadSession otherwise. The file
    // object is destroyed on return, so the tests look at what a session holds once its file is
    // gone.
    int Load(OrbScanSession& session, const QString& path)
    {
        ScannedMeshSessionFile file;
        if (!file.Open(path, true))
            return -1;
        return session.LoadSession(&file);
    }

    QTemporaryDir m_dir;
};

TEST_F(ScanSessionTest, SavedScanLoadsWithEveryField)
{
    OrbScanSession saved;
    Fill(saved, true);
    const QString path = m_dir.filePath("scan.vxm");
    ASSERT_TRUE(Save(saved, path));

    OrbScanSession loaded;
    ASSERT_EQ(Load(loaded, path), orbsession::kSessionLoaded);
    ASSERT_TRUE(loaded.GetScanData().fusion);
    // The session saved a live fusion but gets a stored one back. It can still be saved, because
    // the processed mesh was in the file.
    EXPECT_EQ(loaded.GetScanData().fusion->GetKind(), OrbFusion::kStored);
    EXPECT_TRUE(loaded.CanSave());
    const ScanSettings& parameters = *loaded.GetScanData().parameters;
    EXPECT_EQ(parameters.GetPreset()->Model, "R200");
    EXPECT_EQ(parameters.GetPreset()->PoissonOctreeDepth, 9);
    EXPECT_EQ(parameters.GetPreset()->AddPedestal, 2);
    EXPECT_EQ(parameters.GetPreset()->TextureQuality, 3);
    EXPECT_EQ(parameters.GetMaxAtlasSize(), 4096);
    EXPECT_TRUE(parameters.GetFitInTextureSize());
    EXPECT_FLOAT_EQ(parameters.LastExportValue, 0.5f);
    // The budget went through the fusion's clamp against the preset's range.
    int expected = 12345;
    // The expected budget is computed with the same clamp and not written as a number, so the test
    // holds whether or not 12345 lies within the preset's range.
    loaded.GetScanData().fusion->ClampVertexBudget(expected);
    EXPECT_EQ(parameters.GetPreset()->RemeshingVertexBudget, expected);
    EXPECT_EQ(loaded.deviceInfo.depthDeviceName, "NetIntel");
    EXPECT_EQ(loaded.deviceInfo.colorDeviceName, "Canon");
    EXPECT_EQ(loaded.sku, "SHOE-7");
    EXPECT_EQ(loaded.viewState, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(loaded.preview.size(), QSize(4, 4));
    EXPECT_EQ(loaded.GetScanData().fusion->GetTextureCount(), 1);

    // A stored fusion has no devices: the defaults stay.
    loaded.UpdateDeviceInfo();
    EXPECT_EQ(loaded.deviceInfo.depthDeviceName, "Intel");
    EXPECT_EQ(loaded.deviceInfo.colorDeviceName, "NoExternalDevice");
}

TEST_F(ScanSessionTest, EmptySkuWritesNoChunkAndLoadsEmpty)
{
    OrbScanSession saved;
    Fill(saved, false);
    const QString path = m_dir.filePath("nosku.vxm");
    ASSERT_TRUE(Save(saved, path));
    {
        // The inner block ends the life of this file object before the same path is opened again
        // by Load.
        ScannedMeshSessionFile file;
        ASSERT_TRUE(file.Open(path, true));
        EXPECT_FALSE(file.SeekChunk(20));
    }
    OrbScanSession loaded;
    // The old value shows how the two empty fields differ: an absent SKU loads as an empty one,
    // while an empty view state leaves what the session already had.
    loaded.viewState = {9};
    ASSERT_EQ(Load(loaded, path), orbsession::kSessionLoaded);
    EXPECT_TRUE(loaded.sku.isEmpty());
    EXPECT_TRUE(Logged("LoadSession | Can't load SKU"));
    EXPECT_EQ(loaded.viewState, std::vector<int32_t>{9}) << "an empty view state keeps the old one";
}

TEST_F(ScanSessionTest, RefusedSavesWriteNothing)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(OrbScanSession&);
    };
    const std::vector<Case> cases = {
        {"no fusion", [](OrbScanSession& s) { s.GetScanData().fusion.reset(); }},
        {"no parameters", [](OrbScanSession& s) { s.GetScanData().parameters.reset(); }},
        {"no preview", [](OrbScanSession& s) { s.preview = QImage(); }},
        {"turntable without processed mesh", [](OrbScanSession& s) { s.GetScanData().fusion = Fusion(false); }},
    };
    // Every row starts from a complete session and loses exactly one thing, so a refusal can have
    // only that cause.
    for (const Case& c : cases) {
        OrbScanSession session;
        Fill(session, true);
        c.change(session);
        const QString path = m_dir.filePath(QString::fromLatin1(c.name) + ".vxm");
        EXPECT_FALSE(Save(session, path)) << c.name;
        EXPECT_FALSE(QFile::exists(path)) << c.name;
    }
    OrbScanSession session;
    Fill(session, true);
    EXPECT_FALSE(session.SaveSession(nullptr));
    // A session file of another kind is refused for both saving and loading, just as a null file
    // is refused for saving.
    ImportedMeshSessionFile other;
    EXPECT_FALSE(session.SaveSession(&other));
    EXPECT_EQ(session.LoadSession(&other), orbsession::kSessionLoadFailed);
}

// The studio saves on a worker thread, where no mesh view can be drawn: the
// picture the screen handed over is what the file keeps, and a save that
// has none leaves the earlier file at the path as it was.
TEST_F(ScanSessionTest, AWorkerThreadSaveKeepsTheHandedOverPictureOrTheEarlierFile)
{
    const QString path = m_dir.filePath("worker.vxm");
    OrbScanSession session;
    Fill(session, false);
    bool saved = false;
    // Joining at once makes it safe to read saved and session here, since the thread works on both
    // by reference.
    std::thread([&] { saved = Save(session, path); }).join();
    ASSERT_TRUE(saved);
    OrbScanSession loaded;
    ASSERT_EQ(Load(loaded, path), orbsession::kSessionLoaded);
    EXPECT_EQ(loaded.preview.size(), QSize(4, 4));

    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The bytes are taken before the second save so that the file can be compared as a whole
    // afterwards, not only checked for being there.
    const QByteArray earlier = before.readAll();
    before.close();
    // The rest of the session stays as it was for the successful save, so the missing picture
    // alone causes the refusal. Since saved is still true from the first run, the false below must
    // come from the second.
    session.preview = QImage();
    std::thread([&] { saved = Save(session, path); }).join();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(Logged("SaveSession | No preview image"));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), earlier);
}

TEST_F(ScanSessionTest, MissingOptionalChunksLoadWithDefaults)
{
    // A free scan written by hand of the chunk operations: preset and fusion
    // only, no export options, device names, preview or SKU.
    const QString path = m_dir.filePath("bare.vxm");
    std::shared_ptr<Preset> preset = Settings::FusionPreset("Free", "Head", "F200");
    ASSERT_TRUE(preset);
    std::shared_ptr<OrbFusion> fusion = Fusion(false);
    {
        // Writing the chunks directly bypasses SaveSession, which would refuse a session without a
        // preview. Close has to succeed before the file can be loaded.
        ScannedMeshSessionFile file;
        ASSERT_TRUE(file.Create(path, 2));
        ASSERT_TRUE(file.WritePreset(*preset, true));
        ASSERT_TRUE(file.WriteFusion(*fusion, true));
        ASSERT_TRUE(file.Close());
    }
    OrbScanSession loaded;
    ASSERT_EQ(Load(loaded, path), orbsession::kSessionLoaded);
    EXPECT_TRUE(Logged("LoadSession | Can't load some export options"));
    EXPECT_TRUE(Logged("LoadSession | Can't load device info"));
    EXPECT_TRUE(Logged("LoadSession | Can't load preview image"));
    const ScanSettings& parameters = *loaded.GetScanData().parameters;
    // With no export options in the file, pedestal and texture quality keep the values of the
    // stored preset, while the atlas size comes from the general settings.
    EXPECT_EQ(parameters.GetPreset()->PoissonOctreeDepth, preset->PoissonOctreeDepth);
    EXPECT_EQ(parameters.GetPreset()->AddPedestal, preset->AddPedestal);
    EXPECT_EQ(parameters.GetPreset()->TextureQuality, preset->TextureQuality);
    EXPECT_EQ(parameters.GetMaxAtlasSize(), Settings::General().MaxAtlasSize);
    EXPECT_EQ(loaded.deviceInfo.depthDeviceName, "Intel");
    EXPECT_EQ(loaded.deviceInfo.colorDeviceName, "NoExternalDevice");
    EXPECT_FALSE(loaded.CanSave()) << "a free scan's stored fusion has no processed mesh";
}

TEST_F(ScanSessionTest, NoPresetChunkFailsBeforeTheFusion)
{
    const QString path = m_dir.filePath("nopreset.vxm");
    {
        ScannedMeshSessionFile file;
        ASSERT_TRUE(file.Create(path, 2));
        std::shared_ptr<OrbFusion> fusion = Fusion(false);
        ASSERT_TRUE(file.WriteFusion(*fusion, true));
        ASSERT_TRUE(file.Close());
    }
    OrbScanSession loaded;
    EXPECT_EQ(Load(loaded, path), orbsession::kSessionLoadFailed);
    // The file does contain a fusion, but the load stops at the missing preset. The session is
    // left with neither part instead of a fusion without parameters.
    EXPECT_FALSE(loaded.GetScanData().fusion);
    EXPECT_FALSE(loaded.GetScanData().parameters);
}

TEST_F(ScanSessionTest, DeviceNamesOfALiveFusionAndReset)
{
    OrbScanSession session;
    Fill(session, true);
    // This second reference keeps the fusion reachable for the changes below. Reset later drops
    // only the session's own reference.
    std::shared_ptr<OrbFusion> fusion = session.GetScanData().fusion;
    // The first kind gives the depth device and the second the colour device. 10 is reported as
    // NetIntel, while 2 is reported as Canon only once the header says that an external colour
    // camera is used.
    fusion->SetDeviceKinds({10, 2});
    session.UpdateDeviceInfo();
    EXPECT_EQ(session.deviceInfo.depthDeviceName, "NetIntel");
    EXPECT_EQ(session.deviceInfo.colorDeviceName, "NoExternalDevice") << "no external colour camera";
    fusion->Header().externalColorCamera = 1;
    session.UpdateDeviceInfo();
    EXPECT_EQ(session.deviceInfo.colorDeviceName, "Canon");
    // A kind without a name gives "Unknown", which differs from the default "Intel" used when
    // there are no devices at all.
    fusion->SetDeviceKinds({42});
    session.UpdateDeviceInfo();
    EXPECT_EQ(session.deviceInfo.depthDeviceName, "Unknown");

    session.path = "x.vxm";
    session.Reset();
    EXPECT_FALSE(session.GetScanData().fusion);
    EXPECT_FALSE(session.GetScanData().parameters);
    EXPECT_TRUE(session.preview.isNull());
    EXPECT_TRUE(session.path.isEmpty());
    EXPECT_TRUE(session.sku.isEmpty());
    // A reset session counts as saved, having nothing to lose. Its device names return to the
    // defaults and are not emptied like the SKU and the path.
    EXPECT_TRUE(session.saved);
    EXPECT_EQ(session.deviceInfo.depthDeviceName, "Intel");
    EXPECT_FALSE(session.CanSave());
}

} // namespace
