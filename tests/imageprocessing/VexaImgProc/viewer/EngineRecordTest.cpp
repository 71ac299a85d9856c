/*
 * Checks which parts an engine holds after a first Init, a second Init, Shutdown and Reset. The
 * FreshManager tests start without registered viewer programs and call Init themselves, with a
 * shader folder lacking one file, with a full copy, or without a widget. The EngineRecord tests
 * start from the fixture's running engine, change its state first, and then look at what survived
 * the call. Init's return value and IsComplete are checked separately because they can differ.
 */
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/viewer/ImageViewHandler.h"
#include "imageprocessing/VexaImgProc/viewer/ViewerPrograms.h"
#include "render/core/RenderRegistry.h"
#include "render/shaderspool/ShadersPool.h"
#include "render/system/RenderManager.h"
#include "tests/imageprocessing/VexaImgProc/viewer/EngineGlFixture.h"

#include <QDir>
#include <QFile>

using namespace VexaImgProc;

namespace {

const char* const kPrograms[] = {"simple", "sharpness", "simpletex", "colormap"};

// A render manager whose shaders pool holds nothing yet.
class FreshManager : public viewertest::ViewerGl
{
protected:
    bool RegistersPrograms() const override { return false; }
    void ReleaseGlObjects() override { engine->Shutdown(); }

    // The viewer's shader files copied to a folder, without `missing`.
    QString ShaderCopy(const QString& missing)
    {
        const QString source = ViewerShaderFolder();
        // The names are appended directly below, so the folder has to end in a slash.
        const QString target = QString::fromStdString(dir.Path()) + "/";
        for (const QString& name : QDir(source).entryList(QDir::Files)) {
            // A null `missing` equals no file name, so ShaderCopy(QString()) copies the whole
            // folder.
            if (name != missing) {
                // EXPECT is used because ASSERT macros cannot return from a function that yields a
                // value.
                EXPECT_TRUE(QFile::copy(source + name, target + name));
            }
        }
        return target;
    }

    velmoratest::TempDir dir;
};

TEST_F(FreshManager, OneUnreadableShaderRegistersNoProgramAndMakesNoPart)
{
    // A single absent file is enough to keep all four programs out of the pool, including those
    // that do not carry its name.
    EXPECT_FALSE(engine->Init(manager, manager->GetWidget(), ShaderCopy("colormap_ps.glsl")));
    for (const char* name : kPrograms)
        EXPECT_FALSE(manager->GetShadersPool()->Get(QLatin1String(name))) << name;
    EXPECT_FALSE(engine->IsComplete());
    EXPECT_FALSE(engine->GetEditingContext());
    EXPECT_FALSE(engine->FindTransform());
    EXPECT_FALSE(engine->FindMaskPainter());
    EXPECT_FALSE(engine->GetHandlers());
    EXPECT_FALSE(engine->FindColorSettings());
    EXPECT_FALSE(engine->GetPreviewRenderer());
    EXPECT_FALSE(engine->GetHandlerSwitcher());
    EXPECT_FALSE(engine->GetCacheSet());
    EXPECT_FALSE(engine->GetSignaler());
    EXPECT_FALSE(engine->FindLegacyBinder());
}

TEST_F(FreshManager, AllShadersPresentRegistersTheFourProgramsAndCompletesTheEngine)
{
    ASSERT_TRUE(engine->Init(manager, manager->GetWidget(), ShaderCopy(QString())));
    for (const char* name : kPrograms)
        EXPECT_TRUE(manager->GetShadersPool()->Get(QLatin1String(name))) << name;
    EXPECT_TRUE(engine->IsComplete());
    EXPECT_EQ(engine->GetRenderManager(), manager);
}

TEST_F(FreshManager, WithoutRenderWidgetTheEngineIsIncomplete)
{
    // Init still returns true here, so a caller has to ask IsComplete to learn that the widget is
    // lacking.
    ASSERT_TRUE(engine->Init(manager, nullptr));
    EXPECT_FALSE(engine->IsComplete());
}

class EngineRecord : public viewertest::EngineGl
{
};

TEST_F(EngineRecord, SecondInitRebuildsEveryPartAndStaysComplete)
{
    // The mode and the brightness are moved off their initial values so that a part surviving the
    // second Init would show it.
    Context().HandleZoomAction(ModeShow);
    engine->GetColorSettings().SetBrightness(0.4f);
    ASSERT_TRUE(engine->Init(manager, widget));
    EXPECT_TRUE(engine->IsComplete());
    EXPECT_EQ(Context().Mode(), ModeReset) << "a new editing context";
    EXPECT_FALSE(Context().ZoomInAllowed());
    EXPECT_NE(engine->GetColorSettings().GetBrightness(), 0.4f) << "new colour settings";
}

TEST_F(EngineRecord, ShutdownKeepsOnlyTheLegacyBinder)
{
    // Fetched before Shutdown so that the same object, not merely some binder, is expected
    // afterwards.
    LegacyBinder* binder = engine->FindLegacyBinder();
    engine->Shutdown();
    EXPECT_FALSE(engine->IsComplete());
    EXPECT_EQ(engine->FindLegacyBinder(), binder);
    EXPECT_FALSE(engine->GetPreviewRenderer());
    EXPECT_FALSE(engine->GetCacheSet());
    EXPECT_FALSE(engine->GetEditingContext());
    EXPECT_FALSE(engine->FindTransform());
    EXPECT_EQ(engine->GetRenderManager(), manager) << "the render manager stays";
}

TEST_F(EngineRecord, ResetBringsZoomSpinAndEditingBackAndReopensTheCaches)
{
    // Frames, a shown frame, a stroke and the flag are set up first, so that Reset has something
    // to undo in each place checked below.
    FillFrames(4);
    Context().HandleZoomAction(ModeShow);
    Renderer().ShowFrame(2);
    engine->GetMaskPainter().BeginStroke(Qt::red, 4.0f);
    engine->GetMaskPainter().AddPoint(3, 3);
    engine->SetFullfilled(true);
    EXPECT_TRUE(engine->Reset());
    EXPECT_FALSE(engine->IsFullfilled());
    EXPECT_EQ(Context().Mode(), ModeReset);
    EXPECT_FALSE(engine->GetMaskPainter().HasStrokes());
    // The cache itself must still be there after Reset, only without frames.
    EXPECT_EQ(engine->Caches().GetCache(PreviewImages)->Count(), 0);
    EXPECT_EQ(engine->GetHandlers()->GetImageView()->Angle(), 0.0f);
}

} // namespace
