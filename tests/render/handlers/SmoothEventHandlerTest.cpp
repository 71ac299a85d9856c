#include "render/handlers/SmoothEventHandler.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace VexaRender;

namespace {

QMouseEvent Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButton(int(buttons) ? int(buttons) & -int(buttons) : 0);
    return QMouseEvent(type, at, at, at, button, buttons, modifiers);
}

class Orbit : public ::testing::Test
{
protected:
    void SetUp() override { handler.SetViewport(400, 300); }

    void Press(QPointF at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        auto event = Mouse(QEvent::MouseButtonPress, at, buttons, modifiers);
        handler.OnMousePress(&event);
    }
    void Move(QPointF at)
    {
        auto event = Mouse(QEvent::MouseMove, at, Qt::LeftButton);
        handler.OnMouseMove(&event);
    }
    void Release()
    {
        auto event = Mouse(QEvent::MouseButtonRelease, {}, Qt::NoButton);
        handler.OnMouseRelease(&event);
    }
    void Settle()
    {
        for (int frame = 0; frame < 200; ++frame)
            handler.Update(1.0f / 60);
    }

    SmoothEventHandler handler{OrbitControls()};
};

TEST_F(Orbit, ButtonsAndModifiersChooseTheDrag)
{
    struct Case
    {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        int mode;
    };
    const Case cases[] = {
        {Qt::LeftButton, Qt::NoModifier, 1},
        {Qt::RightButton, Qt::NoModifier, 2},
        {Qt::MiddleButton, Qt::NoModifier, 2},
        {Qt::LeftButton, Qt::ShiftModifier, 2},
        {Qt::LeftButton, Qt::ControlModifier, 3},
        {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 2},
        {Qt::RightButton, Qt::ControlModifier, 2},
    };
    int told = 0;
    handler.InteractionObservers().Add([&told] { ++told; });
    for (const Case& c : cases) {
        Press({10, 10}, c.buttons, c.modifiers);
        EXPECT_EQ(handler.DragMode(), c.mode) << int(c.buttons) << " " << int(c.modifiers);
        Press({10, 10}, Qt::RightButton);
        EXPECT_EQ(handler.DragMode(), c.mode) << "a press during a drag keeps it";
        Release();
        EXPECT_EQ(handler.DragMode(), 0);
    }
    EXPECT_EQ(told, 14);
}

TEST_F(Orbit, WheelNotchShortensTheDistanceByAboutATenth)
{
    handler.FitBox({-4, -4, -4}, {4, 4, 4});
    handler.Update(0);
    const float before = handler.GetDistance();
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    handler.OnWheel(&wheel);
    Settle();
    EXPECT_NEAR(handler.GetDistance() / before, 0.9, 0.01);
}

TEST_F(Orbit, PitchStopsAt89DegreesAndYawWraps)
{
    Press({200, 150}, Qt::LeftButton);
    Move({200, -100000});
    Settle();
    EXPECT_NEAR(handler.GetPitch(), -1.553343f, 1e-5);
    Move({200, 100000});
    Settle();
    EXPECT_NEAR(handler.GetPitch(), 1.553343f, 1e-5);

    Release();
    handler.SetPitch(0);
    handler.SetYaw(6.2f);
    Press({200, 150}, Qt::LeftButton);
    Move({210, 150}); // 10 px right: yaw grows by 0.1 in all
    Settle();
    EXPECT_NEAR(handler.GetYaw(), 6.3f - 6.2831855f, 1e-3);
    const QVector3D eye = handler.GetCameraMatrix().column(3).toVector3D();
    EXPECT_NEAR(eye.length(), handler.GetDistance(), 1e-3) << "the eye orbits the target";
}

TEST_F(Orbit, FitBoxFramesTheContent)
{
    handler.FitBox({0, 0, 0}, {1.0f / std::sqrt(3.0f), 1.0f / std::sqrt(3.0f), 1.0f / std::sqrt(3.0f)});
    EXPECT_NEAR(handler.GetDistance(), 1.25f, 1e-5);
    EXPECT_NEAR(handler.GetMaxDistance(), 50.0f, 1e-4);
    EXPECT_FLOAT_EQ(handler.GetMinDistance(), 1e-10f);
    EXPECT_NEAR(handler.GetPanScale(), 2 * std::tan(0.3926991), 1e-6);
    EXPECT_FLOAT_EQ(handler.GetProjection()(3, 2), -1.0f);
    EXPECT_FLOAT_EQ(handler.GetProjection()(1, 1), 1.0f / std::tan(0.3926991f));

    handler.SetViewport(0, 300);
    EXPECT_EQ(handler.GetProjection(), QMatrix4x4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(Orbit, StateRoundTripsAndWrongSizesAreIgnored)
{
    handler.FitBox({-1, -1, -1}, {1, 1, 1});
    handler.SetYaw(0.5f);
    handler.SetTarget({1, 2, 3});
    Press({0, 0}, Qt::LeftButton);
    Move({30, 40});
    Settle();
    const std::vector<float> state = handler.GetState();
    ASSERT_EQ(state.size(), 29u);

    SmoothEventHandler other{OrbitControls()};
    for (size_t size : {28u, 30u}) {
        other.SetState(std::vector<float>(size, 7.0f));
        EXPECT_FLOAT_EQ(other.GetDistance(), 25.0f) << size;
    }
    other.SetState(state);
    EXPECT_EQ(other.GetState(), state);
    EXPECT_EQ(other.GetCameraMatrix(), handler.GetCameraMatrix());
}

TEST_F(Orbit, OneFingerEndsThePinchAndTwoStartAFreshOne)
{
    auto touch = [this](QEvent::Type type, std::vector<QPointF> at) {
        QList<QTouchEvent::TouchPoint> points;
        for (size_t i = 0; i < at.size(); ++i) {
            QTouchEvent::TouchPoint point{int(i)};
            point.setPos(at[i]);
            points.append(point);
        }
        QTouchEvent event(type, nullptr, Qt::NoModifier, Qt::TouchPointMoved, points);
        if (type == QEvent::TouchBegin)
            handler.OnTouchBegin(&event);
        else
            handler.OnTouchUpdate(&event);
    };
    handler.FitBox({-1, -1, -1}, {1, 1, 1});
    touch(QEvent::TouchBegin, {{100, 100}, {200, 100}});
    EXPECT_TRUE(handler.IsTouchActive());
    Press({0, 0}, Qt::LeftButton);
    EXPECT_EQ(handler.DragMode(), 0) << "mouse ignored during a gesture";
    touch(QEvent::TouchUpdate, {{150, 100}});
    EXPECT_FALSE(handler.IsTouchActive());
    Settle();
    const float distance = handler.GetDistance();
    const QVector3D target = handler.GetTarget();
    touch(QEvent::TouchUpdate, {{400, 300}, {420, 300}});
    EXPECT_TRUE(handler.IsTouchActive());
    Settle();
    EXPECT_FLOAT_EQ(handler.GetDistance(), distance) << "no jump";
    EXPECT_EQ(handler.GetTarget(), target);
    touch(QEvent::TouchUpdate, {{380, 300}, {440, 300}}); // fingers three times apart: zoom in
    Settle();
    EXPECT_LT(handler.GetDistance(), distance);
}

} // namespace
