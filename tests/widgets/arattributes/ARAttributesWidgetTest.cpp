#include "widgets/arattributes/ARAttributesWidget.h"

#include "widgets/arattributes/DimensionWidget.h"
#include "widgets/controls/VexaSlider.h"
#include "widgets/inputs/CheckedComboBox.h"
#include "widgets/inputs/ToggleButton.h"
#include "widgets/style/InvalidMark.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Every case runs under the C locale and under one that writes a decimal comma.
class ARAttributes : public ::testing::TestWithParam<QLocale::Language>
{
protected:
    void SetUp() override
    {
        m_saved = QLocale();
        QLocale::setDefault(QLocale(GetParam()));
        panel = std::make_unique<ARAttributesWidget>();
    }
    void TearDown() override
    {
        panel.reset();
        QLocale::setDefault(m_saved);
    }
    QString LabelText(const char* name) const
    {
        const auto* label = panel->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }

    std::unique_ptr<ARAttributesWidget> panel;

private:
    QLocale m_saved;
};

TEST_P(ARAttributes, ANewPanelShowsItsDefaults)
{
    EXPECT_EQ(LabelText("lblScalingValue"), QStringLiteral("100%"));
    EXPECT_EQ(panel->ScalingSlider()->value(), 2);
    EXPECT_EQ(panel->GetScaling(), 100);
    EXPECT_EQ(LabelText("lblAutorotationTimeValue"), QStringLiteral("15.00 sec"));
    EXPECT_EQ(panel->AutoRotationTimeSlider()->value(), 130);
    EXPECT_EQ(panel->AutoRotationTimeSlider()->maximum(), 580);
    EXPECT_EQ(LabelText("lblMinAutorotationTime"), QStringLiteral("2 sec"));
    EXPECT_EQ(LabelText("lblMaxAutorotationTime"), QStringLiteral("60 sec"));
    EXPECT_EQ(LabelText("lblAutorotationTimeTitle"), QStringLiteral("Auto-rotate time:"));
    EXPECT_EQ(LabelText("lblDimensionTitle"), QStringLiteral("Maximum height."));
    EXPECT_FALSE(panel->IsAutoRotate());
    EXPECT_TRUE(panel->AutoRotationTimeBlock()->isHidden());
    EXPECT_FALSE(panel->IsPlacedOnFloor());
    EXPECT_FALSE(panel->HeightField()->isHidden());
    EXPECT_TRUE(panel->WidthField()->isHidden());
    EXPECT_FALSE(panel->WidthField()->isEnabled());
    EXPECT_EQ(panel->HeightField()->GetPlaceholderText(), QStringLiteral("Height "));
    EXPECT_EQ(panel->GetHeightUnit(), DimensionUnitCm);
    EXPECT_DOUBLE_EQ(panel->GetHeightInMeters(), 0.2); // "20" cm
}

TEST_P(ARAttributes, ScalingFollowsTheSlider)
{
    const struct
    {
        int percent;
        int position;
        const char* label;
    } cases[] = {{60, 0, "50%"}, {1000, 38, "1000%"}, {130, 3, "125%"}, {5000, 38, "1000%"}, {100, 2, "100%"}};
    for (const auto& c : cases) {
        panel->SetScaling(c.percent);
        EXPECT_EQ(panel->ScalingSlider()->value(), c.position) << c.percent;
        EXPECT_EQ(LabelText("lblScalingValue"), QString::fromLatin1(c.label)) << c.percent;
        EXPECT_EQ(panel->GetScaling(), QString::fromLatin1(c.label).chopped(1).toInt()) << c.percent;
    }
    panel->ScalingSlider()->setValue(10);
    EXPECT_EQ(LabelText("lblScalingValue"), QStringLiteral("300%"));
}

TEST_P(ARAttributes, AutoRotationTimeIsClampedAndRounded)
{
    panel->AutoRotationTimeSlider()->setValue(5);
    EXPECT_EQ(LabelText("lblAutorotationTimeValue"), QStringLiteral("2.50 sec"));
    EXPECT_DOUBLE_EQ(panel->GetAutoRotationTime(), 2.5);

    const struct
    {
        double seconds;
        const char* label;
        int position;
    } cases[] = {{100, "60.00 sec", 580}, {1, "2.00 sec", 0}, {3.3, "3.30 sec", 13}, {15, "15.00 sec", 130}};
    for (const auto& c : cases) {
        panel->SetAutoRotationTime(c.seconds);
        EXPECT_EQ(LabelText("lblAutorotationTimeValue"), QString::fromLatin1(c.label)) << c.seconds;
        EXPECT_EQ(panel->AutoRotationTimeSlider()->value(), c.position) << c.seconds;
    }
}

TEST_P(ARAttributes, BothFieldsShareOneUnit)
{
    QSignalSpy unitChanged(panel.get(), &ARAttributesWidget::SignalUnitChanged);
    panel->HeightField()->UnitChoice()->setCurrentIndex(DimensionUnitIn);
    EXPECT_EQ(panel->GetWidthUnit(), DimensionUnitIn);
    EXPECT_EQ(panel->WidthField()->UnitChoice()->currentText(), QStringLiteral("in"));
    EXPECT_GE(unitChanged.count(), 1);

    const int before = unitChanged.count();
    panel->SetHeightUnit(DimensionUnitIn); // already shown: nothing
    EXPECT_EQ(unitChanged.count(), before);
    panel->SetHeightUnit(DimensionUnitFt);
    EXPECT_GT(unitChanged.count(), before);
    EXPECT_EQ(panel->GetWidthUnit(), DimensionUnitFt);
}

TEST_P(ARAttributes, HeightsConvertThroughTheUnit)
{
    QSignalSpy dimensionChanged(panel.get(), &ARAttributesWidget::SignalDimensionChanged);
    panel->SetHeightUnit(DimensionUnitFt);
    panel->SetHeightInMeters(0.3048);
    EXPECT_EQ(panel->HeightField()->ValueField()->text(), QStringLiteral("1.00"));
    EXPECT_EQ(dimensionChanged.count(), 1);
    EXPECT_NEAR(panel->GetHeightInMeters(), 0.3048, 1e-12);

    panel->SetHeightUnit(DimensionUnitMm);
    panel->SetHeightInMeters(1.5);
    EXPECT_EQ(panel->HeightField()->ValueField()->text(), QStringLiteral("1500.00"));
    EXPECT_DOUBLE_EQ(panel->GetHeight(), 1500.0);
}

TEST_P(ARAttributes, TheNumberFieldWritesAPointInEveryLocale)
{
    QLineEdit* field = panel->HeightField()->ValueField();
    field->clear();
    QTest::keyClicks(field, QStringLiteral("20.5"));
    EXPECT_EQ(field->text(), QStringLiteral("20.5"));
    EXPECT_DOUBLE_EQ(panel->GetHeight(), 20.5);

    field->clear();
    QTest::keyClicks(field, QStringLiteral("1,5")); // the comma is refused
    EXPECT_EQ(field->text(), QStringLiteral("15"));
    QTest::keyClicks(field, QStringLiteral("abc"));
    EXPECT_EQ(field->text(), QStringLiteral("15"));

    field->setText(QStringLiteral("not a number"));
    EXPECT_EQ(panel->GetHeight(), 0.0);
}

TEST_P(ARAttributes, RequiredFieldsAreMarked)
{
    DimensionWidget* height = panel->HeightField();
    panel->SetHeightRequired(true);
    EXPECT_TRUE(height->styleSheet().contains(ErrorBorderStyleSheet(QStringLiteral("frHeight"))));
    EXPECT_TRUE(height->styleSheet().contains(QStringLiteral("border-color: #e74c3c;")));
    EXPECT_EQ(LabelText("lblHeightRequired"), QStringLiteral("Required"));

    panel->SetHeightRequired(false);
    EXPECT_FALSE(height->styleSheet().contains(ErrorBorderStyleSheet(QStringLiteral("frHeight"))));
    EXPECT_TRUE(height->styleSheet().contains(QStringLiteral("border-color: #787878;")));
    EXPECT_EQ(LabelText("lblHeightRequired"), QString());
}

TEST_P(ARAttributes, AutoRotationShowsItsTimeThroughTheQueuedSignal)
{
    QSignalSpy changed(panel.get(), &ARAttributesWidget::SignalAutoRotationChanged);
    panel->SetAutoRotate(true);
    EXPECT_TRUE(panel->IsAutoRotate());
    EXPECT_EQ(changed.count(), 0); // queued
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 1; }, 30000));
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(panel->AutoRotationTimeBlock()->isHidden());

    panel->SetAutoRotate(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 2; }, 30000));
    EXPECT_FALSE(changed.at(1).at(0).toBool());
    EXPECT_TRUE(panel->AutoRotationTimeBlock()->isHidden());
}

TEST_P(ARAttributes, PlacingIsOneOfTwo)
{
    panel->SetPlacedOnFloor(true);
    EXPECT_TRUE(panel->IsPlacedOnFloor());
    EXPECT_FALSE(panel->findChild<QRadioButton*>(QStringLiteral("radioFront"))->isChecked());
    panel->SetPlacedOnFloor(false);
    EXPECT_FALSE(panel->IsPlacedOnFloor());
}

INSTANTIATE_TEST_SUITE_P(Locales, ARAttributes, ::testing::Values(QLocale::C, QLocale::German),
                         [](const auto& info) { return info.param == QLocale::C ? "C" : "German"; });

TEST(DimensionWidget, UnitsAndPlaceholders)
{
    DimensionWidget field;
    EXPECT_EQ(field.GetUnit(), DimensionUnitCm);
    field.SetUnit(9); // ignored
    EXPECT_EQ(field.GetUnit(), DimensionUnitCm);
    field.SetUnit(DimensionUnitM);
    EXPECT_EQ(field.UnitLabel()->text(), QStringLiteral("m"));
    field.SetUnitSelectable(false);
    EXPECT_TRUE(field.UnitChoice()->isHidden());
    EXPECT_FALSE(field.UnitLabel()->isHidden());
    EXPECT_DOUBLE_EQ(field.ConvertFromMeters(2.54), 2.54);
    field.SetUnit(DimensionUnitIn);
    EXPECT_DOUBLE_EQ(field.ConvertFromMeters(0.0254), 1.0);
    field.SetPlaceholderText(QStringLiteral("Depth"));
    EXPECT_EQ(field.GetPlaceholderText(), QStringLiteral("Depth"));
    EXPECT_DOUBLE_EQ(MetresPerUnit(DimensionUnitNone), 1.0);
}

TEST(ARAttributesScreenshot, ThePanelWithItsTimeBlock)
{
    ARAttributesWidget panel;
    panel.resize(343, 501);
    panel.SetAutoRotate(true);
    panel.SetHeightRequired(true);
    panel.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.AutoRotationTimeBlock()->isHidden(); }, 30000));
    QTest::qWait(50);
    const QImage shot = panel.grab().toImage();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/ar_attributes.png")));
    // The light panel colour fills the frames' margins.
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(241, 242, 242));
}

} // namespace
