// The export choice: each button reports the export its label names under
// the crossed signal names, accepts and writes its log lines; Cancel and
// closing report nothing; the size stays fixed; shown on a real X server.
#include "screens/exportdialog/chooseexport/ChooseExportView.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Global because the log listener is a plain function with no object in which to keep the lines.
QStringList g_lines;

void Record(const QString& text, bool)
{
    g_lines.append(text);
}

// Runs the dialog modally; `whileOpen` runs inside its loop.
int RunDialog(ChooseExportView& dialog, const std::function<void(ChooseExportView&)>& whileOpen)
{
    // exec() blocks until the dialog closes, so the callback has to be queued beforehand; the zero
    // timer fires once the modal loop is running. The callback must close the dialog, otherwise
    // exec() does not return.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        whileOpen(dialog);
    });
    return dialog.exec();
}

class ChooseExportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        // Registered once for the suite, so between tests only the collected lines need clearing.
        LogHub::AddLogListener(&Record);
    }
    void SetUp() override { g_lines.clear(); }
};

TEST_F(ChooseExportTest, EachButtonLeadsToTheExportItsLabelNames)
{
    // The expectations are crossed: "Export photo" must give no photo signal and one video signal,
    // and log OnClickExportVideos. Renaming the signals or slots to match the labels means
    // changing these rows too.
    const struct
    {
        const char* label;
        int photoSignals;
        int videoSignals;
        const char* slot;
    } rows[] = {
        {"Export photo", 0, 1, "OnClickExportVideos"},
        {"Export video", 1, 0, "OnClickExportPhotos"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // SetUp runs once for the whole test, so the second row would otherwise still see the
        // first row's lines.
        g_lines.clear();
        ChooseExportView dialog(nullptr);
        QSignalSpy photos(&dialog, &ChooseExportView::SignalExportPhotos);
        QSignalSpy videos(&dialog, &ChooseExportView::SignalExportVideos);
        const int result = RunDialog(dialog, [&](ChooseExportView& shown) {
            // Finds the button by its label and falls back to the video button; the assertion
            // below catches a label that neither button carries.
            QPushButton* button = shown.PhotoButton()->text() == QLatin1String(row.label) ? shown.PhotoButton()
                                                                                         : shown.VideoButton();
            ASSERT_EQ(button->text(), QLatin1String(row.label));
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(photos.count(), row.photoSignals);
        EXPECT_EQ(videos.count(), row.videoSignals);
        const QString slot = QLatin1String(row.slot);
        // Exactly one entry line and one exit line, in that order; an extra line from any logged
        // step would also fail the comparison.
        EXPECT_EQ(g_lines, (QStringList{QStringLiteral("->> ") + slot, QStringLiteral("<<- ") + slot}));
    }
}

TEST_F(ChooseExportTest, CancelAndClosingReportNothing)
{
    // The Cancel button, closing the window and Escape must all end in Rejected with neither
    // signal sent.
    const std::function<void(ChooseExportView&)> ways[] = {
        [](ChooseExportView& shown) { QTest::mouseClick(shown.CancelButton(), Qt::LeftButton); },
        [](ChooseExportView& shown) { shown.close(); },
        [](ChooseExportView& shown) { QTest::keyClick(&shown, Qt::Key_Escape); },
    };
    for (const auto& way : ways) {
        ChooseExportView dialog(nullptr);
        QSignalSpy photos(&dialog, &ChooseExportView::SignalExportPhotos);
        QSignalSpy videos(&dialog, &ChooseExportView::SignalExportVideos);
        EXPECT_EQ(RunDialog(dialog, way), QDialog::Rejected);
        EXPECT_EQ(photos.count() + videos.count(), 0);
    }
    // The lines are not cleared between the ways, so this one check covers all three.
    EXPECT_TRUE(g_lines.isEmpty());
}

TEST_F(ChooseExportTest, KeepsItsSizeAndDrawsBothIcons)
{
    ChooseExportView dialog(nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    const QSize fixed(582, 435);
    EXPECT_EQ(dialog.size(), fixed);
    EXPECT_EQ(dialog.minimumSize(), fixed);
    EXPECT_EQ(dialog.maximumSize(), fixed);
    EXPECT_EQ(dialog.baseSize(), fixed);
    // With equal minimum and maximum sizes Qt clamps the request, so asking for 800 x 600 still
    // leaves 582 x 435.
    dialog.resize(800, 600);
    EXPECT_EQ(dialog.size(), fixed);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export"));
    EXPECT_GE(dialog.Form().lblTitle->minimumWidth(), 522);
    EXPECT_EQ(dialog.Form().frUpButtons->height(), 220);
    for (const QLabel* icon : {dialog.Form().lblExportPhoto, dialog.Form().lblExportVideo})
        EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull()) << icon->objectName().toStdString();
}

TEST(ChooseExportScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    // The pattern selects the test below by its suite name, so renaming that suite means changing
    // it here as well.
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("ChooseExportOnX.*")));
}

TEST(ChooseExportOnX, ShowsTheDialog)
{
    // Without this variable the test is skipped, so an ordinary run of the whole program does not
    // need a display for it.
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of ChooseExportScreenshot.OnAnXServer";
    ASSERT_TRUE(LoadBuiltInDefaults());
    // Set before the dialog is built, whose button text is expected in Russian below.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    ChooseExportView dialog(nullptr);
    dialog.show();
    // The picture is taken from the screen, so the window must be exposed and its pending events
    // handled before the grab.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(582, 435));
    EXPECT_EQ(dialog.PhotoButton()->text(), QStringLiteral("Экспорт фото"));
    EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(dialog),
                                            QStringLiteral(VELMORA_TEST_OUTPUT_DIR), QStringLiteral("choose_export.png")));
}

} // namespace
