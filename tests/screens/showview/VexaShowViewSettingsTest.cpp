// The player's tool bar: what a zoom click asks for, what only the
// viewer's zoom report changes, and the shared button width in two
// languages.
#include "screens/showview/VexaShowViewSettings.h"

#include "Sources/Utils/Translator/Translator.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ToolBar : public ::testing::Test
{
protected:
    void TearDown() override { Translator::Instance()->SetLanguage(QStringLiteral("en")); }

    // The click is queued to the zoom slot; the event loop delivers it.
    void ClickZoom()
    {
        bar.Form().btnZoomIn->click();
        QCoreApplication::processEvents();
    }

    std::vector<int> Widths() const
    {
        return {bar.Form().btnSetStartFrame->width(), bar.Form().btnReset->width(), bar.Form().btnZoomIn->width()};
    }

    VexaShowViewSettings bar;
};

TEST_F(ToolBar, AZoomClickAsksAndOnlyTheViewersReportChangesTheButton)
{
    QSignalSpy zoomIn(&bar, &VexaShowViewSettings::SignalZoomIn);
    QSignalSpy zoomOut(&bar, &VexaShowViewSettings::SignalZoomOut);
    const QImage inIcon = bar.Form().btnZoomIn->icon().pixmap(27, 20).toImage();

    ClickZoom();
    EXPECT_EQ(zoomIn.count(), 1);
    EXPECT_EQ(zoomOut.count(), 0);
    EXPECT_EQ(bar.Form().btnZoomIn->text(), QStringLiteral("Zoom In")) << "no report yet";
    EXPECT_TRUE(bar.Form().btnReset->isEnabled());
    EXPECT_TRUE(bar.Form().btnZoomIn->isEnabled());

    bar.SetZoomed(true);
    EXPECT_EQ(bar.Form().btnZoomIn->text(), QStringLiteral("Zoom Out"));
    EXPECT_NE(bar.Form().btnZoomIn->icon().pixmap(27, 20).toImage(), inIcon);
    EXPECT_FALSE(bar.Form().btnReset->isEnabled());

    ClickZoom();
    EXPECT_EQ(zoomIn.count(), 1) << "zoomed: the click zooms out";
    EXPECT_EQ(zoomOut.count(), 1);
    EXPECT_EQ(bar.Form().btnZoomIn->text(), QStringLiteral("Zoom Out"));

    bar.SetZoomed(false);
    EXPECT_EQ(bar.Form().btnZoomIn->text(), QStringLiteral("Zoom In"));
    EXPECT_EQ(bar.Form().btnZoomIn->icon().pixmap(27, 20).toImage(), inIcon);
    EXPECT_TRUE(bar.Form().btnReset->isEnabled());
}

TEST_F(ToolBar, ResetAndStartFrameClicksAreSignalled)
{
    QSignalSpy reset(&bar, &VexaShowViewSettings::SignalResetView);
    QSignalSpy start(&bar, &VexaShowViewSettings::SignalSetStartFrame);
    bar.Form().btnReset->click();
    bar.Form().btnSetStartFrame->click();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(start.count(), 1);
}

TEST_F(ToolBar, TheButtonsShareTheWidestWidthInEitherLanguageAndKeepZoomOut)
{
    bar.show();
    QCoreApplication::processEvents();
    std::vector<int> widths = Widths();
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_EQ(widths[1], widths[2]);
    EXPECT_EQ(bar.Form().btnSetStartFrame->minimumWidth(), bar.Form().btnSetStartFrame->maximumWidth());

    bar.SetZoomed(true);
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    bar.Retranslate();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.Form().btnZoomIn->text(), QStringLiteral("Уменьшить"));
    EXPECT_EQ(bar.Form().btnSetStartFrame->text(), QStringLiteral("Задать начальный кадр"));
    EXPECT_FALSE(bar.Form().btnReset->isEnabled());
    widths = Widths();
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_EQ(widths[1], widths[2]);
    // The widest translated text sets the width: none is cut.
    for (QPushButton* button : {bar.Form().btnSetStartFrame, bar.Form().btnReset, bar.Form().btnZoomIn}) {
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        EXPECT_LE(button->sizeHint().width(), widths[0]) << button->text().toStdString();
    }
}

} // namespace
