/*
 * Renders the tracking settings dialog in Russian and English, saves a picture of each and checks
 * its size, a few colours and the Cancel caption. Stored settings fill the fields first, then each
 * language gets a dialog of its own. The helpers turn widget positions into image pixels, so the
 * checks also work on a scaled display.
 */
#include "screens/batch/productiontracking/ProductionTracking.h"

#include "Sources/Utils/Translator/Translator.h"
#include "tests/screens/batch/productiontracking/TrackingTestSupport.h"
#include "tests/screens/support/SettledShow.h"
#include "widgets/controls/ComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

// The dialog drawn on the X server the test command starts (offscreen when
// there is none), saved under the build folder and checked at its designed
// size and a few pixels.
namespace {

// Runs during static initialisation, because Qt picks its platform plugin when the application
// object is constructed. The value is always true; what matters is the environment variable set on
// the way, and one that is already set is left alone.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// Maps the widget's centre plus the offset to the dialog, then scales it: at a ratio of 2 the
// dialog point (100, 40) is read at pixel (200, 80).
QColor PixelAt(const QImage& image, QWidget* child, QWidget& dialog, QPoint offset = QPoint())
{
    const QPoint point = child->mapTo(&dialog, child->rect().center() + offset);
    const qreal ratio = image.devicePixelRatio();
    return QColor(image.pixel(int(point.x() * ratio), int(point.y() * ratio)));
}

// Scans the whole area instead of one point, so a dark caption or fill is found wherever the style
// puts it.
int DarkestIn(const QImage& image, QWidget* child, QWidget& dialog)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect area(child->mapTo(&dialog, QPoint(0, 0)) * ratio, child->size() * ratio);
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, QColor(image.pixel(x, y)).lightness());
    }
    return darkest;
}

TEST(TrackingDialogShot, TheDialogAtItsDesignedSize)
{
    ASSERT_TRUE(kOnXServer);
    trackingtest::StoreSettings(true, 1, QStringLiteral("http://mes.local/api/start/{sku}"),
                                QStringLiteral("{\n  \"sku\": \"{sku}\",\n  \"station\": 3\n}"), 0,
                                QStringLiteral("http://mes.local/api/saved?sku={sku}"), QString());
    for (const QString& language : {QStringLiteral("ru"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        // The regional edition carries the Russian catalogue only.
        if (!Translator::Instance()->SetLanguage(language))
            continue;
        // Built after the language is set, so its texts are made in that language.
        ProductionTracking dialog(nullptr);
        dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(screenstest::WaitForSettledSize(dialog));
        const QImage image = dialog.grab().toImage();
        const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(folder);
        // Saved before the checks, so the picture is there to look at when one of them fails.
        EXPECT_TRUE(image.save(folder + QStringLiteral("/production-tracking-") + language + QStringLiteral(".png")));
        dialog.hide();

        EXPECT_EQ(dialog.size(), QSize(827, 482));
        const ProductionTrackingForm& ui = dialog.Form();
        EXPECT_TRUE(ui.frEvents->isEnabled());
        // White upper panel, dark grey Cancel, a light button panel.
        EXPECT_EQ(PixelAt(image, ui.frUp, dialog, QPoint(0, -ui.frUp->height() / 2 + 5)).lightness(), 255);
        EXPECT_LT(DarkestIn(image, ui.btnCancel, dialog), 100);
        // The offset lands just inside the left edge, clear of the buttons: for a width of 400 the
        // centre is 199, and 199 - 200 + 5 gives x = 4.
        const QColor panel = PixelAt(image, ui.frButtons, dialog, QPoint(-ui.frButtons->width() / 2 + 5, 0));
        EXPECT_GT(panel.lightness(), 200);
        EXPECT_LT(panel.lightness(), 255);
        EXPECT_EQ(ui.btnCancel->text(),
                  language == QStringLiteral("ru") ? QString::fromUtf8("Отмена") : QStringLiteral("Cancel"));
    }
}

} // namespace
