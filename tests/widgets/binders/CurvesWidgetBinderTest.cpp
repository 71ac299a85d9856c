#include "tests/widgets/tone/ToneTestSupport.h"
#include "widgets/binders/CurvesWidgetBinder.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using revidovuz::widgets::CurvesWidgetBinder;
using namespace velmoratest;

namespace {

std::vector<vfilter::CurvePoint> EngineCurve()
{
    return VexaImgProc::GetImgProcLib()->GetColorSettings().GetCurve()->GetPoints();
}

void ExpectSameCurve(const std::vector<vfilter::CurvePoint>& a, const std::vector<vfilter::CurvePoint>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
    }
}

class CurvesBinder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VexaImgProc::GetImgProcLib()->Reset();
        binder = std::make_unique<CurvesWidgetBinder>();
        binder->Widget()->resize(256, 100);
        binder->Widget()->grab(); // the points become hittable
    }
    std::unique_ptr<CurvesWidgetBinder> binder;
};

} // namespace

TEST_F(CurvesBinder, EveryPhaseOfADragWritesTheEngineCurve)
{
    QSignalSpy changed(binder.get(), &CurvesWidgetBinder::SignalCurveChanged);
    const int previews = VexaImgProc::GetImgProcLib()->GetLegacyBinder().PreviewUpdateCount();
    auto* widget = binder->Widget();

    Press(widget, QPoint(64, 74));
    EXPECT_EQ(changed.count(), 1);
    ExpectSameCurve(EngineCurve(), widget->GetPoints());
    Move(widget, QPoint(100, 20));
    EXPECT_EQ(changed.count(), 2);
    ExpectSameCurve(EngineCurve(), widget->GetPoints());
    EXPECT_NEAR(EngineCurve()[1].x, 100.0f / 255.0f, 1e-6);
    Release(widget, QPoint(100, 20));
    EXPECT_EQ(changed.count(), 3);
    ExpectSameCurve(EngineCurve(), widget->GetPoints());
    EXPECT_EQ(VexaImgProc::GetImgProcLib()->GetLegacyBinder().PreviewUpdateCount(), previews + 3);
}

TEST_F(CurvesBinder, ResetRestoresTheIdentityWithOneSignal)
{
    Press(binder->Widget(), QPoint(64, 74));
    Move(binder->Widget(), QPoint(100, 20));
    Release(binder->Widget(), QPoint(100, 20));
    QSignalSpy changed(binder.get(), &CurvesWidgetBinder::SignalCurveChanged);
    binder->ResetCurves();
    EXPECT_EQ(changed.count(), 1);
    ExpectSameCurve(binder->Widget()->GetPoints(), vfilter::MakeDefaultCurvePoints());
    ExpectSameCurve(EngineCurve(), vfilter::MakeDefaultCurvePoints());
}

TEST_F(CurvesBinder, EngineChangesReloadTheEditorSilently)
{
    QSignalSpy changed(binder.get(), &CurvesWidgetBinder::SignalCurveChanged);
    QSignalSpy edits(binder->Widget(), &vexawidgets::CurvesWidget::SignalSomethingChangeEvent);
    auto engine = VexaImgProc::GetImgProcLib();
    // Given unsorted, kept sorted by the engine.
    engine->GetColorSettings().GetCurve()->SetPoints({{1.0f, 0.5f}, {0.0f, 0.2f}, {0.5f, 0.9f}});
    emit engine->GetLegacyBinder().SignalUpdateCurvesFromLib();
    ExpectSameCurve(binder->Widget()->GetPoints(), {{0.0f, 0.2f}, {0.5f, 0.9f}, {1.0f, 0.5f}});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(edits.count(), 0);
}

TEST(CurvesBinderOwnership, DeletesTheEditorOnlyWhileUnparented)
{
    QPointer<vexawidgets::CurvesWidget> loose;
    {
        CurvesWidgetBinder binder;
        loose = binder.Widget();
        EXPECT_TRUE(loose->isHidden());
    }
    EXPECT_TRUE(loose.isNull());

    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    QPointer<vexawidgets::CurvesWidget> placed;
    {
        CurvesWidgetBinder binder;
        binder.AddToLayout(layout);
        binder.AddToLayout(nullptr);
        placed = binder.Widget();
    }
    ASSERT_FALSE(placed.isNull());
    EXPECT_EQ(placed->parentWidget(), &screen);

    // A binder whose editor is gone does nothing.
    CurvesWidgetBinder orphan;
    delete orphan.Widget();
    EXPECT_EQ(orphan.Widget(), nullptr);
    orphan.ResetCurves();
    orphan.ShowWidget();
    orphan.OnUpdateHistogram(vfilter::Histograms());
}
