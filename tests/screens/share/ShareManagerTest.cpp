#include "screens/share/ShareManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class PagedShare : public ShareManager
{
public:
    QList<bool> pages;

protected:
    void ShowFirstPage(bool first) override { pages << first; }
};

TEST(ShareManager, ServiceSlotsNameTheirServiceAndMoreAndBackTurnThePage)
{
    PagedShare share;
    QSignalSpy asked(&share, &ShareManager::SignalShareRequested);
    share.OnClickSketchfab();
    share.OnClickFacebook();
    share.OnClickTwitter();
    share.OnClickEmail();
    ASSERT_EQ(asked.size(), 4);
    QStringList services;
    for (const QList<QVariant>& call : asked)
        services << call.at(0).toString();
    EXPECT_EQ(services, (QStringList{"Sketchfab", "Facebook", "Twitter", "Email"}));
    EXPECT_TRUE(share.pages.isEmpty());
    share.OnClickMore();
    share.OnClickBack();
    EXPECT_EQ(share.pages, (QList<bool>{false, true}));
    EXPECT_EQ(asked.size(), 4);
    // The plain manager has no pages to turn.
    ShareManager plain;
    plain.OnClickMore();
    plain.OnClickBack();
}

} // namespace
