#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

const QString kActive = QStringLiteral(":/Revidovuz/icons/grey/arfactory/step_2.svg");
const QString kInactive = QStringLiteral(":/Revidovuz/icons/grey/arfactory/step_2_gray.svg");

qint64 ShownKey(const ProcessStepWidget& step)
{
    return step.IconLabel()->pixmap(Qt::ReturnByValue).cacheKey();
}

TEST(ProcessStepWidget, BuildsItsGridForm)
{
    ProcessStepWidget step;
    EXPECT_EQ(step.objectName(), QStringLiteral("ProcessStepWidget"));
    EXPECT_EQ(step.size(), QSize(95, 29));
    auto* grid = step.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->horizontalSpacing(), 10);
    EXPECT_EQ(grid->verticalSpacing(), 3);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(step.IconLabel()), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(rowSpan, 2);
    EXPECT_EQ(step.findChild<QLabel*>(QStringLiteral("lblCaption")), step.CaptionLabel());
    EXPECT_EQ(step.findChild<QLabel*>(QStringLiteral("lblNote")), step.NoteLabel());
    EXPECT_EQ(step.CaptionLabel()->text(), QStringLiteral("Step 2"));
    EXPECT_EQ(step.NoteLabel()->text(), QStringLiteral("Create hologram"));
    EXPECT_TRUE(step.CaptionLabel()->font().bold());
    EXPECT_EQ(step.NoteStyleSheet(),
              QStringLiteral("QLabel {font: \"Open Sans\"; font-size: 11px;}QLabel{color: #484848;}"));
    step.NoteLabel()->ensurePolished();
    EXPECT_EQ(step.NoteLabel()->palette().color(QPalette::WindowText), QColor(0x48, 0x48, 0x48));
    EXPECT_EQ(step.cursor().shape(), Qt::ArrowCursor);

    step.SetCaption(QStringLiteral("Step 1"));
    step.SetNote(QStringLiteral("Prepare files"));
    step.SetCaptionStyleSheet(QStringLiteral("QLabel{color: red;}"));
    EXPECT_EQ(step.CaptionLabel()->text(), QStringLiteral("Step 1"));
    EXPECT_EQ(step.NoteLabel()->text(), QStringLiteral("Prepare files"));
    EXPECT_EQ(step.CaptionStyleSheet(), QStringLiteral("QLabel{color: red;}"));
}

TEST(ProcessStepWidget, ClicksCountOnlyByItsRule)
{
    ProcessStepWidget step;
    step.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&step, 20000));
    QSignalSpy clicked(&step, &ProcessStepWidget::SignalLeftMouseButtonClick);
    const QPoint middle(40, 14);

    QTest::mouseClick(&step, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(step.cursor().shape(), Qt::ArrowCursor);

    step.SetClickable(true);
    EXPECT_EQ(step.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&step, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_EQ(clicked.count(), 1);

    struct Case
    {
        const char* what;
        QPoint release;
    };
    const Case outside[] = {
        {"last column", QPoint(step.width() - 1, 14)},
        {"last row", QPoint(40, step.height() - 1)},
        {"beyond the widget", QPoint(300, 14)},
    };
    for (const Case& c : outside) {
        QTest::mousePress(&step, Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseRelease(&step, Qt::LeftButton, Qt::NoModifier, c.release);
        EXPECT_EQ(clicked.count(), 1) << c.what;
    }
    QTest::mouseClick(&step, Qt::RightButton, Qt::NoModifier, middle);
    EXPECT_EQ(clicked.count(), 1) << "right press";
    QTest::mouseRelease(&step, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_EQ(clicked.count(), 1) << "release after a right press";

    // A left press taken while clickable survives a spell of not being
    // clickable, and releases do not clear it.
    QTest::mousePress(&step, Qt::LeftButton, Qt::NoModifier, middle);
    step.SetClickable(false);
    QTest::mousePress(&step, Qt::RightButton, Qt::NoModifier, middle);
    QTest::mouseRelease(&step, Qt::RightButton, Qt::NoModifier, middle);
    EXPECT_EQ(clicked.count(), 1);
    step.SetClickable(true);
    QTest::mouseRelease(&step, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseRelease(&step, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_EQ(clicked.count(), 3);
}

TEST(ProcessStepWidget, ShowsTheIconOfItsFlag)
{
    ProcessStepWidget step;
    step.SetInactiveIcon(kInactive);
    ASSERT_FALSE(step.InactivePixmap().isNull());
    EXPECT_EQ(ShownKey(step), step.InactivePixmap().cacheKey());
    step.SetActiveIcon(kActive);
    ASSERT_FALSE(step.ActivePixmap().isNull());
    EXPECT_EQ(ShownKey(step), step.InactivePixmap().cacheKey());
    step.SetActive(true);
    EXPECT_EQ(ShownKey(step), step.ActivePixmap().cacheKey());
    step.IconLabel()->clear();
    step.UpdateIcon();
    EXPECT_EQ(ShownKey(step), step.ActivePixmap().cacheKey());
    step.SetActiveIcon(QStringLiteral(":/no/such/picture.svg"));
    EXPECT_TRUE(step.IconLabel()->pixmap(Qt::ReturnByValue).isNull());
}

TEST(ProcessStepWidget, TwoStepHeaderScreenshot)
{
    HologramStepsWidget header;
    header.resize(420, header.sizeHint().height());
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header, 20000));
    const QImage shot = header.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString dir = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/process_step_header.png")));
    EXPECT_EQ(header.GetSecondStep()->NoteLabel()->text(), QStringLiteral("Create hologram"));
}

} // namespace
