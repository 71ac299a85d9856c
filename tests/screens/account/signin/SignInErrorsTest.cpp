/*
 * Checks how account errors turn into message boxes and new sign-ins, what a logout clears, and
 * how a booth handles visitors between scans. Message boxes are answered and recorded by
 * TypedBoxes, while DialogCloser closes the sign-in dialogs from a timer; both must be in place
 * before the call under test, because that call blocks while a dialog is up. The tests share
 * process-wide state: the current user, the saved accounts, the gate and the settings. Tests that
 * sign somebody in therefore also sign them out, and the booth test switches its setting off again
 * at the end.
 */
#include "tests/screens/account/signin/DialogCloser.h"
#include "tests/screens/account/signin/TypedBoxes.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "screens/account/RegErrorProcessing.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/SignInGate.h"
#include "screens/account/SimpleSignIn.h"
#include "screens/account/logout/VexaLogout.h"
#include "screens/account/scanagain/AskScanOneMoreTime.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

using signintest::DialogCloser;
using signintest::Typed;
using signintest::TypedBoxes;

namespace {

// An error as if the server had answered: the title serves for both texts, and the code is the
// HTTP status.
orbqApi::OrbError ApiError(int code, const QString& title)
{
    return orbqApi::OrbError(title, title, code);
}

QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QString::fromLatin1(key));
}

void SignInAs(const QString& name)
{
    auto user = std::make_shared<UserInfo>();
    user->username = name;
    user->id = QStringLiteral("u-") + name;
    user->jwt = QStringLiteral("jwt-") + name;
    RegService::Instance().SetCurrentUser(user);
    SavedAccounts::Instance().AddUser(name);
    SavedAccounts::Instance().SetCredentials(name, QStringLiteral("pw-") + name, user->jwt);
    // State 1 is signed in; the logout tests expect it to fall back to 0.
    SignInGate::Instance().SetState(1);
}

// The value comes back through an out parameter. If nothing is written to it, the result is an
// invalid QVariant, which reads as false.
QVariant UserSetting(const char* key)
{
    QVariant value;
    UserSettings::Instance()->GetValue(QString::fromLatin1(key), value);
    return value;
}

// No proxy: a sign-in dialog opened here does not test the connection.
void NoProxy()
{
    UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 2);
}

} // namespace

TEST(RegErrorProcessing, CodesAndFlagsPickTheMessageAndTheNewSignIn)
{
    NoProxy();
    struct Case
    {
        int code;
        const char* title;
        int flags;
        QString shown;
        int signIns;
    };
    const QString tokenText = QStringLiteral("Forged or expired Token");
    // The translation carries a line break as a backslash followed by "n", and the box shows a
    // real one, so the expected text is converted in the same way.
    const QString expired = Tr("#TokenExpiredPleaseSignIn").replace(QLatin1String("\\n"), QLatin1String("\n"));
    // The token title has its own text only when a flag asks for it, and only kSignInOnToken also
    // opens the sign-in. A 403 with another title ignores that flag. kTrySignIn adds its hint to a
    // 409 but not to a 500.
    const Case cases[] = {
        {403, "Forged or expired Token", RegErrorProcessing::kSignInOnToken, expired, 1},
        {403, "Forged or expired Token", RegErrorProcessing::kTokenMessage, expired, 0},
        {403, "Forged or expired Token", 0, tokenText, 0},
        {403, "Access denied", RegErrorProcessing::kSignInOnToken, QStringLiteral("Access denied"), 0},
        {409, "Conflict", 0, QStringLiteral("Conflict"), 0},
        {409, "Conflict", RegErrorProcessing::kTrySignIn, QStringLiteral("Conflict\n") + Tr("#TrySignIn"), 0},
        {500, "Boom", RegErrorProcessing::kTrySignIn, QStringLiteral("Boom"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(c.flags);
        // Has to exist before ProcessError, which does not return while the sign-in dialog is
        // open. The closer's timer keeps running in that dialog's event loop and rejects it.
        DialogCloser signIn(QStringLiteral("VexaSignIn"));
        auto boxes = TypedBoxes::Install();
        RegErrorProcessing processing(nullptr);
        // False in each row, including the one where a sign-in was offered, since the closer
        // rejects that dialog.
        EXPECT_FALSE(processing.ProcessError(ApiError(c.code, QString::fromLatin1(c.title)), c.flags));
        ASSERT_EQ(boxes->Texts().size(), 1);
        EXPECT_EQ(boxes->Texts().front(), c.shown);
        EXPECT_EQ(signIn.Shown(), c.signIns);
    }
}

TEST(RegErrorProcessing, PreconditionAsksOnlyWithItsFlag)
{
    // With the flag, a 412 becomes a question and the user's answer is the return value, so both
    // answers are tried.
    for (bool yes : {true, false}) {
        auto boxes = TypedBoxes::Install({Typed{QString(), yes}});
        RegErrorProcessing processing(nullptr);
        EXPECT_EQ(processing.ProcessError(ApiError(412, QStringLiteral("Not activated")),
                                          RegErrorProcessing::kAskOnPrecondition),
                  yes);
    }
    auto boxes = TypedBoxes::Install();
    // Without the flag the same error gives false, whatever might have been answered.
    EXPECT_FALSE(RegErrorProcessing(nullptr).ProcessError(ApiError(412, QStringLiteral("Not activated")), 0));
}

TEST(RegErrorProcessing, ErrorKindsShowAskOrSignInAgain)
{
    NoProxy();
    // As the server words them.
    struct Case
    {
        orbqApi::OrbError error;
        bool yes;
        bool result;
        int signIns;
        bool trySignIn;
    };
    // The title decides, not the code alone: three rows share 403, yet the two about the token
    // open a sign-in and the wrong password does not. A "yes" changes the result for the 412 only;
    // the other rows are answered "yes" as well and still give false.
    const Case cases[] = {
        {ApiError(403, QStringLiteral("invalid token")), true, false, 1, false},
        {ApiError(403, QStringLiteral("forged or expired token")), true, false, 1, false},
        {ApiError(412, QStringLiteral("Account hasn't been activated")), true, true, 0, false},
        {ApiError(412, QStringLiteral("Account hasn't been activated")), false, false, 0, false},
        {ApiError(409, QStringLiteral("User already exists")), true, false, 0, true},
        {ApiError(403, QStringLiteral("incorrect password")), true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.error.ServerCode()));
        DialogCloser signIn(QStringLiteral("VexaSignIn"));
        auto boxes = TypedBoxes::Install({Typed{QString(), c.yes}});
        RegErrorProcessing processing(nullptr);
        EXPECT_EQ(processing.ProcessErrorKind(1, c.error), c.result);
        ASSERT_EQ(boxes->Texts().size(), 1);
        // Only the start is compared, because the conflict message goes on with the sign-in hint
        // that the next check looks for.
        EXPECT_TRUE(boxes->Texts().front().startsWith(ServerErrorMessage(1, c.error.ServerCode())));
        EXPECT_EQ(boxes->Texts().front().endsWith(Tr("#TrySignIn")), c.trySignIn);
        EXPECT_EQ(signIn.Shown(), c.signIns);
    }
}

// A request that got no answer: the booth's sign-in (and every other plain
// error box) shows what kept it, an operation's message is followed by it;
// an answered failure keeps its own text.
TEST(RegErrorProcessing, AFailureWithoutAnAnswerNamesItsCause)
{
    NoProxy();
    struct Case
    {
        int networkError;
        const char* cause;
    };
    // Causes 1 and 2 share one message, while 3 and 4 have their own.
    for (const Case& c : {Case{1, "#CloudNotReached"}, Case{2, "#CloudNotReached"}, Case{3, "#CloudHostNotFound"},
                          Case{4, "#CloudNoAnswer"}}) {
        SCOPED_TRACE(c.networkError);
        // Code 0 stands for no answer. The raw text "Connection refused" must not show up in
        // either box; the translated cause takes its place.
        orbqApi::OrbError error(QStringLiteral("Connection refused"), QStringLiteral("Connection refused"), 0);
        error.SetNetworkError(c.networkError);
        auto boxes = TypedBoxes::Install();
        RegErrorProcessing processing(nullptr);
        EXPECT_FALSE(processing.ProcessError(error, RegErrorProcessing::kSignInOnToken));
        EXPECT_FALSE(processing.ProcessErrorKind(1, error));
        // One entry per call, in call order: ProcessError shows the cause alone, ProcessErrorKind
        // puts the failed operation on the line above it.
        EXPECT_EQ(boxes->Texts(), (QStringList{Tr(c.cause), Tr("#ServerErrorUnsuccessfulLogin") + "\n" + Tr(c.cause)}));
    }
    auto boxes = TypedBoxes::Install();
    // No network error is set here, so the title of the answer is shown as it stands.
    RegErrorProcessing(nullptr).ProcessError(ApiError(503, QStringLiteral("Service Unavailable")), 0);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("Service Unavailable")});
}

TEST(Logout, SilentLogoutStillForgetsTheCurrentAccountAndSignAtStart)
{
    SignInAs(QStringLiteral("ann@x.org"));
    // Switched on first, so that the check below proves the logout turned it off.
    UserSettings::Instance()->SetValue(QStringLiteral("SignAtStart"), true);
    auto boxes = TypedBoxes::Install();
    DoLogout(true);
    EXPECT_TRUE(boxes->Texts().isEmpty());
    EXPECT_EQ(SignInGate::Instance().State(), 0);
    EXPECT_TRUE(SavedAccounts::Instance().GetCurrentUser().isEmpty());
    EXPECT_TRUE(SavedAccounts::Instance().GetPassword().isEmpty());
    EXPECT_FALSE(UserSetting("SignAtStart").toBool());
    // After a logout there is still a user object, with an empty name. Code that tells the two
    // states apart must look at the name, not at the pointer.
    ASSERT_TRUE(RegService::Instance().GetCurrentUser());
    EXPECT_TRUE(RegService::Instance().GetCurrentUser()->username.isEmpty());

    // The saved file no longer names a current user either.
    SavedAccounts reread(FixedDataPaths::AccountsFile());
    // A second object loaded from the same file shows that the logout was written to disk and not
    // just made in memory.
    reread.Load();
    EXPECT_TRUE(reread.GetCurrentUser().isEmpty());
}

TEST(Logout, TheMainWindowsButtonIsHiddenAndItsClickSignsOutWithTheMessage)
{
    // The button and the actions are declared before the logout object, so they are destroyed
    // after it and its pointers stay valid. The button is shown first, so that hiding it can be
    // observed.
    QPushButton button;
    button.show();
    QAction logoutAction(nullptr);
    QAction signInAction(nullptr);
    VexaLogout logout;
    logout.SetSignInButton(&button);
    logout.SetLogoutAction(&logoutAction);
    logout.SetSignInAction(&signInAction);
    EXPECT_FALSE(button.isVisible());
    EXPECT_FALSE(logoutAction.isVisible());
    EXPECT_FALSE(signInAction.isVisible());

    SignInAs(QStringLiteral("bob@x.org"));
    auto boxes = TypedBoxes::Install();
    button.click();
    EXPECT_EQ(SignInGate::Instance().State(), 0);
    EXPECT_EQ(boxes->Texts(), QStringList{Tr("reg_logout_from_revidovuz")});

    // Nobody signed in: the click only refreshes the controls.
    button.click();
    // The same recorder covers both clicks, so a count still at 1 means the second click brought
    // no message.
    EXPECT_EQ(boxes->Texts().size(), 1);

    // A released button no longer signs anybody out.
    logout.SetSignInButton(nullptr);
    logout.SetLogoutAction(nullptr);
    logout.SetSignInAction(nullptr);
    SignInAs(QStringLiteral("bob@x.org"));
    button.click();
    EXPECT_EQ(SignInGate::Instance().State(), 1);
    // The released button left bob signed in; this keeps him from carrying over into the next
    // test.
    DoLogout(true);
}

TEST(BoothSignIn, EachVisitorSignsInForTheirOwnScans)
{
    Settings::General().AutoRegistration = false;
    EXPECT_TRUE(EnsureSignedInForScan(nullptr)); // nobody signed in, nothing asked

    Settings::General().AutoRegistration = true;
    // Marks the present account to be signed out before the next scan. The call below acts on the
    // mark and clears it, so it works once.
    SetPendingLogout(true); // as at program start
    SignInAs(QStringLiteral("operator@x.org"));
    {
        // Skipping the quick sign-in still allows the scan, with nobody signed in. Closing the
        // dialog, as further down, refuses it.
        DialogCloser quick(QStringLiteral("SimpleSignIn"),
                           [](QDialog* dialog) { static_cast<SimpleSignIn*>(dialog)->SkipButton()->click(); });
        auto boxes = TypedBoxes::Install();
        EXPECT_TRUE(EnsureSignedInForScan(nullptr));
        EXPECT_EQ(quick.Shown(), 1);
        EXPECT_TRUE(boxes->Texts().isEmpty()); // signed out silently
        EXPECT_EQ(SignInGate::Instance().State(), 0);
        EXPECT_FALSE(IsSignOutBeforeNextScan());
    }

    // A visitor who wants another scan stays; one who does not goes.
    SignInAs(QStringLiteral("visitor@x.org"));
    // The order matters, as there is a single sign-in before the loop: "yes" keeps the visitor for
    // the second pass, where "no" then signs them out.
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        auto boxes = TypedBoxes::Install({Typed{QString(), yes}});
        AskScanOneMoreTime();
        EXPECT_EQ(boxes->Texts(), QStringList{Tr("#WantScanOneMoreTime")});
        DialogCloser quick(QStringLiteral("SimpleSignIn")); // closed: no scan
        // After "yes" the scan goes ahead without a dialog. After "no" the quick sign-in shows
        // once, is closed, and the scan is refused.
        EXPECT_EQ(EnsureSignedInForScan(nullptr), yes);
        EXPECT_EQ(quick.Shown(), yes ? 0 : 1);
    }
    Settings::General().AutoRegistration = false;
}
