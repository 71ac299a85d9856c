/*
 * Presses the paper size dialog's buttons as a user would and checks which paper it reports.
 * RunWith queues the clicks and then enters the modal loop that delivers them. The second test
 * shows the dialog without that loop, to compare its texts and save a picture.
 */
#include "screens/calibration/canon/VexaPaperSize.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Shows the dialog modally and presses its buttons from inside the loop.
int RunWith(VexaPaperSize& dialog, const std::function<void()>& clicks)
{
    // The zero timer fires only once exec runs its event loop. The clicks have to end with OK or
    // Cancel, or exec does not return.
    QTimer::singleShot(0, &dialog, clicks);
    return dialog.exec();
}

TEST(PaperSizeDialog, UntouchedIsB4AndTheLastChoiceClickedStays)
{
    {
        VexaPaperSize dialog;
        // The number behind B4, reported before anything is clicked.
        EXPECT_EQ(dialog.GetPaper(), 1);
        EXPECT_TRUE(dialog.Form().radioButtonB4->isChecked());
        EXPECT_EQ(RunWith(dialog, [&] { dialog.Form().btnOKPS->click(); }), QDialog::Accepted);
        EXPECT_EQ(dialog.GetPaper(), VexaPaperSize::B4);
    }
    {
        VexaPaperSize dialog;
        EXPECT_EQ(RunWith(dialog,
                          [&] {
                              dialog.Form().radioButtonA4->click();
                              EXPECT_EQ(dialog.GetPaper(), VexaPaperSize::A4);
                              dialog.Form().radioButtonCS->click();
                              dialog.Form().btnCancelPS->click();
                          }),
                  QDialog::Rejected);
        // Cancel changes only exec's result. The last clicked paper is still reported, so a caller
        // has to look at both.
        EXPECT_EQ(dialog.GetPaper(), VexaPaperSize::CustomSize);
    }
}

TEST(PaperSizeDialog, FormTextsAndScreenshot)
{
    VexaPaperSize dialog;
    const PaperSizeForm& ui = dialog.Form();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Paper Size "));
    EXPECT_EQ(ui.lblHeader->text(), QStringLiteral("Please, choose your calibration paper size"));
    EXPECT_EQ(ui.lblCustomSize->text(), QStringLiteral("Custom size"));
    EXPECT_TRUE(ui.radioButtonA4->text().isEmpty());
    EXPECT_EQ(ui.btnOKPS->text(), QStringLiteral("OK"));
    dialog.show();
    dialog.resize(728, 564);
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/paper-size-dialog.png")));
    dialog.reject();
}

} // namespace
