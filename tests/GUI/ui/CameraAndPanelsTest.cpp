#include "GUI/ui/FormStyleSheets.h"
#include "tests/GUI/ui/FormFixture.h"
#include "widgets/controls/ComboBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using formtest::FormTest;

namespace {

QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

TEST_F(FormTest, MiddleColumnReadsPagesThenCameraStripThenLogBox)
{
    ASSERT_EQ(form.verticalLayout_6->count(), 3);
    EXPECT_EQ(form.verticalLayout_6->itemAt(0)->widget(), form.stackedWidget);
    EXPECT_EQ(form.verticalLayout_6->itemAt(1)->widget(), form.frame_SettingsDevice);
    EXPECT_EQ(form.verticalLayout_6->itemAt(2)->widget(), form.groupInfoBox);
    const QWidget* strip[] = {form.grbColorWhiteBalance, form.grbColorExposure, form.grbSharpness,
                              form.grbMotionRangeTradeOff, form.groupBoxFilter, form.frRestore};
    ASSERT_EQ(form.horizontalLayout_9->count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(form.horizontalLayout_9->itemAt(i)->widget(), strip[i]) << i;
    EXPECT_EQ(form.horizontalLayout_9->contentsMargins(), QMargins(11, 11, 11, 11));
    EXPECT_EQ(form.horizontalLayout_41->contentsMargins(), QMargins(0, 5, 0, 0));
    EXPECT_EQ(form.grbMotionRangeTradeOff->title(), QStringLiteral("Sensor Range"));
}

TEST_F(FormTest, CameraStripSlidersStartAtZeroWithTheirRanges)
{
    struct Row
    {
        QSlider* slider;
        int minimum, maximum, singleStep;
    };
    const Row rows[] = {{form.sldrColorWhiteBalance, -6, 0, 100},
                        {form.sliderColorExposure, -6, 0, 1},
                        {form.sliderSharpness, 0, 6, 1},
                        {form.sliderMotionRangeTradeOff, 0, 100, 1}};
    window->show();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slider->objectName().toStdString());
        EXPECT_EQ(row.slider->minimum(), row.minimum);
        EXPECT_EQ(row.slider->maximum(), row.maximum);
        EXPECT_EQ(row.slider->singleStep(), row.singleStep);
        EXPECT_EQ(row.slider->pageStep(), 0);
        EXPECT_EQ(row.slider->value(), 0);
        EXPECT_EQ(row.slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(row.slider->tickPosition(), QSlider::NoTicks);
        EXPECT_EQ(row.slider->minimumHeight(), 35);
        // Page step 0: the page keys move nothing.
        row.slider->setValue(row.minimum + 1 <= row.maximum ? row.minimum + 1 : row.minimum);
        const int before = row.slider->value();
        QTest::keyClick(row.slider, Qt::Key_PageUp);
        QTest::keyClick(row.slider, Qt::Key_PageDown);
        EXPECT_EQ(row.slider->value(), before);
        row.slider->setValue(0);
    }
    // A single step wider than the range: one arrow key reaches the end.
    QTest::keyClick(form.sldrColorWhiteBalance, Qt::Key_Left);
    EXPECT_EQ(form.sldrColorWhiteBalance->value(), -6);
    EXPECT_FALSE(form.chkColorAutoWhiteBalance->isChecked());
    EXPECT_FALSE(form.chkColorAutoExposure->isChecked());
    EXPECT_EQ(form.chkColorAutoExposure->text(), QStringLiteral("Auto"));
}

TEST_F(FormTest, FilterComboRestoreButtonAndLogBox)
{
    EXPECT_NE(qobject_cast<vexawidgets::ComboBox*>(form.comboFilterOption), nullptr);
    EXPECT_EQ(Items(form.comboFilterOption),
              (QStringList{"Skeleton", "Raw", "Raw + Gradients filter", "Very close range",
                           "Close range", "Mid-range [Default]", "Far range", "Very far range"}));
    EXPECT_EQ(form.comboFilterOption->currentIndex(), 0);
    EXPECT_EQ(form.comboFilterOption->currentText(), QStringLiteral("Skeleton"));

    EXPECT_EQ(form.btnRestoreSettings->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_TRUE(form.btnRestoreSettings->autoRaise());
    EXPECT_EQ(form.btnRestoreSettings->text(), QStringLiteral("Restore"));
    EXPECT_EQ(form.btnRestoreSettings->styleSheet().size(), 263);
    EXPECT_FALSE(form.btnRestoreSettings->icon().isNull());
    EXPECT_EQ(form.horizontalLayout_41->itemAt(0)->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(form.btnDev->text(), QStringLiteral("Developer"));

    EXPECT_EQ(form.groupInfoBox->title(), QStringLiteral("Log:"));
    EXPECT_EQ(form.gridLayout_2->contentsMargins(), QMargins(2, 2, 2, 0));
    EXPECT_EQ(form.mainInfoView->sizePolicy().horizontalStretch(), 1);
    EXPECT_EQ(form.mainInfoView->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    EXPECT_FALSE(form.mainInfoView->isReadOnly());
    // However tall the window, the log box stays at most 160 high.
    form.stackedWidget->setCurrentIndex(1);
    for (int height : {819, 2000}) {
        window->resize(1268, height);
        window->show();
        QCoreApplication::processEvents();
        form.verticalLayout_6->activate();
        EXPECT_LE(form.groupInfoBox->height(), 160) << height;
        EXPECT_GT(form.groupInfoBox->height(), 0);
        EXPECT_EQ(form.mainInfoView->width(), form.groupInfoBox->contentsRect().width() - 4);
    }
}

TEST_F(FormTest, RightPanelsStandInOrderWithTheirStartValues)
{
    const QWidget* order[] = {form.barTurntableCalibrationRight, form.barMultiFusionMainRight,
                              form.barChessboardCalibrationRight, form.barSensorCalibrationRight};
    ASSERT_EQ(form.verticalLayout->count(), 5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form.verticalLayout->itemAt(i)->widget(), order[i]) << i;
        EXPECT_EQ(order[i]->parentWidget(), form.rightToolBar);
    }
    EXPECT_EQ(form.verticalLayout->itemAt(4)->spacerItem(), form.rightPanelSpacer);
    EXPECT_EQ(form.verticalLayout_28->spacing(), 20);
    EXPECT_EQ(form.verticalLayout_23->spacing(), 10);

    struct Spin
    {
        QSpinBox* spin;
        int maximum, value;
    };
    for (const Spin& row : {Spin{form.spinCountDownMF, 6000, 0}, Spin{form.spinRecordTimeMF, 6000, 42},
                            Spin{form.spinCountDownSC, 600, 0}, Spin{form.spinRecordTimeSC, 600, 5}}) {
        SCOPED_TRACE(row.spin->objectName().toStdString());
        EXPECT_EQ(row.spin->value(), row.value);
        EXPECT_EQ(row.spin->minimum(), 0);
        EXPECT_EQ(row.spin->singleStep(), 1);
        row.spin->setValue(row.maximum + 1);
        EXPECT_EQ(row.spin->value(), row.maximum);
        row.spin->setValue(-1);
        EXPECT_EQ(row.spin->value(), 0);
    }
    EXPECT_EQ(form.spinHeightMF->text(), QStringLiteral("0.00"));
    form.spinHeightMF->stepUp();
    EXPECT_DOUBLE_EQ(form.spinHeightMF->value(), 0.1);
    form.spinHeightMF->setValue(150.0);
    EXPECT_DOUBLE_EQ(form.spinHeightMF->value(), 99.99);

    EXPECT_EQ(Items(form.cmbBaseCameraSC), QStringList{QStringLiteral("camera: serial_number")});
    EXPECT_EQ(form.cmbTargetCameraSC->count(), 0);
    EXPECT_EQ(form.cmbHighCameraSC->count(), 0);
    for (QComboBox* combo : {form.cmbBaseCameraSC, form.cmbTargetCameraSC, form.cmbHighCameraSC})
        EXPECT_NE(qobject_cast<vexawidgets::ComboBox*>(combo), nullptr);
    EXPECT_FALSE(form.chkNotUseCylinderCutPlaneSC->isChecked());
    EXPECT_FALSE(form.chkUseAsVolumeBaseSC->isChecked());
    EXPECT_EQ(form.lblCountDownFM->text(), QStringLiteral("Count Down"));
    EXPECT_EQ(form.lblCountDownSC->text(), QStringLiteral("Countdown"));
    EXPECT_EQ(form.verticalLayout_36->itemAt(0)->alignment(), Qt::AlignHCenter);
}
