// The batch's progress window on the X server: clamped bars, the close
// button and Escape, signals from a worker thread, restyling, its texts in
// both catalogues with screenshots; and the batch's progress reaching it.
#include "screens/batch/presenter/BatchUploadProgress.h"
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Drawn on the test command's X server when there is one, so the
// screenshots show what an operator sees.
const bool g_xServer = [] {
    // Qt chooses its platform plugin when the application object is constructed, so the variable
    // has to be set before that, during static initialisation. A platform already chosen in the
    // environment is left alone, and without DISPLAY nothing changes.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The value carries no information; the initialiser runs for its effect on the environment.
    return true;
}();

// Several passes, because handling one event can post further ones. It does not wait for time to
// pass, so anything that depends on the X server, such as a window appearing, is awaited with
// WaitUntil.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST(VexaUploadProgress, ValuesAreClampedAndReadBack)
{
    ASSERT_TRUE(g_xServer);
    VexaUploadProgress window;
    EXPECT_EQ(window.CurrentProgress(), 0);
    EXPECT_EQ(window.TotalProgress(), 0);
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(window.isVisible()) << "the owner shows it";
    struct Case
    {
        int current, total, shownCurrent, shownTotal;
    };
    // The cases run on one window, so each starts from the values the previous one left. The last
    // goes from 0 and 100 to 100 and 0: 101 is cut to 100 and -1 raised to 0, and a bar that
    // ignored its signal would still show the old value.
    for (const Case& c : {Case{-5, 250, 0, 100}, Case{40, 70, 40, 70}, Case{0, 100, 0, 100}, Case{101, -1, 100, 0}}) {
        // Emitted on the window's own thread, the signal is handled before emit returns, so the
        // bars can be read without running events.
        emit window.SignalSetProgress(c.current, c.total);
        EXPECT_EQ(window.CurrentProgress(), c.shownCurrent);
        EXPECT_EQ(window.TotalProgress(), c.shownTotal);
    }
    // The signals for a single bar clamp as well: -3 takes the current bar from 100 to 0, and 300
    // takes the total from 0 to 100.
    emit window.SignalSetCurrentProgress(-3);
    emit window.SignalSetTotalProgress(300);
    EXPECT_EQ(window.CurrentProgress(), 0);
    EXPECT_EQ(window.TotalProgress(), 100);
}

TEST(VexaUploadProgress, TheCloseButtonAsksForACancelWhileEnabledAndNothingClosesIt)
{
    VexaUploadProgress window;
    window.show();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return window.isVisible(); }));
    QSignalSpy cancels(&window, &VexaUploadProgress::CancelSignal);

    // A plain QDialog is rejected and hidden by Escape; this window must neither hide nor ask for
    // a cancel.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    Settle();
    EXPECT_EQ(cancels.count(), 0);
    EXPECT_TRUE(window.isVisible());

    // close() returns false when the window refuses the close event. Each refused close still
    // emits CancelSignal, so two calls give a count of 2.
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(window.close());
    Settle();
    EXPECT_EQ(cancels.count(), 2) << "one per press";
    EXPECT_TRUE(window.isVisible());

    // Disabling the button also silences the close request: close() is still refused but emits
    // nothing, and click() does nothing on a disabled button, so the count stays at 2.
    emit window.SignalSetEnableCancel(false);
    EXPECT_FALSE(window.CancelButton()->isEnabled());
    EXPECT_FALSE(window.close());
    window.CancelButton()->click();
    Settle();
    EXPECT_EQ(cancels.count(), 2);
    EXPECT_TRUE(window.isVisible());

    // The button emits the same signal as closing the window, which brings the count to 3.
    emit window.SignalSetEnableCancel(true);
    window.CancelButton()->click();
    EXPECT_EQ(cancels.count(), 3);
    // hide() sends no close event, so the owner can take the window off the screen although
    // close() is refused.
    window.hide();
}

TEST(VexaUploadProgress, AWorkerThreadDrivesItThroughQueuedSignals)
{
    VexaUploadProgress window;
    // The signals are emitted outside the window's thread, so Qt queues them and the widgets are
    // only touched on the GUI thread.
    std::thread worker([&] {
        emit window.SignalSetProgress(30, 60);
        emit window.SignalSetTitle(QStringLiteral("Item 3 of 5"), QStringLiteral("Batch"));
        emit window.SignalSetButtonText(QStringLiteral("no such key"));
        // Sent last on purpose: events queued from one thread arrive in order, so once the total
        // reads 75, and no longer the 60 sent first, the title and button text have been applied
        // too.
        emit window.SignalSetTotalProgress(75);
    });
    // After the join all four signals are in the queue, and the thread no longer uses the window.
    worker.join();
    // Queued: nothing has changed until the GUI thread runs its events.
    EXPECT_EQ(window.TotalProgress(), 0);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return window.TotalProgress() == 75; }));
    EXPECT_EQ(window.CurrentProgress(), 30);
    EXPECT_EQ(window.CurrentLabel()->text(), QStringLiteral("Item 3 of 5"));
    EXPECT_EQ(window.TotalLabel()->text(), QStringLiteral("Batch"));
    EXPECT_EQ(window.CancelButton()->text(), QStringLiteral("no such key")) << "untranslated text as it is";
}

TEST(VexaUploadProgress, RestylingSetsBothBarsBackWithoutPilingUpRules)
{
    VexaUploadProgress window;
    emit window.SignalSetProgress(50, 80);
    // The bar is found by its object name, so renaming it in the window breaks this lookup.
    const QString sheet = window.findChild<QProgressBar*>(QStringLiteral("progressTotal"))->styleSheet();
    ASSERT_FALSE(sheet.isEmpty());
    // Applied twice, so that rules added to the old sheet instead of replacing it would make the
    // text differ from the first one. The values 50 and 80 must go back to 0.
    window.ApplyStyle();
    window.ApplyStyle();
    EXPECT_EQ(window.CurrentProgress(), 0);
    EXPECT_EQ(window.TotalProgress(), 0);
    EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("progressTotal"))->styleSheet(), sheet);
}

QString SaveScreenshot(QWidget& window, const QString& name)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // grab() renders the widget itself and not the screen, so this also works offscreen. A failed
    // save marks the test as failed but lets it go on.
    EXPECT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    return path;
}

TEST(VexaUploadProgress, ItsTextsInBothCataloguesOnScreen)
{
    // This edition embeds the Russian catalogue; the suite loads the
    // compiled English one itself.
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(VELMORA_EN_CATALOGUE)));
    struct Case
    {
        const char* language;
        QString title, current, total, cancel;
    };
    const Case cases[] = {
        {"en", QStringLiteral("Upload progress"), QStringLiteral("Current:"), QStringLiteral("Total:"),
         QStringLiteral("Cancel")},
        {"ru", QStringLiteral("Ход загрузки"), QStringLiteral("Текущий:"), QStringLiteral("Всего:"),
         QStringLiteral("Отмена")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const bool isEnglish = QLatin1String(c.language) == QLatin1String("en");
        if (isEnglish)
            QCoreApplication::installTranslator(&english);
        else
            ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        {
            // The window is created after the language is set and destroyed before the English
            // translator is removed, so it lives in one language from start to end.
            VexaUploadProgress window;
            EXPECT_EQ(window.CurrentLabel()->text(), c.current);
            EXPECT_EQ(window.TotalLabel()->text(), c.total);
            EXPECT_EQ(window.CancelButton()->text(), c.cancel);
            EXPECT_NE(window.windowTitle(), c.title) << "the dialog base puts the application title";
            emit window.SignalSetProgress(40, 65);
            window.show();
            ASSERT_TRUE(velmoratest::WaitUntil([&] { return window.isVisible(); }));
            // Lets the pending layout and paint events run before the picture is taken.
            Settle();
            SaveScreenshot(window, QStringLiteral("upload-progress-") + QLatin1String(c.language));
            window.hide();
        }
        // Taken out again so that the Russian case and later tests do not find English texts.
        if (isEnglish)
            QCoreApplication::removeTranslator(&english);
    }
}

// The batch presenter's progress: what each report shows in its window.
TEST(BatchUploadProgress, ReportsShowInTheWindowAndItsCancelWaits)
{
    QWidget owner;
    auto progress = std::make_shared<BatchUploadProgress>(&owner);
    EXPECT_EQ(progress->Window(), nullptr) << "made on the first report";
    // Reports are fractions of one and the bar shows percent: 0.55 becomes 55.
    progress->OnUploadProgress(0.55f);
    VexaUploadProgress* window = progress->Window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Batch upload"));
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(window->CurrentProgress(), 55);
    progress->OnPostProcessProgress(0.01f);
    EXPECT_EQ(window->CurrentProgress(), 55) << "the first percent of post-processing is dropped";
    // Each stage has its own scale on the same bar, so the bar may go back, here from 55 to 50.
    progress->OnPostProcessProgress(0.5f);
    EXPECT_EQ(window->CurrentProgress(), 50);
    progress->OnCheckingProgress(0.98f);
    EXPECT_EQ(window->CurrentProgress(), 98);
    EXPECT_EQ(window->TotalProgress(), 100);

    // A cancel is only a request: the flag is set and the button disabled, but the window stays up
    // until Finish, and closing it is refused meanwhile.
    window->CancelButton()->click();
    EXPECT_TRUE(progress->IsCancelRequested());
    EXPECT_FALSE(window->CancelButton()->isEnabled());
    EXPECT_EQ(window->CancelButton()->text(), QStringLiteral("#PleaseWait"));
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());

    // Finish hides the window without destroying it, so the pointer taken above stays valid. It
    // also clears the request and enables the button again, leaving no trace of the cancel.
    progress->Finish();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(progress->IsCancelRequested());
    EXPECT_TRUE(window->CancelButton()->isEnabled());
}

} // namespace
