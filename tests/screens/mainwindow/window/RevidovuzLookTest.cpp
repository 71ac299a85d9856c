/*
 * Checks the window's sizing arithmetic and its artwork on real widgets. The logo height is tested
 * as a static function, without a window; the other tests build a Revidovuz and end it with Clear.
 * Light reduces a picture to one number, so the icon test can demand a dimmer disabled state and
 * not merely a different one.
 */
#include "screens/mainwindow/window/Revidovuz.h"

#include "GUI/ui/RevidovuzClass.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(RevidovuzLook, LogoHeightIsTwoFifthsOfTheFreeHeightButNeverUnderThirty)
{
    // 80 gives 80 * 2 / 5 = 32, and 76 gives 30.4, which comes out as 30. From 14 down to negative
    // heights the floor of 30 applies.
    const std::pair<int, int> cases[] = {{75, 30}, {76, 30}, {80, 32}, {14, 30}, {0, 30}, {-40, 30}, {500, 200}};
    for (const auto& [freeHeight, height] : cases)
        EXPECT_EQ(Revidovuz::LogoHeight(freeHeight), height) << "free height " << freeHeight;
}

namespace {

// How much light the picture gives off: each pixel's lightness weighted by
// its coverage.
double Light(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            // A white pixel at half coverage adds about 0.5; a fully transparent one adds 0
            // whatever its colour.
            sum += c.lightnessF() * c.alphaF();
        }
    return sum;
}

} // namespace

TEST(RevidovuzLook, EveryIconTableButtonHasADimmerDisabledPixmap)
{
    Revidovuz window(nullptr);
    const QStringList names = Revidovuz::IconTableButtons();
    // Pins the table's size, so adding or removing a button means changing this number too.
    EXPECT_EQ(names.size(), 69);
    for (const QString& name : names) {
        auto* button = window.findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button) << name.toStdString();
        const QIcon icon = button->icon();
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        const QSize size(32, 32);
        const QImage normal = icon.pixmap(size, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(size, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull()) << name.toStdString();
        ASSERT_FALSE(disabled.isNull()) << name.toStdString();
        // QImage comparison also looks at the format, so both sides are converted first and only
        // pixels can differ.
        EXPECT_NE(normal.convertToFormat(QImage::Format_ARGB32), disabled.convertToFormat(QImage::Format_ARGB32))
            << name.toStdString();
        EXPECT_LT(Light(disabled), 0.75 * Light(normal)) << name.toStdString();
    }
    window.Clear();
}

TEST(RevidovuzLook, RepeatedSizingLeavesSheetsLogoAndIconAsTheyWere)
{
    Revidovuz window(nullptr);
    window.InitUISize();
    const QString sheet = window.Ui()->pushBtn3dView->styleSheet();
    const QSize logo = window.Ui()->mainIcon->pixmap(Qt::ReturnByValue).size();
    // A sizing pass that appended to the old sheet would raise this count.
    EXPECT_EQ(sheet.count(QStringLiteral("font-size")), 1) << sheet.toStdString();
    for (int i = 0; i < 3; ++i)
        window.InitUISize();
    EXPECT_EQ(window.Ui()->pushBtn3dView->styleSheet(), sheet);
    ASSERT_FALSE(window.Ui()->mainIcon->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(window.Ui()->mainIcon->pixmap(Qt::ReturnByValue).size(), logo);
    EXPECT_GE(logo.height(), 30);
    EXPECT_FALSE(window.windowIcon().isNull());
    window.Clear();
}
