// The player's tool bar: what a zoom click asks for, what only the
// viewer's zoom report changes, the shared button width in two languages,
// and every button's whole text in both editions' catalogues in the room
// the player leaves it.
#include "screens/showview/VexaShowViewSettings.h"

#include "Sources/Utils/Translator/Translator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Each test gets a bar of its own, so zoom state never carries from one test to the next. The
// language does, because it sits in the shared Translator instance.
class ToolBar : public ::testing::Test
{
protected:
    // Puts English back after the width test has switched to Russian. The zoom test compares
    // English texts and would fail if it ran after a leftover switch.
    void TearDown() override { Translator::Instance()->SetLanguage(QStringLiteral("en")); }

    // The click is queued to the zoom slot; the event loop delivers it.
    void ClickZoom()
    {
        bar.Form().btnZoomIn->click();
        QCoreApplication::processEvents();
    }

    // Order matters to the callers: index 0 is the start frame button, 1 is reset and 2 is zoom.
    // The values are real only once the bar has been shown and laid out.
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
    // Icons are compared as rendered images, since QIcon has no comparison of its own. The later
    // renderings use the same 27 x 20 size, or they would differ for that reason alone.
    const QImage inIcon = bar.Form().btnZoomIn->icon().pixmap(27, 20).toImage();

    // No SetZoomed call has been made yet, so a button that flipped itself on the click would be
    // caught by the text check below.
    ClickZoom();
    EXPECT_EQ(zoomIn.count(), 1);
    EXPECT_EQ(zoomOut.count(), 0);
    EXPECT_EQ(bar.Form().btnZoomIn->text(), QStringLiteral("Zoom In")) << "no report yet";
    EXPECT_TRUE(bar.Form().btnReset->isEnabled());
    EXPECT_TRUE(bar.Form().btnZoomIn->isEnabled());

    bar.SetZoomed(true);
    EXPECT_EQ(bar.Form().btnZoomIn->text(), QStringLiteral("Zoom Out"));
    EXPECT_NE(bar.Form().btnZoomIn->icon().pixmap(27, 20).toImage(), inIcon);
    // Reset is unavailable while zoomed and comes back with the report of false at the end of the
    // test.
    EXPECT_FALSE(bar.Form().btnReset->isEnabled());

    // The same button now has to emit the other signal. The spies keep counting over the whole
    // test, so zoomIn staying at 1 shows that this click added nothing to it.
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
    // Unlike ClickZoom, this test never runs the event loop, so both signals must be emitted
    // within click() itself.
    QSignalSpy reset(&bar, &VexaShowViewSettings::SignalResetView);
    QSignalSpy start(&bar, &VexaShowViewSettings::SignalSetStartFrame);
    bar.Form().btnReset->click();
    bar.Form().btnSetStartFrame->click();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(start.count(), 1);
}

TEST_F(ToolBar, TheButtonsShareTheWidestWidthInEitherLanguageAndKeepZoomOut)
{
    // Layouts settle on show. Without the show and the event pass, the widths would be those from
    // before the layout ran.
    bar.show();
    QCoreApplication::processEvents();
    std::vector<int> widths = Widths();
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_EQ(widths[1], widths[2]);
    // Equal minimum and maximum widths mean that the width is fixed and not a chance result of the
    // layout.
    EXPECT_EQ(bar.Form().btnSetStartFrame->minimumWidth(), bar.Form().btnSetStartFrame->maximumWidth());

    // Zoomed is set before the language changes, so Retranslate has to choose the zoom-out text
    // and leave reset disabled. A version that always wrote the default text would show the
    // zoom-in one here.
    bar.SetZoomed(true);
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    bar.Retranslate();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.Form().btnZoomIn->text(), QStringLiteral("Уменьшить"));
    EXPECT_EQ(bar.Form().btnSetStartFrame->text(), QStringLiteral("Задать начальный кадр"));
    EXPECT_FALSE(bar.Form().btnReset->isEnabled());
    // Read again because the longer Russian texts may have changed the shared width.
    widths = Widths();
    EXPECT_EQ(widths[0], widths[1]);
    EXPECT_EQ(widths[1], widths[2]);
    // The widest translated text sets the width: none is cut.
    for (QPushButton* button : {bar.Form().btnSetStartFrame, bar.Form().btnReset, bar.Form().btnZoomIn}) {
        // widths[0] was stored before the limits are lifted, so each button's own wish is measured
        // against the width the layout really gave.
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        EXPECT_LE(button->sizeHint().width(), widths[0]) << button->text().toStdString();
    }
}

// Where the push button's style draws its icon and text, and how wide the
// two are side by side (the icon, a 4-pixel gap, the text).
struct ButtonFit
{
    int contentWidth;
    int neededWidth;
};

// Compares two widths: what the style leaves inside the button's frame and what the icon and text
// take. With an icon size 27 wide and a text 80 wide, the needed width is 27 + 4 + 80 = 111, so a
// contents rectangle of 110 would count as cut.
ButtonFit FitOf(const QPushButton& button)
{
    QStyleOptionButton option;
    // Copies the button's current rectangle, state and font metrics, so the button must already be
    // laid out when this is called.
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // A button without an icon needs neither the icon's width nor the gap.
    const int icon = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    return {contents.width(), icon + QFontMetrics(button.font()).horizontalAdvance(button.text())};
}

// Runs 2 catalogues x 2 zoom states x 3 rooms, which makes 12 bars. Each has a new host, so no
// layout result is reused.
TEST(ToolBarTexts, EveryButtonShowsItsWholeTextInBothEditionsInThePlayersRoom)
{
    // The width left to the bar under the player's picture: a full-HD
    // screen, a 1280 x 720 one (the logo beside the bar) and a narrow one.
    const int rooms[] = {1300, 631, 560};
    for (const char* catalogue : {"en", "ru"}) {
        QTranslator translator;
        // An unloaded catalogue would leave the source texts in place and the widths would be
        // measured on the wrong language, so the test stops here.
        ASSERT_TRUE(translator.load(QLatin1String(catalogue), QStringLiteral(VELMORA_TEST_CATALOGUE_DIR))) << catalogue;
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
        for (bool zoomed : {false, true}) {
            for (int room : rooms) {
                QWidget host;
                auto* row = new QHBoxLayout(&host);
                // No margins, so the bar gets the whole room and not the room less the style's
                // default borders.
                row->setContentsMargins(0, 0, 0, 0);
                auto* bar = new VexaShowViewSettings(&host);
                row->addWidget(bar);
                // Fixed before the show: otherwise the layout could widen the window to suit the
                // buttons and hide a text that does not fit.
                host.setFixedWidth(room);
                bar->SetZoomed(zoomed);
                bar->Retranslate();
                host.show();
                QCoreApplication::processEvents();
                const VexaShowViewSettingsForm& ui = bar->Form();
                const QPushButton* buttons[] = {ui.btnSetStartFrame, ui.btnReset, ui.btnZoomIn};
                for (const QPushButton* button : buttons) {
                    const ButtonFit fit = FitOf(*button);
                    EXPECT_LE(fit.neededWidth, fit.contentWidth)
                        << catalogue << ", room " << room << ", zoomed " << zoomed << ": \""
                        << button->text().toStdString() << "\" is cut";
                    // A button's geometry is in its parent's coordinates, so this comparison
                    // relies on the buttons being direct children of the bar.
                    EXPECT_TRUE(bar->rect().contains(button->geometry())) << catalogue << ", room " << room;
                }
                // QRect::right() is left + width - 1. A button at 0 with width 100 ends at 99, so
                // a neighbour starting at 100 passes.
                EXPECT_LE(buttons[0]->geometry().right(), buttons[1]->geometry().left()) << catalogue << ", " << room;
                EXPECT_LE(buttons[1]->geometry().right(), buttons[2]->geometry().left()) << catalogue << ", " << room;
                // The narrower rooms and the zoomed state are held only to whole texts and no
                // overlap, not to equal widths.
                if (room == rooms[0] && !zoomed) {
                    // Where the room allows, the three share one width.
                    EXPECT_EQ(buttons[0]->width(), buttons[1]->width()) << catalogue;
                    EXPECT_EQ(buttons[1]->width(), buttons[2]->width()) << catalogue;
                }
                // Keeps a picture for a person to look at, such as toolbar-en-631.png or
                // toolbar-en-631-zoomed.png. The result of the save is not part of the test.
                if (room == 631)
                    host.grab().save(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/toolbar-%1-%2%3.png")
                                         .arg(QLatin1String(catalogue))
                                         .arg(room)
                                         .arg(zoomed ? QStringLiteral("-zoomed") : QString()));
            }
        }
        // Removed before the next round installs its catalogue, so one language's texts never back
        // up the other's.
        QCoreApplication::removeTranslator(&translator);
    }
}

} // namespace
