// The numbers each scan kind reports, the turntable kind's cut screen
// request and cut-height check, and the camera pose a session keeps.
#include "formats/session/file/MeshSessionFile.h"
#include "screens/exportdialog/optionsdialog/VexaExportOptionsDialog.h"
#include "screens/showmesh/scanprocessing/BehaviorFreeScanDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorMultiScanDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorMultiScanRawDataProcessing.h"
#include "screens/showmesh/scanprocessing/BehaviorTurntableScanDataProcessing.h"
#include "screens/turntablecut/cutdata/TurntableCutData.h"
#include "tests/screens/showmesh/scanprocessing/ScanResultFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// One row of expected answers. The numberings are separate: a free scan is 1 as a result but 2 as
// a session file, so one must not be passed where another is wanted.
struct KindNumbers
{
    const char* kind;
    std::shared_ptr<BehaviorScanDataProcessing> processing;
    int resultKind;
    int sessionFileKind;
    int uploadKind;
    bool asksScanAgain;
};

// Without a session the turntable kind reports the plain upload kind 0.
TEST(ScanKinds, ReportTheirNumbers)
{
    // Both multi kinds report the same numbers, so these getters cannot tell them apart.
    const KindNumbers kinds[] = {
        {"free", std::make_shared<BehaviorFreeScanDataProcessing>(), 1, 2, 1, false},
        {"turntable", std::make_shared<BehaviorTurntableScanDataProcessing>(), 0, 1, 0, false},
        {"multi", std::make_shared<BehaviorMultiScanDataProcessing>(), 2, 3, 2, true},
        {"raw multi", std::make_shared<BehaviorMultiScanRawDataProcessing>(), 2, 3, 2, true},
    };
    for (const KindNumbers& k : kinds) {
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(k.processing->GetResultKind(), k.resultKind);
        EXPECT_EQ(k.processing->GetSessionFileKind(), k.sessionFileKind);
        EXPECT_EQ(k.processing->GetUploadKind(), k.uploadKind);
        EXPECT_EQ(k.processing->AsksScanAgain(), k.asksScanAgain);
        EXPECT_TRUE(k.processing->HasTexture());
        EXPECT_EQ(k.processing->GetTextureQuality(), 70);
    }
}

} // namespace

namespace {

using namespace scanresulttest;

TEST(ScanKinds, DeviceKindNamesCompareExactly)
{
    // Case counts: "Canon" gives 2, while "canon" matches no name and gives 0.
    const std::pair<const char*, int> names[] = {{"Sensor", 1},  {"Canon", 2},     {"NetSensor", 3}, {"NetWeb", 4},
                                                 {"NetCanon", 5}, {"Web", 6},       {"Kinect", 7},    {"NetKinect", 8},
                                                 {"Intel", 9},    {"NetIntel", 10}, {"canon", 0},     {"", 0}};
    for (const auto& name : names)
        EXPECT_EQ(BehaviorScanDataProcessing::DeviceKindNumber(QString::fromLatin1(name.first)), name.second)
            << name.first;
}

TEST(ScanOptions, TheOptionsShowTheScanSettingsAndComeBackIntoThem)
{
    struct Case
    {
        int pedestal;
        int textureMesh;
        bool shownPedestal;
        bool shownAlignment;
    };
    // The preset holds numbers where the dialog has check marks. Only pedestal 3 and texture mesh
    // 2 show as on; 2 and 0 for the pedestal, and 1 and 0 for the mesh, all show as off.
    for (const Case& c : {Case{3, 2, true, true}, Case{2, 1, false, false}, Case{0, 0, false, false}}) {
        std::shared_ptr<Preset> preset = ScanPreset();
        preset->AddPedestal = c.pedestal;
        preset->TextureMesh = c.textureMesh;
        preset->TextureQuality = 2;
        preset->SharpenAndDenoiseTextures = false;
        // The last two arguments come back below as the texture size and the fit flag.
        ScanSettings settings(*preset, 4096, true);
        settings.CutHeight = 0.25f;
        const std::shared_ptr<ExportOptions> shown = BehaviorScanDataProcessing::MakeOptions(settings);
        EXPECT_EQ(shown->GetFormat(), int(ExportOptions::kObj));
        EXPECT_FALSE(shown->GetRetexture());
        EXPECT_EQ(shown->GetMeshDetail(), 6);
        EXPECT_EQ(shown->GetPedestal(), c.shownPedestal) << c.pedestal;
        EXPECT_EQ(shown->GetTextureAlignment(), c.shownAlignment) << c.textureMesh;
        EXPECT_EQ(shown->GetTextureQuality(), 2);
        EXPECT_FALSE(shown->GetTextureDenoising());
        EXPECT_EQ(shown->GetVertexBudget(), 20000);
        EXPECT_EQ(shown->GetVertexBudgetMin(), 3000);
        EXPECT_EQ(shown->GetVertexBudgetMax(), 90000);
        EXPECT_EQ(shown->GetVertexBudgetStep(), 500);
        EXPECT_EQ(shown->GetTextureSize(), 4096);
        EXPECT_TRUE(shown->GetFitInTextureSize());
        EXPECT_FLOAT_EQ(shown->GetCutHeight(), 0.25f);
    }

    ScanSettings settings(*ScanPreset(), 2048, false);
    ExportOptions chosen;
    chosen.SetMeshDetail(9);
    chosen.SetPedestal(true);
    chosen.SetTextureAlignment(true);
    chosen.SetTextureQuality(1);
    chosen.SetTextureDenoising(true);
    chosen.SetVertexBudget(42000);
    // These limits and this step differ from the preset's 3000, 90000 and 500, so copying any of
    // them from the dialog would fail the checks below.
    chosen.SetVertexBudgetMin(1);
    chosen.SetVertexBudgetMax(2);
    chosen.SetVertexBudgetStep(3);
    chosen.SetTextureSize(8192);
    chosen.SetFitInTextureSize(true);
    chosen.SetCutHeight(0.5f);
    chosen.SetRetexture(true);
    BehaviorScanDataProcessing::ApplyOptionsToSettings(chosen, settings);
    // A reference to the preset inside the settings, so the expectations after the second
    // `ApplyOptionsToSettings` call see its changes without fetching it again.
    const Preset& written = *settings.GetPreset();
    EXPECT_EQ(written.PoissonOctreeDepth, 9);
    EXPECT_EQ(written.AddPedestal, 3);
    EXPECT_EQ(written.TextureMesh, 2);
    EXPECT_EQ(written.TextureQuality, 1);
    EXPECT_TRUE(written.SharpenAndDenoiseTextures);
    EXPECT_EQ(written.RemeshingVertexBudget, 42000);
    // The budget's limits and step are the preset's, never the dialog's.
    EXPECT_EQ(written.RemeshingMinVertexBudget, 3000);
    EXPECT_EQ(written.RemeshingMaxVertexBudget, 90000);
    EXPECT_EQ(written.RemeshingVertexBudgetStep, 500);
    EXPECT_EQ(settings.GetMaxAtlasSize(), 8192);
    EXPECT_TRUE(settings.GetFitInTextureSize());
    EXPECT_FLOAT_EQ(settings.CutHeight, 0.5f);
    EXPECT_FALSE(settings.RetexturePending) << "set apart from the mapping";
    chosen.SetPedestal(false);
    chosen.SetTextureAlignment(false);
    BehaviorScanDataProcessing::ApplyOptionsToSettings(chosen, settings);
    // Off is written as 2 and 1, not as 0, although 0 is also shown as off.
    EXPECT_EQ(written.AddPedestal, 2);
    EXPECT_EQ(written.TextureMesh, 1);
}

// Not owned by a shared pointer: it opens without listening to the fusion
// instead of throwing.
TEST(ScanOptions, AnUnsharedProcessingOpensWithoutAListener)
{
    auto session = std::make_shared<orbsession::OrbScanSession>();
    auto fusion = std::make_shared<OrbFusion>();
    // The test keeps its own pointer to the fusion so that it can look at the listener list after
    // `Prepare`.
    session->GetScanData().fusion = fusion;
    session->GetScanData().parameters = std::make_unique<ScanSettings>(*ScanPreset(), 2048, false);
    BehaviorFreeScanDataProcessing unshared;
    ASSERT_TRUE(unshared.SetSession(session));
    unshared.OnNewResult();
    EXPECT_NO_THROW(unshared.Prepare());
    EXPECT_TRUE(fusion->Listeners().empty());
    // A null session is refused through the return value, so callers have to check it.
    EXPECT_FALSE(unshared.SetSession(nullptr));
}

class ScanKindResults : public ScanResultTest
{
};

// The colour device the session names comes from the fusion's second
// device when the result opens.
TEST_F(ScanKindResults, OnlyACanonColourDeviceMakesTheTurntableUploadADslrModel)
{
    const std::pair<int32_t, int> devices[] = {{5, 3} /* NetCanon */, {2, 3} /* Canon */, {1, 0} /* Sensor */};
    for (const auto& device : devices) {
        MakeSession();
        // The first device stays 9 in all rows and only the second varies, so a change in the
        // upload kind can only come from the second.
        fusion->SetDeviceKinds({9, device.first});
        // Set for the Sensor row too, which still expects 0: an external colour camera alone does
        // not make a DSLR upload.
        fusion->Header().externalColorCamera = 1;
        BehaviorTurntableScanDataProcessing* turntable = Compose<BehaviorTurntableScanDataProcessing>();
        behavior->OpenResult(session, nullptr, nullptr, nullptr);
        EXPECT_EQ(turntable->GetUploadKind(), device.second) << session->deviceInfo.colorDeviceName;
        // Ends this round's behaviour before `MakeSession` sets up the next session.
        behavior.reset();
    }
}

TEST_F(ScanKindResults, AReshownResultIsUnsavedOnlyWhenTheCutHeightChangedByAWholeMillimetre)
{
    struct Case
    {
        float before, after;
        bool unsaved;
    };
    // The first pair moves by 0.7 mm within the same millimetre, 123, and stays saved; rounding
    // each height would give 123 and 124 and report a change. The second pair goes from 123 to
    // 125.
    const Case cases[] = {{0.1231f, 0.1238f, false}, {0.123f, 0.125f, true}, {0.2f, 0.2f, false}};
    for (const Case& c : cases) {
        MakeSession();
        Params().CutHeight = c.before;
        Compose<BehaviorTurntableScanDataProcessing>();
        behavior->OpenResult(session, nullptr, nullptr, nullptr);
        // Marked as saved only after opening, so a cleared flag can only come from the steps that
        // follow.
        session->saved = true;
        Params().CutHeight = c.after; // what the cut screen wrote
        behavior->Reshow();
        EXPECT_EQ(!session->saved, c.unsaved) << c.before << " -> " << c.after;
        behavior.reset();
    }
}

class TurntableCut : public ScanResultTest
{
protected:
    void Open()
    {
        turntable = Compose<BehaviorTurntableScanDataProcessing>();
        QObject::connect(behavior.get(), &BehaviorShowMeshImpl::SignalSwitchMode, [this](int mode) { switches << mode; });
        behavior->OpenResult(session, nullptr, nullptr, nullptr);
        // The cut data is one shared instance that outlives a test. Clearing it after opening
        // means that whatever the tests find in it was written by the cut request.
        TurntableCutData::Instance() = TurntableCutData();
    }
    // The options dialog's cut button, through the turntable options.
    void ClickCut()
    {
        // The dialog is never shown; its signal is emitted directly. It lives only until this
        // method returns, so one pass of the event loop runs while it still exists, and the tests
        // wait for later effects themselves.
        VexaExportOptionsDialog dialog(nullptr, std::make_shared<ExportOptions>());
        behavior->ConnectTurntableCut(nullptr, &dialog);
        emit dialog.TurntableCutSignal();
        QCoreApplication::processEvents();
    }

    BehaviorTurntableScanDataProcessing* turntable = nullptr;
    QList<int> switches;
};

TEST_F(TurntableCut, WithAMeshTheCutScreenOpensAtOnceWithTheScansFusionAndSettings)
{
    MakeSession();
    Open();
    ClickCut();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !switches.isEmpty(); }));
    EXPECT_EQ(switches, QList<int>{38});
    EXPECT_TRUE(answerer->texts.isEmpty());
    EXPECT_EQ(TurntableCutData::Instance().fusion, fusion);
    // Compares addresses, not values: the cut screen works on the scan's own settings object, so a
    // height written there is seen by the scan.
    EXPECT_EQ(TurntableCutData::Instance().options, &Params());
}

TEST_F(TurntableCut, WithoutAMeshRebuildOpensTheCutScreenOnlyAfterTheRebuild)
{
    MakeSession();
    // Having no backup mesh is what makes the cut request ask for a rebuild first. It is removed
    // before `Open` so that the result opens without one.
    fusion->SetBackupMesh(nullptr);
    Open();
    ClickCut();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !answerer->texts.isEmpty(); }));
    EXPECT_EQ(answerer->texts, QStringList{"#RebuildModel"});
    EXPECT_TRUE(switches.isEmpty()) << "not before the rebuild";
    ASSERT_TRUE(WaitForCycle());
    ASSERT_EQ(done, 1);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !switches.isEmpty(); }));
    EXPECT_EQ(switches, QList<int>{38});
    // The whole list is compared, so a second rebuild or a missing texturing step would fail as
    // well.
    EXPECT_EQ(Codes(events.Events()), (std::vector<int>{MeshCreated, TexturingDone})) << "textured first";
}

TEST_F(TurntableCut, CancelOrAFailedRebuildSwitchesNothingThenOrLater)
{
    MakeSession();
    fusion->SetBackupMesh(nullptr);
    Open();
    answerer->answerSecond = true; // Cancel
    ClickCut();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !answerer->texts.isEmpty(); }));
    // One more pass of the event loop after the question gives a rebuild started despite Cancel
    // the chance to show up in the counters.
    QCoreApplication::processEvents();
    EXPECT_EQ(done + failed, 0) << "nothing rebuilt";

    answerer->answerSecond = false; // Rebuild, which fails
    // With no triangles in the soup the rebuild has nothing to make a mesh from.
    fusion->soup.clear();
    ClickCut();
    ASSERT_TRUE(WaitForCycle());
    EXPECT_EQ(failed, 1);
    // A later successful rebuild must not open the cut screen unasked.
    fusion->soup = SceneSoup();
    // This rebuild starts from the options and not from the cut button, so a request left over
    // from the failed attempt would show up as a switch.
    behavior->ApplyOptions(BehaviorScanDataProcessing::MakeOptions(Params()));
    // Two cycles by now: the failed one and this one.
    ASSERT_TRUE(WaitForCycle(2));
    EXPECT_EQ(done, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(switches.isEmpty());
}

// The session keeps each pose number as the bit pattern of a float in a 32-bit word. Copying the
// bytes restores it, whereas a cast would convert the integer: the word 1056964608 is 0.5, not
// about a billion.
float WordFloat(int32_t word)
{
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

TEST_F(ScanKindResults, TheCameraPoseIsSavedWithTheSessionAndOnlySixNumbersComeBack)
{
    QList<QList<double>> restored;
    // Six different values, some negative, so a swapped order or a lost sign would show.
    const QList<double> pose{0.1, -0.2, 0.3, 1.5, 0.25, -0.5};
    // The access is static, not part of one behaviour: the first function supplies the pose when a
    // session is saved, the second receives it after opening.
    BehaviorScanDataProcessing::SetCameraPoseAccess([&] { return pose; },
                                                    [&](const QList<double>& values) { restored << values; });
    MakeSession();
    Compose<BehaviorFreeScanDataProcessing>();
    behavior->OpenResult(session, nullptr, nullptr, nullptr);
    QTemporaryDir dir;
    ScannedMeshSessionFile file;
    ASSERT_TRUE(file.Create(dir.filePath(QStringLiteral("pose.vxm")), 2));
    ASSERT_TRUE(behavior->SaveSession(&file));
    // The written file is not examined; the checks read the words that `SaveSession` left in the
    // session.
    file.Discard();
    // Stops the test here on a wrong size, since the loop below indexes six words.
    ASSERT_EQ(session->viewState.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(WordFloat(session->viewState[size_t(i)]), float(pose[i]));

    // Restores from the words still held in the session. Values are compared as floats because the
    // saved form has single precision, which cannot hold 0.1 as the double does.
    behavior->AfterOpen();
    ASSERT_EQ(restored.size(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(float(restored[0][i]), float(pose[i]));

    // One word fewer and one more than a pose: both must be ignored without calling the restoring
    // function.
    for (size_t count : {size_t(5), size_t(7)}) {
        session->viewState.assign(count, 0);
        behavior->OpenResult(session, nullptr, nullptr, nullptr);
        behavior->AfterOpen();
    }
    // Still the single restore from the six-number pose above.
    EXPECT_EQ(restored.size(), 1);
}

} // namespace
