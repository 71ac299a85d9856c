/*
 * Drives the facade through upload, pricing, cart creation and listener registration against the
 * fixture's peer, then compares return values, listener results and captured hub lines. Upload()
 * makes the current model that the later steps depend on. The tests read the index and the
 * listener right after it with no wait, so both have to be settled when UploadModel returns.
 */
#include "Module/Print/Client/MatClient.h"
#include "Module/Print/Client/MaterialiseInterface.h"
#include "tests/Module/Print/Client/PrintClientSupport.h"
#include "tests/Module/Print/Requests/PrintServiceFixture.h"

namespace printtest {
namespace {

class MaterialiseInterfaceTest : public PrintServiceTest
{
protected:
    void Upload() { m_facade->UploadModel(MeshZipName(), MeshZip(), FileUnits::Mm); }

    // Owned by a shared pointer because SetObserver registers nothing for a facade that is not, as
    // the last test shows.
    std::shared_ptr<MaterialiseInterface> m_facade = std::make_shared<MaterialiseInterface>();
};

TEST_F(MaterialiseInterfaceTest, WithoutAModelEveryStepFailsQuietly)
{
    // Starts away from zero so that the reset to 0.0 on failure shows.
    double price = 5.0;
    EXPECT_FALSE(m_facade->RequestPrice(price, MatCurrency::USD));
    EXPECT_EQ(price, 0.0);
    EXPECT_TRUE(m_facade->CreateCart(MatCurrency::USD).isEmpty());
    EXPECT_FALSE(m_facade->CanSelectMaterial(QStringLiteral("Polyamide"), QStringLiteral("White")));
    int x = 1, y = 1, z = 1;
    m_facade->GetMinimumSize(x, y, z);
    EXPECT_EQ(x + y + z, 0);

    const std::vector<HubCapture::Line> lines = HubCapture::TakeLines();
    // CreateCart accounts for two of these lines, the cart item first and then the cart; the
    // material check and the size query write none.
    EXPECT_EQ(HubCapture::Texts(lines),
              (QStringList{QStringLiteral("Get model price: unsuccessful"), QStringLiteral("Create Cart Item: unsuccessful"),
                           QStringLiteral("Create Cart: unsuccessful")}));
    for (const HubCapture::Line& line : lines)
        EXPECT_FALSE(line.error);
    EXPECT_TRUE(m_peer.Requests().empty());
}

TEST_F(MaterialiseInterfaceTest, AFailedUploadAfterASuccessfulOneLeavesNoCurrentModel)
{
    const auto listener = std::make_shared<RecordingListener>();
    m_facade->SetObserver(listener);
    Upload();
    EXPECT_EQ(m_facade->CurrentModelIndex(), 0);
    // The fault comes after one good upload, so the -1 below means that index 0 was taken back.
    m_peer.SetFault(Route::Upload, Fault::NotSucceeded);
    Upload();
    EXPECT_EQ(m_facade->CurrentModelIndex(), -1);
    EXPECT_EQ(listener->Results(), (std::vector<bool>{true, false}));
    EXPECT_EQ(HubCapture::Texts(HubCapture::TakeLines()),
              (QStringList{QStringLiteral("Start upload model"), QStringLiteral("Upload model: successful"),
                           QStringLiteral("Start upload model"), QStringLiteral("Upload model: unsuccessful")}));
}

TEST_F(MaterialiseInterfaceTest, ASecondListenerReplacesTheFirstInOneEntry)
{
    const auto first = std::make_shared<RecordingListener>();
    const auto second = std::make_shared<RecordingListener>();
    m_facade->SetObserver(first);
    m_facade->SetObserver(second);
    EXPECT_EQ(m_facade->Client().ObserverCount(), 1u);
    Upload();
    EXPECT_TRUE(first->Results().empty());
    EXPECT_EQ(second->Results(), std::vector<bool>{true});
}

TEST_F(MaterialiseInterfaceTest, AGoneListenerIsSkippedAndTheModelStillSet)
{
    auto listener = std::make_shared<RecordingListener>();
    m_facade->SetObserver(listener);
    listener.reset();
    Upload();
    EXPECT_EQ(m_facade->CurrentModelIndex(), 0);
    EXPECT_TRUE(HubCapture::Texts(HubCapture::TakeLines()).contains(QStringLiteral("Upload model: successful")));
}

TEST_F(MaterialiseInterfaceTest, AFacadeNotOwnedBySharedPointerRegistersNothing)
{
    // Lives on the stack, so no shared pointer to it exists that could be registered with the
    // client.
    MaterialiseInterface plain;
    plain.SetObserver(std::make_shared<RecordingListener>());
    EXPECT_EQ(plain.Client().ObserverCount(), 0u);
}

} // namespace
} // namespace printtest
