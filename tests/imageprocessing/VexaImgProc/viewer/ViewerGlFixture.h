#pragma once

// A real render manager with the viewer's programs registered, an engine
// record, and read-back helpers for textures and the render surface.
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/ViewerPrograms.h"
#include "render/core/RenderRegistry.h"
#include "render/system/RenderManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLTexture>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <memory>

namespace viewertest {

class ViewerGl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        ASSERT_TRUE(VexaRender::RenderRegistry::CreateManagerList());
        manager = VexaRender::RenderRegistry::CreateManager();
        ASSERT_TRUE(manager && manager->GetContext() && manager->GetContext()->isValid());
        ASSERT_TRUE(manager->MakeCurrent());
        if (RegistersPrograms()) {
            ASSERT_TRUE(VexaImgProc::RegisterViewerPrograms(manager->GetShadersPool()));
        }
        engine = std::make_unique<VexaImgProc::ImgProcLib>();
    }
    void TearDown() override
    {
        ReleaseGlObjects();
        engine.reset();
        VexaRender::RenderRegistry::DestroyManagers();
    }
    // Objects holding GL names go before the manager.
    virtual void ReleaseGlObjects() {}
    // Whether SetUp registers the viewer's programs with the shaders pool.
    virtual bool RegistersPrograms() const { return true; }

    // Shows the manager's render widget at the size and waits until it is
    // exposed at it.
    template <class Widget>
    void ShowWidget(Widget* widget, QSize size)
    {
        widget->resize(size);
        widget->show();
        QElapsedTimer waited;
        waited.start();
        while ((!widget->Window()->isExposed() || widget->GetPixelSize() != size) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(widget->GetPixelSize(), size) << "the test needs device pixel ratio 1";
    }

    // The render surface's pixels, top row first.
    QImage ReadSurface(QSize size)
    {
        manager->MakeCurrent();
        QOpenGLExtraFunctions* gl = manager->GetContext()->extraFunctions();
        QImage image(size, QImage::Format_RGBA8888);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, manager->GetSurfaceFramebufferId());
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return image.mirrored().convertToFormat(QImage::Format_RGB32);
    }

    // A colour texture's pixels as 8-bit BGR rows. A rendered picture
    // (flip) comes top row first: its top is the framebuffer's last row;
    // otherwise rows come in storage order. Empty on failure.
    cv::Mat ReadBgr(QOpenGLTexture* texture, bool flip = true)
    {
        if (!texture || !manager->MakeCurrent())
            return {};
        QOpenGLExtraFunctions* gl = manager->GetContext()->extraFunctions();
        GLuint fbo = 0;
        gl->glGenFramebuffers(1, &fbo);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->textureId(), 0);
        cv::Mat pixels;
        if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            pixels.create(texture->height(), texture->width(), CV_8UC3);
            gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
            gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
            gl->glReadPixels(0, 0, texture->width(), texture->height(), GL_BGR, GL_UNSIGNED_BYTE, pixels.data);
            gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
            cv::Mat flipped(pixels.size(), pixels.type());
            if (!flip)
                pixels.copyTo(flipped);
            for (int row = 0; flip && row < pixels.rows; ++row)
                pixels.row(pixels.rows - 1 - row).copyTo(flipped.row(row));
            pixels = flipped;
        }
        gl->glBindFramebuffer(GL_FRAMEBUFFER, manager->GetSurfaceFramebufferId());
        gl->glDeleteFramebuffers(1, &fbo);
        return pixels;
    }

    VexaRender::RenderManager* manager = nullptr;
    std::unique_ptr<VexaImgProc::ImgProcLib> engine;
};

// Largest per-channel difference of two same-sized 8-bit images; 256 when
// their sizes or types differ.
inline int MaxDifference(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type() || a.empty())
        return 256;
    int worst = 0;
    const cv::Mat la = a.reshape(1), lb = b.reshape(1);
    for (int r = 0; r < la.rows; ++r)
        for (int c = 0; c < la.cols; ++c)
            worst = std::max(worst, std::abs(int(la.at<uchar>(r, c)) - int(lb.at<uchar>(r, c))));
    return worst;
}

} // namespace viewertest
