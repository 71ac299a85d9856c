#pragma once

// The render record built for real on the X server's OpenGL, its widget
// shown, with fake capture devices that announce frames of known pixels.
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "render/deviceupdater/DeviceUpdater.h"
#include "render/modes/RenderModes.h"
#include "render/viewsets/ModeViewSet.h"
#include "render/multiview/MultiView.h"
#include "render/multiview/View.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/render/support/ComplexDevice.h"
#include "tests/render/support/SurfaceReadback.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace recordtest {

using feedertest::ComplexBuffers;
using feedertest::ComplexDevice;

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

    // A view set of its own over the record's manager and feeders.
    static std::unique_ptr<ModeViewSet> NewViewSet()
    {
        record().GetDeviceUpdater()->SetFramesOnDemand(false);
        return std::make_unique<ModeViewSet>(record().Manager(), record().GetDeviceUpdater(),
                                             record().GetFusionUpdater());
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

    QImage ReadSurface() { return rendertest::ReadSurface(*record().Manager(), widget->GetPixelSize()); }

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

// The pool's hue gradient as the programs sample it: linearly between its
// columns, at (t, 0.5).
inline QColor GradientAt(double t)
{
    static const QImage gradient
        = QImage(QStringLiteral(":/VexaRender/Textures/gradient01.bmp")).convertToFormat(QImage::Format_RGB32);
    const double x = t * gradient.width() - 0.5;
    const int x0 = qBound(0, int(std::floor(x)), gradient.width() - 1);
    const int x1 = qMin(x0 + 1, gradient.width() - 1);
    const double f = qBound(0.0, x - x0, 1.0);
    const QColor a(gradient.pixel(x0, 0));
    const QColor b(gradient.pixel(x1, 0));
    auto lerp = [f](int p, int q) { return int(std::lround(p + (q - p) * f)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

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
