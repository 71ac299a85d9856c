/*
 * Wraps each test in a clean start of process-wide state: SetUp starts the peer, empties the print
 * job and the recorded log and looks up the screen of mode 7, and TearDown puts the job and the
 * sign-in gate back. A test reaches the screen through SendScanToPrint, or by filling the job
 * itself and switching to mode 7. WaitForPrice then holds it until a price text appears. The other
 * helpers read back what happened from the peer's kept requests, the overlay labels and the log.
 */
#pragma once

// The order-printing screen as the program builds it: the real main-window
// form with every mode, the render record on the X server's OpenGL, and the
// print service on the suites' loopback peer. Scans reach it from the mesh
// result screen's print entry, as the operator sends them.
#include "GUI/ui/RevidovuzClass.h"
#include "Module/Print/Client/MatClient.h"
#include "Module/Print/Client/MaterialiseInterface.h"
#include "Module/Print/Requests/MatNetworkRequest.h"
#include "screens/orderprinting/MaterialiseObserver.h"
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Utils/ZipBuffer/ZipBuffer.h"
#include "formats/session/scan/ScanSession.h"
#include "recorder/RecScene.h"
#include "formats/session/scan/ScanSessionHandler.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "screens/account/SignInGate.h"
#include "screens/orderprinting/VexaOrderPrinting.h"
#include "screens/print/PrintJob.h"
#include "formats/session/scansettings/ScanSettings.h"
#include "tests/Sources/Mesh/FusionImp/SmallTracker.h"
#include "tests/screens/showmesh/screen/ScreenFixture.h"
#include "tests/Module/Print/Requests/PrintServiceFixture.h"
#include "tests/support/PrintServicePeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QMatrix4x4>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace orderscreentest {

// A box 100 x 60 x 40 mm whose centre is off the origin, textured from the
// fusion's first shot.
inline OrbMesh Cuboid()
{
    OrbMesh mesh;
    const float lo[3] = {-0.04f, 0.0f, -0.01f};
    const float hi[3] = {0.06f, 0.06f, 0.03f};
    // The bits of i choose the low or high end on x, y and z: vertex 5 is binary 101, so high x,
    // low y, high z, which is (0.06, 0, 0.03). The face table relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        const vmesh::Float3 p{(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]};
        mesh.AddVertex(p, {0.0f, 0.0f, 1.0f}, {0.5f, 0.5f}, -1);
    }
    // Two triangles for each side of the box, wound so that their normals point outwards: 0, 2, 1
    // lies on the low z side and faces -z.
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& face : faces)
        mesh.AddFace(face[0], face[1], face[2], 0);
    return mesh;
}
// Centre and size follow from lo and hi in Cuboid and must change with them: on x, (-0.04 + 0.06)
// / 2 = 0.01 and 0.06 + 0.04 = 0.10.
constexpr float kCentre[3] = {0.01f, 0.03f, 0.01f};
constexpr float kSize[3] = {0.10f, 0.06f, 0.04f};

class OrderScreenFixture : public showmeshscreentest::ScreenFixture
{
protected:
    using Peer = velmoratest::PrintServicePeer;
    using Route = Peer::Route;

    static void SetUpTestSuite()
    {
        ScreenFixture::SetUpTestSuite();
        LogHub::AddLogListener(&importtest::RecordLog);
    }

    void SetUp() override
    {
        ScreenFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here
        // before anything else is built on it.
        if (IsSkipped())
            return;
        ASSERT_TRUE(peer.Start());
        peer.Install();
        {
            // The recorded lines outlive a test. Without the clearing LoggedForUser could find an
            // error from an earlier one.
            std::lock_guard<std::mutex> lock(importtest::Hub().mutex);
            importtest::Hub().lines.clear();
        }
        PrintJob::Instance().Reset();
        // The lookup gives null when mode 7 is not an OrderPrintingMode, so the assertion below
        // fails the test instead of a later call crashing it.
        order = ModeAs<OrderPrintingMode>(7) ? ModeAs<OrderPrintingMode>(7)->GetScreen() : nullptr;
        ASSERT_NE(order, nullptr);
        // Errors shown to the user are answered at once.
        boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::First);
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when boxes is still null; resetting an empty
        // pointer does nothing.
        boxes.reset();
        PrintJob::Instance().Reset();
        // SendScanToPrint sets the gate to 1, and the gate is shared by the whole process.
        SignInGate::Instance().SetState(0);
        ScreenFixture::TearDown();
    }

    // A scan session whose fusion holds the cuboid with two colour shots.
    static std::shared_ptr<orbsession::ScanSessionHandler> CuboidScan()
    {
        auto handler = std::make_shared<orbsession::ScanSessionHandler>();
        handler->CreateSession();
        orbsession::ScanData& data = handler->GetSession()->GetScanData();
        data.fusion = std::make_shared<OrbFusion>();
        // The scene the scan worked in: the print job names it as its source.
        data.scene = std::make_shared<RecScene>();
        OrbFusion& fusion = *data.fusion;
        // The sizes have to agree with each other: 640 x 4 = 2560 and 2560 x 480 = 1228800, then
        // 320 x 2 = 640 and 640 x 240 = 153600.
        fusion.Header() = {640, 480, 2560, 1228800, 320, 240, 640, 153600, 7, 1, 0, 1.25f};
        fusion.SetTracker(smalltracker::MakeSmallTracker());
        auto calibration = std::make_unique<MultiFusionCalibration>();
        CalibrationPair pair{"BASE-1", "TARGET-2", {}};
        calibration->AddPair(pair);
        CutData cut;
        // The cut names the first serial of the pair added above, so the two must be changed
        // together.
        cut.Serial = "BASE-1";
        cut.RadiusSq = 4.0f;
        cut.UseAsVolumeBase = 1;
        calibration->AddCutData(cut);
        fusion.SetCalibration(std::move(calibration));
        // The faces of the cuboid refer to shot 0, so at least one shot has to exist.
        fusion.AddGreyShot();
        fusion.AddGreyShot();
        OrbMesh mesh = Cuboid();
        // Cuboid gives every vertex the same normal, (0, 0, 1); this works out real ones from the
        // faces.
        mesh.ComputeVertexNormals();
        *data.fusion->GetMesh() = std::move(mesh);
        Preset preset;
        preset.ObjectName = QStringLiteral("Object");
        fusion.SetPreset(std::make_shared<const Preset>(preset));
        data.parameters = std::make_unique<ScanSettings>(preset, 2048, false);
        return handler;
    }

    // From the mesh result screen's print entry to the open order screen.
    void SendScanToPrint()
    {
        ModeHistory::Global().Reset({0, 2});
        auto* meshResult = dynamic_cast<ShowMeshMode*>(GetModeByComponentId(12));
        // A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_NE(meshResult, nullptr);
        ASSERT_TRUE(meshResult->SetResultKind(2));
        auto handler = CuboidScan();
        handler->SetSessionSaved(true);
        OpenWithSession(8, handler);
        ASSERT_EQ(GetCurrentViewModeId(), 8);
        SignInGate::Instance().SetState(1);
        screen->OnClick3DPrint();
        // The print data is prepared while events run. The mode changes after that, so the two
        // waits follow in this order.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->IsPreparingPrint(); }, 120000));
        ASSERT_TRUE(QTest::qWaitFor([] { return GetCurrentViewModeId() == 7; }, 60000));
        WaitForPrice();
    }

    // A job filled by hand, as the scan result screen fills it.
    static void FillJob(const std::shared_ptr<OrbFusion>& fusion)
    {
        // The job keeps only the address, so the variable is static to stay valid after this
        // function returns. Its value does not matter, but a null source would make the job
        // invalid.
        static const int source = 0;
        PrintJob& job = PrintJob::Instance();
        job.Reset();
        job.kind = PrintJob::kFusedScan;
        job.fusion = fusion;
        job.source = &source;
        job.fileName = QStringLiteral("mesh_151002_185108.zip");
        job.fileData = MeshZip();
        job.view = std::make_shared<PrintView>();
    }
    static std::shared_ptr<QByteArray> MeshZip()
    {
        ZipBuffer::NamedBytes wrl;
        wrl.name = QStringLiteral("mesh_151002_185108.wrl");
        wrl.bytes = "#VRML V2.0 utf8\n\nShape {\n geometry IndexedFaceSet {\n  coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n"
                    "  coordIndex [ 0, 1, 2, -1 ]\n }\n}\n";
        return ZipBuffer::ZipSingleFile(wrl);
    }

    // The upload's report is queued behind the open; the price follows it.
    void WaitForPrice()
    {
        // Ends at the first non-empty text, whatever it says: a failed upload ends it too, with
        // $0. It can tell a new price from an old one only when the text was emptied beforehand.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !order->Form().price->text().isEmpty(); }, 60000));
        ASSERT_FALSE(order->IsWaitingForService());
    }

    QStringList LabelTexts() const
    {
        QStringList texts;
        for (const VexaRender::OverlayLabel& label : overlay().Labels())
            texts << label.text;
        return texts;
    }
    std::vector<double> PricedScales() const
    {
        std::vector<double> scales;
        for (const Peer::Kept& kept : peer.RequestsTo(Route::Price)) {
            // A body that is not JSON, or has no model, gives a scale of 0 here rather than a
            // crash.
            const QJsonObject body = QJsonDocument::fromJson(kept.body).object();
            scales.push_back(body.value(QStringLiteral("models")).toArray().at(0).toObject().value(QStringLiteral("scale")).toDouble());
        }
        return scales;
    }
    std::vector<QString> PricedFinishes() const
    {
        std::vector<QString> finishes;
        for (const Peer::Kept& kept : peer.RequestsTo(Route::Price)) {
            const QJsonObject body = QJsonDocument::fromJson(kept.body).object();
            finishes.push_back(
                body.value(QStringLiteral("models")).toArray().at(0).toObject().value(QStringLiteral("finishID")).toString());
        }
        return finishes;
    }
    bool LoggedForUser(const QString& text) const
    {
        std::lock_guard<std::mutex> lock(importtest::Hub().mutex);
        for (const importtest::LogLine& line : importtest::Hub().lines) {
            // Only lines marked as errors count, and the text must match in full.
            if (line.error && line.text == text)
                return true;
        }
        return false;
    }
    static QMatrix4x4 Placement(const QVector3D& position, const QVector3D& size)
    {
        QMatrix4x4 matrix;
        // Each call multiplies from the right, so a point is scaled first and moved second: a unit
        // box about the origin gets the size and ends up centred on the position.
        matrix.translate(position);
        matrix.scale(size);
        return matrix;
    }
    static bool Near(const QMatrix4x4& a, const QMatrix4x4& b)
    {
        for (int i = 0; i < 16; ++i) {
            if (std::abs(a.constData()[i] - b.constData()[i]) > 1e-5f)
                return false;
        }
        return true;
    }

    // The middle of the render view is the model, not the white background.
    static bool ModelInTheMiddle(const QImage& picture)
    {
        const QRgb middle = picture.pixel(picture.width() / 2, picture.height() / 2);
        // White adds up to 765, so 700 leaves room for a slightly tinted background; a mid grey of
        // 128 adds up to 384 and counts as the model.
        return qRed(middle) + qGreen(middle) + qBlue(middle) < 700;
    }

    Peer peer;
    // Belongs to the mode; the fixture only borrows it.
    VexaOrderPrinting* order = nullptr;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

} // namespace orderscreentest
