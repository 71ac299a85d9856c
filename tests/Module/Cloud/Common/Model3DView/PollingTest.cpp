/*
 * Runs Generator::Poll on a real session and engine with a scripted delegate in place of an
 * interactive one. Poll fills a result from the session and engine, lets the delegate edit it,
 * writes the edits back to the session and, if the delegate answers PollingOk, collects the
 * images. The tests change the session, the engine or the delegate through the fixture and then
 * read either the result or the session.
 */
#include "Module/Cloud/Common/Model3DView/Generator.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <QColor>

#include <gtest/gtest.h>

#include <functional>

using namespace cloud::model3dview;

namespace {

// Constructed at namespace scope, so it exists before the first test starts and lasts until the
// program ends.
const velmoratest::SandboxHome sandbox;

// Image i is filled with shade + i, so MaskSet(2, 40) holds the values 40 and 41 and a single
// pixel tells which set and which image it came from. PNG is lossless, so the value survives
// encoding exactly.
std::shared_ptr<vimage::IImageContainer> MaskSet(int count, int shade)
{
    auto builder = vimage::CreateImageContainerBuilder(vimage::CreateEncoder("png", {}),
                                                       vstreams::OpenStdMemoryStream());
    for (int i = 0; i < count; ++i)
        builder->Add(vimage::opencv::MakeImage(cv::Mat(24, 32, CV_8UC1, cv::Scalar(shade + i))));
    return builder->Finish();
}

// Answers with a fixed code after letting the test edit the result.
class ScriptedDelegate : public IPollingDelegate
{
public:
    int code = PollingOk;
    std::function<void(PollingResult&)> edit;
    int calls = 0;
    int Poll(PollingResult& result) override
    {
        // Counted before the edit runs, so a count of 0 proves that Poll never reached the
        // delegate.
        ++calls;
        if (edit)
            edit(result);
        return code;
    }
};

class PollingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_session = std::make_shared<orbsession::Photo3DSessionHandler>();
        m_session->CreateSession();
        m_session->SetSessionPath(QStringLiteral("/scans/vase.big.vxm"));
        m_session->SetSessionSku(QStringLiteral("SKU-7"));
        m_engine = std::make_shared<VexaImgProc::ImgProcLib>();
        m_engine->Reset();
        m_delegate = std::make_shared<ScriptedDelegate>();
        // These settings are shared by the whole process. They are written before each test
        // because the level limit in the description is derived from them.
        Image3DViewParams& view = Settings::Image3DView();
        view.AdvancedBaseQualityMax = 1024;
        view.AdvancedSDQualityMin = 1200;
        view.AdvancedSDQualityMax = 2048;
        view.AdvancedHDQualityMin = 2268;
    }

    // The frames differ in their first channel by 10 per index. ASSERT_TRUE leaves just this
    // helper on failure, so the calling test would continue with fewer frames.
    void AddFrames(int count, int width = 64, int height = 48)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_engine->Caches().AddFrame(cv::Mat(height, width, CV_8UC3, cv::Scalar(10 * i, 20, 30))));
    }

    // A new Generator serves each call, so whatever carries over between two polls of a test lives
    // in the session, the engine or the delegate.
    PollingResult Poll() { return Generator().Poll({m_session, m_engine, m_delegate}); }

    std::shared_ptr<orbsession::Photo3DSessionHandler> m_session;
    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
    std::shared_ptr<ScriptedDelegate> m_delegate;
};

TEST_F(PollingTest, MissingInputIsInvalidWithoutAskingTheDelegate)
{
    Generator generator;
    EXPECT_EQ(generator.Poll({nullptr, m_engine, m_delegate}).code, PollingInvalidInputs);
    EXPECT_EQ(generator.Poll({m_session, nullptr, m_delegate}).code, PollingInvalidInputs);
    const PollingResult result = generator.Poll({m_session, m_engine, nullptr});
    EXPECT_EQ(result.code, PollingInvalidInputs);
    // Even a refused poll returns usable AR defaults: scaling 1.0 and a rotation time of -1.0.
    EXPECT_EQ(result.arSessionData.scaling, 1.0);
    EXPECT_EQ(result.arSessionData.autoRotationTime, -1.0);
    EXPECT_EQ(m_delegate->calls, 0);
}

TEST_F(PollingTest, DescriptionFromSessionAndEngine)
{
    AddFrames(3);
    m_engine->GetColorSettings().SetAdjustmentColor(QColor(255, 128, 0, 255));
    orbsession::View3DParams params;
    params.startFrame = 2;
    // viewTime and viewTimeTenth get different values so that the check on autoRotateTime shows
    // which one is used: 12.0, not 1.2. The reserved field carries the rotate mode.
    params.viewTime = 12.0;
    params.reserved = 1;
    params.viewTimeTenth = 1.2;
    m_session->Set3DViewParams(params);
    m_session->SetStaticObject(true);

    const PollingResult result = Poll();
    ASSERT_EQ(result.code, PollingOk);
    const ViewDescription& view = result.viewDescription;
    // Only the last extension is cut: "vase.big.vxm" becomes "vase.big".
    EXPECT_EQ(view.name, QByteArray("vase.big"));
    EXPECT_EQ(view.alias, QByteArray("SKU-7"));
    // The text form leaves out alpha, 255, 128, 0 giving FF, 80, 00, while the array below keeps
    // it as the fourth value.
    EXPECT_EQ(view.backgroundColorText, QByteArray("#FF8000"));
    EXPECT_EQ(view.color, (std::array<uint8_t, 4>{{255, 128, 0, 255}}));
    EXPECT_EQ(view.accessMode, 0);
    EXPECT_FALSE(view.useMasks);
    EXPECT_TRUE(view.staticFlag);
    EXPECT_EQ(view.playerSettings.startViewFrame, 2);
    EXPECT_EQ(view.playerSettings.autoRotateTime, 12.0);
    EXPECT_EQ(view.playerSettings.rotateMode, 1);
    EXPECT_EQ(view.levelLimit, 0); // 64 x 48 frames reach no level above the base
    EXPECT_FALSE(view.maskSet);
    EXPECT_EQ(result.firstImageSize, (std::array<int, 2>{{64, 48}}));
    ASSERT_TRUE(result.sourceImages);
    EXPECT_EQ(result.sourceImages->Count(), 3u);
    ASSERT_TRUE(result.frameOrder);
    EXPECT_EQ(result.frameOrder->Count(), 3u);
    EXPECT_FALSE(result.arMaskImages);

    // The engine is emptied so that the wide frame becomes the first one. Its long side of 2400 is
    // above the HD minimum of 2268, which gives level 2.
    m_engine->Reset();
    AddFrames(1, 2400, 1600);
    EXPECT_EQ(Poll().viewDescription.levelLimit, 2);
}

TEST_F(PollingTest, UserMasksWinOverSourceMasks)
{
    AddFrames(2);
    // With source masks alone the kind is 0. They stay in the session when the user masks are
    // added, so the second poll has both sets to choose from.
    m_session->SetSourceMasks(MaskSet(2, 5));
    {
        const PollingResult result = Poll();
        EXPECT_EQ(result.viewDescription.maskKind, 0);
        EXPECT_TRUE(result.viewDescription.maskSet);
    }
    m_session->SetUserMasks(MaskSet(2, 40));
    const PollingResult result = Poll();
    EXPECT_EQ(result.viewDescription.maskKind, 1);
    ASSERT_TRUE(result.viewDescription.maskSet);
    const auto mask = result.viewDescription.maskSet->GetImage(0);
    ASSERT_TRUE(mask);
    std::vector<uint8_t> bytes;
    mask->GetData(bytes);
    ASSERT_FALSE(bytes.empty());
    // The value 40 comes from the user set; the source set would give 5. The kind alone would not
    // prove which images were handed over.
    EXPECT_EQ(bytes[0], 40);
}

TEST_F(PollingTest, DelegateEditsReachTheSessionEvenWhenCanceled)
{
    AddFrames(2);
    m_delegate->code = PollingUserCanceled;
    m_delegate->edit = [](PollingResult& result) {
        // The edited values come back under other names in the session: autoRotateTime as
        // viewTime, rotateMode as reserved and arFlag as the AR mask flag.
        result.viewDescription.playerSettings.startViewFrame = 1;
        result.viewDescription.playerSettings.autoRotateTime = 30.0;
        result.viewDescription.playerSettings.rotateMode = 2;
        result.viewDescription.arFlag = true;
    };
    const PollingResult result = Poll();
    EXPECT_EQ(result.code, PollingUserCanceled);
    EXPECT_FALSE(result.sourceImages); // nothing collected after a refusal
    EXPECT_EQ(m_session->Get3DViewParams().startFrame, 1);
    EXPECT_EQ(m_session->Get3DViewParams().viewTime, 30.0);
    EXPECT_EQ(m_session->Get3DViewParams().reserved, 2);
    EXPECT_TRUE(m_session->IsARMasked());
}

TEST_F(PollingTest, EngineWithoutFramesOrWithEmptyFirstFrame)
{
    // An engine that never received a frame is reported as invalid arrays, after the input
    // pointers themselves have passed.
    EXPECT_EQ(Poll().code, PollingInvalidArrays);

    // A frame of no pixels is refused by the caches, so the first frame is
    // missing: still no usable image.
    m_engine->Caches().AddFrame(cv::Mat());
    const int code = Poll().code;
    EXPECT_TRUE(code == PollingInvalidArrays || code == PollingInvalidImage) << code;
}

TEST_F(PollingTest, ARMasksNeedTheUserMaskSet)
{
    AddFrames(2);
    ARSessionData ar;
    ar.useMasksInAR = true;
    ar.dimensions = {1.0, 2.0, 3.0};
    ar.autoRotationTime = 20.0;
    m_session->SetARSessionData(ar);

    // Without user masks the AR attributes are not taken at all.
    PollingResult result = Poll();
    ASSERT_EQ(result.code, PollingOk);
    // The session holds true and three dimensions, yet the result keeps its defaults, because no
    // user masks are set.
    EXPECT_FALSE(result.arSessionData.useMasksInAR);
    EXPECT_TRUE(result.arSessionData.dimensions.empty());
    EXPECT_FALSE(result.arMaskImages);

    // With them, unless the delegate turns the flag off.
    m_session->SetUserMasks(MaskSet(2, 9));
    // The AR data is not set again, so this also shows that the previous poll, which ignored it,
    // did not overwrite it in the session.
    result = Poll();
    EXPECT_TRUE(result.arSessionData.useMasksInAR);
    EXPECT_EQ(result.arSessionData.dimensions, (std::vector<double>{1.0, 2.0, 3.0}));
    ASSERT_TRUE(result.arMaskImages);
    EXPECT_EQ(result.arMaskImages->Count(), 2u);

    // The edit takes effect before the images are collected, so clearing the flag also leaves
    // arMaskImages null although user masks exist.
    m_delegate->edit = [](PollingResult& r) { r.arSessionData.useMasksInAR = false; };
    result = Poll();
    EXPECT_FALSE(result.arSessionData.useMasksInAR);
    EXPECT_FALSE(result.arMaskImages);
}

} // namespace
