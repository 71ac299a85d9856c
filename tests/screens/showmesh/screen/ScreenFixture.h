#pragma once

// The mesh result screen as the program builds it: the real main-window
// form with every mode and screen, the render record on the X server's
// OpenGL, the progress plate, and imported models written as OBJ files and
// read back by the importer. Pictures are rendered on request, so they
// never depend on the machine's speed.
#include "Sources/Mesh/Import/OrbTexturedMesh.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "formats/importedmodel/ImportedModelSession.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "screens/showmesh/VexaShowMeshDialog.h"
#include "tests/render/support/SurfaceReadback.h"
#include "tests/screens/showmesh/importprocessing/ImportModelFixture.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/host/TransmittedSessionContainer.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"
#include "widgets/progress/ProgressPlate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace showmeshscreentest {

class ScreenFixture : public modetest::ProgramModesTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "the mesh view needs OpenGL through an X server (DISPLAY)";
        ProgramModesTest::SetUp();
        RenderSystem::Instance().Init();
        ASSERT_TRUE(RenderSystem::Instance().GetRenderModes());
        CreateProgressPlate(GetProgressPlate(), window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        mode = ModeAs<ShowMeshMode>(18);
        ASSERT_NE(mode, nullptr);
        screen = mode->GetScreen();
        ASSERT_NE(screen, nullptr);
    }

    void TearDown() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        {
            // Whatever is still unsaved is dropped on the way out.
            auto boxes = screentest::ScriptedBoxes::Install({}, screentest::BoxAnswer::Second);
            DestroyViewModeManager();
        }
        screen = nullptr;
        DestroyProgressPlate(GetProgressPlate());
        if (QWidget* widget = RenderSystem::Instance().GetRenderWidget()) {
            widget->hide();
            widget->setParent(nullptr);
        }
        RenderSystem::Instance().Release();
        ProgramModesTest::TearDown();
    }

    // An imported model in a new handler, as the import service makes it.
    std::shared_ptr<orbsession::ImportedModelHandler> ImportedHandler(bool textured, int levels = 2)
    {
        auto handler = std::make_shared<orbsession::ImportedModelHandler>();
        handler->CreateSession();
        handler->GetSession()->SetImportedMesh(importtest::ImportObj(dir, importtest::StretchedSphere(levels), textured));
        return handler;
    }
    static SharedTransmittedContainer Container(std::shared_ptr<ISessionHandler> handler)
    {
        return std::make_shared<mode::TransmittedSessionContainer>(std::move(handler));
    }
    // From the main screen through the session route, as the import service
    // and the session manager open it.
    void OpenWithSession(int viewId, std::shared_ptr<ISessionHandler> handler)
    {
        OpenViewModeWithSession(viewId, Container(std::move(handler)));
        QCoreApplication::processEvents();
    }

    static RenderModes& modes() { return *RenderSystem::Instance().GetRenderModes(); }
    static MeshMode& mesh() { return modes().GetMeshMode(); }
    static VexaRender::OverlayPainter& overlay() { return *RenderSystem::Instance().GetOverlayPainter(); }
    static VexaRender::RenderWidget* widget()
    {
        return static_cast<VexaRender::RenderWidget*>(RenderSystem::Instance().GetRenderWidget());
    }

    // The widget shown at its final size.
    static void WaitForWidget()
    {
        QElapsedTimer waited;
        waited.start();
        QSize last;
        int stable = 0;
        while (waited.elapsed() < 20000 && stable < 5) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const QSize size = widget()->GetPixelSize();
            const bool ready = widget()->Window()->isExposed() && !size.isEmpty() && size == last;
            stable = ready ? stable + 1 : 0;
            last = size;
        }
    }
    static void RenderFrame()
    {
        VexaRender::RenderManager* manager = RenderSystem::Instance().Manager();
        const int updateMode = manager->GetUpdateMode();
        manager->SetUpdateMode(VexaRender::OnDemand);
        manager->RequestUpdate();
        QCoreApplication::sendPostedEvents(manager->GetRenderSurface(), VexaRender::RenderSurface::FrameRequestEvent());
        manager->SetUpdateMode(updateMode);
    }
    static QImage Picture()
    {
        WaitForWidget();
        for (int i = 0; i < 6; ++i)
            RenderFrame();
        return rendertest::ReadSurface(*RenderSystem::Instance().Manager(), widget()->GetPixelSize());
    }
    // The whole main window as it is painted, with the render picture
    // put where the render widget is.
    QImage WindowPicture()
    {
        const QImage rendered = Picture();
        QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPainter painter(&shot);
        const QPoint at = widget()->mapTo(window.get(), QPoint(0, 0));
        painter.drawImage(QRect(at, widget()->size()), rendered);
        return shot;
    }
    static bool Save(const QImage& image, const char* name)
    {
        const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
        return QDir().mkpath(folder) && image.save(folder + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
    // How many pixels differ clearly between two pictures of one size.
    static int Difference(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return a.width() * a.height();
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60)
                    ++differing;
            }
        return differing;
    }
    // Pixels that are neither the white background nor near it.
    static int Covered(const QImage& image)
    {
        int covered = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) + qGreen(p) + qBlue(p) < 700)
                    ++covered;
            }
        return covered;
    }

    velmoratest::TempDir dir;
    ShowMeshMode* mode = nullptr;
    VexaShowMeshDialog* screen = nullptr;
};

} // namespace showmeshscreentest
