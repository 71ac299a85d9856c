// The verification-code dialog: its countdown driven tick by tick through
// the tick slot (never by waiting for the timer), the empty-code refusal and
// the reset on close.
#include "screens/account/twofactor/TwoFactorVerification.h"
#include "tests/screens/account/signin/DialogCloser.h"
#include "widgets/messagebox/BasicStyledMessageBox.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Compares only the end of the hint, because the part that changes, the remaining seconds, stands
// last. The hint also holds a line break, so matching the whole text would tie each check to the
// wording before it.
bool HintEndsWith(const TwoFactorVerification& dialog, const QString& tail)
{
    return dialog.HintLabel()->text().endsWith(tail);
}

} // namespace

TEST(TwoFactorVerification, HintOffersANewCodeAfterAMinuteFromCreation)
{
    TwoFactorVerification dialog;
    EXPECT_TRUE(HintEndsWith(dialog, QStringLiteral("one more time after 60 sec")));
    EXPECT_TRUE(dialog.HintLabel()->text().contains(QLatin1Char('\n')));
    EXPECT_FALSE(dialog.IsCounting());
    EXPECT_TRUE(dialog.SendCodeButton()->isEnabled());
}

// The click sets the count to 60 without using up a tick. Tick 1 shows 59 and tick 60 shows 0;
// tick 61 still shows 0 with the button disabled, and tick 62 ends the run. Changing the dialog's
// end condition by one tick fails here.
TEST(TwoFactorVerification, CountsDownFromSixtyAndEnablesGetCodeOnTheSixtySecondTick)
{
    TwoFactorVerification dialog;
    QSignalSpy sent(&dialog, &TwoFactorVerification::SignalSendCodeClicked);
    dialog.SendCodeButton()->click();
    EXPECT_EQ(sent.count(), 1);
    EXPECT_TRUE(dialog.IsCounting());
    EXPECT_FALSE(dialog.SendCodeButton()->isEnabled());
    EXPECT_TRUE(HintEndsWith(dialog, QStringLiteral(" after 60 sec")));

    for (int tick = 1; tick <= 61; ++tick) {
        dialog.OnTimerTick();
        const int shown = tick <= 60 ? 60 - tick : 0;
        // ASSERT stops at the first wrong tick, so one slip does not repeat as a failure for the
        // ticks after it.
        ASSERT_TRUE(HintEndsWith(dialog, QStringLiteral(" after %1 sec").arg(shown))) << "tick " << tick;
        ASSERT_FALSE(dialog.SendCodeButton()->isEnabled()) << "tick " << tick;
    }
    dialog.OnTimerTick();
    EXPECT_TRUE(dialog.SendCodeButton()->isEnabled());
    EXPECT_FALSE(dialog.IsCounting());
    EXPECT_EQ(dialog.Counter(), 0);
    EXPECT_TRUE(HintEndsWith(dialog, QStringLiteral("one more time.")));
}

TEST(TwoFactorVerification, EmptyCodeIsRefusedAndATypedOneIsReported)
{
    TwoFactorVerification dialog;
    QSignalSpy verify(&dialog, &TwoFactorVerification::SignalVerifyClicked);
    QString boxText;
    signintest::DialogCloser closer(QStringLiteral("VexaMessageBox"), [&boxText](QDialog* box) {
        // The text is copied while the box is open, since only boxText is read once the click has
        // returned.
        if (auto* styled = qobject_cast<BasicStyledMessageBox*>(box))
            boxText = styled->Text();
        box->accept();
    });
    dialog.VerifyButton()->click();
    EXPECT_EQ(closer.Shown(), 1);
    EXPECT_TRUE(boxText.contains(QStringLiteral("The code shouldn't be empty"))) << boxText.toStdString();
    EXPECT_EQ(verify.count(), 0);

    // Blanks and a letter pass, and GetCode returns them as typed: the field is neither trimmed
    // nor checked for digits.
    dialog.CodeField()->setText(QStringLiteral(" 12a "));
    dialog.VerifyButton()->click();
    EXPECT_EQ(verify.count(), 1);
    EXPECT_EQ(dialog.GetCode(), QStringLiteral(" 12a "));
    // Still 1 from the first click, so the accepted code brought up no second box.
    EXPECT_EQ(closer.Shown(), 1);
}

TEST(TwoFactorVerification, ClosingMidCountdownResetsForALaterRun)
{
    TwoFactorVerification dialog;
    bool accepted = true;
    // Queued before ShowAndExec, which blocks until the dialog closes, so the lambda runs inside
    // its event loop. With true passed, the dialog is already counting from 60; the ten ticks run
    // in one go with no timer event between them, which gives exactly 50.
    QTimer::singleShot(0, &dialog, [&dialog] {
        for (int tick = 0; tick < 10; ++tick)
            dialog.OnTimerTick();
        EXPECT_TRUE(HintEndsWith(dialog, QStringLiteral(" after 50 sec")));
        const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog.grab().toImage().save(folder + QStringLiteral("/two_factor_verification.png")));
        dialog.close();
    });
    accepted = dialog.ShowAndExec(true);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(dialog.IsCounting());
    EXPECT_TRUE(dialog.SendCodeButton()->isEnabled());
    EXPECT_EQ(dialog.Counter(), 0);
    // After a close the hint offers a code without any wait, unlike that of a new dialog, which
    // ends with 60 sec.
    EXPECT_TRUE(HintEndsWith(dialog, QStringLiteral("one more time.")));
}

TEST(TwoFactorVerification, CancelRejects)
{
    TwoFactorVerification dialog;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.CancelButton()->click(); });
    EXPECT_FALSE(dialog.ShowAndExec(false));
}
