#include "render/core/RenderRegistry.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <memory>

namespace reg = VexaRender::RenderRegistry;

TEST(RenderRegistry, NullPairReleasesTheCurrentContext)
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create())
        GTEST_SKIP() << "no OpenGL context";
    ASSERT_TRUE(reg::MakeCurrent(&context, &surface));
    EXPECT_EQ(QOpenGLContext::currentContext(), &context);
    // The same pair again is carried out again.
    EXPECT_TRUE(reg::MakeCurrent(&context, &surface));

    EXPECT_FALSE(reg::MakeCurrent(nullptr, nullptr));
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(reg::CurrentContext(), nullptr);
    EXPECT_EQ(reg::CurrentSurface(), nullptr);

    // A context without a surface is recorded but not made current.
    EXPECT_FALSE(reg::MakeCurrent(&context, nullptr));
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(reg::CurrentContext(), &context);
}

TEST(RenderRegistry, ForgetsAContextDestroyedBehindIt)
{
    QOffscreenSurface surface;
    surface.create();
    auto context = std::make_unique<QOpenGLContext>();
    if (!context->create())
        GTEST_SKIP() << "no OpenGL context";
    ASSERT_TRUE(reg::MakeCurrent(context.get(), &surface));
    context.reset();
    EXPECT_EQ(reg::CurrentContext(), nullptr);
    EXPECT_FALSE(reg::MakeCurrent(nullptr, nullptr)); // no release of a dead context
}
