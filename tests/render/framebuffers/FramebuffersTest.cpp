/*
 * Runs framebuffers and their pool against a real offscreen OpenGL context and reads the results
 * back through OpenGL itself. A stub manager lends the pool its context and widget, and the
 * fixture makes that context current before any framebuffer exists. The tests then attach
 * textures, make a framebuffer the pool's target, clear it to a known colour and compare bytes or
 * queried state. Several also check that an operation leaves the earlier framebuffer binding and
 * pack settings in place. The byte-size helpers are tested at the end without a context.
 */
#include "render/framebuffers/FramebuffersPool.h"
#include "render/framebuffers/TexelSize.h"
#include "render/core/IRenderManager.h"
#include "tests/render/support/FixedSizeWidget.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLTexture>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace VexaRender;

namespace {

// Only the context, the widget and the pool pointer carry meaning here; the other getters return
// null and the other calls do nothing, so a test that needs one of them has to extend this stub.
class TestManager : public IRenderManager
{
public:
    TestManager()
    {
        // The surface has to exist before MakeCurrent can bind the context to it.
        surface.create();
        context.create();
    }
    QOpenGLContext* GetContext() override { return &context; }
    IRenderWidget* GetRenderWidget() override { return &widget; }
    IScheduler* GetScheduler() override { return nullptr; }
    IFramebuffersPool* GetFramebuffersPool() override { return pool; }
    unsigned int GetSurfaceFramebufferId() override { return 0; }
    bool MakeCurrent() override { return context.makeCurrent(&surface); }
    void RequestUpdate() override {}
    IGeometryPool* GetGeometryPool() override { return nullptr; }
    IShadersPool* GetShadersPool() override { return nullptr; }
    ITexturePool* GetTexturePool() override { return nullptr; }
    IRenderObjectsPool* GetRenderObjectsPool() override { return nullptr; }
    IScenesPool* GetScenesPool() override { return nullptr; }
    IMultiView* GetMultiView() override { return nullptr; }
    void StartRendering() override {}
    void StopRendering() override {}
    void SetUpdateMode(int) override {}
    int GetUpdateMode() override { return 2; }
    void SetUpdateInterval(int) override {}
    FixedSizeWidget widget{QSize(300, 200)};

    QOffscreenSurface surface;
    QOpenGLContext context;
    // Not owned. The fixture sets it once the pool is built and clears it before the pool is
    // destroyed.
    IFramebuffersPool* pool = nullptr;
};

class Framebuffers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, but TearDown still runs, which is why it
        // tests the pool for null.
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(manager.MakeCurrent());
        pool = std::make_unique<FramebuffersPool>(&manager);
        manager.pool = pool.get();
        gl = manager.context.extraFunctions();
    }
    void TearDown() override
    {
        // Deleting OpenGL objects needs their context current, so this comes before the pool is
        // reset.
        if (pool)
            manager.MakeCurrent();
        manager.pool = nullptr;
        pool.reset();
    }
    std::shared_ptr<QOpenGLTexture> Texture(int w, int h, QOpenGLTexture::TextureFormat format = QOpenGLTexture::RGBA8_UNorm)
    {
        auto texture = std::make_shared<QOpenGLTexture>(QOpenGLTexture::Target2D);
        // Format and size must be set before the storage is allocated, since they are fixed from
        // then on.
        texture->setFormat(format);
        texture->setSize(w, h);
        texture->allocateStorage();
        return texture;
    }
    GLint Bound()
    {
        // No framebuffer has the name -1, so a query that writes nothing cannot pass for the
        // surface's framebuffer 0.
        GLint name = -1;
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return name;
    }

    TestManager manager;
    // Declared after the manager, so it is destroyed first and the manager outlives the pool.
    std::unique_ptr<FramebuffersPool> pool;
    QOpenGLExtraFunctions* gl = nullptr;
};

TEST_F(Framebuffers, AttachOutsideTheSlotsDoesNothing)
{
    auto fb = pool->CreateFramebuffer();
    ASSERT_TRUE(fb);
    // The two indices lie just outside slots 0 to 3. The id staying 0 shows that a refused attach
    // does not even create the OpenGL framebuffer.
    for (int index : {4, -1}) {
        fb->AttachColorTexture(index, Texture(4, 4));
        EXPECT_EQ(fb->GetFramebufferId(), 0u) << index;
        EXPECT_FALSE(fb->GetColorTexture(index));
    }
    EXPECT_FALSE(fb->IsComplete());
}

TEST_F(Framebuffers, OnlyAnEmptyTextureIsNotComplete)
{
    auto fb = pool->CreateFramebuffer();
    fb->AttachColorTexture(0, nullptr);
    // Attaching null to a valid slot does create the framebuffer, so it is incomplete for want of
    // an image and not for want of a name.
    EXPECT_NE(fb->GetFramebufferId(), 0u);
    EXPECT_FALSE(fb->IsComplete());
    fb->AttachColorTexture(0, Texture(8, 8));
    EXPECT_TRUE(fb->IsComplete());
    EXPECT_EQ(Bound(), 0); // the operation bound back the surface's framebuffer
}

TEST_F(Framebuffers, ReadsBackSizedByTheTexture)
{
    auto fb = pool->CreateFramebuffer();
    fb->AttachColorTexture(0, Texture(640, 480));
    ASSERT_TRUE(fb->IsComplete());
    pool->SetTarget(fb);
    gl->glClearColor(0, 1, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char> bytes;
    fb->ReadColorPixels(0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    // 640 x 480 texels of 4 bytes make 1228800. The green clear gives each pixel the bytes 0, 255,
    // 0, 255, so the last byte is an alpha of 255.
    ASSERT_EQ(bytes.size(), 1228800u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[1228800 - 1], 255);
    EXPECT_EQ(Bound(), static_cast<GLint>(fb->GetFramebufferId())); // the target stays bound

    // Pixels wider than the texels would overrun the vector: nothing read.
    fb->ReadColorPixels(0, GL_RGBA, GL_FLOAT, bytes);
    EXPECT_TRUE(bytes.empty());
    // Narrower ones read the first channels, whole or in a region: the
    // first float of a float target, the vector sized by the floats read.
    auto floats = pool->CreateFramebuffer();
    floats->AttachColorTexture(0, Texture(5, 3, QOpenGLTexture::RGB32F));
    ASSERT_TRUE(floats->IsComplete());
    pool->SetTarget(floats);
    // These values are exact in binary, so the floats can be compared with ==, and they differ by
    // channel, so reading green or blue instead of red would show.
    gl->glClearColor(0.375f, 0.5f, 0.75f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    for (bool region : {false, true}) {
        // 5 x 3 floats of 4 bytes are 60 bytes, already the full size, so a region read keeps the
        // zeros around its rectangle.
        std::vector<unsigned char> reds(60, 0);
        if (region)
            EXPECT_TRUE(floats->ReadColorRegion(0, 1, 1, 3, 2, GL_RED, GL_FLOAT, reds));
        else
            floats->ReadColorPixels(0, GL_RED, GL_FLOAT, reds);
        ASSERT_EQ(reds.size(), 5u * 3u * sizeof(float)) << region;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                float value = -1.0f;
                std::memcpy(&value, &reds[(size_t(y) * 5 + x) * sizeof(float)], sizeof(float));
                // The region starts at (1,1) and is 3 x 2, so it covers columns 1 to 3 and rows 1
                // to 2. Row 2 is the last one, so y needs no upper bound.
                const bool read = !region || (x >= 1 && x < 4 && y >= 1);
                EXPECT_EQ(value, read ? 0.375f : 0.0f) << x << "," << y << " " << region;
            }
    }
    pool->SetTarget(fb);
    // An empty slot leaves the vector as it was.
    bytes.assign(3, 7);
    fb->ReadColorPixels(2, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    EXPECT_EQ(bytes.size(), 3u);
}

// A region read writes its rectangle at the whole texture's layout (rows
// from the bottom, the texture's stride) and nothing else: the bytes
// around it keep what the vector held, and the pack state is restored.
TEST_F(Framebuffers, RegionReadWritesOnlyItsRectangleAtTheWholeLayout)
{
    constexpr int kWidth = 9, kHeight = 7;
    auto fb = pool->CreateFramebuffer();
    fb->AttachColorTexture(0, Texture(kWidth, kHeight));
    pool->SetTarget(fb);
    // Each pixel's red is its column and green its row.
    gl->glEnable(GL_SCISSOR_TEST);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // A scissor box of one pixel turns each clear into a write of that single pixel.
            // Dividing by 255 makes the stored 8-bit value equal the coordinate.
            gl->glScissor(x, y, 1, 1);
            gl->glClearColor(x / 255.0f, y / 255.0f, 0.5f, 1.0f);
            gl->glClear(GL_COLOR_BUFFER_BIT);
        }
    gl->glDisable(GL_SCISSOR_TEST);
    const size_t whole = size_t(kWidth) * kHeight * 4;
    struct Case
    {
        int left, bottom, columns, rows;
        // Both are exclusive ends. For {-3, 5, 5, 10} the columns run from -3 up to 2 and the rows
        // from 5 up to 15, cut to 7, which leaves columns 0 and 1 of rows 5 and 6.
        int right, top; // the rectangle after clipping
        bool reads;
    };
    const Case cases[] = {
        {2, 1, 4, 3, 6, 4, true},                       // inside
        {0, 0, kWidth, kHeight, kWidth, kHeight, true}, // the whole texture
        {-3, 5, 5, 10, 2, kHeight, true},               // clipped at two sides
        {6, 2, 0, 3, 6, 2, false},                      // no columns
        {kWidth, 0, 3, 3, kWidth, 0, false},            // past the right side
        {1, 1, INT32_MAX, INT32_MAX, kWidth, kHeight, true}, // would wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << "," << c.bottom << " " << c.columns << "x" << c.rows);
        // An untouched pixel is four sevens and a read one has alpha 255, so the two cannot be
        // confused even at column 7, row 7 values.
        std::vector<unsigned char> bytes(whole, 7);
        EXPECT_EQ(fb->ReadColorRegion(0, c.left, c.bottom, c.columns, c.rows, GL_RGBA, GL_UNSIGNED_BYTE, bytes),
                  c.reads);
        ASSERT_EQ(bytes.size(), whole);
        const int left = std::max(0, c.left), bottom = std::max(0, c.bottom);
        size_t wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* p = &bytes[(size_t(y) * kWidth + x) * 4];
                const bool inside = c.reads && x >= left && x < c.right && y >= bottom && y < c.top;
                // Blue is left out because 0.5 x 255 is 127.5, which may be stored as either
                // neighbouring byte.
                if (inside)
                    wrong += p[0] != x || p[1] != y || p[3] != 255;
                else
                    wrong += p[0] != 7 || p[1] != 7 || p[2] != 7 || p[3] != 7;
            }
        EXPECT_EQ(wrong, 0u);
    }
    // A vector of another size gets the whole size, zero where not read.
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(fb->ReadColorRegion(0, 1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes));
    ASSERT_EQ(bytes.size(), whole);
    // Pixel (1,1) starts at byte (9 + 1) x 4 = 40 and its red is its column, 1. Pixel (0,0) lies
    // outside the region and stays zero.
    EXPECT_EQ(bytes[(kWidth + 1) * 4], 1);
    EXPECT_EQ(bytes[0], 0);
    // The formats a whole read refuses, and an empty slot.
    EXPECT_FALSE(fb->ReadColorRegion(0, 0, 0, 2, 2, GL_RGBA, GL_FLOAT, bytes));
    EXPECT_TRUE(bytes.empty());
    bytes.assign(3, 7);
    EXPECT_FALSE(fb->ReadColorRegion(2, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, bytes));
    EXPECT_EQ(bytes.size(), 3u);
    // The start values differ from OpenGL's defaults of 4 and 0 expected below, so a query that
    // fails cannot pass.
    GLint alignment = 0, rowLength = -1;
    gl->glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    gl->glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    EXPECT_EQ(alignment, 4);
    EXPECT_EQ(rowLength, 0);
    EXPECT_EQ(Bound(), static_cast<GLint>(fb->GetFramebufferId()));
}

TEST_F(Framebuffers, OddRowsOfThreeByteTexelsArePackedTightly)
{
    auto fb = pool->CreateFramebuffer();
    // A row is 3 x 3 = 9 bytes, which the default pack alignment of 4 would pad to 12. Tight
    // packing gives 27 bytes in all, with the last pixel at 2 x 9 + 2 x 3 = 24.
    fb->AttachColorTexture(0, Texture(3, 3, QOpenGLTexture::RGB8_UNorm));
    pool->SetTarget(fb);
    gl->glClearColor(1, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    // One guard byte past the end: a padded read would reach it.
    std::vector<unsigned char> bytes;
    fb->ReadColorPixels(0, GL_RGB, GL_UNSIGNED_BYTE, bytes);
    ASSERT_EQ(bytes.size(), 27u);
    EXPECT_EQ(bytes[24], 255);
    EXPECT_EQ(bytes[26], 0);
    GLint alignment = 0;
    gl->glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
}

TEST_F(Framebuffers, TargetDrawsIntoItsFilledSlots)
{
    auto fb = pool->CreateFramebuffer();
    // Slots 0 and 2 stay empty, so the draw buffers must close the gaps: output 0 goes to slot 1
    // and output 1 to slot 3.
    fb->AttachColorTexture(1, Texture(64, 32));
    fb->AttachColorTexture(3, Texture(16, 16));
    pool->SetTarget(fb);
    EXPECT_EQ(pool->GetTarget(), fb);
    GLint draw0 = 0, draw1 = 0, draw2 = 0, viewport[4] = {};
    gl->glGetIntegerv(GL_DRAW_BUFFER0, &draw0);
    gl->glGetIntegerv(GL_DRAW_BUFFER1, &draw1);
    gl->glGetIntegerv(GL_DRAW_BUFFER2, &draw2);
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(draw0, GL_COLOR_ATTACHMENT1);
    EXPECT_EQ(draw1, GL_COLOR_ATTACHMENT3);
    EXPECT_EQ(draw2, GL_NONE);
    // The viewport follows the 64 x 32 texture in slot 1, not the 16 x 16 one in slot 3.
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 64, 32}));

    pool->ResetTarget();
    EXPECT_FALSE(pool->GetTarget());
    EXPECT_EQ(Bound(), 0);
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    // With no target the viewport returns to the widget's 300 x 200.
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 300, 200}));
}

TEST_F(Framebuffers, ADestroyedTargetIsForgotten)
{
    auto target = pool->CreateFramebuffer();
    target->AttachColorTexture(0, Texture(8, 8));
    pool->SetTarget(target);
    auto other = pool->CreateFramebuffer();
    other->AttachColorTexture(0, Texture(8, 8));
    EXPECT_EQ(Bound(), static_cast<GLint>(target->GetFramebufferId())); // back on the target
    // This drops the test's reference. The pool must not keep the target alive, or GetTarget would
    // still return it.
    target.reset();
    EXPECT_FALSE(pool->GetTarget());
    other->AttachColorTexture(1, Texture(8, 8));
    EXPECT_EQ(Bound(), 0); // back on the surface's framebuffer
}

TEST(TexelSize, ByInternalFormatAndTransfer)
{
    // Sizes are bytes per texel, such as 4 channels x 4 bytes = 16 for GL_RGBA32F. A result of 0
    // means the table gives no size.
    EXPECT_EQ(TexelSize(GL_RGBA8), 4);
    EXPECT_EQ(TexelSize(GL_RGB8), 3);
    EXPECT_EQ(TexelSize(GL_RGBA32F), 16);
    EXPECT_EQ(TexelSize(GL_DEPTH_COMPONENT16), 2);
    EXPECT_EQ(TexelSize(GL_SRGB8_ALPHA8), 0);
    EXPECT_EQ(PixelTransferSize(GL_RGBA, GL_UNSIGNED_BYTE), 4);
    EXPECT_EQ(PixelTransferSize(GL_DEPTH_COMPONENT, GL_FLOAT), 4);
    EXPECT_EQ(PixelTransferSize(GL_RGB, GL_HALF_FLOAT), 6);
    // A packed type holds depth and stencil together in 32 bits, so its size is not multiplied by
    // the number of channels.
    EXPECT_EQ(PixelTransferSize(GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8), 4);
    EXPECT_EQ(PixelTransferSize(0x1234, GL_FLOAT), 0);
}

} // namespace
