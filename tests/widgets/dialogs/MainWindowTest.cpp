#include "widgets/dialogs/IVexaMainWindow.h"

#include "tests/widgets/support/WidgetTestSupport.h"
#include "widgets/style/StyleSheets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the order of the hooks and what the style sheet held when the
// scaling hook ran.
class RecordingWindow : public IVexaMainWindow
{
public:
    RecordingWindow()
    {
        auto* central = new QWidget(this);
        layout = new QVBoxLayout(central);
        nested = new QWidget(central);
        nestedLayout = new QVBoxLayout(nested);
        nestedLayout->addWidget(new QPushButton(QStringLiteral("Scan"), nested));
        layout->addWidget(nested);
        setCentralWidget(central);
        setStyleSheet(QStringLiteral("QMainWindow{}"));
    }
    void ShowEvent(QShowEvent*) override { calls.push_back("ShowEvent"); }
    void ApplyScaling() override
    {
        calls.push_back("ApplyScaling");
        sheetAtScaling = styleSheet();
    }
    void AfterShow() override { calls.push_back("AfterShow"); }

    std::vector<std::string> calls;
    QString sheetAtScaling;
    QVBoxLayout* layout = nullptr;
    QWidget* nested = nullptr;
    QVBoxLayout* nestedLayout = nullptr;
};

// Layout metrics of a different style, to see which margins were made
// explicit.
class WideMarginStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_LayoutLeftMargin:
        case PM_LayoutTopMargin:
        case PM_LayoutRightMargin:
        case PM_LayoutBottomMargin:
            return 33;
        case PM_LayoutVerticalSpacing:
            return 21;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

void WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(IVexaMainWindow, StartsMaximised)
{
    RecordingWindow window;
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
}

TEST(IVexaMainWindow, OneScalingPassShortlyAfterTheFirstShowOnly)
{
    RecordingWindow window;
    window.show();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"ShowEvent"}));
    WaitFor([&window] { return window.calls.size() >= 3; }, 5000);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"ShowEvent", "ApplyScaling", "AfterShow"}));

    window.hide();
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"ShowEvent", "ApplyScaling", "AfterShow", "ShowEvent"}));
}

TEST(ApplyMainWindowScaling, ExtendsTheStyleSheetAfterTheScalingHook)
{
    RecordingWindow window;
    ApplyMainWindowScaling(&window);
    EXPECT_EQ(window.sheetAtScaling, QStringLiteral("QMainWindow{}"));
    EXPECT_EQ(window.styleSheet(), QStringLiteral("QMainWindow{}") + NormalFontSizeStyleSheet() +
                                       QStringLiteral("QToolButton {icon-size: 38px;}") + PushButtonStyleSheet(true));
    ApplyMainWindowScaling(nullptr);
}

TEST(ApplyMainWindowScaling, StyleMarginsBecomeExplicitOnEveryLayout)
{
    RecordingWindow window;
    QWidget untouched;
    auto* untouchedLayout = new QVBoxLayout(&untouched);
    const QMargins before = window.nestedLayout->contentsMargins();
    const int spacingBefore = window.layout->spacing();
    ASSERT_NE(before.left(), 33);

    ApplyMainWindowScaling(&window);
    WideMarginStyle style;
    window.nested->setStyle(&style);
    window.centralWidget()->setStyle(&style);
    untouched.setStyle(&style);

    EXPECT_EQ(window.nestedLayout->contentsMargins(), before);
    EXPECT_EQ(window.layout->spacing(), spacingBefore);
    EXPECT_EQ(untouchedLayout->contentsMargins(), QMargins(33, 33, 33, 33));
    EXPECT_EQ(untouchedLayout->spacing(), 21);
    window.nested->setStyle(nullptr);
    window.centralWidget()->setStyle(nullptr);
    untouched.setStyle(nullptr);
}

} // namespace
