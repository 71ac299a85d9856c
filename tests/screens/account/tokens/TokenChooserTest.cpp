/*
 * Tests the token chooser in three set-ups: the presenter with a scripted view, the real view with
 * a recording delegate, and presenter, view and dialog together. With the scripted view, a call on
 * the presenter takes its dialog answers from the script, has tokens judged by RecordingScreen and
 * leaves its traces in the lists the test then compares. The real dialogs block their caller in a
 * modal loop, so their steps must be queued or hooked up before the opening call. The signed-in
 * user, the gate and the accounts folder are shared by the whole process, which is why the fixture
 * resets them before and after each test.
 */
#include "screens/account/SignInGate.h"
#include "screens/account/tokens/AddClientToken.h"
#include "screens/account/tokens/UserTokensPresenter.h"
#include "screens/account/tokens/UserTokensView.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WaitUntil.h"
#include "widgets/controls/ComboBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <thread>

namespace {

// The value is always true; what counts is the side effect. It happens during static
// initialisation, before an application object can read the platform, and leaves a platform that
// is already set alone.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// Used in two directions: in the script as the answer to give, and in the shown list as the values
// a dialog was opened with.
struct DialogAnswer
{
    bool accept;
    QString name;
    QString token;
};

// A chooser view that answers its dialogs from a script and records what
// the presenter asked of it.
class ScriptedView : public IUserTokensView
{
public:
    // The delegate is ignored, because the tests call the presenter directly.
    void SetDelegate(const std::weak_ptr<IUserTokensViewDelegate>&) override {}
    void SetEnabled(bool enabled) override { enabledNow = enabled; }
    bool IsEnabled() const override { return enabledNow; }
    // The two fixed entries stand before the client names. An empty current name stands for the
    // own account.
    void InitTokens(const QStringList& names) override { items = QStringList{"+", "own"} + names; current.clear(); }
    void ClearTokens() override { items.clear(); current.clear(); }
    void AddToken(const QString& name) override { items.append(name); }
    void RemoveToken(const QString& name) override { items.removeOne(name); }
    void AddTokens(const QStringList& names) override { items += names; }
    void MessageBox(const QString& text) override { messages.append(text); }
    QString CurrentTokenName() const override { return current; }
    void SetCurrentTokenName(const QString& name) override { current = name; }
    bool ShowAddTokenDialog(QString& name, QString& token) override { return Answer(name, token); }
    bool ShowEditTokenDialog(QString& name, QString& token) override { return Answer(name, token); }
    bool AskQuestion(const QString& text) override
    {
        // Questions land in the same list as plain messages, so a test finds both in the order
        // they came.
        messages.append(text);
        return yes;
    }

    // Name and token go both ways: they arrive as the values offered and are overwritten only on
    // an accepted answer. The opening values are recorded before the script is looked at, so a
    // cancelled dialog is listed too. An empty script counts as cancelling, which keeps a
    // presenter that reopens its dialog from looping for ever.
    bool Answer(QString& name, QString& token)
    {
        shown.push_back({true, name, token});
        if (script.empty())
            return false;
        const DialogAnswer answer = script.front();
        script.pop_front();
        if (!answer.accept)
            return false;
        name = answer.name;
        token = answer.token;
        return true;
    }

    bool enabledNow = true;
    bool yes = true;
    QStringList items;
    QString current;
    QStringList messages;
    std::deque<DialogAnswer> script;
    std::vector<DialogAnswer> shown; // what each dialog was opened with
};

// Stands in for the screen that owns the chooser: it judges tokens and notes, in order, which
// token it was told is current.
class RecordingScreen : public IUserTokensPresenterDelegate
{
public:
    bool ValidateToken(const QString& token) override
    {
        validated.append(token);
        // The prefix decides: "bad-token" is refused and "tok-2" is accepted.
        return !token.startsWith(QLatin1String("bad"));
    }
    void OnCurrentTokenChanged(const QString& token) override { told.append(token); }

    QStringList validated;
    QStringList told;
};

class TokenChooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Token files left by an earlier run would show up as extra names in the lists.
        QDir(DataPaths::AccountsDir()).removeRecursively();
        auto user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("id-ann");
        user->alias = QStringLiteral("ann");
        user->username = QStringLiteral("ann@example.org");
        user->jwt = QStringLiteral("jwt-own");
        RegService::Instance().SetCurrentUser(user);
        SignInGate::Instance().SetState(1);
        presenter = std::make_shared<UserTokensPresenter>();
        // A new presenter has no user yet, although one is signed in already; OnLogIn brings it
        // in.
        ASSERT_TRUE(presenter->Store().HasUser() == false);
    }
    void TearDown() override
    {
        // The presenter is released while the view and the screen still exist. As later members
        // they would otherwise be destroyed before it. It is also gone by the time the gate and
        // the user are reset.
        presenter.reset();
        SignInGate::Instance().SetState(0);
        RegService::Instance().SetCurrentUser(std::make_shared<UserInfo>());
        QDir(DataPaths::AccountsDir()).removeRecursively();
    }
    // Attaching reports the own token to the screen, so the list is cleared here and later checks
    // see only the reports they caused.
    void Attach()
    {
        presenter->OnLogIn(&view, &screen);
        screen.told.clear();
    }
    std::shared_ptr<UserTokensPresenter> presenter;
    ScriptedView view;
    RecordingScreen screen;
};

TEST_F(TokenChooser, AttachingListsTheStoredNamesWithTheOwnAccountCurrent)
{
    presenter->OnLogIn(&view, &screen);
    EXPECT_EQ(view.items, (QStringList{"+", "own"}));
    EXPECT_EQ(screen.told, QStringList{"jwt-own"});
    // Despite its name, this call returns the token itself and not the name in the list: "jwt-own"
    // here, and "tok-2" once "shop2" has been added.
    EXPECT_EQ(presenter->GetCurrentTokenName(), QStringLiteral("jwt-own"));
}

TEST_F(TokenChooser, AddingReopensOnADuplicateOrARefusalAndEndsWithTheNewTokenCurrent)
{
    Attach();
    view.script = {{true, "shop", "tok-shop"}};
    presenter->OnAddToken();
    ASSERT_EQ(view.items.last(), QStringLiteral("shop"));
    screen.told.clear();
    // Cleared so that the indexes below count from the first dialog of the second add.
    view.shown.clear();

    // One call opens three dialogs. "shop" exists already, so a message is shown and the dialog
    // reopens with both values; "bad-token" is refused by the screen and the dialog reopens with
    // the name alone; "tok-2" is taken and ends the call.
    view.script = {{true, "shop", "tok-dup"}, {true, "shop2", "bad-token"}, {true, "shop2", "tok-2"}};
    presenter->OnAddToken();
    EXPECT_EQ(view.messages, QStringList{"#TokenAlreadyExists"});
    ASSERT_EQ(view.shown.size(), 3u);
    EXPECT_EQ(view.shown[1].name, QStringLiteral("shop")) << "reopened with what was typed";
    EXPECT_EQ(view.shown[1].token, QStringLiteral("tok-dup"));
    EXPECT_EQ(view.shown[2].name, QStringLiteral("shop2")) << "the refused token's name is kept";
    EXPECT_EQ(view.shown[2].token, QString()) << "a refused token is not offered again";
    // "tok-dup" is not in the list: the duplicate name is caught before the screen is asked.
    // "tok-shop" comes from the first add, as this list was not cleared.
    EXPECT_EQ(screen.validated, (QStringList{"tok-shop", "bad-token", "tok-2"}));
    EXPECT_EQ(view.items, (QStringList{"+", "own", "shop", "shop2"})) << "the new name is last";
    EXPECT_EQ(view.current, QStringLiteral("shop2"));
    EXPECT_EQ(screen.told, QStringList{"tok-2"});
    EXPECT_EQ(presenter->GetCurrentTokenName(), QStringLiteral("tok-2"));

    // Saved: a fresh chooser lists both, sorted.
    UserTokensPresenter later;
    ScriptedView laterView;
    // Attaches without a screen, so there is nobody to tell about the current token.
    later.OnLogIn(&laterView, nullptr);
    EXPECT_EQ(laterView.items, (QStringList{"+", "own", "shop", "shop2"}));
}

TEST_F(TokenChooser, CancellingTheAddDialogShowsTheCurrentClientTokenAgain)
{
    Attach();
    view.script = {{true, "shop", "tok-shop"}};
    presenter->OnAddToken();
    screen.told.clear();
    view.current.clear(); // the list showed the own account while the dialog was open
    view.script = {{false, "", ""}};
    presenter->OnAddToken();
    // Cancelling puts the name back into the view but tells the screen nothing, because the token
    // in use never changed.
    EXPECT_EQ(view.current, QStringLiteral("shop"));
    EXPECT_EQ(presenter->GetCurrentTokenName(), QStringLiteral("tok-shop"));
    EXPECT_TRUE(screen.told.isEmpty());
}

TEST_F(TokenChooser, EditingTellsOnlyAChangedTokenAndDeletingReturnsToTheOwnAccount)
{
    Attach();
    view.script = {{true, "shop", "tok-shop"}};
    presenter->OnAddToken();
    screen.told.clear();

    // The dialog is confirmed with the same name and token, so the edit goes through without a
    // change to report.
    view.script = {{true, "shop", "tok-shop"}};
    presenter->OnEditToken();
    EXPECT_TRUE(screen.told.isEmpty()) << "an unchanged edit tells nothing";
    EXPECT_EQ(view.shown.back().token, QStringLiteral("tok-shop")) << "opened with the current token";

    view.script = {{true, "shop", "tok-new"}};
    presenter->OnEditToken();
    EXPECT_EQ(screen.told, QStringList{"tok-new"});
    EXPECT_EQ(presenter->Store().GetToken(QStringLiteral("shop")), QStringLiteral("tok-new"));
    screen.told.clear();

    // Answering no keeps the token in the store; the same call with yes removes it.
    view.yes = false;
    presenter->OnDeleteToken(QStringLiteral("shop"));
    EXPECT_TRUE(presenter->Store().Contains(QStringLiteral("shop")));
    view.yes = true;
    presenter->OnDeleteToken(QStringLiteral("shop"));
    EXPECT_EQ(view.messages.last(), QStringLiteral("#DeleteTokenQuestion"));
    EXPECT_FALSE(presenter->Store().Contains(QStringLiteral("shop")));
    EXPECT_EQ(view.items, (QStringList{"+", "own"}));
    // The deleted token was the current one, so the choice falls back to the own account: an empty
    // name in the view and "jwt-own" for the screen.
    EXPECT_EQ(view.current, QString());
    EXPECT_EQ(screen.told, QStringList{"jwt-own"});
}

TEST_F(TokenChooser, SigningOutEmptiesTheListAndSigningInFillsItAgain)
{
    Attach();
    view.script = {{true, "shop", "tok-shop"}};
    presenter->OnAddToken();
    const SharedUserInfo user = RegService::Instance().GetCurrentUser();
    // Signing out clears the view but leaves the saved tokens on disc.
    presenter->OnLogOut(user);
    EXPECT_TRUE(view.items.isEmpty());
    EXPECT_EQ(presenter->GetCurrentTokenName(), QString());
    // This overload takes just the user; the view and the screen attached at the start are still
    // in use. "shop" returns to the list, but it is not selected again.
    presenter->OnLogIn(user);
    EXPECT_EQ(view.items, (QStringList{"+", "own", "shop"}));
    EXPECT_EQ(view.current, QString());
}

TEST_F(TokenChooser, NobodySignedInGivesNoTokenAndNoList)
{
    // The user is still set in RegService, so the gate alone decides that there is no list and no
    // token.
    SignInGate::Instance().SetState(0);
    presenter->OnLogIn(&view, &screen);
    EXPECT_TRUE(view.items.isEmpty());
    EXPECT_EQ(presenter->GetCurrentTokenName(), QString());
}

// The real view, told by a recording delegate.
class RecordingPresenter : public IUserTokensViewDelegate
{
public:
    explicit RecordingPresenter(UserTokensView* view)
        : m_view(view)
    {
    }
    void OnTokenSelected() override { events.append(QStringLiteral("token")); }
    void OnAccountTokenSelected() override { events.append(QStringLiteral("own")); }
    void OnAddToken() override
    {
        events.append(QStringLiteral("add"));
        // Read inside the callback, this shows whether the list has left the add entry before the
        // presenter is told.
        indexDuringAdd = m_view->Combo()->currentIndex();
    }
    void OnEditToken() override { events.append(QStringLiteral("edit")); }
    void OnSignInRequested() override { events.append(QStringLiteral("signin")); }
    void OnViewDestroyed() override { events.append(QStringLiteral("gone")); }
    void OnDeleteToken(const QString& name) override { events.append(QStringLiteral("delete ") + name); }

    QStringList events;
    // No entry has index -1, so a 1 found later must have been read in OnAddToken.
    int indexDuringAdd = -1;

private:
    // Not owned; the view has to be alive whenever OnAddToken is called.
    UserTokensView* m_view;
};

// Creates the folder if needed, so the returned path can be saved to at once.
QString ShotPath(const QString& name)
{
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

TEST(TokenChooserView, TheAddItemNeverStaysAndWorkerThreadCallsLandOnTheGuiThread)
{
    ASSERT_TRUE(kOnXServer);
    QWidget window;
    window.resize(420, 60);
    auto* view = new UserTokensView(&window);
    view->setGeometry(20, 15, 374, 30);
    auto delegate = std::make_shared<RecordingPresenter>(view);
    view->SetDelegate(delegate);

    std::thread worker([view] {
        view->InitTokens({QStringLiteral("Shop A"), QStringLiteral("Shop B")});
        view->SetCurrentTokenName(QStringLiteral("Shop B"));
    });
    // Joining proves only that the calls have returned. The list may be filled later on the GUI
    // thread, so the test waits for the result.
    worker.join();
    // Index 3 is "Shop B": the add entry is 0, the own account 1 and "Shop A" 2.
    ASSERT_TRUE(velmoratest::WaitUntil([view] { return view->Combo()->currentIndex() == 3; }));
    EXPECT_EQ(view->Combo()->count(), 4);
    EXPECT_EQ(view->CurrentTokenName(), QStringLiteral("Shop B"));
    EXPECT_TRUE(view->EditButton()->isEnabled());
    EXPECT_TRUE(delegate->events.isEmpty()) << "filling never calls the presenter back";
    // Both buttons carry their pictures (a missing one warns on every start).
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(view->EditButton()),
                                    static_cast<QAbstractButton*>(view->DeleteButton())})
        EXPECT_FALSE(button->icon().pixmap(QSize(22, 22)).isNull()) << button->objectName().toStdString();

    // Choosing the add entry moves the list to the own account at index 1 before the delegate
    // hears of it. The entry therefore cannot stay selected, and choosing it again counts as a new
    // change.
    view->Combo()->setCurrentIndex(0);
    EXPECT_EQ(delegate->indexDuringAdd, 1);
    EXPECT_EQ(view->Combo()->currentIndex(), 1);
    // The own account can be neither edited nor deleted from here.
    EXPECT_FALSE(view->EditButton()->isEnabled());
    EXPECT_FALSE(view->DeleteButton()->isEnabled());
    view->Combo()->setCurrentIndex(2);
    view->DeleteButton()->click();
    // There is no "own" event: the step back from the add entry to index 1 is not reported as a
    // choice.
    EXPECT_EQ(delegate->events, (QStringList{"add", "token", "delete Shop A"}));

    window.show();
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    EXPECT_TRUE(image.save(ShotPath(QStringLiteral("token_chooser"))));

    view->ClearTokens();
    QApplication::processEvents();
    EXPECT_EQ(view->Combo()->count(), 0);
    // Deleting the view by hand takes it off its parent's child list, so the window does not
    // delete it again. The delegate is still held here and can receive the last call.
    delete view;
    EXPECT_EQ(delegate->events.last(), QStringLiteral("gone"));
}

TEST(TokenChooserView, TheDialogRefusesEmptyFieldsAndTrimsABlanksOnlyToken)
{
    ASSERT_TRUE(kOnXServer);
    // The pointer is kept for the whole test because the texts are read from it after the dialog
    // has closed.
    auto boxes = screentest::ScriptedBoxes::Install();
    AddClientToken dialog;
    emit dialog.SignalSetTokenName(QString());
    emit dialog.SignalSetToken(QStringLiteral("tok"));
    // ExecAdd blocks, so the steps are queued first; the timer fires once the dialog's modal loop
    // is running.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.OkButton()->click(); // empty name: stays open
        dialog.NameEdit()->setText(QStringLiteral("Shop A"));
        dialog.TokenEdit()->clear();
        dialog.OkButton()->click(); // empty token: stays open
        // Three blanks are not empty, so this click passes the check and closes the dialog.
        // Token() then gives an empty string, and only two messages were shown for three clicks.
        dialog.TokenEdit()->setText(QStringLiteral("   "));
        dialog.OkButton()->click();
    });
    ASSERT_TRUE(dialog.ExecAdd());
    EXPECT_EQ(boxes->Texts(), (std::vector<QString>{"#AccountShoudntBeEmpty", "#TokenShouldntBeEmpty"}));
    EXPECT_EQ(dialog.TokenName(), QStringLiteral("Shop A"));
    EXPECT_EQ(dialog.Token(), QString());
    EXPECT_EQ(dialog.TokenEdit()->echoMode(), QLineEdit::Password);

    AddClientToken edit;
    // Queued for the same reason as above; the closing reject ends the modal loop and makes
    // ExecEdit return false.
    QTimer::singleShot(0, &edit, [&edit] {
        edit.TokenEdit()->setText(QStringLiteral("tok-secret-value"));
        edit.show();
        QApplication::processEvents();
        EXPECT_TRUE(edit.grab().toImage().save(ShotPath(QStringLiteral("token_dialog_edit"))));
        edit.reject();
    });
    EXPECT_FALSE(edit.ExecEdit(QString(), QStringLiteral("tok")));
    // An empty name is replaced by this text. The name field is locked while editing, so only the
    // token can be changed.
    EXPECT_EQ(edit.NameEdit()->text(), QStringLiteral("Undefined token"));
    EXPECT_FALSE(edit.NameEdit()->isEnabled());
}

// Each time an add-account dialog shows, the next step runs on it from
// inside its own modal loop.
class OnEachDialog : public QObject
{
public:
    using Step = std::function<void(AddClientToken*)>;
    // The filter sits on the application object and sees the events of all its widgets, so a
    // dialog need not exist yet when this object is made. It must be in place before the call that
    // opens the first dialog.
    explicit OnEachDialog(std::vector<Step> steps) : m_steps(std::move(steps)) { qApp->installEventFilter(this); }
    ~OnEachDialog() override { qApp->removeEventFilter(this); }
    size_t StepsRun() const { return m_done; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* dialog = qobject_cast<AddClientToken*>(object);
        // Show events of other widgets and other events of the dialog pass through untouched.
        if (event->type() != QEvent::Show || !dialog)
            return false;
        // A dialog beyond the script is one too many: it is left.
        const Step step = m_done < m_steps.size() ? m_steps[m_done] : Step([](AddClientToken* d) { d->reject(); });
        // Counts dialogs beyond the script as well, so a StepsRun() equal to the number of steps
        // also proves that no extra dialog was opened.
        ++m_done;
        QPointer<AddClientToken> guard(dialog);
        // Queued, so the step runs after the show event has been handled. The guard covers a
        // dialog destroyed in between.
        QMetaObject::invokeMethod(
            this, [guard, step] { if (guard) step(guard.data()); }, Qt::QueuedConnection);
        // The event is only watched; returning true would keep it from the dialog.
        return false;
    }

private:
    std::vector<Step> m_steps;
    size_t m_done = 0;
};

TEST_F(TokenChooser, AfterARefusedTokenTheDialogOffersTheNameSelectedAndAnEmptyToken)
{
    ASSERT_TRUE(kOnXServer);
    QWidget window;
    window.resize(420, 60);
    auto* chooser = new UserTokensView(&window);
    chooser->setGeometry(20, 15, 374, 30);
    // Here the presenter works with the real view, so the real dialog opens instead of a scripted
    // answer.
    presenter->OnLogIn(chooser, &screen);
    window.show();

    QString nameShown;
    QString selectedShown;
    QString tokenShown;
    // The first step enters a token that RecordingScreen refuses, which leads to a second dialog;
    // the second step notes what that one offers before it types anything.
    OnEachDialog dialogs({[](AddClientToken* dialog) {
                              QTest::keyClicks(dialog->NameEdit(), QStringLiteral("Client A"));
                              QTest::keyClicks(dialog->TokenEdit(), QStringLiteral("bad-token-of-20chars"));
                              dialog->OkButton()->click();
                          },
                          [&](AddClientToken* dialog) {
                              nameShown = dialog->NameEdit()->text();
                              selectedShown = dialog->NameEdit()->selectedText();
                              tokenShown = dialog->TokenEdit()->text();
                              dialog->grab().save(ShotPath(QStringLiteral("token_dialog_after_refusal")));
                              // Typing over the selected name replaces it.
                              QTest::keyClicks(dialog->NameEdit(), QStringLiteral("Client B"));
                              QTest::keyClicks(dialog->TokenEdit(), QStringLiteral("tok-client-b"));
                              dialog->OkButton()->click();
                          }});
    presenter->OnAddToken();
    EXPECT_EQ(dialogs.StepsRun(), 2u);
    EXPECT_EQ(nameShown, QStringLiteral("Client A"));
    EXPECT_EQ(selectedShown, QStringLiteral("Client A"));
    EXPECT_EQ(tokenShown, QString());
    EXPECT_EQ(screen.validated, (QStringList{"bad-token-of-20chars", "tok-client-b"}));
    EXPECT_EQ(presenter->Store().GetToken(QStringLiteral("Client B")), QStringLiteral("tok-client-b"));
    // The refused entry left nothing behind in the store, not even its name.
    EXPECT_FALSE(presenter->Store().Contains(QStringLiteral("Client A")));
}

} // namespace
