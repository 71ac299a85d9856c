// The account screen at the loopback cloud peer: which cards it builds and
// in which order, prices and buttons in both price modes, the layouts of an
// enterprise user, a free user and a 3D View, the refresh around Exec, the
// card buttons' pages and the two plan switches no control offers.
#include "screens/account/accountscreen/VexaAccount.h"

#include "Module/Cloud/Common/OrbError.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LinksTable/LinksTable.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/account/accountscreen/AccountView.h"
#include "screens/account/accountscreen/PlanItem.h"
#include "tests/Sources/Utils/WebLinks/UrlRecorder.h"
#include "tests/screens/account/support/AccountTestSupport.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "viewmodes/core/ModeHistory.h"
#include "widgets/inputs/ToggleButton.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using accounttest::PlanSpec;
using screentest::BoxAnswer;
using screentest::DialogScript;
using screentest::ScriptedBoxes;
using velmoratest::CloudPeer;

// The ull suffix keeps the product out of int arithmetic: 30 days are 2,592,000,000 ms, more than
// a 32-bit int can hold. The value is taken once at program start.
const quint64 kNextMonth = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) + 30ull * 24 * 3600 * 1000;
// A cycle end 30 days in the past, which makes a paid plan count as expired.
const quint64 kLastMonth = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) - 30ull * 24 * 3600 * 1000;

// Gives each test its own peer and English texts. The sign-in state, the registration service and
// the mode history are process-wide, so they are put back around every test; otherwise one test's
// user or mode would reach the next.
class AccountScreenTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so no test goes on without a
    // listening peer. The standard plans are scripted last; a test that needs others scripts them
    // before it builds its screen.
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_peer.Start());
        m_peer.Install();
        ModeHistory::Global().Reset({0});
        ScriptPlans(accounttest::StandardPlans());
    }
    // Runs after the test body's locals are destroyed, so no screen is still open on the user when
    // the logout comes.
    void TearDown() override
    {
        RegService::Instance().Logout();
        SignInGate::Instance().SetState(0);
        ModeHistory::Global().Reset({0});
    }
    void ScriptPlans(const std::vector<PlanSpec>& plans)
    {
        m_peer.Server().Script("GET", "/api/payments/plans", CloudPeer::Json(200, accounttest::PlansBody(plans)));
    }
    // The plan describes the details the peer returns, while planId names the price the user pays,
    // such as M-premium or Y-business, and so settles whether the screen opens on monthly or
    // yearly prices. The returned record is the one the screen works on: tests edit it before or
    // after building the screen.
    SharedUserInfo SignIn(const PlanSpec& plan, const QString& planId, quint64 nextCycle,
                          const QJsonObject& extra = {})
    {
        return accounttest::SignInAtPeer(m_peer, QStringLiteral("ann@example.org"), accounttest::PlanJson(plan),
                                         planId, nextCycle, extra);
    }
    static QString Price(const VexaAccount& account, size_t card)
    {
        return account.Cards().at(card)->Row(1)->text();
    }
    static QString ButtonText(const VexaAccount& account, size_t card)
    {
        return account.Cards().at(card)->Button()->text();
    }
    // The window must be exposed before its texts are checked and its picture is taken. It is
    // hidden again at the end, so any isVisible() check has to come before this call or show the
    // screen anew.
    static void Shoot(VexaAccount& account, const char* name)
    {
        account.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&account));
        accounttest::ExpectNoKeysShown(&account);
        accounttest::SaveScreenshot(&account, QString::fromLatin1(name));
        account.hide();
    }

    // Declared before the peer, so the texts are loaded first and outlive it. The expectations
    // below compare English words, not message keys.
    accounttest::EnglishTexts m_english;
    CloudPeer m_peer;
};

TEST_F(AccountScreenTest, MonthlyUserSeesTheCardsInOrderWithMonthlyPricesAndTheSwitchFlipsThem)
{
    auto user = SignIn({"premium", 30, "Premium"}, QStringLiteral("M-premium"), kNextMonth);
    auto boxes = ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    EXPECT_TRUE(boxes->Texts().empty());

    // The hidden plan is dropped; no plan has level 40, so one is built.
    ASSERT_EQ(account.Plans().size(), 4u);
    ASSERT_EQ(account.Cards().size(), 4u);
    // The enterprise card comes first and the others follow by rising level. The tests below rely
    // on these positions with the standard plans: card 0 is enterprise, 1 free, 2 premium and 3
    // business.
    const int levels[] = {40, 0, 30, 35};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(account.Cards()[i]->Level(), levels[i]) << i;
    const auto& form = account.View()->Form();
    // Four cards plus the captions column, which takes the first place and shifts card 0 to layout
    // position 1.
    ASSERT_EQ(form.planItemsLayout->count(), 5);
    EXPECT_EQ(form.planItemsLayout->itemAt(0)->widget(), account.CaptionsColumn());
    EXPECT_EQ(form.planItemsLayout->itemAt(1)->widget(), account.Cards()[0].get());

    EXPECT_EQ(account.Cards()[0]->Row(0)->text(), QStringLiteral("Enterprise"));
    EXPECT_EQ(Price(account, 0), QStringLiteral("Get a quote"));
    EXPECT_EQ(ButtonText(account, 0), QStringLiteral("Contact us"));
    EXPECT_EQ(Price(account, 1), QStringLiteral("$0")) << "the free card keeps its form text";
    EXPECT_EQ(ButtonText(account, 1), QStringLiteral("Activate"));
    // Prices are shown without padding: 19.99 stays as it is, a round 20 has no decimals, and the
    // yearly 199.9 below does not become 199.90.
    EXPECT_EQ(Price(account, 2), QStringLiteral("$19.99/month"));
    // The user's own plan is marked and its button disabled, so it cannot be bought again.
    EXPECT_EQ(ButtonText(account, 2), QStringLiteral("Current"));
    EXPECT_FALSE(account.Cards()[2]->Button()->isEnabled());
    EXPECT_EQ(Price(account, 3), QStringLiteral("$20/month"));
    EXPECT_EQ(ButtonText(account, 3), QStringLiteral("Buy"));
    EXPECT_EQ(account.PriceMode(), 0);
    EXPECT_FALSE(account.View()->PriceSwitch()->isChecked());

    EXPECT_EQ(form.lblTitle->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(form.lblModelCount->text(), QStringLiteral("Available models: 7"));
    EXPECT_FALSE(form.frNextPayment->isHidden());
    EXPECT_FALSE(account.IsExpired());
    // The link has a different form in the regional edition. The closing quote is part of the
    // searched text, so the address must end right after the user's name.
    EXPECT_TRUE(form.lblDescription->text().contains(
        (IsRegionalEdition() ? QStringLiteral("example/ann\"") : QStringLiteral("/u/ann\""))))
        << form.lblDescription->text().toStdString();
    Shoot(account, "account-monthly");

    // One click has to change the mode and the priced cards together; the enterprise card has no
    // price and keeps its quote text. The second click proves that the monthly texts come back.
    account.View()->PriceSwitch()->click();
    EXPECT_EQ(account.PriceMode(), 1);
    EXPECT_EQ(Price(account, 2), QStringLiteral("$199.9/year"));
    EXPECT_EQ(Price(account, 3), QStringLiteral("$200/year"));
    EXPECT_EQ(Price(account, 0), QStringLiteral("Get a quote"));
    EXPECT_TRUE(account.View()->PriceSwitch()->isChecked());
    account.View()->PriceSwitch()->click();
    EXPECT_EQ(account.PriceMode(), 0);
    EXPECT_EQ(Price(account, 2), QStringLiteral("$19.99/month"));
}

TEST_F(AccountScreenTest, TheFirstOpenAfterASignInMarksTheOwnPlanOnceThePlanArrives)
{
    // Signed in, the record does not hold the plan yet: the screen's own
    // refresh brings it.
    auto user = SignIn({"business", 35, "Business"}, QStringLiteral("Y-business"), kNextMonth);
    // Cleared after the sign-in and before the constructor, so the plan found below can only have
    // come from the refresh that the constructor makes.
    user->planInfo.reset();
    user->plan.clear();
    auto boxes = ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    // The screen writes the plan into the shared record, so it is visible through the test's own
    // pointer.
    ASSERT_TRUE(user->planInfo);
    ASSERT_EQ(account.Cards().size(), 4u);
    EXPECT_EQ(ButtonText(account, 3), QStringLiteral("Current"));
    EXPECT_FALSE(account.Cards()[3]->Button()->isEnabled());
    EXPECT_EQ(ButtonText(account, 2), QStringLiteral("Buy"));
    EXPECT_EQ(account.PriceMode(), 1) << "the yearly plan shows yearly prices";
    EXPECT_TRUE(boxes->Texts().empty());
}

TEST_F(AccountScreenTest, AYearlyPlanOpensAnnualAndTheCardButtonsOpenThePricingAndContactPages)
{
    auto user = SignIn({"business", 35, "Business"}, QStringLiteral("Y-business"), kNextMonth);
    auto boxes = ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    EXPECT_EQ(account.PriceMode(), 1);
    EXPECT_EQ(Price(account, 2), QStringLiteral("$199.9/year"));
    EXPECT_EQ(Price(account, 3), QStringLiteral("$200/year"));
    EXPECT_EQ(ButtonText(account, 3), QStringLiteral("Current"));
    Shoot(account, "account-annual");

    // Recording starts only now, so the list holds just what the clicks below open.
    velmoratest::ScopedUrlRecorder opened;
    // Card 3 is left out because it is the current plan and its button is disabled. Card 0 leads
    // to the contact page, cards 1 and 2 to pricing, and the captions column's button to pricing
    // as well, which gives one contact and three pricing pages in click order.
    for (size_t card : {0u, 1u, 2u})
        account.Cards()[card]->Button()->click();
    account.CaptionsColumn()->Button()->click();
    const QUrl pricing = Links::PageUrl(LinksTable::Instance()->Pricing());
    const QUrl contact = Links::PageUrl(LinksTable::Instance()->Contact());
    // Two empty addresses would compare equal, so the comparison below means something only if the
    // pricing page has one.
    ASSERT_FALSE(pricing.isEmpty());
    EXPECT_EQ(opened.Urls(), (QList<QUrl>{contact, pricing, pricing, pricing}));
}

TEST_F(AccountScreenTest, AnEnterpriseUserSeesOneCardAndNoBalanceHistorySwitchOrTerms)
{
    auto user = SignIn({"ent", 40, "Enterprise Gold"}, QStringLiteral("M-ent"), kNextMonth);
    // The list still holds a free plan, yet an enterprise user gets only the card of the own plan,
    // with that plan's title instead of the general one.
    ScriptPlans({{"free", 0, "Free"}, {"ent", 40, "Enterprise Gold"}});
    auto boxes = ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    ASSERT_EQ(account.Cards().size(), 1u);
    EXPECT_EQ(account.Cards()[0]->Row(0)->text(), QStringLiteral("Enterprise Gold"));
    EXPECT_EQ(ButtonText(account, 0), QStringLiteral("Current"));
    const auto& form = account.View()->Form();
    // isVisible() is true only when the widget and all its parents are shown, so the screen must
    // be open before these checks. They then also cover widgets hidden through a parent frame.
    account.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&account));
    EXPECT_FALSE(account.CaptionsColumn()->Button()->isVisible());
    // The casts give the list one element type; the widgets are of different classes.
    for (QWidget* hidden : {static_cast<QWidget*>(form.lblModelCount), static_cast<QWidget*>(form.btnBuyExtra),
                            static_cast<QWidget*>(form.btnHistory), static_cast<QWidget*>(form.lblPlanDescription),
                            static_cast<QWidget*>(form.frPeriod), static_cast<QWidget*>(form.frTerms),
                            static_cast<QWidget*>(form.frNextPayment)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(form.btnLogout->isVisible());
    Shoot(account, "account-enterprise");
}

// The first half runs in its own block, so its screen, boxes and dialog script are gone before the
// logout and the second sign-in.
TEST_F(AccountScreenTest, FreeAndExpiredUsersCannotBuyAndTheNextPaymentRowFollowsThePlan)
{
    {
        auto user = SignIn({"free", 0, "Free"}, QStringLiteral("free"), 0);
        auto boxes = ScriptedBoxes::Install();
        // No dialog is expected here. If one did open, the script would close it and the step
        // count of 1 would fail the test, where an unattended dialog could block it.
        DialogScript buy("VexaBuyExtraModels", {[](QWidget* dialog) { dialog->close(); }});
        VexaAccount account(user, nullptr);
        EXPECT_TRUE(account.IsExpired());
        EXPECT_TRUE(account.View()->Form().frNextPayment->isHidden());
        account.BuyExtraModelsButton()->click();
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#SubscriptionExpired")));
        EXPECT_EQ(buy.StepsRun(), 0);
    }
    RegService::Instance().Logout();
    // An expired paid plan differs from the free one: both count as expired, but the paid one
    // keeps the next payment row and uses it to say so.
    auto user = SignIn({"premium", 30, "Premium"}, QStringLiteral("M-premium"), kLastMonth);
    auto boxes = ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    const auto& form = account.View()->Form();
    EXPECT_FALSE(form.frNextPayment->isHidden());
    EXPECT_EQ(form.lblNextPaymentDate->text(), QStringLiteral("Your subscription has expired"));
    EXPECT_TRUE(account.IsExpired());
}

TEST_F(AccountScreenTest, OpenedFromThe3DViewHidesTheBalanceAndBuyButKeepsTheHistory)
{
    // The second entry makes 15 the mode the screen is opened from, and it must be set before the
    // constructor runs. Unlike for an enterprise user, the history button and the period switch
    // stay.
    ModeHistory::Global().Reset({0, 15});
    auto user = SignIn({"premium", 30, "Premium"}, QStringLiteral("M-premium"), kNextMonth);
    auto boxes = ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    const auto& form = account.View()->Form();
    EXPECT_TRUE(form.lblModelCount->isHidden());
    EXPECT_TRUE(form.btnBuyExtra->isHidden());
    EXPECT_FALSE(form.btnHistory->isHidden());
    EXPECT_FALSE(form.frPeriod->isHidden());
}

TEST_F(AccountScreenTest, ExecRefreshesTheUserAfterwardsUnlessTheScreenLoggedOut)
{
    auto user = SignIn({"premium", 30, "Premium"}, QStringLiteral("M-premium"), kNextMonth);
    auto boxes = ScriptedBoxes::Install();
    {
        VexaAccount account(user, nullptr);
        // Counted after the constructor, whose own refresh asks for the user too, so the
        // difference shows what Exec adds.
        const size_t before = m_peer.RequestsTo("GET", "/api/users/me").size();
        // The script must exist before Exec, which returns only after the dialog is closed.
        DialogScript close("VexaAccount", {[](QWidget* dialog) { static_cast<VexaAccount*>(dialog)->CloseButton()->click(); }});
        account.Exec();
        EXPECT_EQ(close.StepsRun(), 1);
        const auto after = m_peer.RequestsTo("GET", "/api/users/me");
        ASSERT_EQ(after.size(), before + 1) << "the refresh after the screen";
        // Nothing is requested after the refresh, so the user's data is the last thing Exec
        // fetches.
        EXPECT_EQ(m_peer.Server().Requests().back().target, after.back().target) << "the last request";
    }
    // A fresh screen and a fresh count for the logout case. After the logout no user is left to
    // refresh, so the count must not move and Exec returns 0.
    VexaAccount account(user, nullptr);
    const size_t before = m_peer.RequestsTo("GET", "/api/users/me").size();
    DialogScript logout("VexaAccount", {[](QWidget* dialog) {
                            static_cast<VexaAccount*>(dialog)->View()->Form().btnLogout->click();
                        }});
    EXPECT_EQ(account.Exec(), 0);
    EXPECT_EQ(logout.StepsRun(), 1);
    EXPECT_EQ(SignInGate::Instance().State(), 0);
    EXPECT_EQ(m_peer.RequestsTo("GET", "/api/users/me").size(), before);
}

TEST_F(AccountScreenTest, ARefusedRefreshShowsTheAccountMessageAndKeepsTheBalanceText)
{
    auto user = SignIn({"premium", 30, "Premium"}, QStringLiteral("M-premium"), kNextMonth);
    // Scripted after the sign-in, which therefore succeeds; only the refresh made by the
    // constructor is refused.
    m_peer.Server().Script("GET", "/api/users/me", CloudPeer::ApiError(401, "authorization required", 401));
    auto boxes = ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], ServerErrorMessage(10, ServerErrorCode::AuthorizationRequired));
    // The count from the peer never arrives, so the label shows 0 where an accepted refresh shows
    // 7. The plans come from another request, so all four cards are still built.
    EXPECT_EQ(account.View()->Form().lblModelCount->text(), QStringLiteral("Available models: 0"));
    EXPECT_EQ(account.Cards().size(), 4u);
}

TEST_F(AccountScreenTest, CancellingTheSubscriptionAsksFirstAndActivatingNeedsABirthday)
{
    auto user = SignIn({"premium", 30, "Premium"}, QStringLiteral("M-premium"), kNextMonth);
    m_peer.Server().Script("POST", "/api/payments/plans/switch", CloudPeer::Json(200, R"({"data":{}})"));
    auto quiet = ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    {
        // The second button declines the question, and then no switch request may leave.
        auto boxes = ScriptedBoxes::Install({BoxAnswer::Second});
        account.CancelSubscription(QStringLiteral("free"));
        ASSERT_EQ(boxes->Texts().size(), 1u);
        EXPECT_EQ(boxes->Texts()[0], TranslatorMessage::Tr(QStringLiteral("#CancelSubscriptionQuestion")));
        EXPECT_TRUE(m_peer.RequestsTo("POST", "/api/payments/plans/switch").empty());
    }
    {
        // Two answers are needed: the first accepts the question, the second dismisses the notice
        // that the free account is active.
        auto boxes = ScriptedBoxes::Install({BoxAnswer::First, BoxAnswer::First});
        account.CancelSubscription(QStringLiteral("free"));
        ASSERT_EQ(boxes->Texts().size(), 2u);
        EXPECT_EQ(boxes->Texts()[1], TranslatorMessage::Tr(QStringLiteral("#FreeAccountActivated")));
        const auto sent = m_peer.RequestsTo("POST", "/api/payments/plans/switch");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].body.contains("free"));
        EXPECT_EQ(account.result(), QDialog::Accepted);
        // The screen's main frame must be usable again once the request is done.
        EXPECT_TRUE(account.View()->MainFrame()->isEnabled());
    }
    // The accepted form is year.month.day, as in 1990.03.12. These three fail in different ways:
    // no date, the day first, and a month 13 in an otherwise right form.
    for (const char* birthday : {"", "12.03.1990", "1990.13.01"}) {
        SCOPED_TRACE(birthday);
        user->birthday = QString::fromLatin1(birthday);
        auto boxes = ScriptedBoxes::Install();
        account.ActivatePlan(QStringLiteral("M-business"));
        ASSERT_EQ(boxes->Texts().size(), 1u);
        // Only the first ten characters are compared, so the rest of the message is left open.
        EXPECT_TRUE(boxes->Texts()[0].startsWith(TranslatorMessage::Tr(QStringLiteral("#CannotMakePayment")).left(10)));
        // The one request is the cancellation above; a refused birthday stops the activation
        // before anything is sent.
        EXPECT_EQ(m_peer.RequestsTo("POST", "/api/payments/plans/switch").size(), 1u);
    }
}

TEST_F(AccountScreenTest, ActivatingWithABirthdayOpensOnlyAWebApprovalPage)
{
    auto user = SignIn({"premium", 30, "Premium"}, QStringLiteral("M-premium"), kNextMonth);
    const QString page = m_peer.Server().Url(QStringLiteral("/approve?token=7"));
    // The three answers are served in order, one for each activation: a link that is no web
    // address, a page on another host and a page at the peer itself. The first literal needs its
    // own delimiter because its text contains a bracket followed by a quote, which would end a
    // plain raw string.
    m_peer.Server().Script(
        "POST", "/api/payments/plans/switch",
        {CloudPeer::Json(200, R"json({"data":{"links":{"approve":"javascript:alert(1)"}}})json"),
         CloudPeer::Json(200, R"({"data":{"links":{"approve":"https://pay.example/approve?token=7"}}})"),
         CloudPeer::Json(200, R"({"data":{"links":{"approve":")" + page.toUtf8() + R"("}}})")});
    auto boxes = ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    user->birthday = QStringLiteral("1990.03.12"); // the refresh took the peer's profile
    velmoratest::ScopedUrlRecorder opened;
    account.ActivatePlan(QStringLiteral("M-business"));
    // The first answer opens nothing, shows no message and leaves the screen unaccepted.
    EXPECT_TRUE(opened.Urls().isEmpty());
    EXPECT_NE(account.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes->Texts().empty());
    // A page off the payment host is a failed switch: told, nothing opens.
    account.ActivatePlan(QStringLiteral("M-business"));
    EXPECT_TRUE(opened.Urls().isEmpty());
    EXPECT_NE(account.result(), QDialog::Accepted);
    EXPECT_EQ(boxes->Texts().size(), 1u);
    // Only the third link is opened, and only then is the screen accepted. The box count stays at
    // 1, from the second attempt.
    account.ActivatePlan(QStringLiteral("M-business"));
    ASSERT_EQ(opened.Urls().size(), 1);
    EXPECT_EQ(opened.Urls()[0], QUrl(page));
    EXPECT_EQ(account.result(), QDialog::Accepted);
    EXPECT_EQ(m_peer.RequestsTo("POST", "/api/payments/plans/switch").size(), 3u);
    EXPECT_EQ(boxes->Texts().size(), 1u);
}

} // namespace
