// Device views read back from the render surface: frames of known pixels
// go through the device feeder, the view colours them in the full-screen
// programs and each pixel is compared with the gradient texture.
#include "tests/render/rendersystem/RecordFixture.h"

#include "render/deviceupdater/DeviceUpdater.h"
#include "render/objects/RenderObjects.h"
#include "render/viewsets/ModeViewSet.h"
#include "render/views/DeviceView.h"

#include <cmath>

using namespace recordtest;

namespace {

const QColor kColour(200, 40, 100);

// The gradient the programs sample, linearly between its columns.
QColor Mix(const QColor& a, const QColor& b, double w)
{
    auto m = [w](int p, int q) { return int(std::lround(p * (1 - w) + q * w)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

QColor Dimmed(const QColor& c)
{
    return QColor(int(std::lround(c.red() * 0.75)), int(std::lround(c.green() * 0.75)),
                  int(std::lround(c.blue() * 0.75)));
}

// Five bands of 16 columns: depth 0, 800, 3000 and 5000 mm, then 1500 mm
// whose colour pixels map nowhere (a negative map entry).
constexpr int kBands = 5;
constexpr int kBand = 16;
constexpr std::uint16_t kBandDepth[kBands] = {0, 800, 3000, 5000, 1500};

ComplexBuffers BandedFrame()
{
    const int w = kBands * kBand, h = 48;
    ComplexBuffers buffers(w, h, w, h, 0, 0);
    buffers.FillColour(std::uint8_t(kColour.red()), std::uint8_t(kColour.green()), std::uint8_t(kColour.blue()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int band = x / kBand;
            buffers.depth[std::size_t(y) * w + x] = kBandDepth[band];
            float* m = &buffers.map[(std::size_t(y) * w + x) * 2];
            m[0] = band == 4 ? -1.0f : (x + 0.5f) / w;
            m[1] = band == 4 ? -1.0f : (y + 0.5f) / h;
        }
    return buffers;
}

class DeviceViewPixels : public RenderRecord
{
protected:
    void SetUp() override
    {
        RenderRecord::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        set = NewViewSet();
        set->GetPanel()->SetColumns(1);
        set->Activate();
    }
    void TearDown() override
    {
        set.reset();
        RenderRecord::TearDown();
    }

    DeviceView* ShowBanded(int cameraModel, int kind)
    {
        device = std::make_shared<ComplexDevice>("R1", 9, cameraModel);
        record().GetDeviceUpdater()->SetDevice(device);
        DeviceView* view = set->AddDeviceView(device, kind, QString(), QFont(), Qt::black);
        ComplexBuffers frame = BandedFrame();
        device->Announce(frame.frame);
        Settle();
        return view;
    }

    // The middle pixel of a band, in the middle row.
    QColor Band(const QImage& shot, int band)
    {
        return At(shot, *set->GetPanel()->GetView(0), (band + 0.5) / kBands, 0.5);
    }

    std::unique_ptr<ModeViewSet> set;
    std::shared_ptr<ComplexDevice> device;
};

} // namespace

TEST_F(DeviceViewPixels, DepthDisplayIsBlackWithoutDepthAndFollowsTheR200Range)
{
    DeviceView* view = ShowBanded(1, DeviceView::DepthDisplay);
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->GetMinGradient(), 0.8f);
    EXPECT_FLOAT_EQ(view->GetMaxGradient(), 3.0f);
    const QImage shot = ReadSurface();
    Save(shot, "device-view-depth");
    EXPECT_TRUE(Near(Band(shot, 0), Qt::black, 0)) << "depth 0";
    EXPECT_TRUE(Near(Band(shot, 1), GradientAt(0.02), 3)) << "800 mm";
    EXPECT_TRUE(Near(Band(shot, 2), GradientAt(0.98), 3)) << "3000 mm";
    EXPECT_TRUE(Near(Band(shot, 3), GradientAt(0.98), 3)) << "5000 mm";
    EXPECT_TRUE(Near(Band(shot, 4), GradientAt(0.7 / 2.2), 3)) << "1500 mm";
}

TEST_F(DeviceViewPixels, CombinedDisplayDimsColourWithoutDepthAndMixesTheGradientElsewhere)
{
    DeviceView* view = ShowBanded(1, DeviceView::CombinedDisplay);
    ASSERT_TRUE(view);
    QImage shot = ReadSurface();
    Save(shot, "device-view-combined");
    EXPECT_TRUE(Near(Band(shot, 0), Dimmed(kColour), 2)) << "depth 0";
    EXPECT_TRUE(Near(Band(shot, 1), Mix(kColour, GradientAt(0.02), 0.5), 3));
    EXPECT_TRUE(Near(Band(shot, 2), Mix(kColour, GradientAt(0.98), 0.5), 3));
    EXPECT_TRUE(Near(Band(shot, 4), Dimmed(kColour), 2)) << "negative map entry";

    // The selection mask over the left half: green blended in at a quarter.
    const int w = kBands * kBand, h = 48;
    std::vector<std::uint8_t> mask(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            mask[std::size_t(y) * w + x] = 1;
    view->SetMaskMode(true);
    view->SetMask(mask.data(), w, h);
    Settle();
    shot = ReadSurface();
    EXPECT_TRUE(Near(Band(shot, 0), Mix(kColour, Qt::green, 0.25), 2)) << "selected";
    EXPECT_TRUE(Near(Band(shot, 4), kColour, 2)) << "not selected";

    // Leaving mask mode shows the combined picture again, gradient and all.
    view->SetMaskMode(false);
    Settle();
    shot = ReadSurface();
    EXPECT_TRUE(Near(Band(shot, 0), Dimmed(kColour), 2));
    EXPECT_TRUE(Near(Band(shot, 2), Mix(kColour, GradientAt(0.98), 0.5), 3));
}

struct RangeCase
{
    const char* name;
    int kind;
    int cameraModel;
    std::uint16_t depth;
    double t;
};

class DeviceGradientRange : public DeviceViewPixels, public ::testing::WithParamInterface<RangeCase>
{
};

// Each camera's range places one depth on the gradient; kinds without a
// range of their own keep 0.4 to 0.8 m.
TEST_P(DeviceGradientRange, PlacesTheDepthOnTheGradient)
{
    const RangeCase c = GetParam();
    std::shared_ptr<velmoratest::FakeDevice> camera;
    ComplexBuffers frame(8, 8, 8, 8);
    std::fill(frame.depth.begin(), frame.depth.end(), c.depth);
    if (c.kind == 9 || c.kind == 11) {
        auto complex = std::make_shared<ComplexDevice>("D", c.kind, c.cameraModel);
        camera = complex;
        record().GetDeviceUpdater()->SetDevice(camera);
        set->AddDeviceView(camera, DeviceView::DepthDisplay, QString(), QFont(), Qt::black);
        complex->Announce(frame.frame);
    } else {
        camera = std::make_shared<velmoratest::FakeDevice>("D", c.kind);
        record().GetDeviceUpdater()->SetDevice(camera);
        set->AddDeviceView(camera, DeviceView::DepthDisplay, QString(), QFont(), Qt::black);
        SendPixels(camera->GetDepthFrame(), {std::uint8_t(c.depth & 0xFF), std::uint8_t(c.depth >> 8)});
    }
    Settle();
    const QImage shot = ReadSurface();
    EXPECT_TRUE(Near(At(shot, *set->GetPanel()->GetView(0), 0.5, 0.5), GradientAt(c.t), 3));
}

INSTANTIATE_TEST_SUITE_P(Cameras, DeviceGradientRange,
                         ::testing::Values(RangeCase{"F200", 9, 0, 600, 0.5}, RangeCase{"SR300", 9, 2, 700, 0.75},
                                           RangeCase{"R200", 9, 1, 1500, 0.7 / 2.2},
                                           RangeCase{"RecordedR200", 11, 1, 1900, 0.5},
                                           RangeCase{"NetIntel", 10, 3, 1900, 0.5},
                                           RangeCase{"OtherIntelModel", 9, 3, 700, 0.75},
                                           RangeCase{"Sensor", 1, 3, 500, 0.25}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// The sensor screen opens its view while the device already streams: the
// first frame has queued the textures' creation and told the views there
// were then (none), the view binds what exists (nothing yet), and every
// later frame finds its textures made. The view must still show the
// picture: on a loaded machine this order is the common one.
TEST_F(DeviceViewPixels, AViewOpenedWhileTheTexturesAreStillQueuedShowsTheNextFrames)
{
    device = std::make_shared<ComplexDevice>("R1", 9, 1);
    record().GetDeviceUpdater()->SetDevice(device);
    ComplexBuffers frame = BandedFrame();
    device->Announce(frame.frame);
    DeviceView* view = set->AddDeviceView(device, DeviceView::CombinedDisplay, QString(), QFont(), Qt::black);
    ASSERT_TRUE(view);
    Settle();
    for (int i = 0; i < 3; ++i) {
        device->Announce(frame.frame);
        Settle();
    }
    const QImage shot = ReadSurface();
    Save(shot, "device-view-opened-late");
    EXPECT_TRUE(Near(Band(shot, 0), Dimmed(kColour), 2)) << "depth 0";
    EXPECT_TRUE(Near(Band(shot, 2), Mix(kColour, GradientAt(0.98), 0.5), 3));
}
