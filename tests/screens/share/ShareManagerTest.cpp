/*
 * Checks which network each click slot puts into SignalShareRequested and, through a subclass that
 * records SetSharePage, which page More and Back ask for.
 */
#include "screens/share/ShareManager.h"
#include "screens/share/VexaShareDialog.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class PagedShare : public ShareManager
{
public:
    QList<bool> pages;

    void SetSharePage(bool first) override { pages << first; }
};

TEST(ShareManager, NetworkSlotsNameTheirNetworkAndMoreAndBackTurnThePage)
{
    PagedShare share;
    QSignalSpy asked(&share, &ShareManager::SignalShareRequested);
    share.OnClickSketchfab();
    share.OnClickFacebook();
    share.OnClickTwitter();
    ASSERT_EQ(asked.size(), 3);
    QList<int> networks;
    for (const QList<QVariant>& call : asked)
        networks << call.at(0).toInt();
    EXPECT_EQ(networks, (QList<int>{VexaShareDialog::Sketchfab, VexaShareDialog::Facebook, VexaShareDialog::Twitter}));
    EXPECT_TRUE(share.pages.isEmpty());
    // More asks for the page that is not the first and Back for the first, hence false, true.
    // Neither may emit a share request, so the count stays at 3.
    share.OnClickMore();
    share.OnClickBack();
    EXPECT_EQ(share.pages, (QList<bool>{false, true}));
    EXPECT_EQ(asked.size(), 3);
    // The plain manager has no pages to turn.
    ShareManager plain;
    plain.OnClickMore();
    plain.OnClickBack();
}

} // namespace
