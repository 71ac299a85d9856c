/*
 * Walks an order from upload through material, scale, addresses, price, cart item and cart to
 * checkout, and checks what reaches the peer and what the user is told. PrepareCart brings the
 * facade to the point where an order can be placed, and the order, fault and shipment-error tests
 * start from there. The facade and the client it exposes work on the same state, so the tests mix
 * calls to both. Tests that count later failures clear the captured lines once the cart is ready.
 */
#include "Module/Print/Client/MatClient.h"
#include "Module/Print/Client/MaterialiseInterface.h"
#include "tests/Module/Print/Client/PrintClientSupport.h"
#include "tests/Module/Print/Requests/PrintServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace printtest {
namespace {

class PrintOrderRoadTest : public PrintServiceTest
{
protected:
    // As the order screen does when it opens.
    void SetUp() override
    {
        PrintServiceTest::SetUp();
        m_facade->SetObserver(m_listener);
    }

    // A model with its material and scale, priced with the shipment
    // address, its cart item registered and its cart made.
    QString PrepareCart()
    {
        // Comes first because the material and the scale below are set on the current model, which
        // the upload makes.
        m_facade->UploadModel(MeshZipName(), MeshZip(), FileUnits::Mm);
        // The ASSERT macros return without a value and cannot be used in a function that returns a
        // QString. Failures are recorded with EXPECT instead, and the callers assert that the cart
        // ID is not empty.
        EXPECT_TRUE(m_facade->CanSelectMaterial(QStringLiteral("Polyamide"), QStringLiteral("White")));
        m_facade->SetMaterial(QStringLiteral("Polyamide"), QStringLiteral("White"));
        m_facade->SetScale(2.0f);
        FillAddresses(m_facade->GetShipmentInfo(), m_facade->GetBillingInfo());
        MatClient& client = m_facade->Client();
        double total = 0.0;
        EXPECT_TRUE(client.RequestTotalPrice(total, MatCurrency::USD));
        // The scale of 2 applies to each of three axes, so the volume and with it the price grow
        // by 2 * 2 * 2 = 8.
        EXPECT_DOUBLE_EQ(total, Peer::kModelVolumeCm3 * 8.0 * Peer::kRatePerCm3);
        // Has to precede CreateCart, which needs registered items: BuildCartRequest gives an empty
        // body without them.
        EXPECT_TRUE(client.CreateCartItems(MatCurrency::USD, QStringLiteral("Revidovuz model")));
        return client.CreateCart(QStringLiteral("Revidovuz"), QString());
    }

    std::shared_ptr<MaterialiseInterface> m_facade = std::make_shared<MaterialiseInterface>();
    std::shared_ptr<RecordingListener> m_listener = std::make_shared<RecordingListener>();
};

TEST_F(PrintOrderRoadTest, AnOrderReachesTheServiceForTheCart)
{
    const QString cartID = PrepareCart();
    ASSERT_FALSE(cartID.isEmpty());
    EXPECT_DOUBLE_EQ(m_facade->GetCartSubTotal(), Peer::kModelVolumeCm3 * 8.0 * Peer::kRatePerCm3);
    // Asserted, since index 1 below is the second of the two services.
    ASSERT_EQ(m_facade->GetShipmentServiceCount(), 2u);
    QString name;
    double value = 0.0;
    int days = 0;
    EXPECT_TRUE(m_facade->GetShipmentService(1, name, value, days));
    EXPECT_EQ(name, QStringLiteral("Express"));
    // 25.5 has an exact binary form, so a plain comparison is enough here.
    EXPECT_EQ(value, 25.5);
    EXPECT_EQ(days, 2);

    EXPECT_FALSE(m_facade->Checkout(QStringLiteral("Nope")));
    EXPECT_TRUE(m_peer.RequestsTo(Route::Order).empty()) << "an unknown service is never sent";
    ASSERT_TRUE(m_facade->Checkout(QStringLiteral("Express")));
    const std::vector<Peer::Order> orders = m_peer.Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].cartID, cartID.toLatin1());
    EXPECT_EQ(orders[0].shipmentService.toStdString(), "Express");
    const Peer::Kept order = m_peer.RequestsTo(Route::Order).back();
    // Searches the raw body with no space after the colon, so it matches compact JSON.
    EXPECT_TRUE(order.body.contains("\"myOrderReference\":\"Revidovuz\""));

    const QStringList lines = HubCapture::Texts(HubCapture::TakeLines());
    EXPECT_TRUE(lines.contains(QStringLiteral("Cart Checkout: unsuccessful")));
    EXPECT_EQ(lines.last(), QStringLiteral("Cart Checkout: successful"));
}

TEST_F(PrintOrderRoadTest, TheFacadesCartIsMadeFromTheCurrentModel)
{
    m_facade->UploadModel(MeshZipName(), MeshZip(), FileUnits::Inch);
    m_facade->SetMaterial(QStringLiteral("Multicolor"), QStringLiteral("Full color"));
    // At scale 1 the volume factor is 1, so the price below carries no multiplier.
    m_facade->SetScale(1.0f);
    FillAddresses(m_facade->GetShipmentInfo(), m_facade->GetBillingInfo());
    double price = 0.0;
    ASSERT_TRUE(m_facade->RequestPrice(price, MatCurrency::USD));
    EXPECT_DOUBLE_EQ(price, Peer::kModelVolumeCm3 * Peer::kRatePerCm3);
    const QString cartID = m_facade->CreateCart(MatCurrency::USD);
    EXPECT_FALSE(cartID.isEmpty());
    // Split at line feeds, the multipart body has its JSON in the fourth piece, index 3. One more
    // header line before it, or JSON spread over several lines, would break this lookup. A
    // carriage return left at the end does no harm, as JSON counts it as white space.
    const QJsonObject item = QJsonDocument::fromJson(m_peer.RequestsTo(Route::CartItems).back().body.split('\n').at(3))
                                 .object()
                                 .value(QStringLiteral("cartItems"))
                                 .toArray()
                                 .at(0)
                                 .toObject();
    // The test never passes this reference; the facade supplies it itself.
    EXPECT_EQ(item.value(QStringLiteral("MyCartItemReference")).toString(), QStringLiteral("Revidovuz model"));
    // The value sits between the blank line after its part's headers and the next line end, which
    // ties the match to a whole field.
    EXPECT_EQ(m_peer.RequestsTo(Route::Upload).back().body.contains("\r\n\r\ninch\r\n"), true);
    // Skips the two lines of the upload, its start and its result.
    EXPECT_EQ(HubCapture::Texts(HubCapture::TakeLines()).mid(2),
              (QStringList{QStringLiteral("Get model price: successful"), QStringLiteral("Create Cart Item: successful"),
                           QStringLiteral("Create Cart: successful")}));
}

// One way for the service to misbehave. With a null message the error text is free beyond its
// "ERROR: " prefix.
struct FaultCase
{
    const char* label;
    velmoratest::PrintServicePeer::Fault fault;
    const char* message; // in every error line, when set
};

// Adds the parameter through WithParamInterface because the base fixture already derives from
// ::testing::Test; TestWithParam would bring in a second one.
class PrintOrderFaultTest : public PrintOrderRoadTest, public ::testing::WithParamInterface<FaultCase>
{
};

// Once the service misbehaves every step fails with a reason for the user.
TEST_P(PrintOrderFaultTest, EveryStepFailsWithAReason)
{
    // Prepared while the service still behaves, so the steps below have their inputs and fail
    // because of the replies.
    ASSERT_FALSE(PrepareCart().isEmpty());
    HubCapture::Clear();
    // Bounds the wait in the cases where a reply never comes or never ends. It is set on the
    // shared request instance, not on this facade.
    MatNetworkRequest::Instance().SetReplyTimeLimit(1500);
    for (Route route : {Route::Price, Route::CartItems, Route::Cart, Route::Order})
        m_peer.SetFault(route, GetParam().fault);

    MatClient& client = m_facade->Client();
    // Takes the lines of one step and wants exactly one error among them. It has to run after each
    // step, or the errors of two steps would be counted together.
    const auto expectShownFailure = [this](const char* step) {
        const std::vector<HubCapture::Line> lines = HubCapture::TakeLines();
        int errors = 0;
        for (const HubCapture::Line& line : lines) {
            // Plain lines may accompany the error and are not counted.
            if (!line.error)
                continue;
            ++errors;
            EXPECT_TRUE(line.text.startsWith(QStringLiteral("ERROR: "))) << step;
            if (GetParam().message) {
                EXPECT_TRUE(line.text.contains(QString::fromLatin1(GetParam().message))) << step;
            }
        }
        EXPECT_EQ(errors, 1) << step;
    };
    double price = 1.0;
    EXPECT_FALSE(m_facade->RequestPrice(price, MatCurrency::USD));
    EXPECT_EQ(price, 0.0);
    expectShownFailure("price");
    EXPECT_FALSE(client.RequestTotalPrice(price, MatCurrency::USD));
    expectShownFailure("total price");
    EXPECT_FALSE(client.CreateCartItems(MatCurrency::USD, QStringLiteral("Revidovuz model")));
    expectShownFailure("cart items");
    // The CartItems and Cart routes are both faulted, yet one error line is expected: the step
    // ends at the cart item.
    EXPECT_TRUE(m_facade->CreateCart(MatCurrency::USD).isEmpty());
    expectShownFailure("cart item of the facade");
    EXPECT_TRUE(client.CreateCart(QStringLiteral("Revidovuz"), QString()).isEmpty());
    expectShownFailure("cart");
    EXPECT_FALSE(m_facade->Checkout(QStringLiteral("Express")));
    expectShownFailure("checkout");
    // A trickled order is placed by the service before its reply is cut;
    // the client can only say that it never heard back.
    if (GetParam().fault != Fault::Trickle) {
        EXPECT_TRUE(m_peer.Orders().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PrintOrderFaultTest,
    ::testing::Values(FaultCase{"empty_200", velmoratest::PrintServicePeer::Fault::EmptyOk, nullptr},
                      FaultCase{"status_500", velmoratest::PrintServicePeer::Fault::ServerError, nullptr},
                      FaultCase{"malformed_json", velmoratest::PrintServicePeer::Fault::MalformedJson, nullptr},
                      FaultCase{"error_object", velmoratest::PrintServicePeer::Fault::ErrorObject,
                                "Refused by the print service"},
                      FaultCase{"trickle", velmoratest::PrintServicePeer::Fault::Trickle, nullptr},
                      FaultCase{"silence", velmoratest::PrintServicePeer::Fault::Silence, nullptr}),
    CaseName<FaultCase>);

TEST_F(PrintOrderRoadTest, AShipmentErrorLeavesNoServiceToOrderWith)
{
    ASSERT_FALSE(PrepareCart().isEmpty());
    HubCapture::Clear();
    // Just the price route is faulted. The order route still works, so the refusal of the checkout
    // below comes from the client.
    m_peer.SetFault(Route::Price, Fault::ShipmentError);
    double total = 0.0;
    EXPECT_FALSE(m_facade->Client().RequestTotalPrice(total, MatCurrency::USD));
    const std::vector<HubCapture::Line> lines = HubCapture::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.toStdString(), "ERROR: No shipping to this country");
    // PrepareCart had made Express available. The failed price request takes it away, and the
    // checkout ends before a request is sent.
    EXPECT_FALSE(m_facade->Checkout(QStringLiteral("Express")));
    EXPECT_TRUE(m_peer.RequestsTo(Route::Order).empty());
}

} // namespace
} // namespace printtest
