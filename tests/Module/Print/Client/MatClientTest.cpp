/*
 * Drives a MatClient against the test peer and checks it from both sides: what callers and
 * observers get back, and which requests reached the service. An upload gives a model its number,
 * and a material chosen for that number unlocks its size limits and price. The fixture holds the
 * client, so each test starts with no models and numbers them from 0. The catalogue is shared by
 * the process, so a test cannot count on seeing it fetched.
 */
#include "Module/Print/Client/MatClient.h"
#include "tests/Module/Print/Client/PrintClientSupport.h"
#include "tests/Module/Print/Requests/PrintServiceFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace printtest {
namespace {

constexpr quint64 kNoModel = MatClient::kNoModel;

class MatClientTest : public PrintServiceTest
{
protected:
    void Upload() { m_client.UploadModel(MeshZipName(), MeshZip(), FileUnits::Mm); }

    MatClient m_client;
};

TEST_F(MatClientTest, AnUploadWithoutBytesReportsNoModelToEveryObserverAndSendsNothing)
{
    const auto first = std::make_shared<RecordingObserver>();
    const auto second = std::make_shared<RecordingObserver>();
    m_client.AddObserver(first);
    m_client.AddObserver(second);
    // The whole request log is checked below, so missing bytes must be refused before even the
    // catalogue is fetched.
    m_client.UploadModel(MeshZipName(), nullptr, FileUnits::Mm);
    EXPECT_EQ(first->Indices(), std::vector<quint64>{kNoModel});
    EXPECT_EQ(second->Indices(), std::vector<quint64>{kNoModel});
    EXPECT_TRUE(m_peer.Requests().empty());
}

TEST_F(MatClientTest, UploadsAreNumberedAndAnEarlierModelStaysUsable)
{
    const auto observer = std::make_shared<RecordingObserver>();
    m_client.AddObserver(observer);
    Upload();
    Upload();
    EXPECT_EQ(observer->Indices(), (std::vector<quint64>{0, 1}));
    EXPECT_EQ(m_peer.RequestsTo(Route::Upload).size(), 2u);
    EXPECT_LE(m_peer.RequestsTo(Route::Materials).size(), 1u) << "the catalogue is fetched once per process";

    double x = 0, y = 0, z = 0;
    m_client.GetModelSize(0, x, y, z);
    EXPECT_EQ(x, 120.5);
    EXPECT_EQ(y, 80.0);
    EXPECT_EQ(z, 200.25);

    ASSERT_TRUE(m_client.CanSelectMaterial(QStringLiteral("Polyamide"), QStringLiteral("White")));
    // Full color can be chosen under Multicolor, so a finish is looked up within its material and
    // not across the catalogue.
    EXPECT_FALSE(m_client.CanSelectMaterial(QStringLiteral("Polyamide"), QStringLiteral("Full color")));
    m_client.SetMaterial(0, QStringLiteral("Polyamide"), QStringLiteral("White"));
    int minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    m_client.GetMinimumSize(0, minX, minY, minZ);
    m_client.GetMaximumSize(0, maxX, maxY, maxZ);
    // 12.9 and 5.5 mm minimum, 650.9 mm maximum: truncated, not rounded.
    EXPECT_EQ(std::vector<int>({minX, minY, minZ}), std::vector<int>({12, 10, 5}));
    EXPECT_EQ(std::vector<int>({maxX, maxY, maxZ}), std::vector<int>({650, 350, 550}));
    // The variables still hold 12, 10 and 5, so the zeros below were written by this call.
    m_client.GetMinimumSize(1, minX, minY, minZ);
    EXPECT_EQ(std::vector<int>({minX, minY, minZ}), std::vector<int>({0, 0, 0})) << "model 1 has no finish";

    m_client.SetScale(1, 2.0f);
    // A scale that was not set reads 0, while the quantity of an uploaded model starts at 1 and
    // reads 0 past the last model.
    EXPECT_EQ(m_client.GetScale(0), 0.0f);
    EXPECT_EQ(m_client.GetScale(1), 2.0f);
    EXPECT_EQ(m_client.GetQuantity(1), 1);
    EXPECT_EQ(m_client.GetQuantity(2), 0);

    // An unknown finish clears the earlier choice.
    m_client.SetMaterial(0, QStringLiteral("Polyamide"), QStringLiteral("Gold"));
    m_client.GetMinimumSize(0, minX, minY, minZ);
    EXPECT_EQ(minX, 0);
}

TEST_F(MatClientTest, AModelThatDidNotSucceedIsNotKept)
{
    const auto observer = std::make_shared<RecordingObserver>();
    m_client.AddObserver(observer);
    // The upload does reach the service but is reported as not succeeded, so the client keeps no
    // entry and number 0 stays unknown.
    m_peer.SetFault(Route::Upload, Fault::NotSucceeded);
    Upload();
    EXPECT_EQ(observer->Indices(), std::vector<quint64>{kNoModel});
    EXPECT_TRUE(DebugLines::Take().contains(QStringLiteral("Could not read model info")));
    double x = 1, y = 1, z = 1;
    m_client.GetModelSize(0, x, y, z);
    EXPECT_EQ(x + y + z, 0.0);
}

TEST_F(MatClientTest, RefusedOperationsSendNothing)
{
    double price = 5.0;
    // A refusal also sets the price to 0, which is why it is put back to 5 before the next try.
    EXPECT_FALSE(m_client.RequestTotalPrice(price, MatCurrency::USD)) << "no models";
    EXPECT_EQ(price, 0.0);
    Upload();
    price = 5.0;
    EXPECT_FALSE(m_client.RequestModelPrice(price, 0, MatCurrency::USD, false)) << "no finish chosen";
    EXPECT_EQ(price, 0.0);
    EXPECT_FALSE(m_client.CreateCartItem(0, MatCurrency::USD, QStringLiteral("ref")));
    m_client.SetMaterial(0, QStringLiteral("Polyamide"), QStringLiteral("White"));
    // Model 0 has a finish by now, so it is the unknown number 7 that causes this refusal.
    EXPECT_FALSE(m_client.RequestModelPrice(price, 7, MatCurrency::USD, false)) << "no such model";
    EXPECT_FALSE(m_client.CreateCartItem(7, MatCurrency::USD, QStringLiteral("ref")));
    EXPECT_FALSE(m_client.Checkout(QStringLiteral("Express"), QStringLiteral("r"), false, QString(), QString(),
                                   QString()))
        << "no service priced yet";
    EXPECT_TRUE(m_peer.RequestsTo(Route::Price).empty());
    EXPECT_TRUE(m_peer.RequestsTo(Route::CartItems).empty());
    EXPECT_TRUE(m_peer.RequestsTo(Route::Order).empty());
    EXPECT_TRUE(HubCapture::TakeLines().empty()) << "a refusal shows nothing";
}

TEST_F(MatClientTest, APriceIsVolumeTimesScaleCubedTimesTheRate)
{
    Upload();
    m_client.SetMaterial(0, QStringLiteral("Multicolor"), QStringLiteral("Full color"));
    m_client.SetScale(0, 1.5f);
    double price = 0.0;
    ASSERT_TRUE(m_client.RequestModelPrice(price, 0, MatCurrency::USD, false));
    // The scale acts on all three axes: 1.5 cubed makes 3.375 times the volume.
    EXPECT_DOUBLE_EQ(price, Peer::kModelVolumeCm3 * 1.5 * 1.5 * 1.5 * Peer::kRatePerCm3);
    // The last entry is the latest price request, so the same lookup works again after the second
    // call, made with the shipment flag set.
    const QJsonObject sent = QJsonDocument::fromJson(m_peer.RequestsTo(Route::Price).back().body).object();
    EXPECT_FALSE(sent.contains(QStringLiteral("shipmentInfo")));

    FillAddresses(m_client.GetShipmentHolder(), m_client.GetBillingHolder());
    ASSERT_TRUE(m_client.RequestModelPrice(price, 0, MatCurrency::USD, true));
    const QJsonObject withShipment = QJsonDocument::fromJson(m_peer.RequestsTo(Route::Price).back().body).object();
    EXPECT_EQ(withShipment.value(QStringLiteral("shipmentInfo")).toObject().value(QStringLiteral("countryCode")),
              QStringLiteral("DE"));
}

TEST_F(MatClientTest, APriceReplyWithoutTheModelIsZero)
{
    Upload();
    m_client.SetMaterial(0, QStringLiteral("Polyamide"), QStringLiteral("White"));
    velmoratest::LoopbackWebServer::Response empty;
    empty.contentType = "application/json";
    // A well-formed reply that lists no models counts as an answer: the call succeeds with a price
    // of 0, where a refused one returns false.
    empty.body = R"({"currency":"USD","models":[]})";
    m_peer.Server().Script("POST", "/web-api/pricing/model", empty);
    double price = 5.0;
    EXPECT_TRUE(m_client.RequestModelPrice(price, 0, MatCurrency::USD, false));
    EXPECT_EQ(price, 0.0);
}

TEST_F(MatClientTest, ShipmentServicesPastTheListAreEmpty)
{
    QString name = QStringLiteral("x");
    double value = 1.0;
    int days = 1;
    EXPECT_EQ(m_client.GetShipmentServiceCount(), 0u);
    // Index 3 is past an empty list. The call still returns true and clears its outputs, so a
    // caller has to go by GetShipmentServiceCount.
    EXPECT_TRUE(m_client.GetShipmentService(3, name, value, days));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(days, 0);
    EXPECT_EQ(m_client.GetCartSubTotal(), 0.0);
}

TEST_F(MatClientTest, AnObserverIsListedOnce)
{
    const auto observer = std::make_shared<RecordingObserver>();
    const auto other = std::make_shared<RecordingObserver>();
    m_client.AddObserver(observer);
    m_client.AddObserver(observer);
    EXPECT_EQ(m_client.ObserverCount(), 1u);
    // Removing an observer that was not added changes nothing.
    m_client.RemoveObserver(other);
    EXPECT_EQ(m_client.ObserverCount(), 1u);
    Upload();
    EXPECT_EQ(observer->Indices().size(), 1u) << "told once";
    // One removal is enough after two additions, since the second was ignored.
    m_client.RemoveObserver(observer);
    EXPECT_EQ(m_client.ObserverCount(), 0u);
}

} // namespace
} // namespace printtest
