/*
 * Checks what a failed catalogue fetch does for the rest of the run: the upload that triggers it
 * reports no model, while a later one goes through but no material can be chosen for it. The test
 * needs a process where the catalogue has not been loaded yet, since an earlier list would hide
 * the fault.
 */
#include "Module/Print/Client/MatClient.h"
#include "tests/Module/Print/Client/PrintClientSupport.h"
#include "tests/Module/Print/Requests/PrintServiceFixture.h"

namespace printtest {
namespace {

using MatClientNoMaterialsTest = PrintServiceTest;

// This program's one fetch of the catalogue fails; it stays failed.
TEST_F(MatClientNoMaterialsTest, AFailedMaterialListFailsTheUploadAndEveryChoice)
{
    m_peer.SetFault(Route::Materials, Fault::ServerError);
    MatClient client;
    const auto observer = std::make_shared<RecordingObserver>();
    client.AddObserver(observer);
    client.UploadModel(MeshZipName(), MeshZip(), FileUnits::Mm);
    EXPECT_EQ(observer->Indices(), std::vector<quint64>{MatClient::kNoModel});
    EXPECT_TRUE(m_peer.RequestsTo(Route::Upload).empty());
    EXPECT_TRUE(DebugLines::Take().contains(QStringLiteral("Could not read materials")));
    const std::vector<HubCapture::Line> lines = HubCapture::TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.toStdString(), "ERROR: Can't load materials");

    // The service answers again, but the run keeps its empty catalogue.
    m_peer.SetFault(Route::Materials, Fault::None);
    EXPECT_FALSE(client.CanSelectMaterial(QStringLiteral("Polyamide"), QStringLiteral("White")));
    client.UploadModel(MeshZipName(), MeshZip(), FileUnits::Mm);
    // The failed upload used up no number, so the first model that is kept gets 0.
    EXPECT_EQ(observer->Indices(), (std::vector<quint64>{MatClient::kNoModel, 0}));
    client.SetMaterial(0, QStringLiteral("Polyamide"), QStringLiteral("White"));
    int x = 1, y = 1, z = 1;
    // Starting from 1, the three values show that the call writes zeros and does not just leave
    // them alone.
    client.GetMinimumSize(0, x, y, z);
    EXPECT_EQ(x + y + z, 0) << "nothing was set";
    double price = 1.0;
    EXPECT_FALSE(client.RequestModelPrice(price, 0, MatCurrency::USD, false));
    EXPECT_EQ(m_peer.RequestsTo(Route::Materials).size(), 1u);
}

} // namespace
} // namespace printtest
