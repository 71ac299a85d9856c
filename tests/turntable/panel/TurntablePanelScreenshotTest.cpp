/*
 * Draws the turntable panel over a dark host widget, grabs the host as one image and judges it by
 * counting pixels. The drawing test skips itself unless it runs as the child process on an X
 * server. The parent macro finds it by its full name as a string, so the two must be renamed
 * together.
 */
#include "tests/Sources/Device/Dialogs/ScreenshotSupport.h"
#include "tests/turntable/panel/PanelStation.h"
#include "turntable/panel/TurntablePresenter.h"
#include "turntable/panel/TurntableView.h"

#include <QPalette>
#include <QPushButton>

namespace {

DEVICE_SCREENSHOT_PARENT(TurntablePanelScreenshot, "TurntablePanelScreenshot.PanelOverAHostOnX")

TEST(TurntablePanelScreenshot, PanelOverAHostOnX)
{
    if (!devicescreenshots::IsXChild())
        GTEST_SKIP() << "runs as the child of TurntablePanelScreenshot.OnAnXServer";
    panelstation::LoadDefaults();
    QWidget host;
    host.resize(800, 600);
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, QColor(40, 40, 40));
    host.setPalette(palette);
    auto presenter = MakeTurntablePresenter(&host);
    // Shown directly, because SetActive leaves the panel hidden while no table is connected.
    presenter->SetViewVisible(true);
    presenter->View()->move(40, 40);
    host.show();
    const QImage shot = devicescreenshots::Grab(&host);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(devicescreenshots::Save(shot, QStringLiteral("turntable_panel.png")));

    // The white panel of at least its minimum size over the dark host, with
    // the black start button on it and the host still showing around it.
    const QRect panel(presenter->View()->geometry());
    EXPECT_GE(panel.width(), 378);
    EXPECT_GE(panel.height(), 282);
    const QImage inside = shot.copy(panel);
    const int white = devicescreenshots::Count(inside, [](QColor c) { return devicescreenshots::Near(c, 255, 255, 255); });
    // At the minimum size of 378 by 282 this asks for more than 53298 near-white pixels.
    EXPECT_GT(white, inside.width() * inside.height() / 2);
    const QRect button(presenter->View()->Form().startStopBtn->mapTo(&host, QPoint(0, 0)),
                       presenter->View()->Form().startStopBtn->size());
    const QImage buttonShot = shot.copy(button);
    EXPECT_GT(devicescreenshots::Count(buttonShot, devicescreenshots::Dark), buttonShot.width() * buttonShot.height() / 3);
    // With its corner at (40, 40), the panel would have to exceed 660 by 510 to cover this pixel.
    EXPECT_TRUE(devicescreenshots::Near(shot.pixelColor(700, 550), 40, 40, 40));
}

} // namespace
