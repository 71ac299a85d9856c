// The sign-in window on its own, with a recording delegate: what it shows,
// what it reports, and how it behaves once the delegate is gone.
#include "Sources/Utils/Languages/LanguageManager.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/Translator.h"
#include "screens/account/ISignInViewDelegate.h"
#include "screens/account/SignInView.h"
#include "screens/account/SigninViaSocialNetworksView.h"
#include "widgets/controls/ComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Every case of the suite starts in the language the program starts in, as
// the sign-in window of the regional edition applies it again anyway.
class StartupLanguage : public ::testing::Environment
{
public:
    void SetUp() override { LanguageManager::Instance()->ApplyStartupLanguage(); }
};

// The variable exists so that the registration runs during static initialization, before the tests
// start. GoogleTest takes ownership of the environment, so it must not be deleted here.
const ::testing::Environment* const g_language = ::testing::AddGlobalTestEnvironment(new StartupLanguage);

// Stands in for the program behind the window. Its getters return plain fields that a test may
// change at any moment, and its notifications append a word to one list, so tests can compare both
// which calls came and in what order.
struct RecordingDelegate : ISignInViewDelegate
{
    QVariant GetUserSetting(const QString& key) override
    {
        // Knows one setting; for any other key the view gets an invalid QVariant.
        return key == QLatin1String("SavePsw") ? QVariant(savePassword) : QVariant();
    }
    QString GetSavedPassword() override { return savedPassword; }
    QString GetCurrentLogin() override { return currentLogin; }
    QStringList GetSavedLogins() override { return logins; }
    QString GetLogoPath() override { return QStringLiteral(":/Revidovuz/icons/grey/logo/orbiquant_black.png"); }
    // The number is Qt's check state: 2 for ticked, 0 for unticked.
    void OnSavePasswordChanged(int state) override { calls.append(QStringLiteral("SavePassword %1").arg(state)); }
    void OnInternetOptionsClicked() override { calls.append(QStringLiteral("InternetOptions")); }
    void OnWorkOfflineClicked() override { calls.append(QStringLiteral("WorkOffline")); }
    void OnForgotPswClicked() override { calls.append(QStringLiteral("ForgotPsw")); }
    void OnConnectDevicesClicked() override { calls.append(QStringLiteral("ConnectDevices")); }
    void OnSingInClicked() override { calls.append(QStringLiteral("SignIn")); }
    void OnSignUpClicked() override { calls.append(QStringLiteral("SignUp")); }
    void OnSignInViaSocialNetworksClicked() override { calls.append(QStringLiteral("Social")); }
    bool SetLanguage(const QString& code) override
    {
        // Recorded and reported as successful, without touching the language of the program.
        calls.append(QStringLiteral("SetLanguage ") + code);
        return true;
    }
    void StartNetworkAutoStart(QAbstractButton* button) override
    {
        calls.append(QStringLiteral("AutoStart ") + button->objectName());
    }
    void CheckProxy() override { calls.append(QStringLiteral("CheckProxy")); }
    void ApplyProxySettings() override { calls.append(QStringLiteral("ApplyProxy")); }
    // Counted apart from the call list, so the exact lists compared in the tests do not depend on
    // when the password is dropped.
    void ForgetSavedPassword() override { ++forgotten; }
    int GetProxyType() override { return proxyType; }

    bool savePassword = true;
    QString savedPassword;
    QString currentLogin;
    QStringList logins;
    // The type that the proxy label shows as turned off.
    int proxyType = 2;
    QStringList calls;
    int forgotten = 0;
};

// Shows the view and runs the action once the view has filled itself in.
void ShowLoaded(SignInView& view, const std::function<void()>& action)
{
    // Queued, so the action runs from the event loop after the code that emitted the signal has
    // returned, not in the middle of the view's loading. The view is the context, so nothing is
    // called on a destroyed one.
    QObject::connect(&view, &SignInView::windowLoaded, &view, [&view, action] {
        action();
        // Ends the exec below; without it the test would hang.
        view.reject();
    }, Qt::QueuedConnection);
    // Blocks until the action has run, which is why the actions may capture the caller's locals by
    // reference.
    view.exec();
}

void SaveShot(QWidget* widget, const QString& name)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(widget->grab().toImage().save(folder + QLatin1Char('/') + name)) << name.toStdString();
}

// The window's texts are filed under the context "VexaSignIn", not under the name of the view
// class; another context would give back the untranslated text.
QString Tr(const char* text)
{
    return QCoreApplication::translate("VexaSignIn", text);
}

} // namespace

TEST(SignInView, FillsItselfFromTheDelegateOnceShownAndReportsTheWindowsLoad)
{
    struct Case
    {
        QStringList logins;
        QString current;
        QString expectedLogin;
    };
    // No saved logins leave the box empty, a current login that is in the list is selected, and
    // one that is missing falls back to the first entry.
    const std::vector<Case> cases{
        {{}, QString(), QString()},
        {{"ann@x.org", "tia@x.org"}, "tia@x.org", "tia@x.org"},
        {{"ann@x.org", "tia@x.org"}, "gone@x.org", "ann@x.org"}, // absent: the first entry
    };
    for (const Case& c : cases) {
        auto delegate = std::make_shared<RecordingDelegate>();
        delegate->logins = c.logins;
        delegate->currentLogin = c.current;
        delegate->savedPassword = c.logins.isEmpty() ? QString() : QStringLiteral("secret1");
        SignInView view(delegate, false);
        // The box already follows the stored setting after construction, before the window is
        // shown.
        EXPECT_TRUE(view.SavePasswordBox()->isChecked());
        // Drops whatever the constructor reported, so the list compared below holds just the calls
        // made by showing and closing.
        delegate->calls.clear();
        ShowLoaded(view, [&] {
            EXPECT_EQ(view.LoginBox()->count(), c.logins.size());
            EXPECT_EQ(view.LoginBox()->currentText(), c.expectedLogin);
            EXPECT_EQ(view.PasswordEdit()->text(), delegate->savedPassword);
        });
        // The order is part of the check: the proxy settings are applied before the proxy is
        // checked, and the automatic start comes last.
        EXPECT_EQ(delegate->calls,
                  (QStringList{"ApplyProxy", "CheckProxy", "AutoStart btnWorkOffline"}));
    }
}

TEST(SignInView, EveryButtonGoesToTheDelegateAndNothingOnceItIsGone)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    // Starts the box unticked, so the two clicks further down report 2 and then 0 and leave it
    // unticked.
    delegate->savePassword = false;
    {
        SignInView view(delegate, true);
        view.SetConnectDevicesVisible(true);
        ShowLoaded(view, [&] {
            // Cleared inside the action, when the calls made by loading are already in the list.
            delegate->calls.clear();
            EXPECT_FALSE(view.SavePasswordBox()->isChecked());
            // The element type is spelled out so that different kinds of buttons fit into one
            // list. Its order is the order of the expected calls.
            for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
                     view.SignInButton(), view.ForgotPasswordButton(), view.WorkOfflineButton(),
                     view.InternetOptionsButton(), view.ConnectDevicesButton(), view.SocialNetworksButton()})
                button->click();
            view.SavePasswordBox()->click();
            view.SavePasswordBox()->click();
            EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("btnSignUp"))->isVisible());
            EXPECT_TRUE(view.ConnectDevicesButton()->isVisible());
        });
        EXPECT_EQ(delegate->calls, (QStringList{"SignIn", "ForgotPsw", "WorkOffline", "InternetOptions",
                                                "ConnectDevices", "Social", "SavePassword 2", "SavePassword 0"}));
    }
    // Read after the inner block, when the view has been closed and destroyed, so the count
    // includes anything done on the way out.
    EXPECT_EQ(delegate->forgotten, 1) << "unticked at the end: the saved password is dropped";

    // Without a delegate: empty values, no proxy, clicks go nowhere.
    std::weak_ptr<ISignInViewDelegate> none;
    {
        // The only owner ends with this block, so the weak pointer has expired before the view is
        // built. The view takes a weak pointer: in the other tests, the test's own shared pointer
        // is what keeps the delegate alive.
        auto gone = std::make_shared<RecordingDelegate>();
        none = gone;
    }
    SignInView orphan(none, true);
    ShowLoaded(orphan, [&] {
        // One blank entry, unlike a delegate that returns an empty list, which leaves the box with
        // no entries at all.
        EXPECT_EQ(orphan.LoginBox()->count(), 1);
        EXPECT_TRUE(orphan.LoginBox()->currentText().isEmpty());
        EXPECT_EQ(orphan.ProxyLabel()->text(), Tr("(turned off)"));
        orphan.SignInButton()->click();
        // The click neither crashes nor closes the window.
        EXPECT_TRUE(orphan.isVisible());
    });
}

TEST(SignInView, TheProxyLabelFollowsTheStoredType)
{
    // Type 2 alone reads as off; 0, 1 and 3 all read as on.
    const std::vector<std::pair<int, const char*>> cases{
        {2, "(turned off)"}, {0, "(turned on)"}, {1, "(turned on)"}, {3, "(turned on)"}};
    auto delegate = std::make_shared<RecordingDelegate>();
    SignInView view(delegate, false);
    for (const auto& [type, text] : cases) {
        // Changed after the view was built: the update has to ask the delegate again and not use a
        // remembered value.
        delegate->proxyType = type;
        view.UpdateProxyLabel();
        EXPECT_EQ(view.ProxyLabel()->text(), Tr(text)) << type;
    }
}

TEST(SignInView, CapitalsTypedIntoTheLoginTurnLowerWithTheCursorKept)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    // One blank saved login, so the box starts with an empty line to type into.
    delegate->logins = QStringList{QString()};
    SignInView view(delegate, false);
    ShowLoaded(view, [&] {
        QLineEdit* edit = view.LoginBox()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ann@x.org"));
        edit->setCursorPosition(3);
        QTest::keyClicks(edit, QStringLiteral("ABC"));
        EXPECT_EQ(edit->text(), QStringLiteral("annabc@x.org"));
        EXPECT_EQ(edit->cursorPosition(), 6);
        QTest::keyClicks(edit, QStringLiteral(" "));
        // Adds blanks at the end to the one just typed at position 6. GetEmail removes those at
        // the end, keeps the inner one, and writes the trimmed text back into the field.
        edit->setText(edit->text() + QStringLiteral("  "));
        EXPECT_EQ(view.GetEmail(), QStringLiteral("annabc @x.org"));
        EXPECT_EQ(edit->text(), QStringLiteral("annabc @x.org"));
    });
}

TEST(SignInView, TheEditionsShowTheirOwnControlsAndLookTheirPart)
{
    const QStringList languages = Translator::Instance()->AvailableLanguages();
    for (const QString& language : languages) {
        // Set before the view is built, so that its texts are created in this language.
        ASSERT_TRUE(Translator::Instance()->SetLanguage(language));
        for (bool regional : {false, true}) {
            SCOPED_TRACE(regional);
            auto delegate = std::make_shared<RecordingDelegate>();
            delegate->logins = QStringList{QStringLiteral("ann@x.org")};
            delegate->currentLogin = QStringLiteral("ann@x.org");
            delegate->savedPassword = QStringLiteral("secret1");
            SignInView view(delegate, regional);
            view.SetConnectDevicesVisible(true);
            ShowLoaded(view, [&] {
                EXPECT_EQ(view.SocialNetworksButton()->isVisible(), regional);
                EXPECT_EQ(view.LanguagesBox()->isVisible(), regional);
                // Holds only if the window is at least 580 by 500. A window of 600 by 450 would
                // expand to 600 by 500 and differ from its own size.
                EXPECT_EQ(view.size(), view.size().expandedTo(QSize(580, 500)));
                // A leading '#' would be a key that found no translation.
                EXPECT_FALSE(view.WorkOfflineButton()->text().startsWith(QLatin1Char('#')));
                // English is left out because its text is the same as the source text.
                if (language != QLatin1String("en")) {
                    EXPECT_NE(view.SignInButton()->text(), QStringLiteral("Sign in")) << "translated";
                }
                // Edition and language are both in the name, so no picture overwrites another; the
                // regional view in "ru" is saved as sign-in-view-regional-ru.png.
                SaveShot(&view, QStringLiteral("sign-in-view-%1-%2.png")
                                    .arg(regional ? QStringLiteral("regional") : QStringLiteral("world"), language));
            });
        }
    }
}

TEST(SigninViaSocialNetworksView, NamesTheWebPlatformAndTheSupportAddress)
{
    // Declared before the note, so the note is destroyed first and leaves its parent. The other
    // way round, the parent would try to delete an object on the stack.
    QWidget parent;
    SigninViaSocialNetworksView note(&parent);
    const QString message = note.MessageLabel()->text();
    EXPECT_TRUE(message.contains(LinksTable::Instance()->Webplatform())) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("mailto:") + LinksTable::Instance()->Support()));
    EXPECT_TRUE(message.contains(QStringLiteral("style=\"color: #191919;\"")));
    EXPECT_FALSE(note.windowTitle().startsWith(QLatin1Char('#')));
    // Queued before exec, which blocks, so it runs once the note's event loop has started.
    QTimer::singleShot(0, &note, [&] {
        SaveShot(&note, QStringLiteral("social-network-note.png"));
        note.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // Accepted shows that the OK button closed the note; nothing else in this test ends exec.
    EXPECT_EQ(note.exec(), QDialog::Accepted);
}
