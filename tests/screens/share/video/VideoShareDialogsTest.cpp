// The three video share dialogs: the caption limit and its hint, the
// duration label and slider, the order of the sign-in form's checks, the
// video description's duration and text limits, the network choice; each
// dialog's picture is saved for a look.
#include "screens/share/video/ChooseSocialNetwork.h"
#include "screens/share/video/InstaAuthorization.h"
#include "screens/share/video/VexaVideoShare.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/screens/support/ScriptedBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

using screentest::ScriptedBoxes;

// Goes through the translator rather than a literal, so the expected text follows the loaded
// language.
QString Remaining(int count)
{
    return TranslatorMessage::Tr(QStringLiteral("#RemainingCharacters")).arg(count);
}

class VideoShareDialogs : public ::testing::Test
{
protected:
    // Runs once before the first test. A failed ASSERT leaves this function at once, so without
    // the defaults no language is set either.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    }
};

// Runs the dialog modally; act drives it from inside the modal loop.
int RunWith(QDialog& dialog, std::function<void()> act)
{
    // The timer is armed before exec() but can fire only once the modal loop runs, so act finds
    // the dialog open. act has to close the dialog, or exec() never returns.
    QTimer::singleShot(0, &dialog, std::move(act));
    return dialog.exec();
}

// A failed ASSERT in here leaves only this helper; the calling test goes on.
void SaveShot(QWidget& dialog, const char* name)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The style sheets are polished on the first passes of the loop.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
    dialog.hide();
}

TEST_F(VideoShareDialogs, InstagramCaptionIsCutAtItsLimitAndTheHintCountsWhatIsLeft)
{
    InstaAuthorization dialog;
    EXPECT_EQ(dialog.TitleHint()->text(), QStringLiteral("2200 characters remaining"));
    // 2500 characters go in, 300 over the limit: the first 2200 stay, the hint falls to 0 and the
    // cursor ends up behind the last character kept.
    dialog.TitleEdit()->setPlainText(QString(2500, QLatin1Char('x')));
    EXPECT_EQ(dialog.GetTitle(), QString(2200, QLatin1Char('x')));
    EXPECT_EQ(dialog.TitleHint()->text(), Remaining(0));
    EXPECT_EQ(dialog.TitleEdit()->textCursor().position(), 2200);
    dialog.TitleEdit()->clear();
    EXPECT_EQ(dialog.TitleHint()->text(), Remaining(2200));
    // Typed keys have to move the hint just as setPlainText does: 2200 - 2 = 2198.
    QTest::keyClicks(dialog.TitleEdit(), QStringLiteral("ab"));
    EXPECT_EQ(dialog.TitleHint()->text(), Remaining(2198));
}

TEST_F(VideoShareDialogs, InstagramDurationShowsTheSliderValueInTheLabel)
{
    // 21 is one above what the slider takes, so the duration comes back as 20. The title "Turn"
    // has 4 characters, which leaves 2200 - 4 = 2196 for the hint.
    InstaAuthorization longer(QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("Turn"), 21);
    EXPECT_EQ(longer.GetDuration(), 20);
    EXPECT_EQ(longer.DurationLabel()->text(), QStringLiteral("Playback duration: 20 sec."));
    EXPECT_EQ(longer.GetUserName(), QStringLiteral("ann"));
    EXPECT_EQ(longer.GetPassword(), QStringLiteral("pw"));
    EXPECT_EQ(longer.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(longer.TitleHint()->text(), Remaining(2196));
    // Moving the slider after construction must rewrite the label too, not only the value passed
    // in.
    longer.DurationSlider()->setValue(7);
    EXPECT_EQ(longer.DurationLabel()->text(), QStringLiteral("Playback duration: 7 sec."));
    EXPECT_FALSE(longer.IsLogoChecked());
    EXPECT_EQ(longer.width(), 600);
    SaveShot(longer, "insta_authorization.png");
}

TEST_F(VideoShareDialogs, InstagramSaveNamesTheFirstMissingFieldAndTakesBlanks)
{
    const auto boxes = ScriptedBoxes::Install();
    InstaAuthorization dialog;
    // Each click gets one field further: with nothing filled in the user name is missing, with
    // three blanks as the name the password is, and with a password the title is. Blanks therefore
    // count as input.
    dialog.OkButton()->click();
    dialog.UserNameEdit()->setText(QStringLiteral("   "));
    dialog.OkButton()->click();
    dialog.PasswordEdit()->setText(QStringLiteral("secret"));
    dialog.OkButton()->click();
    const std::vector<QString> texts = boxes->Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], TranslatorMessage::Tr(QStringLiteral("#PleaseEnterInstaUsername")));
    EXPECT_EQ(texts[1], TranslatorMessage::Tr(QStringLiteral("#PleaseEnterInstaPassword")));
    EXPECT_EQ(texts[2], TranslatorMessage::Tr(QStringLiteral("#PleaseEnterInstaTitle")));
    // If the lookup merely handed back its key, the comparisons above would match without any
    // translation; this rules that out for the first text.
    EXPECT_NE(texts[0], QStringLiteral("#PleaseEnterInstaUsername"));
    EXPECT_FALSE(dialog.isVisible());
    // A single space is enough of a title, so the dialog accepts and the count of boxes stays at
    // 3.
    const int result = RunWith(dialog, [&] {
        dialog.TitleEdit()->setPlainText(QStringLiteral(" "));
        dialog.OkButton()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(boxes->Texts().size(), 3u);
    EXPECT_EQ(dialog.GetUserName(), QStringLiteral("   "));
}

TEST_F(VideoShareDialogs, VideoDescriptionKeepsItsLimitsAndDuration)
{
    // Values of 0 and below fall back to 12, 45 is kept, and 90 is cut to 60.
    const struct
    {
        int given;
        int shown;
    } rows[] = {{-1, 12}, {0, 12}, {45, 45}, {90, 60}};
    for (const auto& row : rows) {
        VexaVideoShare dialog(QStringLiteral("t"), QString(), row.given);
        EXPECT_EQ(dialog.GetDuration(), row.shown) << row.given;
    }
    // Both texts are one character over their limit: 41 becomes 40 and 301 becomes 300.
    VexaVideoShare dialog(QString(41, QLatin1Char('t')), QString(301, QLatin1Char('d')), -1);
    EXPECT_EQ(dialog.GetTitle().size(), 40);
    EXPECT_EQ(dialog.GetDescription().size(), 300);
    EXPECT_TRUE(dialog.IsLogoChecked());
    // The labels and the fields line up.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblTitle"))->maximumWidth(),
              dialog.findChild<QLabel*>(QStringLiteral("lblDuration"))->maximumWidth());
    EXPECT_EQ(dialog.TitleEdit()->maximumWidth(), dialog.DurationSpin()->maximumWidth());
    SaveShot(dialog, "video_description.png");
    // The same dialog is run twice; exec() starts each run with a fresh result, so the earlier
    // Accepted can't leak into the Rejected.
    EXPECT_EQ(RunWith(dialog, [&] { dialog.OkButton()->click(); }), QDialog::Accepted);
    EXPECT_EQ(RunWith(dialog, [&] { dialog.CancelButton()->click(); }), QDialog::Rejected);
}

TEST_F(VideoShareDialogs, NetworkChooserAcceptsWithThePressedNetwork)
{
    ChooseSocialNetwork dialog;
    // Saved before the modal runs, because SaveShot shows the dialog without a modal loop and
    // hides it again.
    SaveShot(dialog, "choose_social_network.png");
    EXPECT_EQ(RunWith(dialog, [&] { dialog.FacebookButton()->click(); }), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChoice(), ChooseSocialNetwork::Facebook);
    // Runs on the dialog that already holds Facebook, so the second press has to replace the
    // earlier choice.
    EXPECT_EQ(RunWith(dialog, [&] { dialog.InstagramButton()->click(); }), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChoice(), ChooseSocialNetwork::Instagram);
    EXPECT_EQ(RunWith(dialog, [&] { dialog.CancelButton()->click(); }), QDialog::Rejected);
}

} // namespace
