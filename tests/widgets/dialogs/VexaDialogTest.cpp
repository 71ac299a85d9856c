#include "widgets/dialogs/DialogFlags.h"
#include "widgets/dialogs/IVexaDialogWidget.h"
#include "widgets/dialogs/ScreenGeometry.h"

#include "Sources/Utils/Languages/ProductTexts.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <thread>

namespace {

// A widget dialog around one fixed-size block, counting its hooks.
class BlockDialog : public IVexaDialogWidget
{
public:
    explicit BlockDialog(QSize blockSize, Qt::WindowFlags flags = DefaultDialogFlags)
        : IVexaDialogWidget(nullptr, flags)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        block = new QWidget(this);
        block->setMinimumSize(blockSize);
        inner = new QLabel(QStringLiteral("content"), block);
        layout->addWidget(block);
    }
    void ApplyStyle() override { ++styleCalls; }
    void ShowEvent(QShowEvent*) override
    {
        ++showCalls;
        sizeAtShowEvent = size();
    }
    void FitToScreen() override
    {
        ++fitCalls;
        IVexaDialogWidget::FitToScreen();
    }

    QWidget* block = nullptr;
    QLabel* inner = nullptr;
    int styleCalls = 0;
    int showCalls = 0;
    int fitCalls = 0;
    QSize sizeAtShowEvent;
};

TEST(VexaDialog, ConstructedModalWithTheGivenFlagsAndTheProgramIcon)
{
    BlockDialog dialog(QSize(100, 100));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    EXPECT_EQ(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(dialog.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_FALSE(dialog.windowIcon().pixmap(32, 32).isNull());
    EXPECT_FALSE(dialog.PreferredSize().isValid());
    EXPECT_EQ(dialog.Content(), nullptr);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_WState_Created));
    EXPECT_EQ(static_cast<int>(DefaultDialogFlags), 0xb);

    BlockDialog frameless(QSize(10, 10), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_TRUE(frameless.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(IVexaDialogWidget, SetContentTitlesStylesAndDropsFocusRects)
{
    BlockDialog dialog(QSize(100, 100));
    dialog.setWindowTitle(QStringLiteral("before"));
    dialog.inner->setAttribute(Qt::WA_MacShowFocusRect, true);
    dialog.SetContent(dialog.block);
    EXPECT_EQ(dialog.Content(), dialog.block);
    EXPECT_EQ(dialog.windowTitle(), GetApplicationName());
    EXPECT_FALSE(dialog.windowTitle().isEmpty());
    EXPECT_EQ(dialog.styleCalls, 1);
    EXPECT_FALSE(dialog.inner->testAttribute(Qt::WA_MacShowFocusRect));
    EXPECT_FALSE(dialog.block->testAttribute(Qt::WA_MacShowFocusRect));
}

TEST(IVexaDialogWidget, PreferredSizeIsHonouredUpToTheScreenLimit)
{
    const QRect area = PrimaryScreenArea();
    ASSERT_EQ(area.size(), QSize(800, 600));

    BlockDialog small(QSize(100, 80));
    small.SetPreferredSize(QSize(300, 200));
    small.FitToScreen();
    EXPECT_EQ(small.minimumSize(), QSize(300, 200));
    EXPECT_EQ(small.size(), QSize(300, 200));

    // 800 x 0.97 = 776 and 600 x 0.97 = 582.
    BlockDialog large(QSize(100, 80));
    large.SetPreferredSize(QSize(1000, 700));
    large.FitToScreen();
    EXPECT_EQ(large.size(), QSize(776, 582));
    EXPECT_EQ(large.maximumSize(), QSize(776, 582));
}

TEST(IVexaDialogWidget, WithoutPreferenceTheSizeHintDecides)
{
    BlockDialog dialog(QSize(240, 130));
    dialog.FitToScreen();
    EXPECT_EQ(dialog.minimumSize(), dialog.sizeHint());
    EXPECT_EQ(dialog.size(), dialog.sizeHint());
    EXPECT_EQ(dialog.size(), QSize(240, 130));

    // A content larger than the preference still fits: never below the hint.
    BlockDialog crowded(QSize(500, 300));
    crowded.SetPreferredSize(QSize(200, 100));
    crowded.FitToScreen();
    EXPECT_GE(crowded.width(), crowded.sizeHint().width());
    EXPECT_GE(crowded.height(), crowded.sizeHint().height());
    EXPECT_EQ(crowded.size(), QSize(500, 300));
}

TEST(VexaDialog, EveryShowFitsAndCentres)
{
    BlockDialog dialog(QSize(400, 300));
    dialog.show();
    EXPECT_EQ(dialog.showCalls, 1);
    EXPECT_EQ(dialog.fitCalls, 1);
    EXPECT_EQ(dialog.size(), QSize(400, 300));
    EXPECT_EQ(dialog.pos(), QPoint(200, 150));

    // Shown again after the content grew: fitted and centred anew.
    dialog.hide();
    dialog.block->setMinimumSize(600, 200);
    dialog.show();
    EXPECT_EQ(dialog.showCalls, 2);
    EXPECT_EQ(dialog.fitCalls, 2);
    EXPECT_EQ(dialog.size(), QSize(600, 200));
    EXPECT_EQ(dialog.pos(), QPoint(100, 200));
}

TEST(VexaDialog, CentringNeverGoesAboveOrLeftOfZero)
{
    BlockDialog wide(QSize(1000, 100));
    wide.FitToScreen();
    wide.CenterOnScreen();
    EXPECT_EQ(wide.pos(), QPoint(0, 250));
}

TEST(VexaDialog, KeepOnScreenCentresVerticallyOnly)
{
    BlockDialog dialog(QSize(400, 300));
    dialog.FitToScreen();
    dialog.move(37, 5);
    dialog.KeepOnScreen();
    EXPECT_EQ(dialog.pos(), QPoint(37, 150));
}

TEST(VexaDialog, AsyncRequestsFromTheGuiThreadActAtOnce)
{
    BlockDialog dialog(QSize(50, 50));
    dialog.SetVisibleAsync(true);
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_TRUE(dialog.isVisible());
    dialog.SetEnabledAsync(false);
    EXPECT_FALSE(dialog.IsEnabled());
    dialog.SetVisibleAsync(false);
    EXPECT_FALSE(dialog.IsVisible());
}

TEST(VexaDialog, AsyncRequestsFromAWorkerAreCarriedOutOnTheGuiThread)
{
    BlockDialog dialog(QSize(50, 50));
    std::thread worker([&dialog] {
        dialog.SetVisibleAsync(true);
        dialog.SetEnabledAsync(false);
    });
    worker.join();
    // Nothing happened on the worker: the requests wait in the queue.
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(dialog.IsEnabled());
    QApplication::processEvents();
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_FALSE(dialog.IsEnabled());
    EXPECT_EQ(dialog.showCalls, 1);
}

} // namespace
