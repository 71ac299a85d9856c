// The user's colour edit in a 3D View upload: the preview and the packed
// frames stored by the loopback cloud go through the GPU colour filter made
// from the engine's settings, and the no-op settings leave the photos as
// they are.
#include "Module/Cloud/Common/ModelStatus/CheckingClock.h"
#include "Module/Filtering/Device/FilterResources.h"
#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Device/GpuDevices.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "tests/Module/Cloud/Common/Model3DView/UploadFixture.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/ModelUploadPeer.h"
#include "tests/support/OpenClPresence.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace uploadtest;
using velmoratest::CloudPeer;
using velmoratest::ModelUploadPeer;

namespace {

// Built during static initialisation, before the fixture or any test of this file runs, and
// destroyed after the last of them.
const velmoratest::SandboxHome sandbox;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Uploaded
{
    cv::Mat preview;
    cv::Mat firstFrame; // the first picture in the colour pack
};

// The first JPEG picture inside the bytes; the pack stores its pictures
// as they are encoded.
cv::Mat FirstJpegIn(const QByteArray& bytes)
{
    // FF D8 is the JPEG start-of-image marker and the next FF opens the marker after it. Searching
    // for three bytes instead of two makes a chance match in other data less likely.
    const int start = bytes.indexOf(QByteArray("\xFF\xD8\xFF", 3));
    if (start < 0)
        return cv::Mat();
    // The matrix wraps the bytes without copying, from the marker to the end of the object, so
    // `bytes` must outlive it. The decoder stops at the end of the first picture and ignores
    // whatever follows in a pack. The const_cast is there because the constructor takes a plain
    // pointer; the bytes are only read.
    const cv::Mat raw(1, bytes.size() - start, CV_8UC1, const_cast<char*>(bytes.constData()) + start);
    return cv::imdecode(raw, cv::IMREAD_COLOR);
}

double MeanDifference(const cv::Mat& a, const cv::Mat& b)
{
    // Far above 255, the largest difference 8-bit pictures can have, so a missing or wrongly sized
    // picture fails the upper bounds of the test.
    if (a.empty() || a.size() != b.size())
        return 1e9;
    // Signed 16-bit channels hold differences from -255 to 255. The channel means are then
    // averaged: 3, 6 and 0 give 3.0.
    const cv::Scalar mean = cv::mean(cv::abs(cv::Mat_<cv::Vec3s>(a) - cv::Mat_<cv::Vec3s>(b)));
    return (mean[0] + mean[1] + mean[2]) / 3.0;
}

// The filters are compiled once for the suite; SetUp publishes that build in the process-wide slot
// and TearDown clears it. Each Upload then makes its own peer, session and generator, so two
// uploads in one test differ only in the colour edit.
class ColourEditUpload : public ::testing::Test
{
protected:
    // With no defaults or no device this returns early and Build() keeps its default value, which
    // SetUp judges by its status.
    static void SetUpTestSuite()
    {
        // PoCL unpacks binaries into its kernel cache; each process has its own.
        static QTemporaryDir cache;
        // Has to precede the device enumeration below, the suite's first use of OpenCL, so that
        // the variable is in place when the runtime looks for it. The directory is static because
        // the cache is needed until the process ends.
        if (cache.isValid())
            setenv("POCL_CACHE_DIR", cache.path().toLocal8Bit().constData(), 1);
        if (!LoadBuiltInDefaults()
            || vexafilter::EnumerateGpuDeviceIds(vexafilter::SystemDeviceSource(), 0, true).empty())
            return;
        Build() = vexafilter::BuildProgramBinary(vexafilter::GetFilterResource("filters"),
                                                 vexafilter::SystemDeviceSource(), 0, true);
    }
    // A function-local static hands the result from the static set-up to each test's SetUp without
    // a definition outside the class.
    static vexafilter::BinaryBuildResult& Build()
    {
        static vexafilter::BinaryBuildResult build;
        return build;
    }

    void SetUp() override
    {
        if (Build().status != 0)
            VELMORA_SKIP_WITHOUT_OPENCL("no OpenCL device builds the filters");
        // What the start-up GPU check keeps for the filters.
        vexafilter::StoreSelectedBuild(vexafilter::TheSelectedBuildSlot(), Build());
        // The peer listens on loopback, so a proxy configured on the machine must not get between.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>(1000.0));
    }
    // The clock and the selected build are process-wide and would otherwise carry over into the
    // tests that follow.
    void TearDown() override
    {
        CheckingClock::Install(std::make_shared<SteadyCheckingClock>());
        vexafilter::TheSelectedBuildSlot().record.reset();
    }

    // One session with the colour settings, uploaded on the multi-part path.
    Uploaded Upload(const std::function<void(VexaImgProc::ColorSettings&)>& edit)
    {
        ModelUploadPeer peer;
        EXPECT_TRUE(peer.Start());
        peer.Install();
        // The first status answer is already final, so the checking stage ends without waiting for
        // a pending model.
        peer.Server().Script("GET", CloudPeer::InfoPath("user-7", "model-9"),
                             std::vector<CloudPeer::Response>{CloudPeer::ModelStatus("processed")});
        SessionRig rig;
        rig.AddFrames(3, kWidth, kHeight);
        VexaImgProc::ColorSettings& colours = rig.engine->GetColorSettings();
        // The order matters: the reset and zero sharpness give the neutral settings, the edit goes
        // on top, and SaveState comes last so that the saved state includes the edit.
        colours.Reset();
        colours.SetSharpness(0.0f);
        edit(colours);
        colours.SaveState();
        // The photos of the previous upload are dropped, so FromThePhotos compares against the
        // latest session and has to be called before the next Upload.
        m_sources.clear();
        const auto photos = rig.engine->Caches().GetCache(VexaImgProc::PreviewImages);
        cv::Mat photo;
        // The loop ends at the first index without an image. Each photo is cloned because `photo`
        // is reused and its pixels may be shared with the cache.
        for (int i = 0; photos && photos->GetImageByOriginalIndex(i, photo); ++i)
            m_sources.push_back(photo.clone());

        Outcome outcome;
        {
            // The generator's destructor waits for the pipeline thread, so the outcome is complete
            // once this scope closes.
            Generator generator(UploadPath::multiPart);
            generator.Start(rig.Input(outcome));
        }
        const GeneratorResult result = outcome.Only();
        EXPECT_EQ(result.code, int(GeneratorCode::ok)) << result.preparingCode << " " << result.uploadingCode;

        Uploaded uploaded;
        const auto bodies = peer.UploadBodies();
        // Empty pictures are returned here, which the test's ASSERT_FALSE checks turn into a
        // failure.
        if (bodies.empty())
            return uploaded;
        const QJsonArray files =
            bodies.back().object().value("data").toObject().value("attributes").toObject().value("files").toArray();
        // A file's position in the request body is also its key in the store: entry 2 is read back
        // from key-2. Of several colour packs the first that yields a picture is kept.
        for (int i = 0; i < files.size(); ++i) {
            const QString type = files[i].toObject().value("type").toString();
            const QByteArray stored = peer.MultiPart().Object(QStringLiteral("key-%1").arg(i));
            if (type == QStringLiteral("c-preview"))
                uploaded.preview = FirstJpegIn(stored);
            else if (type == QStringLiteral("c-pack") && uploaded.firstFrame.empty())
                uploaded.firstFrame = FirstJpegIn(stored);
        }
        return uploaded;
    }

    // How far the picture is from the nearest photo of the session, at the
    // picture's size.
    double FromThePhotos(const cv::Mat& picture) const
    {
        // A pack's picture carries no photo index here, so the smallest difference over all photos
        // decides. With no photos the result stays 1e9 and fails the bound.
        double nearest = 1e9;
        for (const cv::Mat& photo : m_sources) {
            cv::Mat scaled;
            cv::resize(photo, scaled, picture.size(), 0, 0, cv::INTER_AREA);
            nearest = std::min(nearest, MeanDifference(picture, scaled));
        }
        return nearest;
    }

    std::vector<cv::Mat> m_sources;
};

TEST_F(ColourEditUpload, TheEditReachesThePreviewAndTheFramesAndNoEditLeavesThePhotos)
{
    const Uploaded plain = Upload([](VexaImgProc::ColorSettings&) {});
    ASSERT_FALSE(plain.preview.empty());
    ASSERT_FALSE(plain.firstFrame.empty());
    EXPECT_EQ(plain.preview.size(), cv::Size(kWidth, kHeight));
    // Only the JPEG coding stands between them and the photos.
    EXPECT_LT(FromThePhotos(plain.preview), 3.0);
    EXPECT_LT(FromThePhotos(plain.firstFrame), 3.0);

    const Uploaded edited = Upload([](VexaImgProc::ColorSettings& colours) { colours.SetBrightness(0.3f); });
    ASSERT_FALSE(edited.preview.empty());
    ASSERT_FALSE(edited.firstFrame.empty());
    // The sum of three channel means, so the margin of 30 below is an average rise of 10 levels
    // per channel: a preview summing to 300 must come out above 330.
    const double plainLevel = cv::mean(plain.preview)[0] + cv::mean(plain.preview)[1] + cv::mean(plain.preview)[2];
    const double editedLevel =
        cv::mean(edited.preview)[0] + cv::mean(edited.preview)[1] + cv::mean(edited.preview)[2];
    EXPECT_GT(editedLevel, plainLevel + 30.0) << "the preview is brightened";
    EXPECT_GT(MeanDifference(edited.firstFrame, plain.firstFrame), 10.0) << "the uploaded frames are brightened";
    // MeanDifference has no sign; this check of the green channel shows that the frames became
    // brighter and not darker.
    EXPECT_GT(cv::mean(edited.firstFrame)[1], cv::mean(plain.firstFrame)[1]);
}

} // namespace
