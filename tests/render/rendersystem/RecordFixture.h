#pragma once

// The render record built for real on the X server's OpenGL, its widget
// shown, with fake capture devices that announce frames of known pixels.
#include "Sources/Device/ComplexFrame.h"
#include "Sources/Device/ComplexFrameListeners.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "render/modes/RenderModes.h"
#include "render/multiview/MultiView.h"
#include "render/multiview/View.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/Sources/Device/FakeDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace recordtest {

// A depth camera that delivers complex frames (colour, depth and the
// colour-to-depth map) to its listeners, with a chosen camera model.
class ComplexDevice : public velmoratest::FakeDevice
{
public:
    ComplexDevice(const std::string& identifier, int kind, int cameraModel)
        : FakeDevice(identifier, kind)
        , m_model(cameraModel)
    {
    }
    int GetCameraModel() const override { return m_model; }
    void AddComplexFrameListener(IComplexFrameListener* listener, bool append) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        complexframes::AddListener(m_listeners, listener, append);
    }
    void RemoveComplexFrameListener(IComplexFrameListener* listener) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        complexframes::RemoveListener(m_listeners, listener);
    }
    void Announce(const ComplexFrame& frame)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (IComplexFrameListener* listener : m_listeners)
            listener->OnComplexFrame(&frame);
    }

private:
    int m_model;
    std::mutex m_mutex;
    std::vector<IComplexFrameListener*> m_listeners;
};

// One complex frame: colour RGB, depth in millimetres, map in depth-texture
// coordinates; all filled with one value, changed by the test as it likes.
struct ComplexBuffers
{
    ComplexBuffers(int cw, int ch, int dw, int dh)
        : colour(std::size_t(cw) * ch * 3, 0)
        , depth(std::size_t(dw) * dh, 0)
        , map(std::size_t(cw) * ch * 2, 0.5f)
    {
        frame.colour = colour.data();
        frame.depth = depth.data();
        frame.inverseUVMap = map.data();
        frame.colourWidth = cw;
        frame.colourHeight = ch;
        frame.colourBytes = cw * ch * 3;
        frame.depthWidth = dw;
        frame.depthHeight = dh;
        frame.depthBytes = dw * dh * 2;
        frame.inverseUVBytes = cw * ch * 8;
    }
    void FillColour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        for (std::size_t i = 0; i < colour.size(); i += 3) {
            colour[i] = r;
            colour[i + 1] = g;
            colour[i + 2] = b;
        }
    }
    std::vector<std::uint8_t> colour;
    std::vector<std::uint16_t> depth;
    std::vector<float> map;
    ComplexFrame frame;
};

// Sends one picture of the frame's format, every byte of the pattern's
// pixel repeated.
inline void SendPixels(RecFrame* frame, const std::vector<std::uint8_t>& pixel)
{
    const RecFrameInfo& info = frame->Info();
    const int bytes = GetFrameRowBytes(info) * GetResolutionY(info);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = pixel[i % pixel.size()];
    frame->SetData(data.data(), int(data.size()));
}

inline void Resize(RecFrame* frame, int width, int height)
{
    RecFrameInfo info = frame->Info();
    info.SetIntAttribute("RESOLUTION_X", width);
    info.SetIntAttribute("RESOLUTION_Y", height);
    frame->SetFormat(frame->Owner(), info);
}

class RenderRecord : public ::testing::Test
{
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        RecDeviceManager::Instance().ClearDevices();
        record().Init();
        ASSERT_TRUE(record().Check());
        widget = record().Manager()->GetWidget();
        widget->resize(kWidth, kHeight);
        widget->show();
        QElapsedTimer waited;
        waited.start();
        while ((!widget->Window()->isExposed()
                || widget->GetPixelSize() != QSize(kWidth, kHeight) * widget->devicePixelRatioF())
               && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    void TearDown() override
    {
        RecDeviceManager::Instance().ClearDevices();
        if (widget)
            widget->hide();
        record().Release();
    }

    static RenderSystem& record() { return RenderSystem::Instance(); }
    static RenderModes& modes() { return *record().GetRenderModes(); }
    static VexaRender::MultiViewImp& multiView()
    {
        return *static_cast<VexaRender::MultiViewImp*>(record().Manager()->GetMultiView());
    }

    // The multi view's active panel while it draws; null otherwise.
    static std::shared_ptr<VexaRender::IMultiViewPanel> DrawingPanel()
    {
        auto active = std::dynamic_pointer_cast<VexaRender::MultiViewPanel>(multiView().GetActivePanel());
        return active && active->IsActive() ? active : nullptr;
    }

    // One render pass (it also runs the queued one-shot tasks), whatever
    // update mode the switch chose.
    void RenderFrame()
    {
        VexaRender::RenderManager* manager = record().Manager();
        const int mode = manager->GetUpdateMode();
        manager->SetUpdateMode(VexaRender::OnDemand);
        manager->RequestUpdate();
        QCoreApplication::sendPostedEvents(manager->GetRenderSurface(),
                                           VexaRender::RenderSurface::FrameRequestEvent());
        manager->SetUpdateMode(mode);
    }
    // Enough passes for texture creation, upload, the views' re-bind and a
    // frame that shows them.
    void Settle()
    {
        for (int i = 0; i < 4; ++i)
            RenderFrame();
    }

    QImage ReadSurface()
    {
        VexaRender::RenderManager* manager = record().Manager();
        manager->MakeCurrent();
        QOpenGLExtraFunctions* gl = manager->GetContext()->extraFunctions();
        const QSize size = widget->GetPixelSize();
        QImage image(size, QImage::Format_RGBA8888);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, manager->GetSurfaceFramebufferId());
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return image.mirrored().convertToFormat(QImage::Format_RGB32);
    }

    // The pixel at a fraction of a view of the active panel.
    static QColor At(const QImage& shot, const VexaRender::IView& view, double fx, double fy)
    {
        const int x = view.GetX() + int(fx * (view.GetWidth() - 1));
        const int y = view.GetTop() + int(fy * (view.GetHeight() - 1));
        return QColor(shot.pixel(x, y));
    }

    void Save(const QImage& shot, const char* name)
    {
        shot.save(QDir::current().filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    VexaRender::RenderWidget* widget = nullptr;
};

// Each channel within the tolerance.
inline ::testing::AssertionResult Near(const QColor& actual, const QColor& expected, int tolerance)
{
    if (std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.name().toStdString() << ", expected "
                                         << expected.name().toStdString();
}

} // namespace recordtest
