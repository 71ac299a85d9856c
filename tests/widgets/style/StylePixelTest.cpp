#include "tests/widgets/support/WidgetTestSupport.h"

#include "widgets/style/InvalidMark.h"
#include "widgets/style/StyleAppliers.h"
#include "widgets/style/StyleSheets.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

// The style texts take effect: widgets styled by them are drawn in the
// palette's colours.
namespace {

using velmoratest::PixelOf;

TEST(StylePixels, ButtonLooks)
{
    QPushButton black(QStringLiteral("OK"));
    black.resize(120, 40);
    ApplyButtonStyle(&black, ButtonStyleBlack);
    EXPECT_EQ(PixelOf(&black, QPoint(4, 4)), QColor(0, 0, 0));
    black.setEnabled(false);
    EXPECT_EQ(PixelOf(&black, QPoint(4, 4)), QColor(202, 202, 202));

    QPushButton bordered(QStringLiteral("Cancel"));
    bordered.resize(120, 40);
    ApplyButtonStyle(&bordered, ButtonStyleWhiteBordered);
    EXPECT_EQ(PixelOf(&bordered, QPoint(0, 20)), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(&bordered, QPoint(4, 4)), QColor(255, 255, 255));

    QPushButton light(QStringLiteral("More"));
    light.resize(120, 40);
    ApplyButtonStyle(&light, ButtonStyleLightGrey);
    EXPECT_EQ(PixelOf(&light, QPoint(4, 4)), QColor(241, 242, 242));
}

TEST(StylePixels, PanelsAndFrames)
{
    QFrame panel;
    panel.setObjectName(QStringLiteral("frMain"));
    panel.resize(60, 40);
    ApplyLightPanelStyle(&panel);
    EXPECT_EQ(PixelOf(&panel, QPoint(30, 20)), QColor(241, 242, 242));

    QFrame bordered;
    bordered.setObjectName(QStringLiteral("frBox"));
    bordered.resize(60, 40);
    ApplyBorderedPanelStyle(&bordered);
    EXPECT_EQ(PixelOf(&bordered, QPoint(0, 20)), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(&bordered, QPoint(30, 20)), QColor(255, 255, 255));
}

// The bare declaration relies on Qt wrapping an unparsable sheet in
// "* {...}": the brace it ends with closes that block, so the widget's own
// rules that follow still apply.
TEST(StylePixels, BackgroundColourKeepsTheWidgetsOwnRules)
{
    QLabel label(QStringLiteral("MMMMMMMM"));
    label.setStyleSheet(QStringLiteral("QLabel{color: #0000ff; font-size: 30px;}"));
    label.resize(220, 50);
    velmoratest::StyleSheetWarnings warnings;
    ApplyBackgroundColor(&label, QColor(231, 76, 60));
    const QImage image = label.grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() - 2), QColor(231, 76, 60));
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_GT(blue, 100);
}

TEST(StylePixels, SliderGrooveAndHandle)
{
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setValue(50);
    slider.resize(200, 30);
    ApplySliderStyle(&slider);
    const QImage image = slider.grab().toImage();
    const int y = image.height() / 2;
    EXPECT_EQ(image.pixelColor(20, y), QColor(0x82, 0x82, 0x82));  // below the value
    EXPECT_EQ(image.pixelColor(180, y), QColor(0xf1, 0xf2, 0xf2)); // above it
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 100;
    option.sliderPosition = option.sliderValue = 50;
    const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    EXPECT_EQ(image.pixelColor(handle.center()), QColor(0, 0, 0));
}

TEST(StylePixels, InvalidMarkDrawsARedBorderUntilCleared)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setObjectName(QStringLiteral("email"));
    field->resize(150, 30);
    MarkInvalid(field);
    EXPECT_EQ(PixelOf(field, QPoint(0, 15)), QColor(255, 0, 0));
    ClearInvalidMark(field);
    EXPECT_NE(PixelOf(field, QPoint(0, 15)), QColor(255, 0, 0));
}

// The indicator texts name the compiled icons; the dark box of the checked
// icon shows that they are found.
TEST(StylePixels, IndicatorsUseTheCompiledIcons)
{
    QCheckBox box(QStringLiteral("Remember"));
    box.setStyleSheet(BuildCheckBoxIndicatorStyle(0, 0));
    box.resize(150, 30);
    box.setChecked(true);
    const QColor checkedCorner = PixelOf(&box, QPoint(2, 15));
    box.setChecked(false);
    const QColor uncheckedCorner = PixelOf(&box, QPoint(2, 15));
    EXPECT_EQ(checkedCorner, QColor(25, 25, 25));
    EXPECT_EQ(uncheckedCorner, QColor(255, 255, 255));

    QRadioButton radio(QStringLiteral("One"));
    ApplyRadioButtonStyle(&radio);
    radio.resize(150, 30);
    radio.setChecked(true);
    // The dot at the middle of the 18 px indicator.
    EXPECT_EQ(PixelOf(&radio, QPoint(9, 15)), QColor(25, 25, 25));
}

} // namespace
