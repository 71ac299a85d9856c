// Scans on the mesh result screen through the program's objects: a full
// body scan session measured on its mesh, and a fresh hand-held scan handed
// over with id 8 and its kind, composed as a free scan, saved, and sent to
// the 3D print order. The fusion is a test one that holds its mesh.
#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "formats/session/scan/ScanSession.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "screens/account/SignInGate.h"
#include "screens/showmesh/behavior/BehaviorShowMeshImpl.h"
#include "screens/showmesh/scanprocessing/BehaviorFreeScanDataProcessing.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "tests/screens/showmesh/measurements/GeneratedBodies.h"
#include "tests/Sources/Mesh/FusionImp/SmallTracker.h"
#include "tests/screens/showmesh/screen/ScreenFixture.h"

#include <QSignalSpy>
#include <QToolButton>

namespace {

using namespace showmeshscreentest;

class ScanRoad : public ScreenFixture
{
protected:
    static void SetUpTestSuite()
    {
        ScreenFixture::SetUpTestSuite();
        LogHub::AddLogListener(&importtest::RecordLog);
    }
    // A scan session whose fusion holds the mesh, made with a preset for
    // the object kind.
    static std::shared_ptr<orbsession::ScanSessionHandler> ScanHandler(OrbMesh mesh, const QString& objectName)
    {
        auto handler = std::make_shared<orbsession::ScanSessionHandler>();
        handler->CreateSession();
        orbsession::ScanData& data = handler->GetSession()->GetScanData();
        data.fusion = std::make_shared<OrbFusion>();
        OrbFusion& fusion = *data.fusion;
        // What a scan screen leaves besides the mesh: the volume, the
        // devices' calibration and the colour shots.
        fusion.Header() = {640, 480, 2560, 1228800, 320, 240, 640, 153600, 7, 1, 0, 1.25f};
        fusion.SetTracker(smalltracker::MakeSmallTracker());
        auto calibration = std::make_unique<MultiFusionCalibration>();
        CalibrationPair pair{"BASE-1", "TARGET-2", {}};
        calibration->AddPair(pair);
        CutData cut;
        cut.Serial = "BASE-1";
        cut.RadiusSq = 4.0f;
        cut.UseAsVolumeBase = 1;
        calibration->AddCutData(cut);
        fusion.SetCalibration(std::move(calibration));
        fusion.AddGreyShot();
        fusion.AddGreyShot();
        // Textured from the first shot, as texturing leaves a mesh.
        mesh.AddTexCoord(0.5f, 0.5f);
        for (size_t v = 0; v < mesh.Vertices().size(); ++v)
            mesh.SetVertexTexCoord(v, int32_t(mesh.TexCoords().size() - 1));
        for (size_t f = 0; f < mesh.Faces().size(); ++f)
            mesh.SetFaceTag(f, 0);
        mesh.ComputeVertexNormals();
        *data.fusion->GetMesh() = std::move(mesh);
        Preset preset;
        preset.ObjectName = objectName;
        data.parameters = std::make_unique<ScanSettings>(preset, 2048, false);
        return handler;
    }
    static QStringList LabelTexts()
    {
        QStringList texts;
        for (const VexaRender::OverlayLabel& label : overlay().Labels())
            texts << label.text;
        return texts;
    }
};

TEST_F(ScanRoad, AFullBodySessionShowsItsMeasurementsAndRings)
{
    auto handler = ScanHandler(bodygen::Body().Make(1.0), QStringLiteral("FullBody"));
    handler->SetSessionSaved(true);
    OpenWithSession(29, handler);
    ASSERT_EQ(GetCurrentViewModeId(), 29);
    ASSERT_NE(screen->GetDataProcessing(), nullptr);
    EXPECT_TRUE(screen->GetDataProcessing()->IsFullBody());
    const QStringList before = LabelTexts();
    form.btnSurfaceSM->click();
    form.btnMeasurementsSM->setChecked(true);
    const QStringList texts = LabelTexts();
    EXPECT_GE(texts.size() - before.size(), 11) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(mesh().IsMarkerAVisible(0)) << "the girth rings";
    Save(WindowPicture(), "scan_body_measurements");
    form.btnMeasurementsSM->setChecked(false);
    EXPECT_EQ(LabelTexts(), before);
}

TEST_F(ScanRoad, AHandHeldScanHandedOverWithItsKindIsAFreeScanThatSavesAndPrints)
{
    // As the fusion screen hands its result over: the kind, then id 8.
    ModeHistory::Global().Reset({0, 2});
    auto* meshResult = dynamic_cast<ShowMeshMode*>(GetModeByComponentId(12));
    ASSERT_NE(meshResult, nullptr);
    ASSERT_TRUE(meshResult->SetResultKind(2));
    auto handler = ScanHandler(bodygen::Body().Make(1.0), QStringLiteral("Object"));
    OpenWithSession(8, handler);
    ASSERT_EQ(GetCurrentViewModeId(), 8);
    ASSERT_NE(dynamic_cast<BehaviorFreeScanDataProcessing*>(screen->GetDataProcessing()), nullptr)
        << "the parts of a free-scan session";
    EXPECT_TRUE(form.barShowMesh->isEnabled());
    EXPECT_EQ(form.btnOptions->text(), QStringLiteral("Options"));
    Save(WindowPicture(), "scan_handed_over");

    const QString file = QString::fromStdString(dir.Path()) + QStringLiteral("/scan.vxm");
    auto* processing = static_cast<BehaviorShowMeshDataProcessingImpl*>(screen->GetDataProcessing());
    {
        auto session = processing->CreateSessionFile();
        ASSERT_TRUE(session->Create(file, processing->GetSessionFileKind()));
        EXPECT_TRUE(screen->GetBehaviour()->SaveSession(session.get()));
        session->Close();
    }
    EXPECT_GT(QFileInfo(file).size(), 0);
    handler->SetSessionPath(file);
    handler->SetSessionSaved(true);

    // The print order opens only once the preparation has succeeded. This
    // scan has no recorded scene to name as the job's source, so the order
    // screen refuses the job with an error box.
    auto boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::First);
    SignInGate::Instance().SetState(1);
    QSignalSpy switches(screen, &IModeDialog::SignalSwitchMode);
    screen->OnClick3DPrint();
    EXPECT_FALSE(form.barShowMesh->isEnabled()) << "no command while the print is prepared";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->IsPreparingPrint(); }, 120000));
    ASSERT_EQ(switches.count(), 1);
    EXPECT_EQ(switches.first().first().toInt(), 7);
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 7; }, 120000));
    SignInGate::Instance().SetState(0);
    SwitchViewMode(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 0; }, 20000));
}

} // namespace
