/*
 * Checks the help window: its column layout, the about window it opens, and the URLs it hands out
 * for the guides. Clicks on the form drive it, while a dialog script answers the about window and
 * a recorder catches the URLs; both must be in place before the click they serve.
 */
#include "screens/settings/help/VexaHelp.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "screens/settings/help/VexaAbout.h"
#include "tests/Sources/Utils/WebLinks/UrlRecorder.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

using screentest::DialogScript;

// Whatever the texts' lengths, the buttons form one column and the labels
// another.
TEST(VexaHelp, ButtonsShareOneWidthAndLabelsAnother)
{
    VexaHelp help(nullptr);
    const HelpForm& ui = help.Form();
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Help"));
    const int button = ui.btnAcknowledgments->minimumWidth();
    // Wider than the About button's own text needs, so the shared width cannot simply be that
    // button's natural one.
    EXPECT_GT(button, ui.btnAbout->sizeHint().width());
    for (QWidget* widget : {ui.btnAbout, ui.btnManual, ui.btnAcknowledgments}) {
        // Minimum and maximum both equal to the shared value means a fixed width that the layout
        // can neither stretch nor shrink.
        EXPECT_EQ(widget->minimumWidth(), button);
        EXPECT_EQ(widget->maximumWidth(), button);
    }
    const int label = ui.lblAcknowledgments->minimumWidth();
    for (QWidget* widget : {ui.lblAbout, ui.lblManual, ui.lblAcknowledgments})
        EXPECT_EQ(widget->maximumWidth(), label);
}

TEST(VexaHelp, TheAboutWindowShowsTheVersionAndOpensLinksOutside)
{
    VexaHelp help(nullptr);
    QString text;
    bool external = false;
    // The step runs while the click on btnAbout is still in progress, so the captured locals are
    // alive. It copies out what it reads, because the checks come after the window was closed.
    DialogScript about("VexaAbout", {[&](QWidget* dialog) {
                           auto* window = static_cast<VexaAbout*>(dialog);
                           text = window->Form().textBrowser->toPlainText();
                           external = window->Form().textBrowser->openExternalLinks();
                           window->Form().btnOk->click();
                       }});
    help.Form().btnAbout->click();
    EXPECT_EQ(about.StepsRun(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("v[1.2.0]"))) << text.toStdString();
    EXPECT_TRUE(external);
}

// The acknowledgements' file name holds blanks; the URL must still name the
// file, with three slashes and not four.
TEST(VexaHelp, TheGuidesOpenAsLocalFiles)
{
    velmoratest::ScopedUrlRecorder urls;
    VexaHelp help(nullptr);
    help.Form().btnManual->click();
    help.Form().btnAcknowledgments->click();
    VexaHelp::OpenGuide(QStringLiteral("/opt/Revidovuz Studio/Resources/Guides/guide.pdf"));
    // Asserted rather than expected, since the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(urls.Urls().size(), 3);
    EXPECT_EQ(urls.Urls()[0].toLocalFile(), DataPaths::UserGuide());
    EXPECT_EQ(urls.Urls()[1].toLocalFile(), DataPaths::Acknowledgements());
    // Fully encoded, a blank appears as %20, which the toLocalFile() checks above cannot show
    // because they decode it again.
    EXPECT_EQ(urls.Urls()[2].toString(QUrl::FullyEncoded),
              QStringLiteral("file:///opt/Revidovuz%20Studio/Resources/Guides/guide.pdf"));
}

} // namespace
