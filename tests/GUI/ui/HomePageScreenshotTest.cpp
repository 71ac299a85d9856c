#include "GUI/ui/RevidovuzClass.h"
#include "tests/widgets/support/ChildTest.h"

#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QGroupBox>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

int Count(const QImage& image, const std::function<bool(QColor)>& wanted)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (wanted(image.pixelColor(x, y)))
                ++count;
    return count;
}

bool Near(QColor c, int r, int g, int b, int tolerance = 12)
{
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance
           && std::abs(c.blue() - b) <= tolerance;
}

// What the X screen shows of a widget.
QImage FromScreen(QWidget* widget)
{
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool Blue(QColor c) { return Near(c, 22, 113, 184); }
bool LockedGrey(QColor c) { return Near(c, 128, 128, 128, 6); }
bool Dark(QColor c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }

} // namespace

TEST(HomePageScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("HomePageOnX.*")));
}

TEST(HomePageOnX, LogoRulesPanelsAndLockedIcons)
{
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of HomePageScreenshot.OnAnXServer";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QMainWindow window;
    RevidovuzClass form;
    form.setupUi(&window);
    // As the running window does: the side columns and the camera strip are
    // hidden at start, and the logo goes into the home page.
    form.leftScroll->hide();
    form.rightScroll->hide();
    form.frame_SettingsDevice->hide();
    form.groupInfoBox->hide();
    const QPixmap logo(QStringLiteral(":/logo/logo_black_png"));
    ASSERT_FALSE(logo.isNull());
    form.mainIcon->setAlignment(Qt::AlignCenter);
    form.mainIcon->setPixmap(logo.scaledToHeight(80, Qt::SmoothTransformation));
    window.resize(1400, 1000);
    window.move(0, 0);
    QCursor::setPos(1900, 1070);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);

    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    const QImage page = FromScreen(form.pagePreview);
    EXPECT_TRUE(page.save(folder + QStringLiteral("/home_page.png")));
    EXPECT_EQ(page.pixelColor(2, 2), QColor(255, 255, 255)) << "white page";

    EXPECT_GT(Count(FromScreen(form.mainIcon), Dark), 50) << "the logo";
    for (QFrame* rule : {form.frame_5, form.frame_6})
        EXPECT_GT(Count(FromScreen(rule), Blue), rule->width()) << "a blue rule";
    EXPECT_GT(Count(FromScreen(form.title), Dark), 30) << "the title";

    for (QToolButton* button : {form.btn3dView, form.btn3dModel, form.btn3dLook}) {
        const QImage icon = FromScreen(button);
        EXPECT_GT(Count(icon, Blue), 1000) << button->objectName().toStdString();
        EXPECT_EQ(Count(icon, LockedGrey), 0) << button->objectName().toStdString();
    }
    // The titles are bold: their strokes are wider than those of the same
    // text set in the regular weight.
    for (QPushButton* title : {form.pushBtn3dView, form.pushBtn3dModel, form.pushBtn3dLook}) {
        const int bold = Count(FromScreen(title), Dark);
        QPushButton regular(title->text());
        regular.setStyleSheet(QStringLiteral("QWidget{text-align: left; padding: 0em; color: black;}"));
        regular.setFlat(true);
        const int plain = Count(regular.grab().toImage(), Dark);
        EXPECT_GT(bold, plain) << title->objectName().toStdString();
    }

    for (QFrame* panel : {form.frame3dview, form.frame3dmodel, form.frame3dlook})
        panel->setEnabled(false);
    QTest::qWait(100);
    EXPECT_TRUE(FromScreen(form.pagePreview).save(folder + QStringLiteral("/home_page_disabled.png")));
    for (QToolButton* button : {form.btn3dView, form.btn3dModel, form.btn3dLook}) {
        const QImage icon = FromScreen(button);
        EXPECT_GT(Count(icon, LockedGrey), 1000) << button->objectName().toStdString();
        EXPECT_EQ(Count(icon, Blue), 0) << button->objectName().toStdString();
    }
    const QImage hint = FromScreen(form.pushBtn3dViewHint);
    EXPECT_EQ(Count(hint, Dark), 0) << "grey texts on a disabled panel";
    EXPECT_GT(Count(hint, [](QColor c) { return Near(c, 182, 182, 182, 30); }), 30);
}
