/*
 * Tests the percent dialog through its real child widgets: range and value show up in labels and
 * slider, a title set by the caller survives the default one, and the slider's value can be read
 * after either answer. The modal test queues its input before entering the dialog, and the last
 * test saves a picture of the shown dialog.
 */
#include "widgets/numeric/VexaNumericDlg.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TEST(VexaNumericDlg, ShowsItsRangeAndValue)
{
    VexaNumericDlg dialog;
    dialog.SetRange(10, 90);
    EXPECT_EQ(dialog.MinimumLabel()->text(), QStringLiteral("10%"));
    EXPECT_EQ(dialog.MaximumLabel()->text(), QStringLiteral("90%"));
    dialog.SetRange(0, 100);
    EXPECT_EQ(dialog.MinimumLabel()->text(), QStringLiteral("0%"));
    EXPECT_EQ(dialog.MaximumLabel()->text(), QStringLiteral("100%"));
    dialog.SetValue(70);
    EXPECT_EQ(dialog.Slider()->value(), 70);
    EXPECT_EQ(dialog.QualityLabel()->text(), QStringLiteral("Texture quality: 70%"));
    dialog.SetValue(250); // clamped by the slider
    EXPECT_EQ(dialog.Slider()->value(), 100);
}

TEST(VexaNumericDlg, KeepsTheCallersWindowTitle)
{
    VexaNumericDlg dialog;
    dialog.setWindowTitle(QStringLiteral("Texture"));
    dialog.SetDefaultTitle();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Texture"));
    // The style went on once, although the base runs the step twice.
    const QString sheet = dialog.CancelButton()->styleSheet();
    EXPECT_FALSE(sheet.isEmpty());
    // The sheet's first 20 characters occur at a single position, so first and last index agree; a
    // style appended twice would give two different positions.
    EXPECT_EQ(sheet.indexOf(sheet.mid(0, 20)), sheet.lastIndexOf(sheet.mid(0, 20)));
}


class VexaNumericDlgExec : public ::testing::TestWithParam<bool>
{
};

TEST_P(VexaNumericDlgExec, KeepsTheSliderWhateverTheAnswer)
{
    const bool accept = GetParam();
    VexaNumericDlg dialog;
    dialog.SetRange(0, 100);
    dialog.SetValue(70);
    // Exec blocks until the dialog is answered, so the input is queued first and runs once the
    // dialog's event loop turns.
    QTimer::singleShot(0, &dialog, [&dialog, accept] {
        dialog.Slider()->setValue(35);
        QTest::mouseClick(accept ? dialog.OkButton() : dialog.CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Exec(), accept);
    // Cancel doesn't bring back the 70 set before Exec: both answers leave the 35 the slider was
    // moved to.
    EXPECT_EQ(dialog.GetValue(), 35);
}

INSTANTIATE_TEST_SUITE_P(Answers, VexaNumericDlgExec, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Save" : "Cancel"; });

TEST(VexaNumericDlgScreenshot, TextureQuality)
{
    VexaNumericDlg dialog;
    dialog.setWindowTitle(QStringLiteral("Texture quality"));
    dialog.SetRange(0, 100);
    dialog.SetValue(70);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    // Saving an image doesn't create directories, so the folder has to exist first.
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/numeric_dialog.png")));
    EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
}

} // namespace
