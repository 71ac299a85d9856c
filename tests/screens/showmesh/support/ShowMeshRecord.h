#pragma once

// The render record on the X server's OpenGL with the result form shown,
// for the mesh views and the view part: its widget goes into the form's
// grid when a view attaches. Frames are rendered on request, so pictures
// never depend on the machine's speed.
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/surface/RenderSurface.h"
#include "render/system/RenderManager.h"
#include "render/system/RenderSystem.h"
#include "render/widget/RenderWidget.h"
#include "render/widget/RenderWindow.h"
#include "tests/render/support/SurfaceReadback.h"
#include "tests/screens/showmesh/support/ResultForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace showmeshtest {

class ShowMeshRecord : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "OpenGL needs an X server (DISPLAY)";
        record().Init();
        ASSERT_TRUE(record().Check());
        form = std::make_unique<ResultForm>();
        form->resize(720, 600);
        form->show();
    }

    void TearDown() override
    {
        // The widget belongs to the record: out of the form before either
        // goes.
        if (QWidget* widget = record().GetRenderWidget()) {
            widget->hide();
            widget->setParent(nullptr);
        }
        form.reset();
        if (record().GetRenderModes())
            modes().SwitchMode(NoRenderMode);
        record().Release();
    }

    static RenderSystem& record() { return RenderSystem::Instance(); }
    static RenderModes& modes() { return *record().GetRenderModes(); }
    static MeshMode& mesh() { return modes().GetMeshMode(); }
    static VexaRender::OverlayPainter& overlay() { return *record().GetOverlayPainter(); }
    static VexaRender::RenderWidget* widget()
    {
        return static_cast<VexaRender::RenderWidget*>(record().GetRenderWidget());
    }

    static QStringList LabelTexts()
    {
        QStringList texts;
        for (const VexaRender::OverlayLabel& label : overlay().Labels())
            texts << label.text;
        return texts;
    }

    // The widget shown in the form at its final size.
    void WaitForWidget()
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

    // One render pass, whatever update mode the mode switch chose.
    void RenderFrame()
    {
        VexaRender::RenderManager* manager = record().Manager();
        const int mode = manager->GetUpdateMode();
        manager->SetUpdateMode(VexaRender::OnDemand);
        manager->RequestUpdate();
        QCoreApplication::sendPostedEvents(manager->GetRenderSurface(), VexaRender::RenderSurface::FrameRequestEvent());
        manager->SetUpdateMode(mode);
    }
    // Enough passes for the upload, the views' re-bind and the frame.
    QImage Picture()
    {
        WaitForWidget();
        for (int i = 0; i < 6; ++i)
            RenderFrame();
        return rendertest::ReadSurface(*record().Manager(), widget()->GetPixelSize());
    }

    // Kept under the build folder's "screenshots".
    static bool Save(const QImage& image, const char* name)
    {
        const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
        return QDir().mkpath(folder) && image.save(folder + QLatin1Char('/') + QLatin1String(name) + ".png");
    }

    std::unique_ptr<ResultForm> form;
};

} // namespace showmeshtest
