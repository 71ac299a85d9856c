/*
 * Checks the price labels and limits of the extra-models dialog, then a whole purchase with its
 * web approval page. Pricing needs only the dialog object, while the purchase needs web windows,
 * so one test launches a child run with a marker variable set and the suite ending in OnX does its
 * work only when it sees that marker. In the child a single dialog goes through a series of Buy
 * clicks against a scripted cloud peer and payments peer. Request and page-load counts add up
 * across those clicks, so the steps can't be reordered or removed without changing the numbers
 * that follow.
 */
#include "screens/account/buyextramodels/VexaBuyExtraModels.h"

#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/screens/account/signin/DialogCloser.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/PaymentsPeer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tests/widgets/support/ChildTest.h"

#include <QApplication>
#include <QLabel>
#include <QNetworkProxy>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using velmoratest::CloudPeer;
using velmoratest::PaymentsPeer;

// Only its being non-empty matters. The launching test sets it to 1 for the child, and in an
// ordinary run of all tests its absence makes the OnX suite skip.
const char* const kChildMarker = "VELMORA_TEST_BUY_CHILD";

SharedPlanData PlanPricedAt(float price)
{
    auto plan = std::make_shared<PlanData>();
    plan->price = price;
    return plan;
}

// The token given here is the text that the purchase test looks for in the log at its end, so the
// two must be changed together.
SharedUserInfo UserPricedAt(float modelPrice)
{
    auto user = std::make_shared<UserInfo>();
    user->id = QStringLiteral("u1");
    user->jwt = QStringLiteral("token-1");
    user->modelPrice = modelPrice;
    return user;
}

// The total shown when the dialog opens (read inside its modal run).
QString OpeningTotal(VexaBuyExtraModels& dialog)
{
    QString shown;
    // Queued before Exec() and run once the modal loop turns, so the label is read from an opened
    // dialog. Without the reject() the loop would not end and Exec() would not return.
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.TotalPriceLabel()->text();
        dialog.reject();
    });
    dialog.Exec();
    return shown;
}

TEST(BuyExtraModels, PricesFollowTheUserOrElseThePlan)
{
    struct Case
    {
        float modelPrice;
        float planPrice;
        const char* opening;
        const char* forTen;
    };
    // A user price of zero or more wins over the plan's; a negative one means the user has none.
    // So -1 with a plan price of 2 opens at 2.00$ and gives 20.00$ for ten, while 0 stays 0.00$
    // although the plan asks 2. The 0.1 row has no exact float value and shows that ten of them
    // still print as 1.00$.
    const Case cases[] = {
        {3.5f, 2.0f, "3.50$", "35.00$"},
        {-1.0f, 2.0f, "2.00$", "20.00$"},
        {0.0f, 2.0f, "0.00$", "0.00$"},
        {0.1f, 2.0f, "0.10$", "1.00$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelPrice);
        VexaBuyExtraModels dialog(UserPricedAt(c.modelPrice), PlanPricedAt(c.planPrice), nullptr);
        EXPECT_EQ(OpeningTotal(dialog), QLatin1String(c.opening));
        // The modal run is over but the dialog object still lives, so a changed count must update
        // the label without the dialog being shown.
        dialog.SpinBox()->setValue(10);
        EXPECT_EQ(dialog.TotalPriceLabel()->text(), QLatin1String(c.forTen));
    }
    EXPECT_EQ(VexaBuyExtraModels::PriceText(24.5f), QStringLiteral("24.50$"));

    VexaBuyExtraModels dialog(UserPricedAt(1), PlanPricedAt(1), nullptr);
    EXPECT_EQ(dialog.SpinBox()->value(), 1);
    // Values outside the range are pulled to its nearest end instead of being ignored: 0 becomes 1
    // and 6000000 becomes 5000000.
    dialog.SpinBox()->setValue(0);
    EXPECT_EQ(dialog.SpinBox()->value(), 1);
    dialog.SpinBox()->setValue(6000000);
    EXPECT_EQ(dialog.SpinBox()->value(), 5000000);
    // A push button in a QDialog is auto-default unless told otherwise and would then answer Enter
    // while it has the focus, so the dialog has to turn this off itself.
    EXPECT_FALSE(dialog.CancelButton()->autoDefault());
}

// The web engine needs a real X server and, as root, no sandbox; the child
// runs on an Xvfb of its own.
TEST(BuyExtraModels, BuysThroughTheApprovalPageOnARealXServer)
{
    if (!velmoratest::CanReachXServer())
        GTEST_SKIP() << "no X server";
    // Home and cache root of the child, which keeps its web engine files out of the real home
    // folder. As a local it lasts until the child has finished.
    velmoratest::TempDir home;
    const QString folder = QString::fromStdString(home.Path());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The approval page comes from the cloud peer, whose certificate only
    // the system store of the suites trusts, which the web engine does not read.
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--ignore-certificate-errors"));
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    QStringList launcher;
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    // When xvfb-run is found it becomes the prefix of the child's command line: -a picks a free
    // display number and -s passes the screen size and GLX to the server. Otherwise the list stays
    // empty.
    if (!xvfbRun.isEmpty())
        launcher << xvfbRun << QStringLiteral("-a") << QStringLiteral("-s")
                 << QStringLiteral("-screen 0 1920x1080x24 +extension GLX");
    velmoratest::ExpectChildPassed(velmoratest::RunChildTest(QStringLiteral("BuyExtraModelsOnX.*"), environment, launcher));
}

// The test runs inside a nested event loop, where deferred deletions posted
// from here are not carried out by themselves.
bool DeletedLater(const QPointer<QWebEngineView>& view)
{
    // Each poll flushes the pending deletions of all receivers. The QPointer turns null only when
    // the view is destroyed, so a view that is closed but still alive does not count.
    return velmoratest::WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view.isNull();
    });
}

// The visible web windows.
std::vector<QWebEngineView*> WebWindows()
{
    // Hidden views are left out, so a window that was closed and still waits for its deletion is
    // not taken for an open one.
    std::vector<QWebEngineView*> views;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<QWebEngineView*>(widget))
            if (view->isVisible())
                views.push_back(view);
    return views;
}

TEST(BuyExtraModelsOnX, EachBuyPostsOnceAndOpensTheApprovalPage)
{
    if (qEnvironmentVariableIsEmpty(kChildMarker))
        GTEST_SKIP() << "runs in the child on an X server";
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    CloudPeer cloud;
    ASSERT_TRUE(cloud.Start());
    cloud.Install();
    PaymentsPeer payments(cloud);
    ASSERT_TRUE(payments.Start());
    // Scripted once for the first two purchases; the later steps script their own answers.
    payments.ScriptSale(payments.ApprovalPageUrl());

    // Declared before the dialog that receives it, so the dialog is destroyed first and no parent
    // is left to delete a child on the stack. Its title is the one expected on the web window.
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Velmora account"));
    VexaBuyExtraModels dialog(UserPricedAt(3.5f), PlanPricedAt(2), &owner);
    dialog.show();
    dialog.SpinBox()->setValue(10);
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return dialog.isVisible(); }));
#ifdef VELMORA_TEST_OUTPUT_DIR
    const QString shot = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/buy_extra_models.png");
    EXPECT_TRUE(dialog.grab().save(shot)) << shot.toStdString();
#endif

    dialog.BuyButton()->click();
    // Read without waiting: the sale has to be posted and the web window opened by the time
    // click() returns. The amount of 10 in the body is the spin box value set above.
    EXPECT_EQ(cloud.RequestsTo("POST", "/api/payments/sales").size(), 1u);
    EXPECT_EQ(cloud.RequestsTo("POST", "/api/payments/sales").at(0).body,
              QByteArray(R"({"data":{"type":"sale","attributes":{"amount":10}}})"));
    ASSERT_EQ(WebWindows().size(), 1u);
    QPointer<QWebEngineView> first = WebWindows().front();
    EXPECT_EQ(first->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Velmora account"));
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return payments.ApprovalPageLoads() == 1; }));
    // Window modality holds back input without clearing the enabled flag, so this shows whether
    // the purchase itself left the dialog disabled.
    EXPECT_TRUE(dialog.isEnabled());

    // The operator closes the page: it goes, and the next Buy opens a new one.
    first->close();
    ASSERT_TRUE(DeletedLater(first));
    EXPECT_TRUE(dialog.isVisible());
    dialog.BuyButton()->click();
    EXPECT_EQ(cloud.RequestsTo("POST", "/api/payments/sales").size(), 2u);
    ASSERT_EQ(WebWindows().size(), 1u);
    QPointer<QWebEngineView> second = WebWindows().front();
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return payments.ApprovalPageLoads() == 2; }));
    second->close();
    ASSERT_TRUE(DeletedLater(second));

    // A page of another host (here the same machine on another port, in the
    // clear) is refused with its message, and nothing opens.
    {
        auto refusal = screentest::ScriptedBoxes::Install();
        payments.ScriptSale(payments.OffHostPageUrl());
        dialog.BuyButton()->click();
        EXPECT_EQ(cloud.RequestsTo("POST", "/api/payments/sales").size(), 3u);
        EXPECT_EQ(refusal->Texts(), std::vector<QString>{QStringLiteral("#PaymentPageNotOnPaymentHost")});
        EXPECT_TRUE(WebWindows().empty());
        // A page load would reach the peer some time after the click, so a count of zero means
        // something only after a pause.
        QTest::qWait(500);
        EXPECT_EQ(payments.OffHostPageLoads(), 0);
        EXPECT_EQ(payments.ApprovalPageLoads(), 2);
        EXPECT_TRUE(dialog.isEnabled());
    }

    // A local address opens nothing.
    payments.ScriptSale(QStringLiteral("file:///etc/passwd"));
    dialog.BuyButton()->click();
    // The sale is posted before its link is judged, so the count rises to four although no window
    // opens.
    EXPECT_EQ(cloud.RequestsTo("POST", "/api/payments/sales").size(), 4u);
    EXPECT_TRUE(WebWindows().empty());

    // A refused token asks for a new sign-in (without the proxy question).
    UserSettings::Instance()->SetValue(QStringLiteral("ProxyType"), 2);
    cloud.Server().Script("POST", "/api/payments/sales", CloudPeer::ApiError(403, "Forged or expired Token", 403));
    auto boxes = screentest::ScriptedBoxes::Install();
    // In place before the click, because the sign-in dialog opens while click() is still running
    // and something has to close it.
    signintest::DialogCloser signIn(QStringLiteral("VexaSignIn"));
    dialog.BuyButton()->click();
    ASSERT_EQ(boxes->Texts().size(), 1u);
    EXPECT_EQ(boxes->Texts()[0], QStringLiteral("#TokenExpiredPleaseSignIn"));
    EXPECT_EQ(signIn.Shown(), 1);
    EXPECT_TRUE(WebWindows().empty());
    EXPECT_TRUE(dialog.isEnabled());
    for (const QString& line : velmoratest::TakeLogLines())
        EXPECT_FALSE(line.contains(QLatin1String("token-1"))) << line.toStdString();
}

} // namespace
