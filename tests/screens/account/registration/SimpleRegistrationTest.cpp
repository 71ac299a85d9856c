// The booth's short sign-up against the loopback account peer: what is
// sent, the automatic sign-in when the answer carries a token, the mailed
// password otherwise, the refusals, and the statistics event.
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/Sources/Utils/RegService/AccountPeerFixture.h"
#include "tests/screens/account/signin/TypedBoxes.h"
#include "tests/support/WaitUntil.h"

#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/RegService/RegServiceUtils.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/WebLinks/Cookies.h"
#include "screens/account/SavedAccounts.h"
#include "screens/account/SimpleRegistration.h"
#include "widgets/validation/FieldRules.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using signintest::TypedBoxes;

namespace {

// A global, because the clearer is installed as a plain function and has no object to count in.
int g_cookieClears = 0;
void CountingClearer() { ++g_cookieClears; }

// Looks the key up as the dialog's own texts are, so the expected box texts hold in whatever
// language is active.
QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QString::fromUtf8(key));
}

// The defaults form a valid sign-up, so a test changes only what it is about. Brace initialisation
// goes by position: first name, last name, address, repeated address, user name.
struct Form
{
    QString first = QStringLiteral("Ann");
    QString last = QStringLiteral("Lee");
    QString email = QStringLiteral("new@x.org");
    QString repeat = QStringLiteral("new@x.org");
    QString user = QStringLiteral("annlee");
};

// Sets the texts directly instead of typing them, so a value such as a one-capital repeat reaches
// the form as written. Typing is tested separately with key events.
void Fill(SimpleRegistration& dialog, const Form& form)
{
    dialog.FirstNameField()->setText(form.first);
    dialog.LastNameField()->setText(form.last);
    dialog.EmailField()->setText(form.email);
    dialog.RepeatEmailField()->setText(form.repeat);
    dialog.UserNameField()->setText(form.user);
}

// Runs the dialog modally, clicks Sign up once it shows, answers the boxes.
int RunSignUp(SimpleRegistration& dialog)
{
    // Queued before exec() so that it runs inside the dialog's own modal loop; the click returns
    // only after the sign-up has been handled.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.SignUpButton()->click();
        // Because of this a Rejected result covers a form that stayed open as well as one that
        // closed itself, so tests that care about the difference need to look further.
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.exec();
}

class SimpleRegistrationTest : public velmoratest::AccountPeerTest
{
protected:
    void SetUp() override
    {
        AccountPeerTest::SetUp();
        // Replaces the real cookie clearing with the counter for the length of one test.
        SetWebCookieClearer(&CountingClearer);
        g_cookieClears = 0;
        SavedAccounts::Instance().ClearCurrent();
        ASSERT_TRUE(Raven::Instance()->Initialize(m_peer.ErrorReportDsn()));
    }
    void TearDown() override
    {
        // Undoes the process-wide state in turn: the reporter, the signed-in user and the cookie
        // clearer all outlive the fixture object.
        Raven::Instance()->Initialize(QString());
        RegService::Instance().SetCurrentUser(nullptr);
        SetWebCookieClearer(nullptr);
        AccountPeerTest::TearDown();
    }
    std::vector<velmoratest::CloudPeer::Request> SignUps() { return m_peer.RequestsTo("POST", "/api/users"); }
    QJsonObject StatisticsEvent()
    {
        // Reports arrive on their own time, so this waits for the first. On a timeout the empty
        // object makes the caller's comparisons fail, where front() on an empty list would be
        // undefined.
        if (!velmoratest::WaitUntil([&] { return !m_peer.RequestsTo("POST", "/api/7/store/").empty(); }))
            return {};
        return QJsonDocument::fromJson(m_peer.RequestsTo("POST", "/api/7/store/").front().body).object();
    }
    // The answer a service gives that signs the new account in at once.
    velmoratest::CloudPeer::Response CreatedWithToken(const QString& email)
    {
        velmoratest::UsersPeer::Account account;
        account.username = email;
        account.alias = QStringLiteral("annlee");
        account.attributes.insert(QStringLiteral("firstName"), QStringLiteral("Ann"));
        // The account has to exist at the peer before a token is issued for it, and the later
        // refresh with that token then finds it.
        const QString id = Users().AddAccount(account);
        const QString token = Users().IssueToken(email);
        // Kept so a test can compare it with the token of the signed-in user.
        m_token = token;
        const QJsonObject doc{
            {QStringLiteral("data"),
             QJsonObject{{QStringLiteral("type"), QStringLiteral("user")},
                         {QStringLiteral("id"), id},
                         {QStringLiteral("attributes"),
                          QJsonObject{{QStringLiteral("username"), email}, {QStringLiteral("alias"), account.alias}}}}},
            {QStringLiteral("meta"), QJsonObject{{QStringLiteral("jwt"), token}}}};
        return velmoratest::CloudPeer::Json(201, QJsonDocument(doc).toJson(QJsonDocument::Compact));
    }
    QString m_token;
};

} // namespace

TEST_F(SimpleRegistrationTest, WithoutATokenThePasswordIsMailedAndTheAliasHandedBack)
{
    auto boxes = TypedBoxes::Install();
    SimpleRegistration dialog;
    Fill(dialog, Form());
    // The spies are attached before the run, as a signal emitted earlier would not be counted.
    QSignalSpy signedUp(&dialog, &SimpleRegistration::SignUpSucceeded);
    QSignalSpy autoSignIn(&dialog, &SimpleRegistration::AutoSignInSucceeded);
    EXPECT_EQ(RunSignUp(dialog), QDialog::Rejected);

    const auto requests = SignUps();
    // An assertion rather than an expectation, since front() is used right after it.
    ASSERT_EQ(requests.size(), 1u);
    const QJsonObject data = QJsonDocument::fromJson(requests.front().body).object().value("data").toObject();
    // The address serves as the record's id, while the user name travels as the alias.
    EXPECT_EQ(data.value("id"), "new@x.org");
    const QJsonObject attributes = data.value("attributes").toObject();
    EXPECT_EQ(attributes.value("alias"), "annlee");
    EXPECT_EQ(attributes.value("firstName"), "Ann");
    EXPECT_EQ(attributes.value("lastName"), "Lee");
    EXPECT_EQ(attributes.value("terms"), false);
    // The form has no password field, and the request must not carry a password of any kind.
    EXPECT_FALSE(attributes.contains("password"));
    EXPECT_FALSE(attributes.contains("optin")) << "the opt-in travels with the statistics only";

    ASSERT_EQ(signedUp.count(), 1);
    // The alias, not the address, is handed back; the quick sign-in puts it into its login field.
    EXPECT_EQ(signedUp.front().front().toString(), QStringLiteral("annlee"));
    EXPECT_EQ(autoSignIn.count(), 0);
    EXPECT_EQ(boxes->Texts(), QStringList{Tr("reg_check_emal_for_password")});
    EXPECT_FALSE(RegService::Instance().GetCurrentUser());

    const QJsonObject event = StatisticsEvent();
    // The text may stand at the top level or inside "logentry", so the second place is read when
    // the first is empty. The trailing blank belongs to the expected text.
    EXPECT_EQ(event.value("message").toString().isEmpty()
                  ? event.value("logentry").toObject().value("message").toString()
                  : event.value("message").toString(),
              QStringLiteral("New user registration "));
    const QJsonObject extra = event.value("extra").toObject();
    // Compares the whole object, so an additional key fails the test just as a missing one does.
    EXPECT_EQ(extra, (QJsonObject{{"firstName", "Ann"}, {"lastName", "Lee"}, {"alias", "annlee"},
                                  {"optin", false}, {"e-mail", "new@x.org"}}));
}

TEST_F(SimpleRegistrationTest, ATokenInTheAnswerSignsTheNewAccountInAndClearsAnotherUsersCookies)
{
    // Another user's login is the saved one, which is what makes the cookies stale for the new
    // account.
    SavedAccounts::Instance().AddUser(QStringLiteral("bob@x.org"));
    SavedAccounts::Instance().SetCredentials(QStringLiteral("bob@x.org"), QString(), QString());
    // Despite its name FailNext just queues the next answer, here a 201 with a token.
    Users().FailNext({CreatedWithToken(QStringLiteral("new@x.org"))});
    auto boxes = TypedBoxes::Install();
    SimpleRegistration dialog;
    Fill(dialog, Form());
    QSignalSpy autoSignIn(&dialog, &SimpleRegistration::AutoSignInSucceeded);
    EXPECT_EQ(RunSignUp(dialog), QDialog::Accepted);
    EXPECT_EQ(autoSignIn.count(), 1);
    EXPECT_EQ(boxes->Texts(), QStringList{Tr("AutoSiginSucceeded")});
    // The token alone is not enough: the user's record is fetched once before the sign-in counts.
    EXPECT_EQ(m_peer.RequestsTo("GET", "/api/users/me").size(), 1u);
    const SharedUserInfo current = RegService::Instance().GetCurrentUser();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->username, QStringLiteral("new@x.org"));
    EXPECT_EQ(current->jwt, m_token);
    EXPECT_EQ(g_cookieClears, 1);

    // The same account saved already: the cookies stay.
    SavedAccounts::Instance().SetCredentials(QStringLiteral("NEW@x.org"), QString(), QString());
    Users().FailNext({CreatedWithToken(QStringLiteral("new2@x.org"))});
    SimpleRegistration again;
    Fill(again, Form{QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("new2@x.org"),
                     QStringLiteral("new2@x.org"), QStringLiteral("annlee")});
    SavedAccounts::Instance().SetCredentials(QStringLiteral("ANNLEE"), QString(), QString());
    EXPECT_EQ(RunSignUp(again), QDialog::Accepted);
    // The count from the first sign-up stands, so the second one cleared nothing.
    EXPECT_EQ(g_cookieClears, 1);
}

TEST_F(SimpleRegistrationTest, AFailedRefreshStillHandsTheAliasBack)
{
    // Queued answers are used in order: the first goes to the sign-up, the second to the refresh
    // that follows it.
    Users().FailNext({CreatedWithToken(QStringLiteral("new@x.org")),
                      velmoratest::CloudPeer::ApiError(401, "Unauthorized", 401)});
    auto boxes = TypedBoxes::Install();
    SimpleRegistration dialog;
    Fill(dialog, Form());
    QSignalSpy signedUp(&dialog, &SimpleRegistration::SignUpSucceeded);
    // Drops the lines logged so far, so that those taken after the run belong to this sign-up.
    velmoratest::TakeLogLines();
    EXPECT_EQ(RunSignUp(dialog), QDialog::Rejected);
    ASSERT_EQ(signedUp.count(), 1);
    // The account was created even though the sign-in failed, so the user gets the alias and the
    // mailed-password text as if no token had come.
    EXPECT_EQ(signedUp.front().front().toString(), QStringLiteral("annlee"));
    EXPECT_EQ(boxes->Texts(), QStringList{Tr("reg_check_emal_for_password")});
    EXPECT_FALSE(RegService::Instance().GetCurrentUser());
    EXPECT_EQ(g_cookieClears, 0);

    // The refusal is logged as the failed automatic sign-in, then the reason.
    const QStringList lines = velmoratest::TakeLogLines();
    const int failed = lines.indexOf(QStringLiteral("SimpleRegistration | AutoLogin | failed"));
    ASSERT_GE(failed, 0) << lines.join(QLatin1Char('\n')).toStdString();
    // The error of the failed refresh is still the service's last one, as no further request was
    // made.
    const QString reason = RegService::Instance().GetLastError().GetUserMessage();
    ASSERT_FALSE(reason.isEmpty());
    // The search begins one line after the failure line; a missing reason gives -1, which is not
    // greater than that index and so fails too.
    EXPECT_GT(lines.indexOf(reason, failed + 1), failed) << lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SimpleRegistrationTest, AnExistingAccountIsRefusedAndTheFormStaysOpen)
{
    velmoratest::UsersPeer::Account existing;
    existing.username = QStringLiteral("new@x.org");
    // The address is taken before the form is sent, which makes the peer itself refuse the
    // sign-up.
    Users().AddAccount(existing);
    auto boxes = TypedBoxes::Install();
    SimpleRegistration dialog;
    Fill(dialog, Form());
    QSignalSpy signedUp(&dialog, &SimpleRegistration::SignUpSucceeded);
    bool openAfter = false;
    // Written out instead of using RunSignUp, because the state has to be noted between the click
    // and the reject.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.SignUpButton()->click();
        // Enabled is checked as well as visible: a form left disabled after the refusal could not
        // be corrected and sent again.
        openAfter = dialog.isVisible() && dialog.isEnabled();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(signedUp.count(), 0);
    ASSERT_EQ(boxes->Texts().size(), 1);
    EXPECT_FALSE(boxes->Texts().front().isEmpty());
    EXPECT_EQ(dialog.EmailField()->text(), QStringLiteral("new@x.org"));
    // A refused sign-up reports no statistics.
    EXPECT_TRUE(m_peer.RequestsTo("POST", "/api/7/store/").empty());
}

TEST_F(SimpleRegistrationTest, InvalidFormsSendNothing)
{
    struct Row
    {
        const char* name;
        Form form;
        // The rule the row is expected to break; its message must be the one box shown.
        fieldvalidation::FieldMask type;
    };
    // Every row breaks a single field of an otherwise valid form, so the message can be tied to
    // that field.
    const Row rows[] = {
        // The landed address check ignores case, so a capital fails the pair.
        {"repeat with a capital", Form{"Ann", "Lee", "new@x.org", "New@x.org", "annlee"}, fieldvalidation::RepeatEmail},
        {"malformed repeat", Form{"Ann", "Lee", "new@x.org", "new@x", "annlee"}, fieldvalidation::EmailFormat},
        {"repeat differs", Form{"Ann", "Lee", "new@x.org", "other@x.org", "annlee"}, fieldvalidation::RepeatEmail},
        {"user name too short", Form{"Ann", "Lee", "new@x.org", "new@x.org", "an"}, fieldvalidation::UserName},
        {"no first name", Form{"", "Lee", "new@x.org", "new@x.org", "annlee"}, fieldvalidation::FirstName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Installed anew for each row, so the count of one box holds per row and not for the whole
        // table.
        auto boxes = TypedBoxes::Install();
        SimpleRegistration dialog;
        Fill(dialog, row.form);
        RunSignUp(dialog);
        ASSERT_EQ(boxes->Texts().size(), 1);
        EXPECT_EQ(boxes->Texts().front(), fieldvalidation::ErrorMessage(row.type));
    }
    // Checked once at the end, as the peer keeps the requests of all the rows.
    EXPECT_TRUE(SignUps().empty());
}

TEST_F(SimpleRegistrationTest, TypingLowersTheAddressAndStopsAtFifteenUserNameCharacters)
{
    SimpleRegistration dialog;
    dialog.show();
    // Real key events are sent here, so the fields react as they do to a user.
    QTest::keyClicks(dialog.EmailField(), QStringLiteral("AnN@X.org"));
    EXPECT_EQ(dialog.EmailField()->text(), QStringLiteral("ann@x.org"));
    QTest::keyClicks(dialog.RepeatEmailField(), QStringLiteral("AnN"));
    // Only the first address is lowered while typing; the repeat keeps its capitals.
    EXPECT_EQ(dialog.RepeatEmailField()->text(), QStringLiteral("AnN"));
    // Sixteen letters are typed and the last one, "p", is dropped.
    QTest::keyClicks(dialog.UserNameField(), QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(dialog.UserNameField()->text(), QStringLiteral("abcdefghijklmno"));
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().toImage().save(folder + QStringLiteral("/simple_registration.png")));
}
