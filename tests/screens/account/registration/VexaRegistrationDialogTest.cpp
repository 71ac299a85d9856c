// The full sign-up form against the loopback account peer: the refusals of
// the form, the typing rules of the user name and address, the body sent,
// the refusal of an existing account, and the consent labels.
#include "tests/Sources/Utils/RegService/AccountPeerFixture.h"
#include "tests/screens/account/signin/TypedBoxes.h"
#include "tests/support/WaitUntil.h"

#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/RegService/UserInfo.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "Sources/Utils/WebLinks/Links.h"
#include "screens/account/VexaRegistrationDialog.h"
#include "widgets/calendar/VexaCalendarWidget.h"
#include "widgets/inputs/ClickedLabel.h"
#include "widgets/validation/FieldRules.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using signintest::TypedBoxes;

namespace {

// Keys are looked up through the same translator the dialog uses, so expected messages hold in
// whatever language is loaded.
QString Tr(const char* key)
{
    return TranslatorMessage::Tr(QString::fromUtf8(key));
}

// A complete sign-up whose defaults pass the form's checks. A test changes just the field it is
// about, so a refusal can be put down to that one field.
struct Form
{
    QString user = QStringLiteral("annlee");
    QString birthday = QStringLiteral("1990.05.17");
    QString name = QStringLiteral("Ann Lee");
    QString email = QStringLiteral("new@x.org");
    QString password = QStringLiteral("s3cret-pass");
    // Has to match the password. A test that wants another valid password sets both members
    // together, otherwise the pair also differs.
    QString repeat = QStringLiteral("s3cret-pass");
    bool privacy = true;
};

// Writes the form with setText, which sets the text in one go instead of key by key. The
// newsletter box is left as the dialog made it, so a test that needs it ticked does so after this
// call.
void Fill(VexaRegistrationDialog& dialog, const Form& form)
{
    dialog.UserNameField()->setText(form.user);
    dialog.Calendar()->DateField()->setText(form.birthday);
    dialog.FullNameField()->setText(form.name);
    dialog.EmailField()->setText(form.email);
    dialog.PasswordField()->setText(form.password);
    dialog.RepeatPasswordField()->setText(form.repeat);
    dialog.PrivacyBox()->setChecked(form.privacy);
}

// Clicks Sign up once the dialog shows; reports whether it stayed open.
int RunSignUp(VexaRegistrationDialog& dialog, bool* stayedOpen = nullptr)
{
    // Queued before Exec because Exec blocks: the zero timer fires inside the dialog's own event
    // loop, when the dialog is already up. With the dialog as context object, the call is dropped
    // if the dialog dies first.
    QTimer::singleShot(0, &dialog, [&dialog, stayedOpen] {
        dialog.SignUpButton()->click();
        // Taken before the reject below, which would otherwise hide the difference between a
        // refused form and a finished one. A dialog left disabled counts as not open.
        if (stayedOpen)
            *stayedOpen = dialog.isVisible() && dialog.isEnabled();
        // A refused form would keep Exec running and hang the test. After a successful sign-up the
        // dialog is already closed, so this is skipped and Exec returns Accepted.
        if (dialog.isVisible())
            dialog.reject();
    });
    return dialog.Exec();
}

// The start of the address shown under the user name. The regional edition puts the name straight
// after the base; the other one puts "u/" between them.
QString ProfileBase()
{
    QString base = WebSites::Current().Base(IsRegionalEdition(), Settings::IsStagingMode());
    return IsRegionalEdition() ? base : base + QStringLiteral("u/");
}

class VexaRegistrationDialogTest : public velmoratest::AccountPeerTest
{
protected:
    // The base fixture goes first, before its peer is asked for the address that error reports are
    // sent to. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        AccountPeerTest::SetUp();
        ASSERT_TRUE(Raven::Instance()->Initialize(m_peer.ErrorReportDsn()));
    }
    void TearDown() override
    {
        Raven::Instance()->Initialize(QString());
        // The opener set by the consent test refers to a list local to that test, so it must be
        // dropped before another test can open a link.
        Links::SetUrlOpener({});
        AccountPeerTest::TearDown();
    }
    // The sign-up requests that have reached the peer so far; an empty result means the dialog
    // stopped the form itself.
    std::vector<velmoratest::CloudPeer::Request> SignUps() { return m_peer.RequestsTo("POST", "/api/users"); }
};

} // namespace

TEST_F(VexaRegistrationDialogTest, InvalidFormsSendNothing)
{
    using namespace fieldvalidation;
    const int minimumAge = IsRegionalEdition() ? 18 : 13;
    // The oldest birthday that is still too young. With a minimum of 18 and today 2030.06.10 it
    // gives 2012.06.11, a person who turns 18 tomorrow.
    const QString tooYoung = QDate::currentDate().addYears(-minimumAge).addDays(1).toString("yyyy.MM.dd");
    struct Row
    {
        const char* name;
        Form form;
        QString message;
    };
    // Starts from a fresh valid form for each row, so no change leaks from one row into the next.
    auto with = [](auto change) {
        Form form;
        change(form);
        return form;
    };
    // Each row breaks one rule and names the message for it. The seven-character password goes
    // into both fields, so the length is wrong and not the repeat; "s3cret-pasS" differs from the
    // password in the case of its last letter alone, so the comparison must respect case.
    const Row rows[] = {
        {"user name of two", with([](Form& f) { f.user = "an"; }), ErrorMessage(UserName)},
        {"user name with a blank", with([](Form& f) { f.user = "ann lee"; }), ErrorMessage(UserName)},
        {"no birthday", with([](Form& f) { f.birthday = ""; }), ErrorMessage(BirthDate)},
        {"too young for the edition", with([&](Form& f) { f.birthday = tooYoung; }), ErrorMessage(BirthDate)},
        {"born 1899", with([](Form& f) { f.birthday = "1899.12.31"; }), ErrorMessage(BirthDate)},
        {"password of 7", with([](Form& f) { f.password = f.repeat = "1234567"; }), ErrorMessage(Password)},
        {"repeat differs", with([](Form& f) { f.repeat = "s3cret-pasS"; }), ErrorMessage(RepeatPassword)},
        {"privacy unticked", with([](Form& f) { f.privacy = false; }), Tr("#PrivacyPolicyWarning")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Installed anew for each row, so the count below covers the messages of this row and none
        // from earlier ones.
        auto boxes = TypedBoxes::Install();
        VexaRegistrationDialog dialog;
        Fill(dialog, row.form);
        bool stayedOpen = false;
        // Rejected comes from the helper closing the form, not from the button; stayedOpen is what
        // shows the refusal.
        EXPECT_EQ(RunSignUp(dialog, &stayedOpen), QDialog::Rejected);
        EXPECT_TRUE(stayedOpen);
        // One message per attempt. The assertion also guards front(), which must not be called on
        // an empty list.
        ASSERT_EQ(boxes->Texts().size(), 1);
        EXPECT_EQ(boxes->Texts().front(), row.message);
    }
    // Checked after all rows: the form is judged before anything is posted.
    EXPECT_TRUE(SignUps().empty());
}

TEST_F(VexaRegistrationDialogTest, APasswordOfEightIsEnoughAndTheFullBodyIsSent)
{
    auto boxes = TypedBoxes::Install();
    VexaRegistrationDialog dialog;
    Form form;
    // Exactly eight characters, one more than the password refused in the test above, so the two
    // tests pin the limit from both sides.
    form.password = form.repeat = QStringLiteral("8chars!!");
    Fill(dialog, form);
    dialog.NewsletterBox()->setChecked(true);
    std::vector<SharedUserInfo> signedUp;
    QObject::connect(&dialog, &VexaRegistrationDialog::SignUpSucceeded,
                     [&](SharedUserInfo user) { signedUp.push_back(user); });
    EXPECT_EQ(RunSignUp(dialog), QDialog::Accepted);

    const auto requests = SignUps();
    ASSERT_EQ(requests.size(), 1u);
    // The body nests as data, then attributes, with the address as the id. A missing level turns
    // into an empty object, so a wrong shape fails the comparisons below instead of crashing.
    const QJsonObject data = QJsonDocument::fromJson(requests.front().body).object().value("data").toObject();
    EXPECT_EQ(data.value("id"), "new@x.org");
    const QJsonObject attributes = data.value("attributes").toObject();
    EXPECT_EQ(attributes.value("alias"), "annlee");
    EXPECT_EQ(attributes.value("password"), "8chars!!");
    EXPECT_EQ(attributes.value("birthday"), "1990.05.17");
    EXPECT_EQ(attributes.value("name"), "Ann Lee");
    EXPECT_EQ(attributes.value("terms"), true);
    ASSERT_EQ(signedUp.size(), 1u);
    const SharedUserInfo user = signedUp.front();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->alias, QStringLiteral("annlee"));
    EXPECT_TRUE(user->optin);
    EXPECT_TRUE(boxes->Texts().isEmpty());

    // The event may arrive after Exec has returned, so it is waited for, unlike the sign-up
    // request, which is already there by then.
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !m_peer.RequestsTo("POST", "/api/7/store/").empty(); }));
    const QByteArray event = m_peer.RequestsTo("POST", "/api/7/store/").front().body;
    EXPECT_TRUE(event.contains("New user registration "));
    EXPECT_FALSE(event.contains("8chars!!")) << "the password never reaches the error store";
}

TEST_F(VexaRegistrationDialogTest, AnExistingAccountIsRefusedWithTheSignInHint)
{
    // The account carries the address of the default form, so the address is what collides, not
    // the user name "annlee".
    velmoratest::UsersPeer::Account existing;
    existing.username = QStringLiteral("new@x.org");
    Users().AddAccount(existing);
    auto boxes = TypedBoxes::Install();
    VexaRegistrationDialog dialog;
    Fill(dialog, Form());
    int signedUp = 0;
    QObject::connect(&dialog, &VexaRegistrationDialog::SignUpSucceeded, [&](SharedUserInfo) { ++signedUp; });
    bool stayedOpen = false;
    RunSignUp(dialog, &stayedOpen);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(signedUp, 0);
    ASSERT_FALSE(boxes->Texts().isEmpty());
    // Tested with contains, as one box holds both the server's refusal and the hint to sign in.
    EXPECT_TRUE(boxes->Texts().front().contains(Tr("#ServerErrorUserAlreadyExists"))) << boxes->Texts().front().toStdString();
    EXPECT_TRUE(boxes->Texts().front().contains(Tr("#TrySignIn")));
    // A refusal keeps what the user typed, so the form can be corrected and sent again.
    EXPECT_EQ(dialog.UserNameField()->text(), QStringLiteral("annlee"));
    EXPECT_TRUE(m_peer.RequestsTo("POST", "/api/7/store/").empty());
}

TEST_F(VexaRegistrationDialogTest, TypingLowersTheUserNameAndAddressAndCleansTheEnd)
{
    VexaRegistrationDialog dialog;
    EXPECT_EQ(dialog.AccountUrlLabel()->text(), ProfileBase() + QStringLiteral("<username>"));
    dialog.show();
    // Sent as key events because the lowering is a rule for typing. The profile address follows
    // the lowered text, not the keys pressed.
    QTest::keyClicks(dialog.UserNameField(), QStringLiteral("Anna.Lee"));
    EXPECT_EQ(dialog.UserNameField()->text(), QStringLiteral("anna.lee"));
    EXPECT_EQ(dialog.AccountUrlLabel()->text(), ProfileBase() + QStringLiteral("anna.lee"));

    // Trailing dots stay until editing ends. The slot is called directly, so the test does not
    // depend on moving the focus.
    dialog.UserNameField()->setText(QStringLiteral("anna.lee.."));
    dialog.OnUsernameEditingFinished();
    EXPECT_EQ(dialog.UserNameField()->text(), QStringLiteral("anna.lee"));
    // A blank after the dots changes the result: this pass removes the blank but leaves the dots
    // it was hiding, so "anna.lee.. " becomes "anna.lee..".
    dialog.UserNameField()->setText(QStringLiteral("anna.lee.. "));
    dialog.OnUsernameEditingFinished();
    EXPECT_EQ(dialog.UserNameField()->text(), QStringLiteral("anna.lee.."));

    // Letters are lowered at once, while the trailing blank survives until editing finishes.
    QTest::keyClicks(dialog.EmailField(), QStringLiteral("AnN@X.org "));
    EXPECT_EQ(dialog.EmailField()->text(), QStringLiteral("ann@x.org "));
    dialog.OnEmailEditingFinished();
    EXPECT_EQ(dialog.EmailField()->text(), QStringLiteral("ann@x.org"));
}

TEST_F(VexaRegistrationDialogTest, ConsentLabelsToggleTheirBoxesAndLinksReachTheOpener)
{
    // Russian is in every edition's catalogues.
    ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
    // Declared before the dialog so that it outlives it; the opener holds a reference to this
    // list.
    QList<QUrl> opened;
    Links::SetUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    VexaRegistrationDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A leading '#' would mean that the raw key is shown because no translation was found.
    EXPECT_FALSE(dialog.PrivacyLabel()->text().startsWith(QLatin1Char('#')));
    EXPECT_TRUE(dialog.PrivacyLabel()->text().contains(QStringLiteral("<a href=")));
    QTest::mouseClick(dialog.PrivacyLabel(), Qt::LeftButton);
    EXPECT_TRUE(dialog.PrivacyBox()->isChecked());
    QTest::mouseClick(dialog.NewsletterLabel(), Qt::LeftButton);
    EXPECT_TRUE(dialog.NewsletterBox()->isChecked());
    QTest::mouseClick(dialog.NewsletterLabel(), Qt::LeftButton);
    EXPECT_FALSE(dialog.NewsletterBox()->isChecked());

    // The signal is emitted directly, since where the link sits inside the translated text depends
    // on the language.
    emit dialog.PrivacyLabel()->linkActivated(QStringLiteral("https://velmora.example/privacy"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://velmora.example/privacy")));

    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    // Saving an image does not create missing folders.
    QDir().mkpath(folder);
    Fill(dialog, Form());
    EXPECT_TRUE(dialog.grab().toImage().save(folder + QStringLiteral("/registration_dialog.png")));
}
