#include "widgets/dimensions/VexaDimensionsWidget.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/style/InvalidMark.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

DimensionLimits VideoLimits()
{
    return {120, 3840, 120, 3840, 14400, 8294400, 2880};
}

// The message of a key with its limit, as the catalogue words it.
QString Message(const char* key, int limit)
{
    return TranslatorStatus::Tr(QLatin1String(key)).replace(QStringLiteral("%1"), QString::number(limit));
}

class VexaDimensionsWidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }

    void SetUp() override
    {
        for (const char* key : {"#SizeValueTooSmall", "#SizeValueTooLarge", "#SizeValueInvalid", "#SquareSizeMessage"})
            ASSERT_TRUE(TranslatorStatus::Tr(QLatin1String(key)).contains(QStringLiteral("%1"))) << key;
        widget.SetTitle(QStringLiteral("Video dimensions"));
        widget.SetLimits(VideoLimits());
        DimensionPresets presets;
        presets.defaultIndex = 1;
        presets.presets = {{QStringLiteral("HD"), 1280, 720},
                           {QStringLiteral("Full HD"), 1920, 1080},
                           {QStringLiteral("Tiny"), 100, 60}};
        widget.SetPresets(presets);
        widget.SetCustomSize(QSize(0, 0));
        widget.SelectDefaultPreset();
        widget.show();
    }

    // Replaces the field's text by typing, one textEdited per key.
    void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    VexaDimensionsWidget widget;
};

TEST_F(VexaDimensionsWidgetTest, StartsOnTheDefaultPresetWithPresetsRaisedToTheMinimum)
{
    EXPECT_EQ(widget.GetPresetIndex(), 2);
    EXPECT_EQ(widget.GetSizeFromFields(), QSize(1920, 1080));
    EXPECT_EQ(widget.PresetList()->itemText(0), TranslatorStatus::Tr(QStringLiteral("Custom")));
    // Nothing was stored, so "Custom" holds the default preset's size.
    EXPECT_EQ(widget.CustomSize(), QSize(1920, 1080));
    widget.SelectPreset(3);
    EXPECT_EQ(widget.GetSizeFromFields(), QSize(120, 120));
    widget.SelectPreset(99); // lowered to the last row
    EXPECT_EQ(widget.GetPresetIndex(), 3);
}

TEST_F(VexaDimensionsWidgetTest, AnOversizedPictureShrinksTheOtherSide)
{
    Type(widget.HeightField(), QStringLiteral("3840"));
    QSignalSpy block(&widget, &VexaDimensionsWidget::BlockExport);
    Type(widget.WidthField(), QStringLiteral("3840"));
    EXPECT_EQ(widget.HeightField()->text(), QStringLiteral("2160"));
    EXPECT_EQ(widget.ErrorLabel()->text(), Message("#SquareSizeMessage", 2880));
    ASSERT_FALSE(block.isEmpty());
    EXPECT_TRUE(block.last().at(0).toBool());

    // From the height side the width gives way.
    Type(widget.HeightField(), QStringLiteral("3840"));
    EXPECT_EQ(widget.WidthField()->text(), QStringLiteral("2160"));
    EXPECT_TRUE(block.last().at(0).toBool());
}

TEST_F(VexaDimensionsWidgetTest, ExplainsAWrongWidthAndMarksItsFrame)
{
    QSignalSpy block(&widget, &VexaDimensionsWidget::BlockExport);
    Type(widget.WidthField(), QStringLiteral("100"));
    EXPECT_EQ(widget.ErrorLabel()->text(), Message("#SizeValueTooSmall", 120));
    EXPECT_TRUE(widget.WidthFrame()->styleSheet().contains(ErrorBorderStyleSheet(QStringLiteral("frWidth"))));
    EXPECT_FALSE(widget.HeightFrame()->styleSheet().contains(ErrorBorderStyleSheet(QStringLiteral("frHeight"))));
    EXPECT_FALSE(block.last().at(0).toBool());

    Type(widget.WidthField(), QString());
    const QString invalid = TranslatorStatus::Tr(QStringLiteral("#SizeValueInvalid"))
                                .remove(QStringLiteral("%1 "))
                                .remove(QStringLiteral("%1"));
    EXPECT_EQ(widget.ErrorLabel()->text(), invalid);
    EXPECT_FALSE(widget.ErrorLabel()->text().contains(QStringLiteral("%1")));
    EXPECT_FALSE(block.last().at(0).toBool());

    Type(widget.WidthField(), QStringLiteral("4000"));
    EXPECT_EQ(widget.ErrorLabel()->text(), Message("#SizeValueTooLarge", 3840));

    // A good width clears the frame and the message.
    Type(widget.WidthField(), QStringLiteral("1000"));
    EXPECT_TRUE(widget.ErrorLabel()->text().isEmpty());
    EXPECT_FALSE(widget.WidthFrame()->styleSheet().contains(ErrorBorderStyleSheet(QStringLiteral("frWidth"))));
    EXPECT_TRUE(block.last().at(0).toBool());
}

TEST_F(VexaDimensionsWidgetTest, AWrongWidthStillBlocksWhileTheHeightIsEdited)
{
    Type(widget.WidthField(), QStringLiteral("100"));
    QSignalSpy block(&widget, &VexaDimensionsWidget::BlockExport);
    Type(widget.HeightField(), QStringLiteral("500"));
    EXPECT_EQ(widget.ErrorLabel()->text(), Message("#SizeValueTooSmall", 120));
    EXPECT_TRUE(widget.WidthFrame()->styleSheet().contains(ErrorBorderStyleSheet(QStringLiteral("frWidth"))));
    EXPECT_FALSE(block.last().at(0).toBool());
}

TEST_F(VexaDimensionsWidgetTest, TypingSwitchesToCustomWhichRestoresTheTypedSize)
{
    Type(widget.WidthField(), QStringLiteral("1000"));
    EXPECT_EQ(widget.GetPresetIndex(), 0);
    EXPECT_EQ(widget.CustomSize(), QSize(1000, 1080));

    // Another preset from the keyboard, then "Custom" again.
    QSignalSpy block(&widget, &VexaDimensionsWidget::BlockExport);
    widget.PresetList()->setFocus();
    QTest::keyClick(widget.PresetList(), Qt::Key_Down);
    EXPECT_EQ(widget.GetPresetIndex(), 1);
    EXPECT_EQ(widget.GetSizeFromFields(), QSize(1280, 720));
    EXPECT_EQ(block.count(), 2);
    QTest::keyClick(widget.PresetList(), Qt::Key_Up);
    EXPECT_EQ(widget.GetPresetIndex(), 0);
    EXPECT_EQ(widget.GetSizeFromFields(), QSize(1000, 1080));
    EXPECT_TRUE(block.last().at(0).toBool());
}

TEST_F(VexaDimensionsWidgetTest, AStoredSizeIsShownUnlessItIsEmpty)
{
    widget.SetCustomSize(QSize(640, 480));
    EXPECT_EQ(widget.GetSizeFromFields(), QSize(640, 480));
    widget.SetCustomSize(QSize(0, 0));
    EXPECT_EQ(widget.GetSizeFromFields(), QSize(1920, 1080));
}

TEST_F(VexaDimensionsWidgetTest, FieldsHoldAtMostFourDigits)
{
    Type(widget.WidthField(), QStringLiteral("12a3-45.6"));
    EXPECT_EQ(widget.WidthField()->text(), QStringLiteral("1234"));
    Type(widget.HeightField(), QStringLiteral(" x99999"));
    EXPECT_EQ(widget.HeightField()->text(), QStringLiteral("9999"));
}

// Without presets, or with a default outside the list, the minimum size
// stands for the default preset: no lookup leaves the list.
TEST(VexaDimensionsWidgetDefaults, NoDefaultPresetMeansTheMinimumSize)
{
    VexaDimensionsWidget bare;
    bare.SetLimits(VideoLimits());
    bare.SetCustomSize(QSize(0, 0));
    EXPECT_EQ(bare.GetSizeFromFields(), QSize(120, 120));
    bare.SelectDefaultPreset();
    EXPECT_EQ(bare.GetPresetIndex(), 0);

    DimensionPresets outside;
    outside.defaultIndex = 5;
    outside.presets = {{QStringLiteral("HD"), 1280, 720}};
    bare.SetPresets(outside);
    bare.SetCustomSize(QSize(1, 1));
    EXPECT_EQ(bare.GetSizeFromFields(), QSize(120, 120));
    bare.SelectDefaultPreset(); // lowered to the last row
    EXPECT_EQ(bare.GetSizeFromFields(), QSize(1280, 720));
}

TEST(VexaDimensionsWidgetScreenshot, AnErrorOnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("VexaDimensionsWidgetOnX.*")));
}

TEST(VexaDimensionsWidgetOnX, ShowsTheErrorUnderTheFields)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of VexaDimensionsWidgetScreenshot.AnErrorOnAnXServer";
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    VexaDimensionsWidget widget;
    widget.SetLimits(VideoLimits());
    DimensionPresets presets;
    presets.presets = {{QStringLiteral("Full HD"), 1920, 1080}};
    widget.SetPresets(presets);
    widget.SetCustomSize(QSize(0, 0));
    widget.SelectDefaultPreset();
    widget.resize(520, 110);
    widget.setStyleSheet(widget.styleSheet() + QStringLiteral("VexaDimensionsWidget{background: white;}"));
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.WidthField()->setFocus();
    widget.WidthField()->selectAll();
    QTest::keyClicks(widget.WidthField(), QStringLiteral("100"));
    QCoreApplication::processEvents();
    const QImage shot = velmoratest::GrabWidgetFromScreen(widget);
    // The red border of the width frame is on the screen.
    const QPoint frame = widget.WidthFrame()->mapTo(&widget, QPoint(0, widget.WidthFrame()->height() / 2));
    EXPECT_EQ(QColor(shot.pixel(frame)), QColor(Qt::red));
    EXPECT_TRUE(velmoratest::SaveScreenshot(shot, QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("dimensions_error.png")));
}

} // namespace
