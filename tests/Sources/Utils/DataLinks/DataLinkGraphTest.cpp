/*
 * Exercises a graph of links that know their neighbours through weak pointers and pass values
 * along to them. Recording links note each arriving value and then run the base behaviour, so the
 * tests can compare both the peer lists and the calls received. A send starts at one link; a
 * receiving link forwards to its peers except the one that called it, and a busy guard ends
 * cycles. Links must be owned by a shared pointer before they connect.
 */
#include "RecordingLink.h"

#include "Sources/Utils/DataLinks/NullLink.h"

#include <gtest/gtest.h>

using velmoratest::RecordingLink;
using vvar::IDataLink;

namespace {

// Turns the weak entries into raw pointers, in list order, so that peers can be compared by
// identity. An expired entry becomes null instead of being dropped, so the result is as long as
// the peer list.
std::vector<IDataLink*> Live(const vvar::BaseDataLink& link)
{
    std::vector<IDataLink*> peers;
    for (const auto& entry : link.Peers())
        peers.push_back(entry.lock().get());
    return peers;
}

} // namespace

TEST(DataLinkGraphTest, ConnectJoinsBothSidesOnceAndRefusesItself)
{
    auto a = std::make_shared<RecordingLink>();
    auto b = std::make_shared<RecordingLink>();
    a->Connect(b);
    EXPECT_EQ(Live(*a), std::vector<IDataLink*>{b.get()});
    EXPECT_EQ(Live(*b), std::vector<IDataLink*>{a.get()});

    // Joining again, from either side or through the one-sided AddLink, must find the peer already
    // listed. A duplicate entry would deliver each value twice.
    a->Connect(b);
    b->Connect(a);
    b->AddLink(a);
    EXPECT_EQ(a->Peers().size(), 1u);
    EXPECT_EQ(b->Peers().size(), 1u);

    // A link given itself, or an empty weak pointer, must leave the list as it was.
    a->Connect(a);
    a->AddLink(a);
    a->Connect(std::weak_ptr<IDataLink>());
    EXPECT_EQ(Live(*a), std::vector<IDataLink*>{b.get()});
}

TEST(DataLinkGraphTest, DisconnectSeparatesBothSidesAndRemoveLinkOnlyOne)
{
    auto a = std::make_shared<RecordingLink>();
    auto b = std::make_shared<RecordingLink>();
    a->Connect(b);
    a->Disconnect(b.get());
    EXPECT_TRUE(a->Peers().empty());
    EXPECT_TRUE(b->Peers().empty());

    a->Connect(b);
    // RemoveLink edits only the list of the link it is called on, so b still lists a afterwards.
    // Disconnect above cleared both lists.
    a->RemoveLink(b.get());
    EXPECT_TRUE(a->Peers().empty());
    EXPECT_EQ(Live(*b), std::vector<IDataLink*>{a.get()});

    // Null and the link itself are ignored.
    b->Disconnect(nullptr);
    b->Disconnect(b.get());
    EXPECT_EQ(b->Peers().size(), 1u);
}

TEST(DataLinkGraphTest, GonePeersAreSkippedUntilDisconnectAll)
{
    auto a = std::make_shared<RecordingLink>();
    auto b = std::make_shared<RecordingLink>();
    a->Connect(b);
    // The entry in a does not own b, so this reset destroys b while its expired entry stays in the
    // list.
    b.reset();
    a->SendBool(true); // calls nobody and does not crash
    ASSERT_EQ(a->Peers().size(), 1u);
    EXPECT_TRUE(a->Peers()[0].expired());
    a->DisconnectAll();
    EXPECT_TRUE(a->Peers().empty());
}

TEST(DataLinkGraphTest, SendSwitchStopsSendsButNotForwarding)
{
    auto a = std::make_shared<RecordingLink>();
    auto b = std::make_shared<RecordingLink>();
    auto c = std::make_shared<RecordingLink>();
    a->Connect(b);
    a->Connect(c);
    // This switch gates only values that start at a. Values arriving through the On methods are
    // governed by the separate forward switch.
    a->SetSendEnabled(false);
    EXPECT_FALSE(a->IsSendEnabled());
    a->SendDouble(1.5);
    EXPECT_TRUE(b->calls.empty());
    EXPECT_TRUE(c->calls.empty());

    // Received from b: forwarded to c, never back to b.
    a->OnDouble(b.get(), 2.0);
    EXPECT_TRUE(b->calls.empty());
    ASSERT_EQ(c->calls.size(), 1u);
    // The forwarding link names itself as the sender, not the link the value came from. That lets
    // c skip its direct neighbour when it forwards in turn.
    EXPECT_EQ(c->calls[0].sender, a.get());

    a->SetForwardEnabled(false);
    a->OnString(b.get(), "x");
    // Still the one call from the double above: with forwarding off, the string reaches a and goes
    // no further.
    EXPECT_EQ(c->calls.size(), 1u);
}

TEST(DataLinkGraphTest, OnStringNeverCallsItsSenderBack)
{
    auto hub = std::make_shared<RecordingLink>();
    auto left = std::make_shared<RecordingLink>();
    auto right = std::make_shared<RecordingLink>();
    hub->Connect(left);
    hub->Connect(right);
    hub->OnString(left.get(), "abc");
    EXPECT_TRUE(left->calls.empty());
    ASSERT_EQ(right->calls.size(), 1u);
    EXPECT_EQ(right->calls[0].value, "abc");
}

TEST(DataLinkGraphTest, CyclesEndAndTheSenderIsNotCalledBackThroughThem)
{
    // a - b - c - a, plus d hanging on c: the guard stops the round trip.
    auto a = std::make_shared<RecordingLink>();
    auto b = std::make_shared<RecordingLink>();
    auto c = std::make_shared<RecordingLink>();
    auto d = std::make_shared<RecordingLink>();
    a->Connect(b);
    b->Connect(c);
    c->Connect(a);
    c->Connect(d);

    a->SendDouble(4.0);
    // The guard must be released once the send returns, or a would go on treating later values as
    // part of a round trip.
    EXPECT_FALSE(a->IsBusy());
    EXPECT_FALSE(b->calls.empty());
    EXPECT_FALSE(d->calls.empty());
    // a hears the value coming round (b -> c -> a and c -> a) but passes
    // nothing on; every link is entered at most once per call chain, so the
    // counts stay small.
    EXPECT_LE(a->calls.size(), 2u);
    EXPECT_LE(d->calls.size(), 2u);
}

TEST(DataLinkGraphTest, NullLinkIgnoresEverything)
{
    // The null link is one shared instance, so it must not keep any state: its switches stay off
    // even after being set, and connecting it leaves no entry in the other link.
    const auto& null = vvar::NullLink::Instance();
    ASSERT_TRUE(null);
    EXPECT_EQ(null, vvar::NullLink::Instance());
    EXPECT_FALSE(null->IsSendEnabled());
    EXPECT_FALSE(null->IsForwardEnabled());
    null->SetSendEnabled(true);
    null->SetForwardEnabled(true);
    EXPECT_FALSE(null->IsSendEnabled());

    auto other = std::make_shared<RecordingLink>();
    null->Connect(other);
    null->SendDouble(1.0);
    null->OnBool(other.get(), true);
    EXPECT_TRUE(other->Peers().empty());
    EXPECT_TRUE(other->calls.empty());
}

TEST(DataLinkGraphTest, DestroyedLinkLeavesItsPeersAGoneEntry)
{
    auto a = std::make_shared<RecordingLink>();
    {
        auto b = std::make_shared<RecordingLink>();
        a->Connect(b);
    }
    ASSERT_EQ(a->Peers().size(), 1u);
    EXPECT_TRUE(a->Peers()[0].expired());
}

TEST(DataLinkGraphTest, ConnectOutsideASharedPointerThrowsBadWeakPtr)
{
    RecordingLink loose;
    auto peer = std::make_shared<RecordingLink>();
    // Connect must hand the peer a weak pointer to the caller. An object on the stack has no
    // shared owner to derive one from, hence the exception.
    EXPECT_THROW(loose.Connect(peer), std::bad_weak_ptr);
    loose.RemoveLink(peer.get()); // so nothing dangles at the end
}
