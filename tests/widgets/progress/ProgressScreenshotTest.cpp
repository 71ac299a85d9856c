/*
 * Checks the look of the two progress widgets by painting them with grab() and testing the result.
 * Frames and backgrounds are compared with exact colours, while text is judged by counting pixels
 * in a range of greys, which does not depend on the exact shape of the letters. Each image is
 * saved before its pixels are checked, so it can be looked at when a check fails.
 */
#include "tests/widgets/progress/PlateTestWindow.h"

#include "widgets/progress/ProgressPlateDialog.h"
#include "widgets/progress/ProgressPlatePresenter.h"
#include "widgets/progress/WProgressDialog.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

// The plate and the progress dialog drawn offscreen, saved under the build
// folder and checked at a few pixels.
namespace {

// A failed save is recorded as a test failure but does not stop the test, so the pixel checks
// still run.
QString SaveShot(const QImage& image, const char* name)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

// QRect's right() and bottom() are the last pixels inside, hence the inclusive loops; an empty
// area counts 0. The area has to lie within the image.
int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y));
    return count;
}

TEST(ProgressScreenshot, PlateShowsCaptionPercentAndSuffix)
{
    PlateTestWindow window;
    window.show();
    ShowProgressPlate(QStringLiteral("Texturing"), QStringLiteral("completed"));
    SetProgressPlateValue(57);
    // The value is queued, so without these rounds the picture would still show 0%.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    ProgressPlateDialog* plate = GetProgressPlate().Presenter()->Plate();
    const QImage shot = plate->grab().toImage();
    SaveShot(shot, "progress_plate.png");
    // The pixel positions below are taken from widget sizes, which fits only if the image has one
    // pixel for each widget unit.
    ASSERT_EQ(shot.size(), plate->size());
    EXPECT_EQ(plate->height(), 57);
    // White inside the rounded black frame.
    EXPECT_EQ(shot.pixelColor(plate->width() / 2, 0), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(plate->width() / 2, plate->height() - 1), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(6, plate->height() / 2), QColor(255, 255, 255));
    // Dark bold caption, grey percent and suffix.
    const auto areaOf = [plate](const QLabel* label) {
        // A label's own position is relative to its direct parent, so it is mapped to the plate,
        // whose picture is being read.
        return QRect(label->mapTo(plate, QPoint(0, 0)), label->size());
    };
    EXPECT_GT(CountPixels(shot, areaOf(plate->CaptionLabel()), [](QColor c) { return qGray(c.rgb()) < 70; }), 20);
    // The bounds leave out both the white background (255) and pure black (0).
    const auto grey = [](QColor c) { return qGray(c.rgb()) > 60 && qGray(c.rgb()) < 180; };
    EXPECT_GT(CountPixels(shot, areaOf(plate->PercentLabel()), grey), 10);
    EXPECT_GT(CountPixels(shot, areaOf(plate->SuffixLabel()), grey), 10);
    EXPECT_EQ(plate->PercentLabel()->text(), QStringLiteral("57% "));
    HideProgressPlate();
}

TEST(ProgressScreenshot, ProgressDialogShowsItsBlueFrame)
{
    WProgressDialog dialog;
    dialog.SlotShowDialog(QStringLiteral("Export"), QStringLiteral("Writing the archive"));
    dialog.SlotSetRange(0, 100);
    dialog.SlotSetValue(60);
    QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    SaveShot(shot, "progress_dialog.png");
    EXPECT_EQ(shot.pixelColor(1, dialog.height() / 2), QColor(22, 113, 184));
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(255, 255, 255));
}

} // namespace
