/*
 * Renders the curves and levels editors over a made-up histogram and saves a screenshot of each.
 * Both binders get the same counts, then a curve or a set of level records, then a fixed size, so
 * the pictures are comparable between runs. The assertions check little beyond a successful save;
 * the images are there to be looked at.
 */
#include "widgets/binders/CurvesWidgetBinder.h"
#include "widgets/binders/LevelsWidgetBinder.h"

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two soft peaks, as a dim, warm photo gives.
vfilter::Histograms GeneratedHistograms()
{
    vfilter::Histograms::Counts rgb{}, red{}, green{}, blue{};
    for (int i = 0; i < 256; ++i) {
        const double low = std::exp(-std::pow((i - 70) / 25.0, 2.0));
        const double high = 0.6 * std::exp(-std::pow((i - 180) / 30.0, 2.0));
        // At i = 70 red is about 9000 * 0.7 = 6300, and at i = 180 about 9000 * 0.6 * 1.3 = 7020.
        red[i] = static_cast<uint64_t>(9000 * (0.7 * low + high * 1.3));
        green[i] = static_cast<uint64_t>(9000 * (low + high));
        blue[i] = static_cast<uint64_t>(9000 * (1.2 * low + 0.5 * high));
        rgb[i] = red[i] + green[i] + blue[i];
    }
    return vfilter::Histograms(rgb, red, green, blue);
}

void Save(QWidget* widget, const char* name)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    // QPixmap::save creates no folders, so the path has to exist first.
    QDir().mkpath(folder);
    const QPixmap shot = widget->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
}

} // namespace

TEST(ToneEditorsScreenshot, CurvesAndLevelsOverAHistogram)
{
    VexaImgProc::GetImgProcLib()->Reset();
    revidovuz::widgets::CurvesWidgetBinder curves;
    curves.OnUpdateHistogram(GeneratedHistograms());
    curves.Widget()->SetPoints({{0.0f, 0.0f}, {0.25f, 0.18f}, {0.75f, 0.85f}, {1.0f, 1.0f}});
    curves.Widget()->resize(256, 180);
    curves.ShowWidget();
    Save(curves.Widget(), "curves_editor");

    revidovuz::widgets::LevelsWidgetBinder levels;
    levels.OnUpdateHistogram(GeneratedHistograms());
    auto records = levels.Widget()->GetLevels();
    records[0] = vexawidgets::LevelsChannel{1.4f, 20, 235, 5, 250};
    levels.Widget()->SetLevels(records);
    levels.Widget()->resize(300, 360);
    levels.ShowWidget();
    Save(levels.Widget(), "levels_editor");

    // The editors drew something beyond the background.
    const QImage image = curves.Widget()->grab().toImage();
    // One point is low and a quarter across, the other near the top right corner; a plain fill
    // would give both the same colour.
    EXPECT_NE(image.pixelColor(64, 170), image.pixelColor(250, 5));
}
