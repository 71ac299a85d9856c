/*
 * Each dialog is filled with a name or SKU, drawn by Shoot, then sampled through CentreOf, which
 * turns a widget's position into a pixel of the saved image. The platform has to be chosen before
 * any of this, as Qt reads it when the application object is built.
 */
#include "screens/naming/NameVXMPresenter.h"
#include "screens/sku/VexaEditSKU.h"
#include "tests/screens/support/SettledShow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// The naming and SKU dialogs drawn on the X server the test command starts
// (offscreen when there is none), saved under the build folder and checked
// at a few pixels: white upper panel, black save button.
namespace {

// Runs during static initialisation, ahead of main. A platform already set in the environment
// wins. The value is true on either path, so it doesn't tell which platform is in use.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

QImage Shoot(QWidget& dialog, const QString& name)
{
    dialog.show();
    QApplication::processEvents();
    // Grabbing earlier could catch a size the window is about to leave. EXPECT is used because
    // ASSERT can't return from a non-void function.
    EXPECT_TRUE(screenstest::WaitForSettledSize(dialog));
    const QImage image = dialog.grab().toImage();
    dialog.hide();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    // Saving an image doesn't create missing folders.
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    return image;
}

// Widget positions are logical, image pixels physical: at ratio 1.5, (101, 40) becomes (151, 60).
QPoint CentreOf(QWidget* child, QWidget& dialog, const QImage& image)
{
    const QPoint centre = child->mapTo(&dialog, child->rect().center());
    const qreal ratio = image.devicePixelRatio();
    return QPoint(int(centre.x() * ratio), int(centre.y() * ratio));
}

TEST(DialogScreenshots, NameDialogInBothModesAndTheSkuDialog)
{
    ASSERT_TRUE(kOnXServer);
    for (int mode : {0, 1}) {
        auto presenter = CreateNamePresenter(false, mode, QDir::tempPath());
        ASSERT_TRUE(presenter);
        NameVXMView& view = *presenter->View();
        view.SetName(QStringLiteral("chair-01"));
        const QImage image = Shoot(view, mode == 0 ? QStringLiteral("name-rename") : QStringLiteral("name-save-as"));
        EXPECT_GE(image.width(), 582);
        EXPECT_EQ(QColor(image.pixel(CentreOf(view.SaveButton(), view, image))).lightness() < 60, true);
        auto* title = view.findChild<QLabel*>(QStringLiteral("lblFileName"));
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), mode == 0 ? QStringLiteral("Rename 3D View") : QStringLiteral("Save as"));
    }

    VexaEditSKU sku(nullptr, true);
    sku.SetSku(QStringLiteral("CHAIR-01"));
    const QImage image = Shoot(sku, QStringLiteral("edit-sku"));
    EXPECT_GE(image.width(), 640);
    EXPECT_LT(QColor(image.pixel(CentreOf(sku.SaveButton(), sku, image))).lightness(), 60);
    // 255 is the top of the scale, so even a pale grey fails.
    EXPECT_EQ(QColor(image.pixel(QPoint(3 * image.devicePixelRatio(), 3 * image.devicePixelRatio()))).lightness(), 255);
}

} // namespace
