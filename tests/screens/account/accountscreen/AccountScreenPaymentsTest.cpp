/*
 * Drives the account screen's buy and payment history buttons against a scripted peer. The plan
 * list and the sign-in must be in place before the screen is built, and the payments answer before
 * the history click. The test and the screen share one user record, so changing its plan id alters
 * what the next buy click finds.
 */
#include "screens/account/accountscreen/VexaAccount.h"

#include "screens/account/buyextramodels/VexaBuyExtraModels.h"
#include "tests/screens/account/support/AccountTestSupport.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/PaymentsPeer.h"

#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using velmoratest::CloudPeer;

// The account screen opens the buy dialog with the user's plan, looked up
// by its id when the record has none, and the payment history.
TEST(AccountScreenPayments, BuyAndHistoryButtonsOpenTheirDialogs)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CloudPeer peer;
    ASSERT_TRUE(peer.Start());
    peer.Install();
    peer.Server().Script("GET", "/api/payments/plans", CloudPeer::Json(200, R"({"data":[
        {"id":"pro","attributes":{"alias":"p","title":"Pro","month":"M-PRO","year":"Y-PRO",
         "subs":[{"name":"month","price":2.5,"definition":{"amount":{"value":"9"}}}]}}]})"));
    // A record without its plan's details, as the peer knows the user.
    auto user = accounttest::SignInAtPeer(peer, QStringLiteral("u1@example.org"), QJsonObject(),
                                          QStringLiteral("Y-PRO"), 4102444800000ull,
                                          QJsonObject{{QStringLiteral("modelPrice"), -1}});

    auto quiet = screentest::ScriptedBoxes::Install();
    VexaAccount account(user, nullptr);
    EXPECT_TRUE(quiet->Texts().empty());
    QString opening;
    // The price is copied inside the step, while the dialog is open, because the label may not be
    // read once the dialog is gone.
    screentest::DialogScript buy("VexaBuyExtraModels", {[&](QWidget* dialog) {
        opening = static_cast<VexaBuyExtraModels*>(dialog)->TotalPriceLabel()->text();
        dialog->close();
    }});
    account.BuyExtraModelsButton()->click();
    EXPECT_EQ(buy.StepsRun(), 1);
    // The record's modelPrice is -1, so the plan's month price 2.5 is used, shown with two
    // decimals; the 9 in its definition is not the price.
    EXPECT_EQ(opening, QStringLiteral("2.50$")) << "the plan's price, the user having none";

    // An id no plan carries opens nothing.
    user->plan = QStringLiteral("gone");
    account.BuyExtraModelsButton()->click();
    EXPECT_EQ(buy.StepsRun(), 1);

    velmoratest::PaymentsPeer payments(peer);
    // The only transaction is pending, and the screen still reports that there are none to show.
    payments.ScriptTransactions({velmoratest::PaymentsPeer::Transaction("t", 1, "5", "pending")});
    auto boxes = screentest::ScriptedBoxes::Install();
    account.PaymentHistoryButton()->click();
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], QStringLiteral("#NoPaymentTransactions"));
    EXPECT_EQ(peer.RequestsTo("GET", velmoratest::PaymentsPeer::TransactionsPath()).size(), 1u);
    EXPECT_TRUE(account.isEnabled());
}

} // namespace
