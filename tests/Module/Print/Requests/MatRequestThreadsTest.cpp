/*
 * Checks that the singleton serializes requests from different threads: the second caller waits
 * its turn and is not refused.
 */
#include "Module/Print/Requests/MatNetworkRequest.h"
#include "tests/Module/Print/Requests/PrintServiceFixture.h"

#include <algorithm>
#include <thread>

namespace printtest {
namespace {

using MatRequestThreadsTest = PrintServiceTest;

TEST_F(MatRequestThreadsTest, RequestsOfTwoThreadsAreServedOneAfterTheOther)
{
    // With 400 ms per answer, overlapping requests would show up in the peer's times.
    m_peer.SetDelay(Route::Price, 400);
    m_peer.SetDelay(Route::Materials, 400);
    QByteArray materials;
    std::thread first([] { MatNetworkRequest::Instance().RequestPrice("{}"); });
    std::thread second([&materials] { materials = MatNetworkRequest::Instance().LoadMaterials(); });
    first.join();
    second.join();
    EXPECT_EQ(materials, Peer::MaterialsReply());

    std::vector<Peer::Kept> kept = m_peer.Requests();
    ASSERT_EQ(kept.size(), 2u);
    // Either thread may win, so the records are ordered by start time before the later start is
    // compared with the earlier end.
    std::sort(kept.begin(), kept.end(), [](const Peer::Kept& a, const Peer::Kept& b) { return a.startMs < b.startMs; });
    EXPECT_GE(kept[1].startMs, kept[0].endMs) << "the second request arrived while the first was being answered";
}

} // namespace
} // namespace printtest
