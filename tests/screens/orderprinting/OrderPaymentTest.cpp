// The whole road of a print order on a real X server: the scan reaches the
// order screen, "Make Order" runs the shipment form and the delivery
// dialog (scripted from inside their modal loops), the cloud's sale is
// checked against the print service's cart, and the payment page opens in
// the web window.
#include "screens/orderprinting/VexaChooseDeliveryType.h"
#include "screens/orderprinting/VexaMakeOrder3dPrint.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/screens/orderprinting/OrderScreenFixture.h"
#include "tests/support/CloudPeer.h"
#include "tests/support/PrintSalesPeer.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

namespace orderscreentest {
namespace {

const char* const kChildMarker = "VELMORA_TEST_PRINT_PAYMENT_CHILD";

// What the operator does in each dialog of one "Make Order".
struct Operator
{
    enum class Form { Next, Cancel, CancelAfterNext };
    Form form = Form::Next;
    bool cancelDelivery = false;
    int service = 1; // Express
    const char* formShot = nullptr;
    const char* deliveryShot = nullptr;
    int formsSeen = 0;
    int dialogsSeen = 0;
    QStringList formTexts;
    QStringList dialogTexts;
};

// Beside the screen's other pictures, under the test's working folder.
bool SaveShot(const QImage& image, const char* name)
{
    const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
    return QDir().mkpath(folder) && image.save(folder + QLatin1Char('/') + QLatin1String(name) + ".png");
}

QStringList TextsOf(const QWidget* root)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QLineEdit* edit : root->findChildren<QLineEdit*>())
        texts << edit->text();
    return texts;
}

// Acts on whichever order dialog is open, from inside its modal loop.
class OrderDriver : public QObject
{
public:
    explicit OrderDriver(Operator& person)
        : m_person(person)
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start();
    }

private:
    void Step()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto* form = qobject_cast<VexaMakeOrder3dPrint*>(widget)) {
                if (form != m_lastForm)
                    OnForm(form);
                return;
            }
            if (auto* dialog = qobject_cast<VexaChooseDeliveryType*>(widget)) {
                OnDelivery(dialog);
                return;
            }
        }
    }

    void OnForm(VexaMakeOrder3dPrint* dialog)
    {
        m_lastForm = dialog;
        ++m_person.formsSeen;
        const MakeOrder3dPrintForm& f = dialog->Form();
        if (m_person.form == Operator::Form::Cancel) {
            f.btnCancel->click();
            return;
        }
        // The profile gave the names, e-mail, phone and city.
        f.txtStateCodeShip->setText(QStringLiteral("MI"));
        f.txtZipCodeShip->setText(QStringLiteral("48201"));
        f.txtAddressLine1Ship->setText(QStringLiteral("1 Woodward Ave"));
        f.txtVatNumberBilling->setText(QStringLiteral("US-42"));
        if (!f.checkBilling->isChecked())
            f.checkBilling->click();
        m_person.formTexts = TextsOf(dialog);
        if (m_person.formShot)
            SaveShot(dialog->grab().toImage(), m_person.formShot);
        f.btnNext->click();
        if (m_person.form == Operator::Form::CancelAfterNext && dialog->isVisible())
            f.btnCancel->click();
    }

    void OnDelivery(VexaChooseDeliveryType* dialog)
    {
        ++m_person.dialogsSeen;
        if (m_person.cancelDelivery) {
            dialog->Form().btnCancel->click();
            return;
        }
        dialog->Options().at(static_cast<size_t>(m_person.service)).button->click();
        m_person.dialogTexts = TextsOf(dialog);
        if (m_person.deliveryShot)
            SaveShot(dialog->grab().toImage(), m_person.deliveryShot);
        dialog->Form().btnMakeOrder->click();
    }

    Operator& m_person;
    QTimer m_timer;
    QPointer<VexaMakeOrder3dPrint> m_lastForm;
};

std::vector<QWebEngineView*> WebWindows()
{
    std::vector<QWebEngineView*> views;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<QWebEngineView*>(widget))
            if (view->isVisible())
                views.push_back(view);
    return views;
}

QString PageText(QWebEngineView* view)
{
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString& plain) {
        text = plain;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 20000) ? text : QString();
}

class OrderPayment : public OrderScreenFixture
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(kChildMarker))
            GTEST_SKIP() << "runs in the child on an X server";
        OrderScreenFixture::SetUp();
        if (IsSkipped())
            return;
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(cloud.Start());
        cloud.Install();
        ASSERT_TRUE(sales.Start());
        sales.SetAuthorization("JWT token-e2e");
        auto user = std::make_shared<UserInfo>();
        user->id = QStringLiteral("u-1");
        user->jwt = QStringLiteral("token-e2e");
        user->username = QStringLiteral("anna@example.com");
        user->firstName = QStringLiteral("Anna");
        user->lastName = QStringLiteral("Berg");
        user->phone = QStringLiteral("+1 313 555 0100");
        user->city = QStringLiteral("Detroit");
        user->country = QStringLiteral("United States");
        RegService::Instance().SetCurrentUser(user);
        *RegService::Instance().GetShippingInfo() = UserDeliveryInfo();
        *RegService::Instance().GetBillingInfo() = UserDeliveryInfo();
    }
    void TearDown() override
    {
        RegService::Instance().SetCurrentUser(nullptr);
        if (qEnvironmentVariableIsEmpty(kChildMarker))
            return;
        OrderScreenFixture::TearDown();
    }

    void MakeOrder(Operator& person)
    {
        OrderDriver driver(person);
        order->Form().btnMakeOrder->click();
    }

    std::vector<Route> RoutesAsked() const
    {
        std::vector<Route> routes;
        for (const Peer::Kept& kept : peer.Requests())
            if (routes.empty() || routes.back() != kept.route)
                routes.push_back(kept.route);
        return routes;
    }

    velmoratest::CloudPeer cloud;
    velmoratest::PrintSalesPeer sales{cloud, peer};
};

// The parent starts the child on an Xvfb of its own with GLX (the render
// system) and without the web engine's sandbox (root).
TEST(OrderPaymentOnX, RunsInAChildOnARealXServer)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is missing";
    velmoratest::TempDir home;
    const QString folder = QString::fromStdString(home.Path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The payment page comes from the cloud peer, whose certificate only the
    // system store of the suites trusts, which the web engine does not read.
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--ignore-certificate-errors"));
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    environment.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1920x1080x24 +extension GLX"),
                          QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=OrderPayment.*")});
    ASSERT_TRUE(child.waitForFinished(480000)) << "the child did not end";
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]"))) << output.toStdString();
}

TEST_F(OrderPayment, APrintOrderIsPaidOnThePaymentPage)
{
    SendScanToPrint();
    ASSERT_TRUE(order->Form().btnMakeOrder->isEnabled());

    // Stops before payment: the form cancelled, the cart refused (the form
    // stays open and is cancelled), the delivery dialog cancelled.
    {
        Operator person;
        person.form = Operator::Form::Cancel;
        MakeOrder(person);
        EXPECT_EQ(person.formsSeen, 1);
        EXPECT_EQ(person.dialogsSeen, 0);
    }
    {
        peer.SetFault(Route::Cart, Peer::Fault::ServerError);
        Operator person;
        person.form = Operator::Form::CancelAfterNext;
        MakeOrder(person);
        peer.SetFault(Route::Cart, Peer::Fault::None);
        EXPECT_EQ(person.dialogsSeen, 0) << "no cart ID, no delivery dialog";
    }
    {
        Operator person;
        person.cancelDelivery = true;
        MakeOrder(person);
        EXPECT_EQ(person.dialogsSeen, 1);
    }
    EXPECT_TRUE(sales.Sales().empty());
    EXPECT_EQ(order->PaymentView(), nullptr);

    // The order, paid with Express.
    Operator person;
    person.formShot = "orderprinting_shipment_form";
    person.deliveryShot = "orderprinting_delivery_type";
    MakeOrder(person);
    EXPECT_TRUE(person.formTexts.contains(QStringLiteral("Anna")));
    EXPECT_TRUE(person.formTexts.contains(QStringLiteral("Next")));
    EXPECT_TRUE(person.dialogTexts.contains(QStringLiteral("Express, 2 days")));
    EXPECT_TRUE(person.dialogTexts.contains(QStringLiteral("$25.5")));

    const std::vector<Route> expected = {Route::Materials, Route::Upload, Route::Price, Route::CartItems, Route::Cart};
    std::vector<Route> asked = RoutesAsked();
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    std::vector<Route> firstOfEach;
    for (Route route : asked)
        if (std::find(firstOfEach.begin(), firstOfEach.end(), route) == firstOfEach.end())
            firstOfEach.push_back(route);
    EXPECT_EQ(firstOfEach, expected);
    EXPECT_TRUE(peer.RequestsTo(Route::Order).empty()) << "the cloud places the order, not the studio";

    const std::vector<velmoratest::PrintSalesPeer::Sale> sold = sales.Sales();
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].status, 201) << sold[0].refusal.toStdString();
    EXPECT_EQ(sold[0].shippingType, QStringLiteral("Express"));
    double subTotal = 0.0;
    ASSERT_TRUE(peer.CartSubTotal(sold[0].cartId, subTotal));
    EXPECT_EQ(float(sold[0].shippingPrice), 25.5f);
    EXPECT_EQ(float(sold[0].printingPrice), float(subTotal));
    EXPECT_EQ(float(sold[0].userPrice), float(25.5 + VexaChooseDeliveryType::MarkedUp(subTotal, 20.0)));
    EXPECT_EQ(sold[0].amount, sold[0].userPrice);

    // The page the cloud answered with, in the one web window.
    ASSERT_NE(order->PaymentView(), nullptr);
    QPointer<QWebEngineView> first = order->PaymentView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->url() == QUrl(sales.PageUrl(1)); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return PageText(first).contains(QLatin1String(sales.PageHeading())); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible() && first->windowOpacity() == 1.0; }, 20000));
    QTest::qWait(500);
    EXPECT_TRUE(Save(first->grab().toImage(), "orderprinting_payment_window"));

    // A second payment replaces the window: one window, the second page.
    Operator again;
    MakeOrder(again);
    EXPECT_EQ(again.formsSeen, 1);
    ASSERT_EQ(sales.Sales().size(), 2u);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }, 20000));
    ASSERT_EQ(WebWindows().size(), 1u);
    QWebEngineView* second = order->PaymentView();
    EXPECT_EQ(WebWindows().front(), second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->url() == QUrl(sales.PageUrl(2)); }, 20000));

    // A refused sale: the box with the service's message, the window kept.
    sales.SetAuthorization("JWT another-user");
    const size_t boxesBefore = boxes->Texts().size();
    Operator refused;
    MakeOrder(refused);
    ASSERT_GE(sales.Sales().size(), 3u);
    EXPECT_EQ(sales.Sales().back().status, 401);
    ASSERT_EQ(boxes->Texts().size(), boxesBefore + 1);
    EXPECT_EQ(boxes->Texts().back(), QStringLiteral("Not authorized"));
    EXPECT_EQ(order->PaymentView(), second);
    EXPECT_EQ(WebWindows().size(), 1u);

    // A sale answered with a link that is no web page opens nothing either,
    // and is told as the success it is.
    sales.SetAuthorization("JWT token-e2e");
    sales.SetApproveLink(QStringLiteral("file:///etc/passwd"));
    Operator local;
    MakeOrder(local);
    EXPECT_EQ(sales.Sales().back().status, 201);
    ASSERT_EQ(boxes->Texts().size(), boxesBefore + 2);
    EXPECT_EQ(boxes->Texts().back(), TranslatorMessage::Tr(QStringLiteral("#MakeOrder")));
    EXPECT_EQ(order->PaymentView(), second);

    // A payment page off the payment host is refused with its message, and
    // no page opens.
    sales.SetApproveLink(QStringLiteral("https://pay.example/print-order?sale=9"));
    QImage refusal;
    boxes->SetBeforeAnswer([&] {
        if (QWidget* box = QApplication::activeModalWidget())
            refusal = box->grab().toImage();
    });
    Operator offHost;
    MakeOrder(offHost);
    EXPECT_TRUE(SaveShot(refusal, "orderprinting_refused_payment_page"));
    EXPECT_EQ(sales.Sales().back().status, 201);
    ASSERT_EQ(boxes->Texts().size(), boxesBefore + 3);
    EXPECT_EQ(boxes->Texts().back(), TranslatorMessage::Tr(QStringLiteral("#PaymentPageNotOnPaymentHost")));
    EXPECT_EQ(order->PaymentView(), second);
    EXPECT_EQ(WebWindows().size(), 1u);
}

} // namespace
} // namespace orderscreentest
