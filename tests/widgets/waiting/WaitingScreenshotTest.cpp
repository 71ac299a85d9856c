/*
 * Passes each waiting dialog through one shared check that shows it, grabs it into an image,
 * writes a PNG and samples colours at points measured from the form's own widgets, so the points
 * follow the layout.
 */
#include "widgets/waiting/VexaWaitingDialog.h"
#include "widgets/waiting/WaitingForExportDialog.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// The waiting dialogs drawn offscreen, saved under the build folder and
// checked at a few pixels: white status panel, light button row, a black
// Cancel button and dark status text.
namespace {

void CheckShot(WaitingDialogBase& dialog, const char* name)
{
    dialog.show();
    QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + QLatin1String(name)));
    // The points below are widget coordinates used directly as image pixels, which holds only
    // while both sizes match.
    ASSERT_EQ(shot.size(), dialog.size());

    const WaitingDialogForm& form = dialog.Form();
    const auto at = [&dialog](const QWidget* widget, QPoint point) { return widget->mapTo(&dialog, point); };
    EXPECT_EQ(shot.pixelColor(at(form.frView, QPoint(5, 5))), QColor(255, 255, 255));
    EXPECT_EQ(shot.pixelColor(at(form.frButtons, QPoint(5, form.frButtons->height() - 5))),
              QColor(241, 242, 242));
    EXPECT_EQ(shot.pixelColor(at(form.btnCancel, QPoint(3, 3))), QColor(0, 0, 0));
    // Glyph positions vary with the font, so dark pixels are counted over the whole label instead
    // of sampled at one point.
    int dark = 0;
    const QRect status(at(form.lblStatus, QPoint(0, 0)), form.lblStatus->size());
    // QRect::bottom() is top + height - 1, hence <=: a label at 10 with height 20 covers rows 10
    // to 29.
    for (int y = status.top(); y <= status.bottom(); ++y)
        for (int x = status.left(); x <= status.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 30);
    dialog.hide();
}

TEST(WaitingScreenshot, ConnectionDialog)
{
    VexaWaitingDialog dialog;
    CheckShot(dialog, "waiting_connection.png");
}

TEST(WaitingScreenshot, ExportDialog)
{
    WaitingForExportDialog dialog;
    CheckShot(dialog, "waiting_export.png");
}

} // namespace
