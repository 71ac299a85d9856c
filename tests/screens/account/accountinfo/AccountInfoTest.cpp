// The account details editor at the loopback users peer: the required
// birthday, the field rules, the phone filter, the long description's cut,
// what a save sends and hands back, a refused save, the escaped profile
// link and the three pages on screen.
#include "screens/account/accountinfo/VexaAccountInfo.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/screens/account/support/AccountTestSupport.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "widgets/calendar/VexaCalendarWidget.h"
#include "widgets/controls/ComboBox.h"
#include "widgets/inputs/PhoneLineEdit.h"
#include "widgets/validation/FieldRules.h"

#include <QApplication>
#include <QFocusEvent>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using screentest::DialogScript;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;

// The name the tests sign in with, and the key for looking the account up at the peer afterwards.
const QString kUser = QStringLiteral("ann@example.org");

// The program's own sizes (message boxes, fields), read before any screen
// of the suite is built.
class BuiltInSizes : public ::testing::Environment
{
public:
    // A fatal failure here keeps gtest from running the tests at all, so none is judged with wrong
    // sizes.
    void SetUp() override { ASSERT_TRUE(LoadBuiltInDefaults()); }
};
// Initialised before main, hence in time for the run. gtest takes ownership of the environment and
// deletes it, so nothing else may; the pointer is there to make the call happen.
const auto* const g_sizes = ::testing::AddGlobalTestEnvironment(new BuiltInSizes);

// Signs a user in at a loopback peer before a test and out again after it. The editor and the test
// share the record m_user, so once the dialog has closed the test can see whether a save was
// handed back. What reached the server is read from the peer's request log.
class AccountInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The peer listens on this machine, so requests must reach it directly and not through a
        // proxy configured on the host.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        // The birthday lets a save pass the rule that requires one without the test entering it.
        // City and country give the tests values to clear or to find unchanged.
        m_user = accounttest::SignInAtPeer(
            m_peer, kUser, QJsonObject(), QStringLiteral("free"), 0,
            QJsonObject{{QStringLiteral("city"), QStringLiteral("Oslo")},
                        {QStringLiteral("country"), QStringLiteral("NOR")},
                        {QStringLiteral("birthday"), QStringLiteral("1990.03.12")}});
    }
    void TearDown() override
    {
        // The service and the gate are process-wide, so without this the next test would begin
        // with this one's user signed in.
        RegService::Instance().Logout();
        SignInGate::Instance().SetState(0);
    }
    // Runs the editor of the record with the step inside its modal loop;
    // the editor is closed afterwards when the step left it open.
    int RunEditor(const SharedUserInfo& user, std::function<void(VexaAccountInfo&)> step)
    {
        VexaAccountInfo editor(user, nullptr);
        // Has to exist before Exec, which blocks. It waits for the editor under its name and runs
        // the step from inside the modal loop.
        DialogScript script("VexaAccountInfo", {[step](QWidget* widget) {
                                auto* dialog = static_cast<VexaAccountInfo*>(widget);
                                step(*dialog);
                                // A refused save leaves the editor open. Rejecting it here lets
                                // Exec return, so a caller reads Accepted only when the save
                                // closed the editor itself.
                                if (dialog->isVisible())
                                    dialog->reject();
                            }});
        const int result = editor.Exec();
        // Without this, a step that never ran would take its expectations with it unnoticed.
        EXPECT_EQ(script.StepsRun(), 1);
        return result;
    }
    // Counts every such request since the peer started, so tests compare a count from before the
    // save with one from after it.
    size_t Patches() const { return m_peer.RequestsTo("PATCH", "/api/users/me").size(); }

    // Declared first, so it is built before the peer and the user and destroyed after them. The
    // tests compare shown text such as Norway and need one fixed language.
    accounttest::EnglishTexts m_english;
    CloudPeer m_peer;
    SharedUserInfo m_user;
};

TEST_F(AccountInfoTest, ABirthdayIsRequiredAndFieldRulesStopTheSave)
{
    using namespace fieldvalidation;
    struct Case
    {
        const char* name;
        // Changes a single field of a record that would otherwise pass, so the message can only be
        // about that field.
        std::function<void(const AccountInfoForm&)> edit;
        FieldMask failure; // 0: saved
    };
    // The two website cases mark the edge of the rule: text without a scheme is refused, a scheme
    // with one character after it is enough. The accepted case stands last because its save is
    // handed back into m_user, from which a later editor would start.
    const Case cases[] = {
        {"no birthday", [](const AccountInfoForm& f) { f.calendar->DateField()->clear(); }, BirthDate},
        {"too young", [](const AccountInfoForm& f) { f.calendar->SetDate(QDate::currentDate().addYears(-5)); },
         BirthDate},
        {"website without scheme", [](const AccountInfoForm& f) { f.txtWebSite->setText("example.org"); }, Website},
        {"state of one", [](const AccountInfoForm& f) { f.txtState->setText("A"); }, State},
        {"phone of five", [](const AccountInfoForm& f) { f.txtPhone->setText("+1234"); }, Phone},
        {"scheme and one character", [](const AccountInfoForm& f) { f.txtWebSite->setText("http://a"); }, 0},
    };
    // Three characters do not fit the field; the rule refuses them too.
    EXPECT_FALSE(CheckFieldText(QStringLiteral("ABC"), State, false, QDate::currentDate()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Patches();
        auto boxes = ScriptedBoxes::Install();
        const int result = RunEditor(m_user, [&](VexaAccountInfo& editor) {
            c.edit(editor.Form());
            editor.Form().btnSave->click();
        });
        // Fatal, because the first text is read right after it.
        ASSERT_FALSE(boxes->Texts().empty());
        if (c.failure) {
            EXPECT_EQ(boxes->Texts()[0], ErrorMessage(c.failure));
            // The rules are applied before anything is sent: a refused save adds no request at the
            // peer, an accepted one adds exactly one.
            EXPECT_EQ(Patches(), before);
            EXPECT_EQ(result, QDialog::Rejected);
        } else {
            EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("reg_info_updated")));
            EXPECT_EQ(Patches(), before + 1);
            EXPECT_EQ(result, QDialog::Accepted);
        }
    }
}

// A refused save shows the page of the field it complains of, with the
// field focused, before its message is read: the birthday from the
// Account page, the state from the Account page, the website from the
// Personal page. The screen, box and form, is saved for the birthday.
TEST_F(AccountInfoTest, ARefusedSaveShowsThePageOfTheFieldItComplainsOf)
{
    using namespace fieldvalidation;
    using Page = VexaAccountInfo::Page;
    struct Case
    {
        const char* name;
        // In each case this differs from the page that holds the wrong field, so the save has to
        // switch pages to pass.
        Page startPage;
        std::function<void(const AccountInfoForm&)> edit;
        // The page and the field are looked up by functions, because each case builds its own
        // editor and no widget exists yet when the table is made.
        std::function<QFrame*(const AccountInfoForm&)> page;
        std::function<QWidget*(const AccountInfoForm&)> field;
        FieldMask failure;
    };
    const Case cases[] = {
        {"birthday", Page::Account,
         [](const AccountInfoForm& f) { f.calendar->SetDate(QDate::currentDate().addYears(-5)); },
         [](const AccountInfoForm& f) { return f.frPersonal; },
         [](const AccountInfoForm& f) -> QWidget* { return f.calendar->DateField(); }, BirthDate},
        {"state", Page::Account, [](const AccountInfoForm& f) { f.txtState->setText("A"); },
         [](const AccountInfoForm& f) { return f.frCompany; },
         [](const AccountInfoForm& f) -> QWidget* { return f.txtState; }, State},
        {"website", Page::Personal, [](const AccountInfoForm& f) { f.txtWebSite->setText("example.org"); },
         [](const AccountInfoForm& f) { return f.frAccount; },
         [](const AccountInfoForm& f) -> QWidget* { return f.txtWebSite; }, Website},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Patches();
        auto boxes = ScriptedBoxes::Install();
        // The three flags start as false, so a box that never appears fails the checks below.
        bool pageShown = false;
        bool othersHidden = false;
        bool fieldFocused = false;
        const int result = RunEditor(m_user, [&](VexaAccountInfo& editor) {
            const AccountInfoForm& f = editor.Form();
            editor.ShowTab(c.startPage);
            c.edit(f);
            QApplication::setActiveWindow(&editor);
            // The hook runs while the box is up. It holds references to the editor and its form,
            // which suffices because the click below does not return until the box has been
            // answered.
            boxes->SetBeforeAnswer([&] {
                QFrame* page = c.page(f);
                pageShown = page->isVisible();
                // Starts as true and is narrowed over the three frames: the expected page is
                // passed over, and any other visible one turns it false.
                othersHidden = true;
                for (QFrame* other : {f.frAccount, f.frPersonal, f.frCompany})
                    othersHidden = othersHidden && (other == page || !other->isVisible());
                // focusWidget names the widget that holds the focus within the editor's own
                // window, so it gives an answer although the message box is the active window at
                // this moment.
                fieldFocused = editor.focusWidget() == c.field(f);
                if (c.failure == BirthDate) {
                    // The form with the box over it, as the operator sees them.
                    QWidget* box = QApplication::activeModalWidget();
                    // A failure here leaves only this hook, not the test, so the case goes on to
                    // its own checks.
                    ASSERT_TRUE(box && box != &editor);
                    // Gives both windows time to paint before they are grabbed.
                    QTest::qWait(50);
                    QImage shot = editor.grab().toImage();
                    QPainter painter(&shot);
                    // The box is a window of its own and missing from the editor's picture. Its
                    // corner is taken to screen coordinates and back into the editor's: with the
                    // editor at 100, 100 and the box at 160, 220 it is drawn at 60, 120.
                    painter.drawImage(editor.mapFromGlobal(box->mapToGlobal(QPoint(0, 0))),
                                      box->grab().toImage());
                    painter.end();
                    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
                    QDir().mkpath(folder);
                    EXPECT_TRUE(shot.save(folder + QStringLiteral("/account-details-age-refused.png")));
                }
            });
            // Sends a press and a release, as a user's click would, so the button may take the
            // focus first and the refused save has to move it to the field.
            QTest::mouseClick(f.btnSave, Qt::LeftButton);
        });
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], ErrorMessage(c.failure));
        EXPECT_TRUE(pageShown);
        EXPECT_TRUE(othersHidden);
        EXPECT_TRUE(fieldFocused);
        EXPECT_EQ(Patches(), before);
        EXPECT_EQ(result, QDialog::Rejected);
    }
}

TEST_F(AccountInfoTest, ClearedFieldsAndTheEmptyCountryAreRemovedAndReachTheCaller)
{
    auto boxes = ScriptedBoxes::Install();
    const int result = RunEditor(m_user, [](VexaAccountInfo& editor) {
        const AccountInfoForm& f = editor.Form();
        EXPECT_EQ(f.txtCity->text(), QStringLiteral("Oslo"));
        EXPECT_EQ(f.cmbCountry->currentText(), QStringLiteral("Norway"));
        f.txtCity->clear();
        // The first entry of the list is the empty country.
        f.cmbCountry->setCurrentIndex(0);
        f.txtFirstName->setText(QStringLiteral("Anne"));
        f.txtCompanyEmail->clear();
        // Typed key by key, so that the field's own handling of input runs and turns the capitals
        // into small letters.
        QTest::keyClicks(f.txtCompanyEmail, QStringLiteral("SALES@Example.ORG"));
        EXPECT_EQ(f.txtCompanyEmail->text(), QStringLiteral("sales@example.org"));
        f.btnSave->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The account as the peer holds it after the save: cleared values must be gone, not kept as
    // empty strings.
    const QJsonObject kept = m_peer.Users().AccountOf(kUser).attributes;
    EXPECT_FALSE(kept.contains(QStringLiteral("city")));
    EXPECT_FALSE(kept.contains(QStringLiteral("country")));
    EXPECT_EQ(kept.value(QStringLiteral("firstName")).toString(), QStringLiteral("Anne"));
    // The last such request is the one from this save, and it has to ask for the removal itself.
    const QByteArray body = m_peer.RequestsTo("PATCH", "/api/users/me").back().body;
    EXPECT_TRUE(body.contains("\"remove\"")) << body.constData();
    // The save writes its result into the record the caller passed in. The birthday was not
    // touched and must come through unchanged.
    EXPECT_TRUE(m_user->city.isEmpty());
    EXPECT_TRUE(m_user->country.isEmpty());
    EXPECT_EQ(m_user->firstName, QStringLiteral("Anne"));
    EXPECT_EQ(m_user->birthday, QStringLiteral("1990.03.12"));
    EXPECT_EQ(m_user->companyEmail, QStringLiteral("sales@example.org"));
}

TEST_F(AccountInfoTest, ThePhoneTakesNoLettersAndTheLongDescriptionStopsAt250)
{
    auto boxes = ScriptedBoxes::Install();
    RunEditor(m_user, [](VexaAccountInfo& editor) {
        const AccountInfoForm& f = editor.Form();
        editor.ShowTab(VexaAccountInfo::Page::Company);
        f.txtPhone->setFocus();
        QTest::keyClicks(f.txtPhone, QStringLiteral("+1 (55a) b"));
        // Ten characters were typed and eight remain: the two letters are dropped, while the plus,
        // the brackets and the blanks stay as long as the field is being edited.
        EXPECT_EQ(f.txtPhone->text(), QStringLiteral("+1 (55) "));
        f.txtPhone->setText(QStringLiteral("+1 (555) 12"));
        EXPECT_EQ(f.txtPhone->text().size(), 11);
        // Leaving the field keeps the plus and the digits only. The field is
        // told it lost the focus: whether moving the focus on tells it
        // depends on the window being active, which the X server may or may
        // not grant by then.
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.txtPhone, &leaving);
        // Of the 11 characters, two brackets and two blanks go, which leaves seven.
        EXPECT_EQ(f.txtPhone->text(), QStringLiteral("+155512"));

        QApplication::clipboard()->setText(QString(300, QLatin1Char('w')));
        f.txtLongDescr->setFocus();
        // Pasting brings all 300 characters at once, so the limit must cut a text that is already
        // too long: 250 stay and 50 go.
        f.txtLongDescr->paste();
        EXPECT_EQ(f.txtLongDescr->toPlainText().size(), 250);
        EXPECT_EQ(f.lblHintLongDescr->text(), QStringLiteral("250/250"));
        // Cutting the text must not send the cursor back to the start; it stays at the end.
        EXPECT_EQ(f.txtLongDescr->textCursor().position(), 250);
        QTest::keyClicks(f.txtBio, QStringLiteral("abc"));
        EXPECT_EQ(f.lblHintBio->text(), QStringLiteral("3/155"));
        f.btnSave->click();
    });
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("reg_info_updated")));
    EXPECT_EQ(m_user->longDescription.size(), 250);
    EXPECT_EQ(m_user->phone, QStringLiteral("+155512"));
}

TEST_F(AccountInfoTest, AnExpiredTokenShowsTheMessageSignsInAgainAndKeepsTheRecord)
{
    // No proxy: the sign-in dialog opened here does not test the connection.
    UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 2);
    // Only the peer knows that the token has expired. The editor opens as usual and the refusal
    // arrives with the save.
    m_peer.Users().ExpireToken(m_user->jwt);
    // The sign-in dialog applies its own language.
    const QString expected = ServerErrorMessage(6, ServerErrorCode::TokenExpired);
    auto boxes = ScriptedBoxes::Install();
    // The sign-in dialog opens inside the editor's step, so the script that declines it must be in
    // place before RunEditor blocks.
    DialogScript signIn("SignInView", {[](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }});
    const int result = RunEditor(m_user, [](VexaAccountInfo& editor) {
        editor.Form().txtCity->setText(QStringLiteral("Bergen"));
        editor.Form().btnSave->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], expected);
    EXPECT_EQ(signIn.StepsRun(), 1);
    // Bergen was entered but refused, so the shared record keeps the city from the sign-in.
    EXPECT_EQ(m_user->city, QStringLiteral("Oslo"));
}

TEST_F(AccountInfoTest, TheProfileLinkShowsAnAliasAsTextAndTheCurrentUsersPage)
{
    m_user->alias = QStringLiteral("<b>ann</b>");
    // A copy, so that the edited record and the signed-in user can carry different aliases. The
    // link must follow the signed-in one.
    auto other = std::make_shared<UserInfo>(*m_user);
    other->alias = QStringLiteral("someone-else");
    VexaAccountInfo editor(other, nullptr);
    const QString markup = editor.Form().lblDescription->text();
    EXPECT_FALSE(markup.contains(QStringLiteral("<b>")));
    // The angle brackets become %3C and %3E and the slash %2F, so the alias stays a single segment
    // of the path and cannot be read as markup.
    const QString segment = QStringLiteral("%3Cb%3Eann%3C%2Fb%3E");
    // The regional edition puts the alias directly after the slash, the other one after /u/.
    EXPECT_TRUE(markup.contains((IsRegionalEdition() ? QStringLiteral("/") : QStringLiteral("/u/")) + segment))
        << markup.toStdString();
    EXPECT_FALSE(markup.contains(QStringLiteral("someone-else")));
}

TEST_F(AccountInfoTest, ScreenshotsOfTheThreePages)
{
    // An ampersand has a meaning of its own in both markup and Qt's shortcut texts, so the
    // pictures show whether the name survives.
    m_user->companyName = QStringLiteral("Oak & Pine");
    m_user->shortDescription = QStringLiteral("Furniture in 3D");
    for (const char* language : {"en", "ru"}) {
        // The fixture starts in English, so only the second round has to switch.
        if (QLatin1String(language) == QLatin1String("ru")) {
            ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        }
        RunEditor(m_user, [language](VexaAccountInfo& editor) {
            const std::pair<VexaAccountInfo::Page, const char*> pages[] = {
                {VexaAccountInfo::Page::Account, "account"},
                {VexaAccountInfo::Page::Personal, "personal"},
                {VexaAccountInfo::Page::Company, "company"}};
            for (const auto& page : pages) {
                editor.ShowTab(page.first);
                QTest::qWait(50);
                // Checked on each page in both languages, since a text without a translation shows
                // up only on the page that uses it.
                accounttest::ExpectNoKeysShown(&editor);
                // Page and language go into the name, as in account-details-company-ru, so the six
                // pictures do not overwrite one another.
                accounttest::SaveScreenshot(&editor, QStringLiteral("account-details-%1-%2")
                                                         .arg(QLatin1String(page.second), QLatin1String(language)));
            }
        });
    }
}

} // namespace
