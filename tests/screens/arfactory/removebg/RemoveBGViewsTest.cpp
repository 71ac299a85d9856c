/*
 * Runs one set of checks over four views, using simulated mouse and key events. A table lists the
 * views with their expected values, and each test loops over it, building a fresh view around a
 * recording delegate. The delegate's calls land in a log shared with the test, so the log can
 * still be read once the delegate is destroyed. The widgets to click or inspect come from the
 * view's form, where a null pointer marks a part that this kind of view does not have. The
 * language must be set before the first test, because expected texts are looked up through the
 * translator.
 */
#include "screens/arfactory/removebg/CreateHologramRemoveBGMainView.h"
#include "screens/arfactory/removebg/CreateHologramRemoveBGRegView.h"
#include "screens/arfactory/removebg/EditHologramRemoveBGMainView.h"
#include "screens/arfactory/removebg/EditHologramRemoveBGRegView.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "Sources/Utils/Translator/Translator.h"
#include "widgets/hologram/HologramStepsWidget.h"
#include "widgets/hologram/ProcessStepWidget.h"
#include "widgets/hologram/RemoveBGMainWidget.h"
#include "widgets/hologram/RemoveBGRegistrationWidget.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The presenter as the views see it: one object for all four interfaces
// (same-named operations override them all), writing every call into a
// log that outlives it.
class RecordingDelegate : public ICreateHologramRemoveBGMainViewDelegate,
                          public IEditHologramRemoveBGMainViewDelegate,
                          public ICreateHologramRemoveBGRegViewDelegate,
                          public IEditHologramRemoveBGRegViewDelegate
{
public:
    explicit RecordingDelegate(std::shared_ptr<Log> log)
        : m_log(std::move(log))
    {
    }
    void OnUpdateApiKeyClicked() override { m_log->push_back("OnUpdateApiKeyClicked"); }
    void OnUseRemoveBGClicked() override { m_log->push_back("OnUseRemoveBGClicked"); }
    void OnCreateHologramClicked() override { m_log->push_back("OnCreateHologramClicked"); }
    void OnBackClicked() override { m_log->push_back("OnBackClicked"); }
    void OnResetAccountClicked() override { m_log->push_back("OnResetAccountClicked"); }
    void OnAboutRemoveBGClicked() override { m_log->push_back("OnAboutRemoveBGClicked"); }
    void OnCreateAccountClicked() override { m_log->push_back("OnCreateAccountClicked"); }
    void OnAPIKeySubmitClicked() override { m_log->push_back("OnAPIKeySubmitClicked"); }
    void OnWindowClosed() override { m_log->push_back("OnWindowClosed"); }

private:
    std::shared_ptr<Log> m_log;
};

// One of the four views, made with its delegate set, and what the forms
// table says of it.
struct ViewUnderTest
{
    std::unique_ptr<RemoveBGViewBase> view;
    // Not owned: Make takes the address from the view's Form(), so use it only while the view
    // above is alive.
    const RemoveBGForm* form = nullptr;
};

// One row of the table: how to build a view and what the tests expect of it. A new kind of view
// needs a row here and a file name in the Screenshots test.
struct ViewKind
{
    const char* name;
    std::function<ViewUnderTest(const std::shared_ptr<RecordingDelegate>&)> make;
    // Must equal PreferredSize() exactly, while the shown window's width is only required to be at
    // least this wide.
    QSize preferredSize;
    // The sign also tells whether the second-step header and the create button are expected, which
    // changes the number of triggers by two.
    int progress; // -1: no step indicator
    const char* note;
    // Selects which page pointer of the form the tests follow: registrationPage when true,
    // mainPage when false.
    bool registration;
};

// Delegate has to be named because the recorder implements four interfaces and each view takes its
// own. The cast shares ownership with the caller's pointer, so the weak_ptr given to the view
// expires as soon as the test drops the recorder.
template <class View, class Delegate>
ViewUnderTest Make(const std::shared_ptr<RecordingDelegate>& delegate)
{
    auto view = std::make_unique<View>(nullptr);
    view->SetDelegate(std::weak_ptr<Delegate>(std::static_pointer_cast<Delegate>(delegate)));
    // Taken while the local pointer still owns the view, since it is null after the move below.
    // Moving a unique_ptr does not move the object, so the address stays good.
    const RemoveBGForm* form = &view->Form();
    return {std::move(view), form};
}

// Built on the first call and shared by the tests. The order of the rows matters: Screenshots
// pairs them with its file names by position.
const std::vector<ViewKind>& Kinds()
{
    static const std::vector<ViewKind> kinds = {
        {"create main", Make<CreateHologramRemoveBGMainView, ICreateHologramRemoveBGMainViewDelegate>, QSize(582, 711),
         50, "lblNote_2", false},
        {"edit main", Make<EditHologramRemoveBGMainView, IEditHologramRemoveBGMainViewDelegate>, QSize(582, 626), -1,
         "lblNote_2", false},
        {"create registration", Make<CreateHologramRemoveBGRegView, ICreateHologramRemoveBGRegViewDelegate>,
         QSize(582, 627), 33, "lblNote", true},
        {"edit registration", Make<EditHologramRemoveBGRegView, IEditHologramRemoveBGRegViewDelegate>, QSize(582, 542),
         -1, "lblNote", true},
    };
    return kinds;
}

// One user action and the delegate call it should cause. The view and form are passed to act when
// it runs, not captured, so a trigger holds no pointer into a view.
struct Trigger
{
    const char* name;
    std::function<void(RemoveBGViewBase&, const RemoveBGForm&)> act;
    // The method name exactly as RecordingDelegate logs it, since the two are compared as text.
    const char* operation;
};

// With no position given, QTest clicks the centre of the widget.
void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Every trigger of the view, with the delegate operation it must reach.
std::vector<Trigger> TriggersOf(const RemoveBGForm& form)
{
    // The list follows what the form contains. Back, Cancel and Esc are added for every form, the
    // create button and second-step header add two, and the page adds four (main) or two
    // (registration).
    std::vector<Trigger> triggers;
    // This one pointer stands for the step indicator too: steps is dereferenced below without a
    // check of its own, so a form must have both or neither.
    if (form.createHologram) {
        triggers.push_back({"btnCreateHologram", [](auto&, const auto& f) { Click(f.createHologram); },
                            "OnCreateHologramClicked"});
        triggers.push_back({"second step header", [](auto&, const auto& f) { Click(f.steps->GetSecondStep()); },
                            "OnCreateHologramClicked"});
    }
    triggers.push_back({"btnBack", [](auto&, const auto& f) { Click(f.back); }, "OnBackClicked"});
    // A form without a main page is taken to be a registration form, and registrationPage is then
    // used unchecked.
    if (form.mainPage) {
        triggers.push_back({"Update", [](auto&, const auto& f) { Click(f.mainPage->UpdateButton()); },
                            "OnUpdateApiKeyClicked"});
        triggers.push_back({"Use service", [](auto&, const auto& f) { Click(f.mainPage->UseServiceButton()); },
                            "OnUseRemoveBGClicked"});
        triggers.push_back({"Reset account", [](auto&, const auto& f) { Click(f.mainPage->ResetButton()); },
                            "OnResetAccountClicked"});
        triggers.push_back({"About", [](auto&, const auto& f) { Click(f.mainPage->AboutButton()); },
                            "OnAboutRemoveBGClicked"});
    } else {
        triggers.push_back({"Create account",
                            [](auto&, const auto& f) { Click(f.registrationPage->CreateAccountButton()); },
                            "OnCreateAccountClicked"});
        triggers.push_back({"Submit", [](auto&, const auto& f) { Click(f.registrationPage->SubmitButton()); },
                            "OnAPIKeySubmitClicked"});
    }
    triggers.push_back({"btnCancel", [](auto&, const auto& f) { Click(f.cancel); }, "OnWindowClosed"});
    // The key is sent to the view itself, not to a child widget such as the key field.
    triggers.push_back({"Esc", [](auto& v, const auto&) { QTest::keyClick(&v, Qt::Key_Escape); }, "OnWindowClosed"});
    return triggers;
}

class RemoveBGViews : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite. Without a loaded language the checks on
    // translated texts, such as the note not starting with '#', would have nothing to go by.
    static void SetUpTestSuite() { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }

    // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
    // carries on.
    static void Show(QWidget& view)
    {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
};

TEST_F(RemoveBGViews, EachTriggerReachesItsOperationOnceAndNothingCloses)
{
    for (const ViewKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const auto log = std::make_shared<Log>();
        const auto delegate = std::make_shared<RecordingDelegate>(log);
        ViewUnderTest made = kind.make(delegate);
        Show(*made.view);
        const std::vector<Trigger> triggers = TriggersOf(*made.form);
        // The counts guard against a trigger dropping out of the list unnoticed. Create main has 2
        // + 1 + 4 + 2 = 9, edit main loses the two step triggers for 7, create registration has 2
        // + 1 + 2 + 2 = 7 and edit registration 5.
        EXPECT_EQ(triggers.size(), kind.registration ? (kind.progress < 0 ? 5u : 7u) : (kind.progress < 0 ? 7u : 9u));
        for (const Trigger& trigger : triggers) {
            SCOPED_TRACE(trigger.name);
            // Cleared for each trigger, so that the comparison below with a one-entry log catches
            // a missing call, a second call and a wrong one alike.
            log->clear();
            trigger.act(*made.view, *made.form);
            EXPECT_EQ(*log, Log{trigger.operation});
            // Holds for Cancel and Esc as well: with a live delegate they only report, and leave
            // the closing to it. The next trigger also needs the view still open.
            EXPECT_TRUE(made.view->isVisible());
        }
    }
}

TEST_F(RemoveBGViews, TheCloseButtonReportsOnlyWhileEnabled)
{
    for (const ViewKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const auto log = std::make_shared<Log>();
        const auto delegate = std::make_shared<RecordingDelegate>(log);
        ViewUnderTest made = kind.make(delegate);
        Show(*made.view);
        // While disabled, the view must turn the close request down without telling the delegate;
        // close() returns false when the close event was ignored.
        made.view->SetEnabled(false);
        EXPECT_FALSE(made.view->isEnabled());
        EXPECT_FALSE(made.view->close());
        EXPECT_TRUE(made.view->isVisible());
        EXPECT_TRUE(log->empty());

        made.view->SetEnabled(true);
        // The result is not checked here; what counts is that the request is reported exactly once
        // after enabling.
        made.view->close();
        EXPECT_EQ(*log, Log{"OnWindowClosed"});
    }
}

TEST_F(RemoveBGViews, WithTheDelegateGoneClicksDoNothingAndACloseRequestCloses)
{
    for (const ViewKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const auto log = std::make_shared<Log>();
        // Not const, unlike in the other tests, because it is reset below.
        auto delegate = std::make_shared<RecordingDelegate>(log);
        ViewUnderTest made = kind.make(delegate);
        Show(*made.view);
        // The view was given only a weak_ptr, so this destroys the recorder while the view is
        // still showing.
        delegate.reset();
        for (const Trigger& trigger : TriggersOf(*made.form)) {
            // Cancel and Esc would close the view before the other triggers had run, so Esc is
            // tried on its own at the end. Wrapping in std::string compares the text, not the two
            // pointers.
            if (std::string(trigger.operation) == "OnWindowClosed")
                continue;
            trigger.act(*made.view, *made.form);
        }
        EXPECT_TRUE(log->empty());
        EXPECT_TRUE(made.view->isVisible());
        // With nobody left to decide, the close request takes effect by itself, and the log stays
        // empty.
        QTest::keyClick(made.view.get(), Qt::Key_Escape);
        EXPECT_FALSE(made.view->isVisible());
        EXPECT_TRUE(log->empty());
    }
}

TEST_F(RemoveBGViews, SettersReachThePage)
{
    for (const ViewKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const auto delegate = std::make_shared<RecordingDelegate>(std::make_shared<Log>());
        ViewUnderTest made = kind.make(delegate);
        QWidget* page = made.form->Page();
        // A snapshot of the label texts, used for the registration page: it shows no balances, so
        // SetBalances must leave every label as it was.
        QStringList before;
        for (const QLabel* label : page->findChildren<QLabel*>())
            before << label->text();

        // Three different values, so that swapped labels would show up. The arguments are total,
        // subscription and pay-as-you-go, and each is shown with two decimals: 3 becomes "3.00".
        made.view->SetBalances(3, 1, 2);
        QStringList after;
        for (const QLabel* label : page->findChildren<QLabel*>())
            after << label->text();
        if (kind.registration) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(made.form->mainPage->TotalLabel()->text(),
                      TranslatorMessage::Tr(QStringLiteral("#TotalBalance")).arg(QStringLiteral("3.00")));
            EXPECT_EQ(made.form->mainPage->SubscriptionLabel()->text(),
                      TranslatorMessage::Tr(QStringLiteral("#SubscriptionBalance")).arg(QStringLiteral("1.00")));
            EXPECT_EQ(made.form->mainPage->PayAsYouGoLabel()->text(),
                      TranslatorMessage::Tr(QStringLiteral("#PayAsYouGoBalance")).arg(QStringLiteral("2.00")));
        }

        // The same setter ends in different widgets: a label on the registration page, the caption
        // of the use-service button on the main page.
        made.view->SetRequiredCredits(12);
        if (kind.registration)
            EXPECT_EQ(made.form->registrationPage->CreditsLabel()->text(),
                      TranslatorMessage::Tr(QStringLiteral("#CreditsToRemoveBG")).arg(QStringLiteral("12.00")));
        else
            EXPECT_EQ(made.form->mainPage->UseServiceButton()->text(),
                      TranslatorMessage::Tr(QStringLiteral("#SpendCredits")).arg(QStringLiteral("12.00")));

        made.view->SetApiKey(QStringLiteral("key-123"));
        EXPECT_EQ(made.view->GetApiKey(), QStringLiteral("key-123"));
        const QLineEdit* field = kind.registration ? made.form->registrationPage->ApiKeyField()
                                                   : made.form->mainPage->ApiKeyField();
        // The field hides what is typed, yet GetApiKey above returns the plain text.
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        // Qt treats a null and an empty QString as equal, so the check below passes for either.
        made.view->SetApiKey(QString());
        EXPECT_EQ(made.view->GetApiKey(), QString());
    }
}

TEST_F(RemoveBGViews, FormsAsTheTableGivesThem)
{
    for (const ViewKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const auto delegate = std::make_shared<RecordingDelegate>(std::make_shared<Log>());
        ViewUnderTest made = kind.make(delegate);
        const RemoveBGForm& form = *made.form;
        EXPECT_EQ(made.view->PreferredSize(), kind.preferredSize);
        EXPECT_EQ(made.view->windowTitle(), GetApplicationName());
        EXPECT_EQ(form.note->objectName(), QLatin1String(kind.note));
        // Translation keys start with '#', so a text that still does was never translated.
        EXPECT_FALSE(form.note->text().startsWith(QLatin1Char('#')));
        EXPECT_EQ(form.cancel->objectName(), QStringLiteral("btnCancel"));
        EXPECT_EQ(form.Page()->objectName(),
                  kind.registration ? QStringLiteral("frRegistration") : QStringLiteral("removeBGMainWgt"));
        EXPECT_EQ(form.navigation->objectName(),
                  kind.registration ? QStringLiteral("frBackNext") : QStringLiteral("frRouterButtons"));
        EXPECT_FALSE(form.back->autoDefault());
        EXPECT_EQ(form.back->iconSize(), QSize(15, 8));
        EXPECT_FALSE(form.back->icon().isNull());
        // Views without a step indicator must have neither widget; the remaining checks would
        // dereference them, hence the continue.
        if (kind.progress < 0) {
            EXPECT_EQ(form.steps, nullptr);
            EXPECT_EQ(form.createHologram, nullptr);
            continue;
        }
        // ASSERT rather than EXPECT, because the pointer is used next. A failure ends the whole
        // test, so later kinds are not checked.
        ASSERT_NE(form.steps, nullptr);
        EXPECT_EQ(form.steps->GetProgressLine()->value(), kind.progress);
        EXPECT_TRUE(form.steps->GetSecondStep()->IsClickable());
        ASSERT_NE(form.createHologram, nullptr);
        // Right-to-left layout puts the icon after the text.
        EXPECT_EQ(form.createHologram->layoutDirection(), Qt::RightToLeft);
        EXPECT_FALSE(form.createHologram->icon().isNull());
    }
}

TEST_F(RemoveBGViews, Screenshots)
{
    // QStringLiteral needs a string literal, so the macro must expand to a quoted path.
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR) + "/screenshots";
    QDir().mkpath(folder);
    // Matched to Kinds() by position: keep the same order and at least as many names as there are
    // rows.
    const char* const files[] = {"removebg_create_main.png", "removebg_edit_main.png", "removebg_create_reg.png",
                                 "removebg_edit_reg.png"};
    int index = 0;
    for (const ViewKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const auto delegate = std::make_shared<RecordingDelegate>(std::make_shared<Log>());
        ViewUnderTest made = kind.make(delegate);
        made.view->SetRequiredCredits(36);
        made.view->SetBalances(120, 100, 20);
        made.view->SetApiKey(QStringLiteral("not-a-real-key"));
        // The two link setters are reached through RemoveBGRegView, so the cast picks out the
        // registration views and gives null for the main ones.
        if (auto* registration = dynamic_cast<RemoveBGRegView*>(made.view.get())) {
            registration->SetCreateAccountLink(QStringLiteral("https://background-removal.example/signup"));
            registration->SetDashboardLink(QStringLiteral("https://background-removal.example/dashboard"));
        }
        Show(*made.view);
        // A lower bound, not equality, so a window laid out wider than preferred still passes.
        EXPECT_GE(made.view->width(), kind.preferredSize.width());
        EXPECT_TRUE(made.view->grab().save(folder + "/" + files[index++]));
    }
}

} // namespace
