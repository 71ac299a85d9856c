#include "GUI/ui/RevidovuzClass.h"
#include "Sources/Device/Dialogs/CameraSettingsImpl.h"
#include "Sources/Device/Dialogs/CameraSettingsRevidovuz.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SettingsGroups/SettingsAggregate.h"
#include "tests/Sources/Device/Dialogs/StandInIntelCamera.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "widgets/controls/ComboBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMainWindow>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using velmoratest::StandInIntelCamera;

constexpr int kF200 = 0;
constexpr int kR200 = 1;
constexpr int kSR300 = 2;

// A camera with the ranges a real one reports and a few current values.
std::shared_ptr<StandInIntelCamera> Camera(int model, const char* name)
{
    // Keys are parameter numbers. 20/21, 22/23, 24/25 and 40/41 are minimum and maximum pairs for
    // sensor range, exposure, white balance and sharpness. Of the current values, 7 is white
    // balance, 3 the sensor range, 2 the filter option, and 4 and 6 the auto switches for exposure
    // and white balance. The tests repeat these numbers in GetParameter and `refused`, so they
    // must stay in step.
    auto camera = std::make_shared<StandInIntelCamera>(model, name);
    camera->parameters = {{20, 1}, {21, 90}, {22, -8}, {23, -1}, {24, 2500}, {25, 6500}, {40, 0}, {41, 7},
                          {7, 3000}, {5, -4}, {17, 3}, {3, 10}, {2, 5}, {4, 0}, {6, 0}};
    return camera;
}

class CameraSettings : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static const bool loaded = LoadBuiltInDefaults();
        ASSERT_TRUE(loaded);
    }

    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        form.setupUi(window.get());
        settings = std::make_unique<CameraSettingsRevidovuz>(&form);
        boxes = screentest::ScriptedBoxes::Install();
    }

    // Members are destroyed from the bottom up, so the panel goes before the form it points to,
    // and the window that owns the widgets goes last.
    std::unique_ptr<QMainWindow> window;
    RevidovuzClass form;
    std::unique_ptr<CameraSettingsRevidovuz> settings;
    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

TEST_F(CameraSettings, WhiteBalanceGoesInHundredsAndShowsWhatTheCameraHolds)
{
    auto camera = Camera(kSR300, "SR300");
    settings->SetDevice(camera);
    QSlider* slider = form.sldrColorWhiteBalance;
    EXPECT_EQ(slider->minimum(), 2500);
    EXPECT_EQ(slider->maximum(), 6500);

    // Values are cut down to whole hundreds, not rounded to the nearest: 4650 becomes 4600, and
    // the slider itself moves back to what was sent.
    slider->setValue(4650);
    EXPECT_EQ(camera->GetParameter(7), 4600);
    EXPECT_EQ(slider->value(), 4600);
    EXPECT_EQ(form.grbColorWhiteBalance->title(), QStringLiteral("Color White Balance [4600]"));

    // A refused value springs back to the camera's.
    camera->refused = {7};
    slider->setValue(5200);
    EXPECT_EQ(slider->value(), 4600);
    EXPECT_EQ(form.grbColorWhiteBalance->title(), QStringLiteral("Color White Balance [4600]"));

    // An unchanged value is not sent again.
    camera->refused.clear();
    camera->writes.clear();
    // 4699 is cut to 4600, which the camera already holds, so no write follows.
    slider->setValue(4699);
    EXPECT_TRUE(camera->writes.empty());
}

TEST_F(CameraSettings, RangesComeFromTheCamera)
{
    settings->SetDevice(Camera(kF200, "F200"));
    const struct
    {
        QSlider* slider;
        int minimum;
        int maximum;
    } expected[] = {{form.sliderMotionRangeTradeOff, 1, 90},
                    {form.sliderColorExposure, -8, -1},
                    {form.sldrColorWhiteBalance, 2500, 6500},
                    {form.sliderSharpness, 0, 7}};
    for (const auto& e : expected) {
        EXPECT_EQ(e.slider->minimum(), e.minimum) << e.slider->objectName().toStdString();
        EXPECT_EQ(e.slider->maximum(), e.maximum) << e.slider->objectName().toStdString();
    }
}

TEST_F(CameraSettings, GroupsFollowTheCameraModel)
{
    // One panel takes the three cameras in turn, so groups must come back as well as disappear:
    // the range group is hidden for R200 and shown for F200, the sharpness group hidden for F200
    // and shown for SR300.
    const struct
    {
        int model;
        const char* name;
        bool range;
        bool sharpness;
    } cases[] = {{kR200, "R200", false, false}, {kF200, "F200", true, false}, {kSR300, "SR300", true, true}};
    for (const auto& c : cases) {
        form.groupBoxFilter->setVisible(true);
        settings->SetDevice(Camera(c.model, c.name));
        EXPECT_EQ(!form.grbMotionRangeTradeOff->isHidden(), c.range) << c.name;
        EXPECT_EQ(!form.grbSharpness->isHidden(), c.sharpness) << c.name;
        EXPECT_TRUE(form.groupBoxFilter->isHidden()) << c.name;
    }
}

TEST_F(CameraSettings, SensorRangeReleaseAlwaysWarns)
{
    QSignalSpy depthMode(settings.get(), &ICameraSettings::DepthModeOn);
    QSlider* slider = form.sliderMotionRangeTradeOff;

    // Without a camera.
    emit slider->sliderPressed();
    emit slider->sliderReleased();
    ASSERT_EQ(boxes->Texts().size(), 1u);

    // With one: moving the slider sends nothing until it is let go.
    auto camera = Camera(kF200, "F200");
    settings->SetDevice(camera);
    camera->writes.clear();
    slider->setValue(40);
    EXPECT_TRUE(camera->writes.empty());
    emit slider->sliderReleased();
    EXPECT_EQ(camera->GetParameter(3), 40);
    EXPECT_EQ(form.grbMotionRangeTradeOff->title(), QStringLiteral("Sensor Range [40]"));

    // Unchanged.
    emit slider->sliderReleased();
    // The three releases, one without a camera, one going from 10 to 40 and one at an unchanged
    // 40, give three warnings but a single DepthModeOn.
    const std::vector<QString> texts = boxes->Texts();
    ASSERT_EQ(texts.size(), 3u);
    for (const QString& text : texts)
        EXPECT_TRUE(text.contains(QStringLiteral("SensorRangeWarning"))) << text.toStdString();
    EXPECT_EQ(depthMode.count(), 1);
}

TEST_F(CameraSettings, AutoSwitchesDisableTheSliderOrGoBackWhenRefused)
{
    // The aggregate is shared by the whole process, so the switches are set off here instead of
    // relying on what an earlier test left.
    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) {
        p.SR300.ColorAutoExposure = false;
        p.SR300.ColorAutoWhiteBalance = false;
    });
    auto camera = Camera(kSR300, "SR300");
    settings->SetDevice(camera);
    QSignalSpy colourMode(settings.get(), &ICameraSettings::ColorModeOn);
    ASSERT_TRUE(form.sliderColorExposure->isEnabled());

    form.chkColorAutoExposure->click();
    EXPECT_EQ(camera->GetParameter(4), 1);
    EXPECT_TRUE(form.chkColorAutoExposure->isChecked());
    EXPECT_FALSE(form.sliderColorExposure->isEnabled());
    EXPECT_EQ(colourMode.count(), 1);

    // The click unchecks the box first; the refusal then has to check it again and keep the slider
    // disabled, because the camera still holds 1.
    camera->refused = {4};
    form.chkColorAutoExposure->click();
    EXPECT_TRUE(form.chkColorAutoExposure->isChecked());
    EXPECT_FALSE(form.sliderColorExposure->isEnabled());
    EXPECT_EQ(camera->GetParameter(4), 1);

    camera->refused = {6};
    form.chkColorAutoWhiteBalance->click();
    EXPECT_FALSE(form.chkColorAutoWhiteBalance->isChecked());
    EXPECT_TRUE(form.sldrColorWhiteBalance->isEnabled());
    // One signal per click, counting the two that were refused.
    EXPECT_EQ(colourMode.count(), 3);
}

TEST_F(CameraSettings, RefusedFilterOptionIsPutBack)
{
    auto camera = Camera(kSR300, "SR300");
    settings->SetDevice(camera);
    emit form.comboFilterOption->activated(2);
    EXPECT_EQ(camera->GetParameter(2), 2);
    camera->refused = {2};
    // setCurrentIndex() does not emit activated(), which Qt sends for user choices only, so the
    // signal is emitted by hand. At that point the list shows 6 while the camera still holds 2.
    form.comboFilterOption->setCurrentIndex(6);
    emit form.comboFilterOption->activated(6);
    EXPECT_EQ(form.comboFilterOption->currentIndex(), 2);
}

TEST_F(CameraSettings, RestoreShowsTheModelValuesOnlyForAnIntelCamera)
{
    // The slider values lie inside the limits Camera() reports, for example 5100 within 2500 to
    // 6500; QSlider would clamp one outside and the comparisons below would fail.
    SettingsAggregate::Instance().IntelModel.Update([](IntelModelParams& p) {
        p.F200.ColorWhiteBalance = 5100;
        p.F200.ColorAutoWhiteBalance = false;
        p.F200.ColorExposure = -3;
        p.F200.ColorAutoExposure = true;
        p.F200.ColorSharpness = 4;
        p.F200.MotionRangeTradeOff = 25;
        p.F200.FilterOption = 3;
    });

    // A webcam, or no device: nothing happens.
    auto webcam = std::make_shared<StandInIntelCamera>(3, "Logitech", 6);
    settings->SetDevice(webcam);
    settings->RestoreSettings();
    settings->ClearDevice();
    settings->RestoreSettings();
    EXPECT_EQ(webcam->restores, 0);
    EXPECT_EQ(form.grbColorWhiteBalance->title(), QStringLiteral("Color White Balance"));

    auto camera = Camera(kF200, "F200");
    settings->SetDevice(camera);
    form.sldrColorWhiteBalance->setValue(3000);
    settings->RestoreSettings();
    EXPECT_EQ(camera->restores, 1);
    EXPECT_EQ(form.sldrColorWhiteBalance->value(), 5100);
    EXPECT_EQ(form.grbColorWhiteBalance->title(), QStringLiteral("Color White Balance [5100]"));
    EXPECT_EQ(form.sliderColorExposure->value(), -3);
    EXPECT_TRUE(form.chkColorAutoExposure->isChecked());
    EXPECT_FALSE(form.sliderColorExposure->isEnabled());
    // Filled although the sharpness group is hidden for an F200.
    EXPECT_EQ(form.sliderSharpness->value(), 4);
    EXPECT_EQ(form.sliderMotionRangeTradeOff->value(), 25);
    EXPECT_EQ(form.comboFilterOption->currentIndex(), 3);

    // The Restore button does the same.
    form.btnRestoreSettings->click();
    EXPECT_EQ(camera->restores, 2);

    // A stopped camera is left alone.
    camera->listening = false;
    settings->RestoreSettings();
    EXPECT_EQ(camera->restores, 2);
}

TEST_F(CameraSettings, ExpiredCameraLeavesTheControlsIdle)
{
    auto camera = Camera(kSR300, "SR300");
    settings->SetDevice(camera);
    const QString title = form.grbColorWhiteBalance->title();
    // This has to drop the last reference, so the panel must not keep the camera alive. If it did,
    // 4000 would be accepted and appear in the title.
    camera.reset();
    form.sldrColorWhiteBalance->setValue(4000);
    EXPECT_EQ(form.grbColorWhiteBalance->title(), title);
}

// The suite has its own name because GoogleTest does not allow TEST and TEST_F in one suite. With
// a null form the calls must return without using a widget.
TEST(CameraSettingsWithoutForm, DoesNothing)
{
    CameraSettingsRevidovuz settings(nullptr);
    auto camera = Camera(kSR300, "SR300");
    settings.SetDevice(camera);
    settings.Refresh();
    settings.RestoreSettings();
    settings.RestoreSettingsForMode();
    EXPECT_EQ(settings.Panel(), nullptr);
    EXPECT_EQ(camera->restores, 0);
}

} // namespace
