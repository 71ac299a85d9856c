#include "Sources/Utils/Network/CustomBufferGate.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CustomBufferGate, OnlyAnAcknowledgementWhileABufferWaitsEndsTheWait)
{
    CustomBufferGate gate;
    // Unanswered: the wait ends at its bound with false.
    gate.Arm();
    EXPECT_FALSE(gate.Wait(20));
    // A stray acknowledgement, before any buffer waits, is not kept for
    // the next one.
    gate.Acknowledge();
    gate.Arm();
    EXPECT_FALSE(gate.Wait(20));
    // Answered from another thread while waiting.
    gate.Arm();
    std::thread peer([&] { gate.Acknowledge(); });
    EXPECT_TRUE(gate.Wait(60000));
    peer.join();
    // Acknowledged before the writer came to wait: still counts.
    gate.Arm();
    gate.Acknowledge();
    EXPECT_TRUE(gate.Wait(60000));
}

} // namespace
