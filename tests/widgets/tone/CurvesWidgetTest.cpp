/*
 * Sends mouse events to a CurvesWidget and checks which point is grabbed, where it ends up and
 * which signals follow. MakeEditor prepares a painted widget, a SignalLog turns its signals into
 * short strings, and the tests compare those strings and GetPoints with expected values. Pixels
 * map to curve units over width - 1 and height - 1, with y growing upwards.
 */
#include "tests/widgets/tone/ToneTestSupport.h"
#include "widgets/tone/CurvesWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace vexawidgets;
using velmoratest::Move;
using velmoratest::Press;
using velmoratest::Release;

namespace {

// Records the signals in order: "P1", "M1", "R1" (phase and index) and "S".
struct SignalLog
{
    // The lambdas capture this, so the log must stay in place for as long as events are sent to
    // the widget.
    explicit SignalLog(CurvesWidget& widget)
    {
        QObject::connect(&widget, &CurvesWidget::SignalPointChangeEvent,
                         [this](DragEventType type, size_t index, vfilter::CurvePoint point) {
                             // Indexed by the enum value, so the letters must keep the order of
                             // DragEventType.
                             const char phase[] = {'P', 'M', 'R', 'E'};
                             entries.push_back(std::string(1, phase[type]) + std::to_string(index));
                             last = point;
                         });
        QObject::connect(&widget, &CurvesWidget::SignalSomethingChangeEvent, [this] { entries.push_back("S"); });
    }
    std::vector<std::string> entries;
    vfilter::CurvePoint last;
};

// A styled 256 x 100 editor, painted once so its points can be hit.
std::unique_ptr<CurvesWidget> MakeEditor(int width = 256, int height = 100)
{
    auto widget = std::make_unique<CurvesWidget>();
    CurvesWidgetStyle style;
    style.curve.pointRadius = 5.0;
    widget->SetStyle(style);
    widget->resize(width, height);
    widget->grab();
    return widget;
}

// The from and to fields are widget pixels, x and y are curve units. In a 256 x 100 editor, pixel
// (64, 74) is x = 64 / 255 and y = (99 - 74) / 99 = 25 / 99. A point stops 0.001 short of its
// neighbour: the second sits at 63.75 / 255 = 0.25, so the first gets no further than 0.249.
struct DragCase
{
    const char* name;
    size_t point;
    QPoint from;
    QPoint to;
    float x;
    float y;
};

// GoogleTest finds this overload by argument type and prints the case name instead of raw bytes.
void PrintTo(const DragCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

class CurvesDrag : public ::testing::TestWithParam<DragCase>
{
};

TEST_P(CurvesDrag, KeepsThePointInsideItsNeighbours)
{
    const DragCase& c = GetParam();
    auto widget = MakeEditor();
    SignalLog log(*widget);
    Press(widget.get(), c.from);
    Move(widget.get(), c.to);
    Release(widget.get(), c.to);

    const std::string index = std::to_string(c.point);
    // Each phase emits the point signal first and the general one right after it, which gives six
    // entries for one drag.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"P" + index, "S", "M" + index, "S", "R" + index, "S"}));
    const vfilter::CurvePoint moved = widget->GetPoints()[c.point];
    EXPECT_NEAR(moved.x, c.x, 1e-5);
    EXPECT_NEAR(moved.y, c.y, 1e-5);
    EXPECT_NEAR(log.last.x, c.x, 1e-5);
}

// The identity's second point is drawn at (63.75, 74.25), the first at (0, 99).
INSTANTIATE_TEST_SUITE_P(
    Identity, CurvesDrag,
    ::testing::Values(DragCase{"SecondFarLeft", 1, {64, 74}, {-500, 74}, 0.001f, 25.0f / 99.0f},
                      DragCase{"SecondFarRight", 1, {64, 74}, {1000, 74}, 0.749f, 25.0f / 99.0f},
                      DragCase{"SecondAboveTheWidget", 1, {64, 74}, {64, -300}, 64.0f / 255.0f, 1.0f},
                      DragCase{"FirstFarRight", 0, {0, 99}, {1000, 99}, 0.249f, 0.0f},
                      DragCase{"FirstBelowTheWidget", 0, {0, 99}, {0, 400}, 0.0f, 0.0f}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST(CurvesWidget, GrabsWithinTwiceThePointRadius)
{
    auto widget = MakeEditor();
    SignalLog log(*widget);
    // With a radius of 5 the reach is 10 pixels, so 11 misses and the move and release that follow
    // do nothing; the press at 10 below still hits.
    Press(widget.get(), QPoint(11, 99)); // 11 pixels from the first point
    Move(widget.get(), QPoint(30, 50));
    Release(widget.get(), QPoint(30, 50));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(widget->GetPoints()[0].x, 0.0f);

    Press(widget.get(), QPoint(10, 99));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"P0", "S"}));
    EXPECT_EQ(widget->GetPoints()[0].x, 0.0f) << "a press does not move the point";
}

TEST(CurvesWidget, ATieGrabsTheLowerIndex)
{
    auto widget = std::make_unique<CurvesWidget>();
    CurvesWidgetStyle style;
    widget->SetStyle(style);
    widget->SetPoints({{0.2f, 0.5f}, {0.4f, 0.5f}});
    widget->resize(101, 101);
    widget->grab(); // points at (20, 50) and (40, 50)
    SignalLog log(*widget);
    // The press is 10 pixels from both points, so only the index can decide.
    Press(widget.get(), QPoint(30, 50));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"P0", "S"}));
}

TEST(CurvesWidget, NothingIsGrabbedBeforeTheFirstPaintOrWithoutAStyle)
{
    CurvesWidget unpainted;
    unpainted.resize(256, 100);
    SignalLog log(unpainted);
    // This is exactly where the first point will be drawn, yet it can't be hit until a paint has
    // taken place.
    Press(&unpainted, QPoint(0, 99));
    EXPECT_TRUE(log.entries.empty());

    // Unstyled, the grab distance is one pixel.
    unpainted.grab();
    Press(&unpainted, QPoint(2, 99));
    EXPECT_TRUE(log.entries.empty());
    Press(&unpainted, QPoint(1, 99));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"P0", "S"}));
}

TEST(CurvesWidget, SetPointsIsSilentAndADragGoesOnWithTheNewPoints)
{
    auto widget = MakeEditor();
    SignalLog log(*widget);
    Press(widget.get(), QPoint(64, 74));
    // The drag holds an index, not a point: index 1 now means the new middle point.
    widget->SetPoints({{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}});
    // Still only "P1" and "S" from the press; SetPoints added nothing.
    EXPECT_EQ(log.entries.size(), 2u);
    Move(widget.get(), QPoint(0, 0));
    ASSERT_EQ(widget->GetPoints().size(), 3u);
    // The pointer asks for x = 0, but the first point is there, so the dragged one stops at 0.001.
    EXPECT_NEAR(widget->GetPoints()[1].x, 0.001f, 1e-6);
    EXPECT_EQ(widget->GetPoints()[1].y, 1.0f);

    // A list shortened under the drag ends the point's updates, not the program.
    widget->SetPoints({{0.0f, 0.0f}});
    Move(widget.get(), QPoint(10, 10));
    Release(widget.get(), QPoint(10, 10));
    // Index 1 no longer exists, so the move must neither write past the list nor alter the point
    // that remains.
    EXPECT_EQ(widget->GetPoints().size(), 1u);
}
