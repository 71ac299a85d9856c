/*
 * Drives the five tutorials, view ids 19 to 23, through real mode switches and checks their
 * paging, texts, pictures, layout and painting. The fixture starts each test in mode 16 with the
 * tutorial closed. Open() then sets the device list and switches to an id, which loads that
 * tutorial's pages into one dialog shared by the five ids. Tests click the form's buttons and read
 * the result from the page accessors, the form's labels or the current mode id. The device has to
 * be set before the switch, because the page set is chosen on opening.
 */
#include "tests/Sources/Device/Dialogs/StandInIntelCamera.h"
#include "tests/screens/support/ChooserScreenshot.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Languages/LanguageManager.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/tutorial/VexaDSLRTutorial.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include <memory>

namespace {

using modetest::ProgramModesTest;

class Tutorial : public ProgramModesTest
{
protected:
    // Runs once before the first test of the suite, so the defaults are in place when SetUp makes
    // the first mode switch.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }

    void SetUp() override
    {
        // The base comes first because the window used below belongs to it.
        ProgramModesTest::SetUp();
        RecDeviceManager::Instance().ClearDevices();
        // A fixed size and a shown window matter to the later checks: isVisible() is true only
        // while the ancestors are shown too, and pixmap widths are compared with the frame's.
        window->resize(1280, 800);
        window->show();
        SwitchViewMode(16);
        ASSERT_EQ(GetCurrentViewModeId(), 16);
        Open(20); // made on first use
        // The screen is fetched under id 19 although 20 was opened: the ids share one dialog, so
        // this pointer serves whichever tutorial a test opens.
        screen = ModeAs<TutorialMode>(19)->GetScreen();
        ASSERT_NE(screen, nullptr);
        // Leaving closes the tutorial again, so a test begins with no pages loaded.
        SwitchViewMode(16);
    }

    void TearDown() override
    {
        // The device manager is a singleton that outlives the test, so a camera added here would
        // otherwise be seen by the next one.
        RecDeviceManager::Instance().ClearDevices();
        ProgramModesTest::TearDown();
    }

    // The home page selects the simulated camera; the tutorial sees only
    // the fixture's device (none by default).
    void Open(int viewId)
    {
        // Cleared right before the switch, since a visit to mode 16 may have put the simulated
        // camera back.
        RecDeviceManager::Instance().ClearDevices();
        if (depth) {
            ASSERT_TRUE(RecDeviceManager::Instance().AddDevice(depth));
        }
        SwitchViewMode(viewId);
        ASSERT_EQ(GetCurrentViewModeId(), viewId);
        QCoreApplication::processEvents();
    }

    // As the framework does after the page has its size.
    void Relayout()
    {
        // The first pass delivers pending layout events so that Resize() reads final sizes; the
        // second lets the labels settle on what it set.
        QCoreApplication::processEvents();
        screen->Resize();
        QCoreApplication::processEvents();
    }

    const VexaTutorialDialogForm& form() const { return screen->Form(); }
    QToolButton* next() const { return form().btnNext; }
    QToolButton* prev() const { return form().btnPrev; }

    // Borrowed from the mode; the fixture does not delete it.
    VexaTutorialDialog* screen = nullptr;
    // Null means no camera. A test sets it before Open(), which hands it to the manager.
    std::shared_ptr<IRecDevice> depth;
};

TEST_F(Tutorial, EachIdLoadsItsPagesAndLeavesToTheModeAfterIt)
{
    const struct
    {
        int viewId;
        int pages;
        const char* firstKey;
        // The mode entered by Next on the last page, so row 19 goes through 8 pages and ends in
        // mode 2.
        int next;
    } table[] = {{19, 8, "turntable_tutorial:step1", 2},
                 {20, 5, "head_scan_tutorial:step1", 1},
                 {21, 6, "body_scan_tutorial:step1", 1},
                 {22, 5, "object_scan_tutorial:step1", 1},
                 {23, 6, "dslr_scan_tutorial:step1", 4}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.viewId);
        // The previous row ended in its follow-up mode, so each row goes back to 16 and enters its
        // tutorial from the same place.
        SwitchViewMode(16);
        Open(row.viewId);
        EXPECT_EQ(screen->PageCount(), row.pages);
        // isHidden() looks at the widget's own flag, whatever its parents' state, so it tells
        // whether the screen itself opened or closed the page.
        EXPECT_FALSE(form().tutorialWidget->isHidden());
        EXPECT_EQ(form().title->text(), TranslatorMessage::Tr(QString::fromLatin1(row.firstKey)));
        EXPECT_FALSE(prev()->isEnabled());
        for (int page = 0; page < row.pages; ++page) {
            // Every page's illustrations are in the resources.
            EXPECT_FALSE(QPixmap(screen->PageImage(page)).isNull()) << screen->PageImage(page).toStdString();
            // A page with one illustration gives an empty path here, which would load as a null
            // pixmap.
            if (!screen->PageSecondImage(page).isEmpty()) {
                EXPECT_FALSE(QPixmap(screen->PageSecondImage(page)).isNull());
            }
        }
        // Counting from 1 gives one click fewer than there are pages: with 8 pages, 7 clicks lead
        // from index 0 to index 7, and the eighth click leaves.
        for (int click = 1; click < row.pages; ++click)
            next()->click();
        EXPECT_EQ(GetCurrentViewModeId(), row.viewId) << "still on the last page";
        next()->click();
        // Handles whatever the last click posted before the mode is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(GetCurrentViewModeId(), row.next);
        // Leaving closed the screen.
        EXPECT_EQ(screen->PageCount(), 0);
        EXPECT_TRUE(form().tutorialWidget->isHidden());
    }
}

TEST_F(Tutorial, TheHeadTutorialPagesForwardAndBack)
{
    Open(20);
    EXPECT_EQ(form().title->text(), TranslatorMessage::Tr(QStringLiteral("head_scan_tutorial:step1")));
    // Four clicks lead from index 0 to 4, which is step5. Three back stop at index 1, so Back is
    // seen enabled on the second page and disabled one click later.
    for (int click = 0; click < 4; ++click)
        next()->click();
    EXPECT_EQ(screen->CurrentIndex(), 4);
    EXPECT_EQ(form().title->text(), TranslatorMessage::Tr(QStringLiteral("head_scan_tutorial:step5")));
    EXPECT_TRUE(prev()->isEnabled());
    for (int click = 0; click < 3; ++click)
        prev()->click();
    EXPECT_EQ(screen->CurrentIndex(), 1);
    EXPECT_TRUE(prev()->isEnabled());
    prev()->click();
    EXPECT_EQ(screen->CurrentIndex(), 0);
    EXPECT_FALSE(prev()->isEnabled()) << "back on the first page";
    EXPECT_EQ(form().title->text(), TranslatorMessage::Tr(QStringLiteral("head_scan_tutorial:step1")));

    // Skip on the first page ends in the same mode as Next on the last one.
    form().btnSkip->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(GetCurrentViewModeId(), 1);
}

TEST_F(Tutorial, TwoIllustrationsStandSideBySideWithTheSecondOnTheLeft)
{
    Open(19);
    // The frame needs its real size before pictures are scaled to it.
    Relayout();
    // Three clicks reach index 3, the turntable's fourth step, which has two pictures.
    for (int click = 0; click < 3; ++click)
        next()->click();
    Relayout();
    ASSERT_EQ(screen->PageSecondImage(3), QStringLiteral(":/Revidovuz/icons/step4_2.png"));
    QLabel* first = form().labelImage1;
    QLabel* second = form().labelImage2;
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_LT(second->geometry().center().x(), first->geometry().center().x());
    ASSERT_FALSE(first->pixmap(Qt::ReturnByValue).isNull());
    ASSERT_FALSE(second->pixmap(Qt::ReturnByValue).isNull());
    // Each fits half of the illustration frame.
    const int half = form().frameImage->width() / 2;
    EXPECT_LE(first->pixmap(Qt::ReturnByValue).width(), half);
    EXPECT_LE(second->pixmap(Qt::ReturnByValue).width(), half);
    EXPECT_GT(first->pixmap(Qt::ReturnByValue).width(), half / 2);

    next()->click();
    EXPECT_TRUE(second->isHidden()) << "one illustration hides the left label";
    ASSERT_FALSE(first->pixmap(Qt::ReturnByValue).isNull());
    // No Relayout() was called after the click, so paging itself has to rescale the picture to the
    // width that the hidden label gave up.
    EXPECT_GT(first->pixmap(Qt::ReturnByValue).width(), half);
    EXPECT_LE(first->pixmap(Qt::ReturnByValue).height(), form().frameImage->height() - 10);
}

TEST_F(Tutorial, OtherIdsLoadNothing)
{
    // With nothing loaded even index 0 is out of range, and the accessors have to answer with
    // empty strings.
    for (int kind : {0, 6, -1}) {
        screen->OpenTutorial(kind, nullptr);
        EXPECT_EQ(screen->PageCount(), 0) << kind;
        EXPECT_TRUE(form().tutorialWidget->isHidden()) << kind;
        EXPECT_TRUE(screen->PageText(0).isEmpty());
        EXPECT_TRUE(screen->PageImage(0).isEmpty());
    }
}

TEST_F(Tutorial, AnR200SelectedGivesTheSevenPageTurntable)
{
    depth = std::make_shared<velmoratest::StandInIntelCamera>(1, "R200");
    Open(19);
    // The manager hands out a weak pointer; locking it shows that the R200 is the selected depth
    // camera before its pages are counted.
    ASSERT_EQ(RecDeviceManager::Instance().GetDepthDevice().lock(), depth);
    EXPECT_EQ(screen->PageCount(), 7);
    EXPECT_EQ(screen->PageImage(1), QStringLiteral(":/Revidovuz/icons/r_step2.png"));
    EXPECT_EQ(screen->PageSecondImage(5), QStringLiteral(":/Revidovuz/icons/step6_2.png"));
    EXPECT_EQ(screen->PageText(6), TranslatorMessage::Tr(QStringLiteral("turntable_tutorial:step7")));
    // Leaving closes the seven pages, so the next Open() is a fresh entry that chooses the set
    // again.
    SwitchViewMode(16);

    // Another Intel model keeps the eight pages.
    depth = std::make_shared<velmoratest::StandInIntelCamera>(2, "SR300");
    Open(19);
    EXPECT_EQ(screen->PageCount(), 8);
}

TEST_F(Tutorial, TheDslrPagesSkipStepFourAndTheAccessorsClampToTheLastPage)
{
    Open(23);
    // Step 4 has no page, so from index 3 on the step number is the index plus 2: index 3 shows
    // step5 and picture 5.
    const char* const keys[] = {"dslr_scan_tutorial:step1", "dslr_scan_tutorial:step2", "dslr_scan_tutorial:step3",
                                "dslr_scan_tutorial:step5", "dslr_scan_tutorial:step6", "dslr_scan_tutorial:step7"};
    for (int page = 0; page < 6; ++page)
        EXPECT_EQ(screen->PageText(page), TranslatorMessage::Tr(QString::fromLatin1(keys[page]))) << page;
    EXPECT_EQ(screen->PageImage(3), QStringLiteral(":/resources/icons/illustration_dslr_scan_5.jpg"));
    // Index 6 is one past the end and gives the page at index 5, as does 100 below.
    EXPECT_EQ(screen->PageImage(6), screen->PageImage(5));
    EXPECT_EQ(screen->PageImage(100), QStringLiteral(":/resources/icons/illustration_dslr_scan_7.jpg"));

    // The DSLR calibration's tutorial: five pages with an illustration only.
    VexaDSLRTutorial dslr(ModeDialogInfo{});
    EXPECT_TRUE(dslr.PageText(0).isEmpty()) << "nothing loaded yet";
    dslr.LoadDslrScanPages();
    EXPECT_EQ(dslr.PageCount(), 5);
    for (int page = 0; page < 5; ++page) {
        EXPECT_TRUE(dslr.PageText(page).isEmpty());
        // File numbers start at 1 while pages start at 0, so index 0 is dslr_tutorial_1.png.
        EXPECT_EQ(dslr.PageImage(page), QStringLiteral(":/resources/icons/dslr_tutorial_%1.png").arg(page + 1));
        EXPECT_FALSE(QPixmap(dslr.PageImage(page)).isNull());
        EXPECT_TRUE(dslr.PageSecondImage(page).isEmpty());
    }
    EXPECT_EQ(dslr.PageImage(9), QStringLiteral(":/resources/icons/dslr_tutorial_5.png"));
}

TEST_F(Tutorial, ALanguageChangeShowsTheFormTitleUntilTheNextPage)
{
    Open(21);
    next()->click();
    const QString loaded = screen->PageText(1);
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once, so the title can be read without running the event loop.
    QCoreApplication::sendEvent(screen, &change);
    EXPECT_EQ(form().title->text(), QStringLiteral("Title"));
    EXPECT_EQ(form().btnNext->text(), QStringLiteral("Next"));
    EXPECT_EQ(screen->PageText(1), loaded) << "loaded pages keep their language";
    // Paging writes the stored text of index 2 over the form's own title.
    next()->click();
    EXPECT_EQ(form().title->text(), screen->PageText(2));
}

TEST_F(Tutorial, ScreenshotsShowTheStepTextAndTheIllustrations)
{
    const struct
    {
        int viewId;
        const char* name;
        int nexts; // a page with two illustrations where the tutorial has one
        const char* key;
    } table[] = {{19, "tutorial-turntable", 3, "turntable_tutorial:step4"},
                 {20, "tutorial-head", 0, "head_scan_tutorial:step1"},
                 {21, "tutorial-body", 0, "body_scan_tutorial:step1"},
                 {22, "tutorial-object", 0, "object_scan_tutorial:step1"},
                 {23, "tutorial-dslr", 0, "dslr_scan_tutorial:step1"}};
    // The delivered program's language: the steps show their catalogue texts.
    ASSERT_TRUE(LanguageManager::Instance()->SetLanguage(QStringLiteral("ru"), false));
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        SwitchViewMode(16);
        Open(row.viewId);
        Relayout();
        for (int click = 0; click < row.nexts; ++click)
            next()->click();
        Relayout();
        QWidget* page = screen->ViewWidget();
        ASSERT_TRUE(page->isVisible());
        const QImage shot = choosertest::GrabPage(page, QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots"),
                                                  QString::fromLatin1(row.name));
        ASSERT_FALSE(shot.isNull());
        EXPECT_FALSE(form().title->text().isEmpty());
        // A title without a translation would show its key and still pass the check for empty
        // text.
        EXPECT_NE(form().title->text(), QString::fromLatin1(row.key)) << "a catalogue text";
        // The bold step text is drawn dark on the white page.
        EXPECT_GT(choosertest::CountColour(shot, choosertest::RectIn(form().title, page), QColor(0, 0, 0)), 20);
        // The illustrations' blue step badge and drawings are painted.
        QList<QLabel*> labels{form().labelImage1};
        // The left label joins only for the turntable row; on a page with one picture it is hidden
        // and would fail the visibility check.
        if (row.nexts > 0)
            labels << form().labelImage2;
        for (QLabel* label : labels) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_TRUE(label->isVisible());
            EXPECT_GT(choosertest::CountColour(shot, choosertest::RectIn(label, page), QColor(246, 249, 252)), 1000);
        }
        EXPECT_GT(choosertest::CountColour(shot, choosertest::RectIn(form().labelImage1, page), QColor(22, 113, 184)),
                  100);
    }
}

} // namespace
