// The booth's quick sign-in against the loopback account peer.
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/Sources/Utils/RegService/AccountPeerFixture.h"
#include "tests/screens/account/registration/TokenAnswer.h"
#include "tests/screens/account/signin/DialogCloser.h"
#include "tests/screens/account/signin/TypedBoxes.h"

#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "Sources/Utils/WebLinks/Cookies.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SimpleRegistration.h"
#include "screens/account/SimpleSignIn.h"
#include "screens/account/logout/VexaLogout.h"
#include "widgets/controls/ComboBox.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using signintest::DialogCloser;
using signintest::TypedBoxes;

namespace {

class SimpleSignInTest : public velmoratest::AccountPeerTest
{
protected:
    void SetUp() override
    {
        AccountPeerTest::SetUp();
        // Gate and saved accounts are process-wide, and several tests check that the gate is still
        // 0 at the end, so each must begin signed out.
        SignInGate::Instance().SetState(0);
        SavedAccounts::Instance().ClearCurrent();
    }
    void TearDown() override
    {
        // Signs out whatever the test signed in, while the peer of the base fixture is still
        // there.
        DoLogout(true);
        AccountPeerTest::TearDown();
    }
};

// Runs the dialog modally with the action once it shows; closes it after
// the action when it is still open.
int RunQuick(SimpleSignIn& dialog, const std::function<void()>& action)
{
    // The action is copied into the timer's callback. What it captures by reference stays alive,
    // because exec() does not return before it has run.
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        action();
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.exec();
}

} // namespace

TEST_F(SimpleSignInTest, SkipGoesOnWithoutAnAccountAndClosingStops)
{
    SimpleSignIn skipped;
    // Skipping gives 1, the same result as a successful sign-in, so the caller learns only that it
    // may go on.
    EXPECT_EQ(RunQuick(skipped, [&] { skipped.SkipButton()->click(); }), 1);
    // Because the result is the same, the missing user and the closed gate are what set skipping
    // apart from signing in.
    EXPECT_FALSE(RegService::Instance().GetCurrentUser());
    EXPECT_EQ(SignInGate::Instance().State(), 0);

    SimpleSignIn closed;
    // Closing gives 0, which tells the caller to stop.
    EXPECT_EQ(RunQuick(closed, [&] { closed.close(); }), 0);
}

TEST_F(SimpleSignInTest, TheLoginIsSentLowerCasedWithItsBlanksAndAFailureLeavesTheDialogUsable)
{
    auto boxes = TypedBoxes::Install();
    SimpleSignIn dialog;
    // The capitals and the inner blank are both deliberate: "Ann X" has to go out as "ann x",
    // lowered but with its blank kept.
    dialog.LoginBox()->setEditText(QStringLiteral("Ann X"));
    dialog.PasswordField()->setText(QStringLiteral("wrong-pass-1"));
    bool usable = false;
    RunQuick(dialog, [&] {
        dialog.SignInButton()->click();
        // Read inside the action, since RunQuick rejects a dialog that is still open as soon as
        // the action returns.
        usable = dialog.isVisible() && dialog.isEnabled();
    });
    EXPECT_TRUE(usable);
    const auto logins = m_peer.RequestsTo("POST", "/api/users/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(QJsonDocument::fromJson(logins.front().body).object().value("data").toObject().value("id"), "ann x");
    // The lowered text is also written back to the field, so the user sees what was sent.
    EXPECT_EQ(dialog.LoginBox()->currentText(), QStringLiteral("ann x"));
    // One box for the refusal, and the gate stays at 0.
    EXPECT_EQ(boxes->Texts().size(), 1);
    EXPECT_EQ(SignInGate::Instance().State(), 0);
}

TEST_F(SimpleSignInTest, ASuccessfulSignInSetsTheGateAndTheCredentialsWithoutListingTheLogin)
{
    auto boxes = TypedBoxes::Install();
    SimpleSignIn dialog;
    dialog.LoginBox()->setEditText(kAnn);
    dialog.PasswordField()->setText(kAnnPassword);
    EXPECT_EQ(RunQuick(dialog, [&] { dialog.SignInButton()->click(); }), 1);
    EXPECT_EQ(boxes->Texts(), QStringList{TranslatorMessage::Tr(QStringLiteral("AutoSiginSucceeded"))});
    // Only a change from 0 is checked, not which state the gate takes.
    EXPECT_NE(SignInGate::Instance().State(), 0);
    const SharedUserInfo current = RegService::Instance().GetCurrentUser();
    ASSERT_TRUE(current);
    EXPECT_EQ(SavedAccounts::Instance().GetCurrentUser(), kAnn);
    // The login becomes the current one but is not added to the list of saved users, so it isn't
    // offered to the next visitor at the booth.
    EXPECT_FALSE(SavedAccounts::Instance().GetUsers().contains(kAnn));
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    // The dialog has already closed here; grab() renders a hidden widget too.
    EXPECT_TRUE(dialog.grab().toImage().save(folder + QStringLiteral("/simple_sign_in.png")));
}

TEST_F(SimpleSignInTest, FirstTimeHandsTheNewAliasToTheLoginField)
{
    auto boxes = TypedBoxes::Install();
    // Has to exist before the button is clicked, because the click opens the registration modally
    // and does not return until that dialog is gone.
    DialogCloser registration(QStringLiteral("SimpleRegistration"), [](QDialog* dialog) {
        // The cast relies on the closer being set up for this dialog name only.
        auto* form = static_cast<SimpleRegistration*>(dialog);
        form->FirstNameField()->setText(QStringLiteral("Cy"));
        form->LastNameField()->setText(QStringLiteral("Ng"));
        form->EmailField()->setText(QStringLiteral("cy@x.org"));
        form->RepeatEmailField()->setText(QStringLiteral("cy@x.org"));
        form->UserNameField()->setText(QStringLiteral("cyng"));
        form->SignUpButton()->click();
    });
    SimpleSignIn dialog;
    RunQuick(dialog, [&] { dialog.FirstTimeButton()->click(); });
    EXPECT_EQ(registration.Shown(), 1);
    // No token was queued, so the sign-up ends with a mailed password and only the alias comes
    // back, ready for the user to add the password.
    EXPECT_EQ(dialog.LoginBox()->currentText(), QStringLiteral("cyng"));
    EXPECT_FALSE(RegService::Instance().GetCurrentUser());
}

TEST_F(SimpleSignInTest, FirstTimeWithAnInstantSignInClosesWithOneAndTheNewUserCurrent)
{
    auto boxes = TypedBoxes::Install();
    QString token;
    // Waits in the peer until the registration form is sent; opening the form must not use up the
    // answer.
    Users().FailNext({registrationtest::CreatedWithToken(Users(), QStringLiteral("dee@x.org"), QStringLiteral("dee"), &token)});
    DialogCloser registration(QStringLiteral("SimpleRegistration"), [](QDialog* dialog) {
        auto* form = static_cast<SimpleRegistration*>(dialog);
        form->FirstNameField()->setText(QStringLiteral("Dee"));
        form->LastNameField()->setText(QStringLiteral("Oh"));
        form->EmailField()->setText(QStringLiteral("dee@x.org"));
        form->RepeatEmailField()->setText(QStringLiteral("dee@x.org"));
        form->UserNameField()->setText(QStringLiteral("dee"));
        form->SignUpButton()->click();
    });
    SimpleSignIn dialog;
    // The success passes through both dialogs: the registration signs the user in, and the quick
    // sign-in then closes with 1 without its own button being clicked.
    EXPECT_EQ(RunQuick(dialog, [&] { dialog.FirstTimeButton()->click(); }), 1);
    EXPECT_EQ(registration.Shown(), 1);
    const SharedUserInfo current = RegService::Instance().GetCurrentUser();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->username, QStringLiteral("dee@x.org"));
    // The user holds the very token from the sign-up answer, so no second login took place.
    EXPECT_EQ(current->jwt, token);
    // The gate is set on this path as well, just as after a sign-in with a password.
    EXPECT_NE(SignInGate::Instance().State(), 0);
}

TEST_F(SimpleSignInTest, AnExpiredTokenOpensTheMainSignIn)
{
    auto boxes = TypedBoxes::Install();
    // No proxy: the main sign-in then opens without asking about one first.
    UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 2);
    // Takes no action of its own; it only deals with the main sign-in when it appears and counts
    // it.
    DialogCloser mainSignIn(QStringLiteral("VexaSignIn"));
    // The credentials are correct, so the queued 403 alone causes the failure.
    Users().FailNext({velmoratest::CloudPeer::ApiError(403, "Forged or expired Token", 403)});
    SimpleSignIn dialog;
    dialog.LoginBox()->setEditText(kAnn);
    dialog.PasswordField()->setText(kAnnPassword);
    // The result is left unchecked, as what matters is which dialog opened and that nobody is
    // signed in.
    RunQuick(dialog, [&] { dialog.SignInButton()->click(); });
    EXPECT_EQ(mainSignIn.Shown(), 1);
    EXPECT_FALSE(RegService::Instance().GetCurrentUser());
    EXPECT_EQ(SignInGate::Instance().State(), 0);
}
