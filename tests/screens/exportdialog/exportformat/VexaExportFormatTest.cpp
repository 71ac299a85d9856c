// The mesh format choice: OBJ marked and answered from the start, a click
// moves the mark and the answer, Cancel and Escape reject, and the dialog
// keeps its form size, shown on a real X server.
#include "screens/exportdialog/exportformat/VexaExportFormat.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/widgets/support/ChildTest.h"
#include "tests/widgets/support/ScreenGrab.h"
#include "widgets/style/StyleSheets.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the dialog modally; `whileOpen` runs inside its loop and closes it.
int RunDialog(VexaExportFormat& dialog, const std::function<void(VexaExportFormat&)>& whileOpen)
{
    // Queued before exec(), which blocks; the callback therefore runs inside the modal loop, when
    // the dialog is already the active modal widget.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        whileOpen(dialog);
        // A callback may leave the dialog open, as the size check does. Rejecting it here lets
        // exec() return.
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.exec();
}

// Which of the three buttons carries the selected (light panel) look.
void ExpectMarked(VexaExportFormat& dialog, QToolButton* marked)
{
    // Looks at all three buttons, so a click that marks the new one without clearing the old one
    // fails too.
    for (QToolButton* button : {dialog.ObjButton(), dialog.StlButton(), dialog.WrlButton()}) {
        const QString expected = button == marked ? LightPanelStyleSheet(button) : WhitePanelStyleSheet(button);
        EXPECT_EQ(button->styleSheet(), expected) << button->objectName().toStdString();
    }
}

class ExportFormatTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        // Set before the tests build their dialogs, so that the texts are read in one known
        // language.
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    }
};

TEST_F(ExportFormatTest, ExportAtOnceAnswersObjMarkedFromTheStart)
{
    VexaExportFormat dialog(nullptr);
    // The answers are numbers: 2 for OBJ, 0 for STL and 1 for WRL. OBJ must be the answer before
    // the dialog has even been shown.
    EXPECT_EQ(dialog.GetFormat(), 2);
    ExpectMarked(dialog, dialog.ObjButton());
    EXPECT_EQ(RunDialog(dialog, [](VexaExportFormat& d) { d.ExportButton()->click(); }), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFormat(), 2);
}

TEST_F(ExportFormatTest, EachClickMovesTheMarkAndTheAnswer)
{
    VexaExportFormat dialog(nullptr);
    const int result = RunDialog(dialog, [](VexaExportFormat& d) {
        // Two choices are made before Export, and the last one counts: STL gives 0 for a moment,
        // then WRL leaves 1 as the final answer.
        d.StlButton()->click();
        EXPECT_EQ(d.GetFormat(), 0);
        ExpectMarked(d, d.StlButton());
        d.WrlButton()->click();
        ExpectMarked(d, d.WrlButton());
        d.ExportButton()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.GetFormat(), 1);

    // Goes back to the starting choice after another one. This callback does not press Export, so
    // RunDialog rejects the dialog, and the answer must still be 2 afterwards.
    VexaExportFormat again(nullptr);
    RunDialog(again, [](VexaExportFormat& d) {
        d.WrlButton()->click();
        d.ObjButton()->click();
        ExpectMarked(d, d.ObjButton());
    });
    EXPECT_EQ(again.GetFormat(), 2);
}

TEST_F(ExportFormatTest, CancelAndEscapeReject)
{
    VexaExportFormat cancelled(nullptr);
    EXPECT_EQ(RunDialog(cancelled, [](VexaExportFormat& d) { d.CancelButton()->click(); }), QDialog::Rejected);
    VexaExportFormat escaped(nullptr);
    // The key goes to the dialog itself, so this covers the keyboard route without touching the
    // Cancel button.
    EXPECT_EQ(RunDialog(escaped, [](VexaExportFormat& d) { QTest::keyClick(&d, Qt::Key_Escape); }), QDialog::Rejected);
}

TEST_F(ExportFormatTest, KeepsItsFormTitleAndSizeAndTheDescriptionIsTranslated)
{
    VexaExportFormat dialog(nullptr);
    // The expected title goes through the same translation, so the check does not depend on the
    // wording in the chosen language.
    EXPECT_EQ(dialog.windowTitle(), QCoreApplication::translate("VexaExportFormat", "Export"));
    auto* description = dialog.findChild<QLabel*>(QStringLiteral("lblDescription"));
    ASSERT_TRUE(description);
    // Message keys start with '#', so a text that still does has not been translated.
    EXPECT_FALSE(description->text().startsWith(QLatin1Char('#')));
    auto* image = dialog.findChild<QLabel*>(QStringLiteral("lblImage"));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->pixmap(Qt::ReturnByValue).isNull());
    // The size is read while the dialog is open, after showing it has had the chance to apply the
    // layout. The minimums are lower bounds, while the size must match exactly.
    RunDialog(dialog, [](VexaExportFormat& d) {
        EXPECT_EQ(d.size(), QSize(580, 360));
        EXPECT_GE(d.minimumWidth(), 580);
        EXPECT_GE(d.minimumHeight(), 360);
    });
}

TEST(ExportFormatScreenshot, OnAnXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server and no xvfb-run";
    // The child runs the suite named in this pattern, so the pattern and the suite name below have
    // to change together.
    velmoratest::ExpectChildPassed(velmoratest::RunChildTestOnXServer(QStringLiteral("ExportFormatOnX.*")));
}

TEST(ExportFormatOnX, ShowsTheDialogWithStlChosen)
{
    // Skips the test in an ordinary run, where the variable that marks the child is not set.
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_X_SCREENSHOT"))
        GTEST_SKIP() << "runs as the child of ExportFormatScreenshot.OnAnXServer";
    // This test does not use the fixture, so it has to load the defaults and choose the language
    // itself.
    ASSERT_TRUE(LoadBuiltInDefaults());
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    VexaExportFormat dialog(nullptr);
    RunDialog(dialog, [](VexaExportFormat& d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        d.StlButton()->click();
        // Keeps events running for 200 ms, so that the new mark on the STL button can be painted
        // before the screen is grabbed.
        QTest::qWait(200);
        EXPECT_EQ(d.size(), QSize(580, 360));
        EXPECT_TRUE(velmoratest::SaveScreenshot(velmoratest::GrabWidgetFromScreen(d),
                                                QStringLiteral(VELMORA_TEST_OUTPUT_DIR),
                                                QStringLiteral("export_format.png")));
    });
}

} // namespace
