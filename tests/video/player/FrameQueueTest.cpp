#include "video/engine/IVideoFrame.h"
#include "video/player/FrameQueue.h"

#include <gtest/gtest.h>

#include <memory>

using vvideo::FrameQueue;

namespace {

// A frame that is only a size, an index and a time.
class SizedFrame : public vvideo::IVideoFrame
{
public:
    SizedFrame(int64_t size, int64_t index)
        : m_size(size)
        , m_index(index)
    {
    }
    int GetPlaneCount() const override { return 0; }
    int GetLineSize(int) const override { return 0; }
    const uint8_t* GetPlaneData(int) const override { return nullptr; }
    int GetWidth() const override { return 0; }
    int GetHeight() const override { return 0; }
    int64_t GetDataSize() const override { return m_size; }
    int64_t GetTime() const override { return m_index * 40000; }
    int64_t GetIndex() const override { return m_index; }
    int GetFormatKind() const override { return 0; }
    int GetPixelFormat() const override { return -1; }

private:
    int64_t m_size;
    int64_t m_index;
};

vvideo::SharedVideoFrame Frame(int64_t size, int64_t index = 0)
{
    return std::make_shared<SizedFrame>(size, index);
}

// The mark goes up while room for two more frames of the last size is
// left; once up, even a frame that would fit is refused, and one Pop lets
// the producer in again.
TEST(FrameQueue, MarksFullAheadOfTheBudgetAndPopClearsTheMark)
{
    FrameQueue queue(1000);
    EXPECT_TRUE(queue.Push(Frame(300, 1)));
    EXPECT_FALSE(queue.IsFull());
    EXPECT_TRUE(queue.Push(Frame(300, 2)));
    EXPECT_TRUE(queue.IsFull());
    EXPECT_FALSE(queue.Push(Frame(1, 3)));

    EXPECT_EQ(queue.Pop()->GetIndex(), 1);
    EXPECT_FALSE(queue.IsFull());
    EXPECT_TRUE(queue.Push(Frame(300, 4)));
    // Front to back in push order; the refused frame is not there.
    EXPECT_EQ(queue.GetFrontIndex(), 2);
    EXPECT_EQ(queue.GetFrontTime(), 80000);
    EXPECT_EQ(queue.Pop()->GetIndex(), 2);
    EXPECT_EQ(queue.Pop()->GetIndex(), 4);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(FrameQueue, RefusesAFrameOverTheBudgetAndMarksFull)
{
    FrameQueue queue(1000);
    EXPECT_TRUE(queue.Push(Frame(200, 1)));
    EXPECT_FALSE(queue.IsFull());
    // More than twice the last frame: it does not fit and is dropped.
    EXPECT_FALSE(queue.Push(Frame(900, 2)));
    EXPECT_TRUE(queue.IsFull());
    EXPECT_EQ(queue.Pop()->GetIndex(), 1);
    EXPECT_TRUE(queue.IsEmpty());

    FrameQueue small(100);
    EXPECT_FALSE(small.Push(Frame(101)));
    EXPECT_TRUE(small.IsFull());
    EXPECT_TRUE(small.IsEmpty());
}

TEST(FrameQueue, ClearEmptiesResetsTheTotalAndTheMark)
{
    FrameQueue queue(1000);
    ASSERT_TRUE(queue.Push(Frame(300)));
    ASSERT_TRUE(queue.Push(Frame(300)));
    ASSERT_TRUE(queue.IsFull());
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.IsFull());
    // The total went back to 0: a third of the budget fits without a mark.
    EXPECT_TRUE(queue.Push(Frame(300)));
    EXPECT_FALSE(queue.IsFull());
}

TEST(FrameQueue, EmptyQueueGivesNothingAndMinusOne)
{
    FrameQueue queue(FrameQueue::kPlayerBudget);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.GetFrontIndex(), -1);
    EXPECT_EQ(queue.GetFrontTime(), -1);
}

} // namespace
