/*
 * Adds and removes views of several kinds in a view set and checks that the set's own list, its
 * panel and the device feeder stay in step. A device is given to the updater before its views are
 * added; sending pixels and settling then carries a frame through to the textures that the views
 * bind. The row and column checks follow a rendered frame.
 */
#include "tests/render/rendersystem/RecordFixture.h"

#include "render/deviceupdater/DeviceUpdater.h"
#include "render/objects/RenderObjects.h"
#include "render/viewsets/ModeViewSet.h"
#include "render/views/DeviceView.h"

using namespace recordtest;
using velmoratest::FakeDevice;

namespace {

class ViewSet : public RenderRecord
{
protected:
    void SetUp() override
    {
        RenderRecord::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // tested here before a set is made.
        if (IsSkipped() || HasFatalFailure())
            return;
        set = NewViewSet();
    }
    void TearDown() override
    {
        // The set goes first, while the base fixture is still up; after a skipped set-up it is
        // null and reset does nothing.
        set.reset();
        RenderRecord::TearDown();
    }

    std::shared_ptr<FakeDevice> Device(const char* name)
    {
        auto device = std::make_shared<FakeDevice>(name, 1);
        record().GetDeviceUpdater()->SetDevice(device);
        return device;
    }

    std::unique_ptr<ModeViewSet> set;
};

// The texture a device view's quad samples first.
std::shared_ptr<QOpenGLTexture> BoundTexture(RenderView* view)
{
    return view && view->GetRenderObject() ? view->GetRenderObject()->GetPart(0)->GetTexture(0) : nullptr;
}

} // namespace

TEST_F(ViewSet, ClearingTakesEveryViewOutOfThePanelAndItsFeeder)
{
    set->ClearViews(); // empty: nothing to do
    EXPECT_EQ(set->ViewCount(), 0u);
    ASSERT_TRUE(set->GetPanel());
    EXPECT_EQ(set->GetPanel()->GetColumns(), 3);

    auto camera = Device("A");
    std::weak_ptr<FakeDevice> gone = std::make_shared<FakeDevice>("gone", 1);
    EXPECT_EQ(set->AddDeviceView(gone, 0, QString(), QFont(), Qt::black), nullptr);
    EXPECT_EQ(set->ViewCount(), 0u) << "an expired device adds nothing";

    set->AddDeviceView(camera, 0, QStringLiteral("A"), QFont(), Qt::red);
    set->AddFusionView(QString(), QFont(), Qt::black);
    set->AddImageView();
    EXPECT_EQ(set->GetPanel()->ViewCount(), 3);
    EXPECT_EQ(set->GetViewKind(0), RenderView::DeviceViewKind);
    EXPECT_EQ(set->GetViewKind(1), RenderView::FusionViewKind);
    EXPECT_EQ(set->GetViewKind(2), RenderView::ImageViewKind);
    // An index past the last view yields 0, which differs from the three kinds above.
    EXPECT_EQ(set->GetViewKind(3), 0);
    EXPECT_EQ(set->GetPanel()->GetView(0)->GetCaption(), QStringLiteral("A"));
    EXPECT_EQ(set->GetPanel()->GetView(0)->GetCaptionColor(), QColor(Qt::red));

    set->RemoveViewAt(7); // out of range
    EXPECT_EQ(set->ViewCount(), 3u);
    set->ClearViews();
    EXPECT_EQ(set->ViewCount(), 0u);
    EXPECT_EQ(set->GetPanel()->ViewCount(), 0);
    // Frames that re-create the textures now reach no view of the set.
    Resize(camera->GetColorFrame(), 8, 4);
    // No expectation follows: the step passes when the frame runs through without reaching a
    // removed view.
    SendPixels(camera->GetColorFrame(), {1, 2, 3});
    Settle();
}

TEST_F(ViewSet, RemovingOneDevicesViewsKeepsTheOtherDeviceRegisteredAndAttached)
{
    auto a = Device("A");
    auto b = Device("B");
    // The two devices alternate, so removing A's views at 0 and 2 has to close gaps within the
    // list and still leave B's colour view ahead of its depth view.
    set->AddDeviceView(a, 0, QString(), QFont(), Qt::black);
    set->AddDeviceView(b, 0, QString(), QFont(), Qt::black);
    set->AddDeviceView(a, 1, QString(), QFont(), Qt::black);
    set->AddDeviceView(b, 1, QString(), QFont(), Qt::black);

    set->RemoveDeviceViewsOf(std::weak_ptr<IRecDevice>()); // no device: nothing
    EXPECT_EQ(set->ViewCount(), 4u);
    set->RemoveDeviceViewsOf(a);
    ASSERT_EQ(set->ViewCount(), 2u);
    EXPECT_EQ(set->GetPanel()->ViewCount(), 2);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(static_cast<DeviceView*>(set->GetView(i))->GetDevice().lock(), b);
    EXPECT_EQ(static_cast<DeviceView*>(set->GetView(0))->GetDisplayKind(), 0) << "order kept";
    EXPECT_EQ(static_cast<DeviceView*>(set->GetView(1))->GetDisplayKind(), 1);

    // B's views still hear the feeder: a first frame makes B's colour
    // texture and its colour view binds it.
    SendPixels(b->GetColorFrame(), {10, 20, 30});
    SendPixels(a->GetColorFrame(), {10, 20, 30});
    Settle();
    // Checked first because BoundTexture gives null for a missing view or render object, and two
    // null textures would compare equal in the next line.
    ASSERT_TRUE(record().GetDeviceUpdater()->GetColorTexture(b));
    EXPECT_EQ(BoundTexture(set->GetView(0)), record().GetDeviceUpdater()->GetColorTexture(b));

    set->RemoveDeviceViews();
    EXPECT_EQ(set->ViewCount(), 0u);
}

TEST_F(ViewSet, AFourthViewStartsASecondRow)
{
    set->Activate();
    auto a = Device("A");
    for (int i = 0; i < 3; ++i)
        set->AddDeviceView(a, 0, QString(), QFont(), Qt::black);
    set->AddFusionView(QString(), QFont(), Qt::black);
    RenderFrame();
    auto panel = set->GetPanel();
    ASSERT_EQ(panel->ViewCount(), 4);
    EXPECT_EQ(panel->GetView(1)->GetTop(), panel->GetView(0)->GetTop());
    EXPECT_EQ(panel->GetView(2)->GetTop(), panel->GetView(0)->GetTop());
    EXPECT_GT(panel->GetView(2)->GetX(), panel->GetView(1)->GetX());
    // Three columns put view 3 in the first column of the second row. The - 1 lets that row begin
    // right at the lower edge of the first.
    EXPECT_GT(panel->GetView(3)->GetTop(), panel->GetView(0)->GetTop() + panel->GetView(0)->GetHeight() - 1);
    EXPECT_EQ(panel->GetView(3)->GetX(), panel->GetView(0)->GetX());

    set->RemoveFusionViews();
    EXPECT_EQ(panel->ViewCount(), 3);
    EXPECT_TRUE(std::static_pointer_cast<VexaRender::MultiViewPanel>(panel)->IsActive());
    // Removing a view left the panel active; it takes this call on the manager to make it
    // inactive.
    DeactivateActivePanel(record().Manager());
    EXPECT_FALSE(std::static_pointer_cast<VexaRender::MultiViewPanel>(panel)->IsActive());
}
