#include "widgets/dialogs/DialogFlags.h"
#include "widgets/dialogs/IVexaDialogScrollArea.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A scroll-area dialog whose scrolled page has the given minimum size.
class PageDialog : public IVexaDialogScrollArea
{
public:
    explicit PageDialog(QSize pageSize)
        : IVexaDialogScrollArea(nullptr, DefaultDialogFlags)
    {
        setWindowTitle(QStringLiteral("Account"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        area = new QScrollArea(this);
        area->setFrameShape(QFrame::NoFrame);
        page = new QWidget;
        page->setMinimumSize(pageSize);
        label = new QLabel(QStringLiteral("page"), page);
        area->setWidget(page);
        layout->addWidget(area);
    }
    void ApplyStyle() override { ++styleCalls; }

    QScrollArea* area = nullptr;
    QWidget* page = nullptr;
    QLabel* label = nullptr;
    int styleCalls = 0;
};

TEST(IVexaDialogScrollArea, SetScrollAreaStylesButKeepsTheTitle)
{
    PageDialog dialog(QSize(300, 200));
    dialog.label->setAttribute(Qt::WA_MacShowFocusRect, true);
    dialog.SetScrollArea(dialog.area);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Account"));
    EXPECT_EQ(dialog.styleCalls, 1);
    EXPECT_EQ(dialog.Content(), dialog.page);
    EXPECT_EQ(dialog.ScrollArea(), dialog.area);
    EXPECT_TRUE(dialog.area->widgetResizable());
    EXPECT_FALSE(dialog.label->testAttribute(Qt::WA_MacShowFocusRect));

    dialog.SetDefaultTitle();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Account"));
}

TEST(IVexaDialogScrollArea, NullAreaIsOnlyStoredAndSkipsTheFit)
{
    PageDialog dialog(QSize(300, 200));
    dialog.SetScrollArea(nullptr);
    EXPECT_EQ(dialog.styleCalls, 0);
    EXPECT_EQ(dialog.Content(), nullptr);
    dialog.FitWidth();
    dialog.FitHeight();
    dialog.FitToScreen();
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// The dialog grows in 5-pixel steps from the page's height until the
// vertical scroll bar goes away.
TEST(IVexaDialogScrollArea, SmallPageIsShownWhole)
{
    PageDialog dialog(QSize(320, 240));
    dialog.SetScrollArea(dialog.area);
    dialog.show();
    EXPECT_EQ(dialog.width(), 320);
    EXPECT_GE(dialog.height(), 240);
    EXPECT_LE(dialog.height(), 250);
    EXPECT_EQ((dialog.height() - 240) % 5, 0);
    EXPECT_EQ(dialog.maximumSize(), dialog.minimumSize());
    EXPECT_FALSE(dialog.area->verticalScrollBar()->isVisible());
    EXPECT_EQ(dialog.pos(), QPoint(240, (600 - dialog.height()) / 2));
}

// The page is 2000 pixels high on a 600-pixel screen: the dialog stops at
// 97 % of the screen (582) and the page scrolls.
TEST(IVexaDialogScrollArea, TallPageStopsAtTheScreenLimitAndScrolls)
{
    PageDialog dialog(QSize(320, 2000));
    dialog.SetScrollArea(dialog.area);
    dialog.show();
    EXPECT_EQ(dialog.height(), 582);
    EXPECT_EQ(dialog.maximumHeight(), 582);
    EXPECT_EQ(dialog.y(), 9);
    EXPECT_TRUE(dialog.area->verticalScrollBar()->isVisible());
}

// The view stops at 97 % of the screen's width (776); while both bars show,
// the dialog is widened by the vertical bar so it does not cover the page.
TEST(IVexaDialogScrollArea, WidePageStopsAtTheScreenLimit)
{
    PageDialog dialog(QSize(2000, 100));
    dialog.SetScrollArea(dialog.area);
    dialog.show();
    EXPECT_EQ(dialog.area->viewport()->width(), 776);
    EXPECT_EQ(dialog.width(), 776 + dialog.area->verticalScrollBar()->sizeHint().width());
    EXPECT_EQ(dialog.x(), (800 - dialog.width()) / 2);
    EXPECT_TRUE(dialog.area->horizontalScrollBar()->isVisible());
}

} // namespace
