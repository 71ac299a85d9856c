/*
 * Pins the growth, resizing and element lifetime of a vector that keeps a constructed element in
 * every slot up to its capacity, not just up to its count. Growth adds the current step to the
 * capacity and then widens the step by half, up to 2000. Vacated slots return to the default
 * value, which some tests confirm by reading past the count. An element type that counts its live
 * objects shows that copies, moves and insertions from the vector's own storage stay balanced.
 */
#include "Sources/Utils/BiVector/BiVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts live objects so that every construction is matched by a destruction.
struct Tracked
{
    static int live;
    int value = 0;
    // With heap storage in each element, a bytewise copy or a skipped destructor would surface as
    // a double free or a leak.
    std::string payload = "heap-allocated payload that defeats small-string storage";

    Tracked() { ++live; }
    explicit Tracked(int v) : value(v) { ++live; }
    Tracked(const Tracked& other) : value(other.value), payload(other.payload) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --live; }
    bool operator==(const Tracked& other) const { return value == other.value; }
};
// The counter is shared between tests, so a test that checks it sets it to 0 first.
int Tracked::live = 0;

TEST(BiVector, DefaultStepGrowsByHalfUpTo2000)
{
    BiVector<int> v;
    EXPECT_EQ(v.GrowStep(), 10);
    EXPECT_EQ(v.InitialStep(), 10);

    std::vector<int> capacities;
    std::vector<int> steps;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(v.PushBack(i));
        // A pair is recorded whenever the capacity changes. The step is the one left after that
        // growth, so 15 stands beside capacity 10 and leads to the next capacity, 10 + 15 = 25.
        if (capacities.empty() || capacities.back() != v.Capacity()) {
            capacities.push_back(v.Capacity());
            steps.push_back(v.GrowStep());
        }
        // The eleventh push finds 10 full slots, grows by 15 to 25, and widens the step to 15 + 7
        // = 22.
        if (i == 10) {
            EXPECT_EQ(v.Capacity(), 25) << "11 pushes";
            EXPECT_EQ(v.GrowStep(), 22);
        }
    }
    const std::vector<int> firstCapacities = {10, 25, 47, 80, 129};
    EXPECT_EQ(std::vector<int>(capacities.begin(), capacities.begin() + 5), firstCapacities);
    // Halves are rounded down, as in 33 + 16 = 49. After 1851 the next step would be 2776, so the
    // limit of 2000 takes over.
    const std::vector<int> stepRun = {15, 22, 33, 49, 73, 109, 163, 244, 366, 549, 823, 1234, 1851, 2000, 2000};
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 15), stepRun);
    EXPECT_EQ(v.GrowStep(), 2000);
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(v[i], i);
}

TEST(BiVector, StepOneGrowsByOneElement)
{
    // Half of 1 rounds down to 0, so this step never widens and the capacity always equals the
    // count.
    BiVector<int> v(0, 1);
    for (int i = 1; i <= 50; ++i) {
        v.PushBack(i);
        ASSERT_EQ(v.Capacity(), i);
        ASSERT_EQ(v.GrowStep(), 1);
    }
}

TEST(BiVector, CreatedWithACountHasExactlyThatManyZeroElements)
{
    BiVector<double> v(4, 7);
    EXPECT_EQ(v.Count(), 4);
    EXPECT_EQ(v.Capacity(), 4);
    EXPECT_EQ(v.InitialStep(), 7);
    for (double x : v)
        EXPECT_EQ(x, 0.0);
    // The block of 4 is full, so it grows by the initial step of 7 to 11.
    v.PushBack(1.0);
    EXPECT_EQ(v.Capacity(), 11);
}

TEST(BiVector, ResizeRules)
{
    BiVector<int> v;
    for (int i = 1; i <= 5; ++i)
        v.PushBack(i);

    // The call reports success although the elements stay, so its result does not mean that the
    // vector is empty.
    ASSERT_TRUE(v.Resize(0));
    EXPECT_EQ(v.Count(), 5) << "a resize to 0 does not empty the vector";

    // Resizing fits the capacity to the new count exactly, here down from 10 and below up to 6.
    ASSERT_TRUE(v.Resize(3));
    EXPECT_EQ(v.Count(), 3);
    EXPECT_EQ(v.Capacity(), 3);

    // The old values 4 and 5 do not come back; the added slots hold defaults.
    ASSERT_TRUE(v.Resize(6));
    const std::vector<int> expected = {1, 2, 3, 0, 0, 0};
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), expected);
    EXPECT_EQ(v.Capacity(), 6);

    EXPECT_FALSE(v.Resize(-1));
    EXPECT_EQ(v.Count(), 6);
}

TEST(BiVector, PushReserveAndFill)
{
    BiVector<int> v;
    EXPECT_EQ(v.Push(7), 0);
    EXPECT_EQ(v.Push(8), 1);

    // Reserve sets the capacity exactly and can therefore shrink it, here from 10 to 5.
    ASSERT_TRUE(v.Reserve(5));
    EXPECT_EQ(v.Capacity(), 5);
    EXPECT_EQ(v.Count(), 2) << "reserving keeps the count";
    EXPECT_EQ(v[1], 8);
    // Slot 4 lies past the count of 2 but may be read, because slots up to the capacity hold
    // elements.
    EXPECT_EQ(v.Data()[4], 0);
    ASSERT_TRUE(v.Reserve(1));
    EXPECT_EQ(v.Count(), 1) << "storage below the count cuts the count";
    EXPECT_EQ(v[0], 7);
    // Unlike a resize to 0, a request for no storage at all is refused.
    EXPECT_FALSE(v.Reserve(0));

    ASSERT_TRUE(v.Resize(4));
    v.Fill(-1);
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), std::vector<int>(4, -1));
}

TEST(BiVector, DeleteOwnedDestroysEveryElementAndEmpties)
{
    Tracked::live = 0;
    BiVector<Tracked*> owned(0, 3);
    owned.PushBack(new Tracked(1));
    // A null entry must not disturb the deletion of the others.
    owned.PushBack(nullptr);
    owned.PushBack(new Tracked(2));
    owned.PushBack(new Tracked(3)); // the step has widened
    EXPECT_EQ(Tracked::live, 3);
    owned.DeleteOwned();
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(owned.Count(), 0);
    EXPECT_EQ(owned.Capacity(), 0);
    // The step returns to the default of 10, not to the 3 given at construction.
    EXPECT_EQ(owned.GrowStep(), 10);
}

TEST(BiVector, RemoveValueMovesTheLastElementIntoTheGap)
{
    BiVector<char> v;
    v.PushBack('a');
    v.PushBack('b');
    v.PushBack('c');
    // The gap is filled from the end, so {a, b, c} becomes {c, b} and the order is lost; EraseAt
    // keeps it.
    ASSERT_TRUE(v.RemoveValue('a'));
    ASSERT_EQ(v.Count(), 2);
    EXPECT_EQ(v[0], 'c');
    EXPECT_EQ(v[1], 'b');

    EXPECT_FALSE(v.RemoveValue('z'));
    EXPECT_EQ(v.Count(), 2);

    BiVector<int> dup;
    for (int x : {7, 1, 7, 2})
        dup.PushBack(x);
    // The match at index 2 is overwritten by the last element, so {7, 1, 7, 2} becomes {7, 1, 2}
    // and the earlier 7 stays.
    dup.RemoveValue(7); // the last 7 goes
    EXPECT_EQ(std::vector<int>(dup.begin(), dup.end()), (std::vector<int>{7, 1, 2}));
}

TEST(BiVector, InsertAtShiftsTheTail)
{
    BiVector<int> v(0, 2);
    EXPECT_TRUE(v.InsertAt(0, 3));
    EXPECT_TRUE(v.InsertAt(0, 1));
    EXPECT_TRUE(v.InsertAt(1, 2));
    // An index equal to the count is allowed and appends; 5 is refused below because the count is
    // then 4.
    EXPECT_TRUE(v.InsertAt(3, 4));
    EXPECT_FALSE(v.InsertAt(5, 9));
    EXPECT_FALSE(v.InsertAt(-1, 9));
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(v.Capacity(), 5) << "steps 2 then 3";
}

TEST(BiVector, EraseAtKeepsTheOrderAndTheCapacity)
{
    BiVector<int> v;
    for (int i = 1; i <= 4; ++i)
        v.PushBack(i);
    EXPECT_TRUE(v.EraseAt(1));
    EXPECT_TRUE(v.EraseAt(2)); // the last one
    EXPECT_FALSE(v.EraseAt(2));
    EXPECT_FALSE(v.EraseAt(-1));
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), (std::vector<int>{1, 3}));
    EXPECT_EQ(v.Capacity(), 10);
    EXPECT_EQ(v.Data()[2], 0); // past the count: default-valued again
}

TEST(BiVector, ClearReleasesStorageAndResetsTheSteps)
{
    BiVector<int> v(0, 1);
    v.PushBack(1);
    v.Clear();
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.Capacity(), 0);
    EXPECT_EQ(v.Data(), nullptr);
    EXPECT_EQ(v.GrowStep(), 10);
    EXPECT_EQ(v.InitialStep(), 10);
}

TEST(BiVector, ClassElementsAreBuiltCopiedAndDestroyed)
{
    // The inner scope destroys every vector before the final check that no object is left.
    Tracked::live = 0;
    {
        BiVector<Tracked> v;
        EXPECT_EQ(Tracked::live, 0);
        for (int i = 0; i < 30; ++i)
            v.PushBack(Tracked(i));
        // Thirty pushes lead to a capacity of 47, so 47 objects are alive although the count is
        // 30.
        EXPECT_EQ(Tracked::live, v.Capacity()) << "every element up to the capacity exists";

        v.PushBack(v[0]); // from the storage that the next growth would release
        // The source sits in the tail that is about to shift, so its value has to be taken before
        // the elements move.
        v.InsertAt(1, v[5]);
        // The count goes from 32 to 72 and passes the capacity of 47, so one of these pushes grows
        // the block while its source is in the old one.
        for (int i = 0; i < 40; ++i)
            v.PushBack(v[i]);
        EXPECT_EQ(v[0].value, 0);
        EXPECT_EQ(v[1].value, 5);
        // The copy of v[0] pushed to index 30 moved to 31 with the insertion at index 1.
        EXPECT_EQ(v[31].value, 0);

        BiVector<Tracked> copy(v);
        copy[0].value = 99;
        copy[0].payload = "changed";
        EXPECT_EQ(v[0].value, 0);
        EXPECT_NE(v[0].payload, "changed");

        BiVector<Tracked> assigned;
        assigned = copy;
        EXPECT_EQ(assigned.Count(), copy.Count());
        EXPECT_EQ(assigned[0].value, 99);

        BiVector<Tracked> moved(std::move(assigned));
        EXPECT_EQ(moved.Count(), copy.Count());
        // A vector that has been moved from is left empty.
        EXPECT_EQ(assigned.Count(), 0);

        moved.RemoveValue(Tracked(99));
        // Shrinking and growing again must rebuild slots 3 to 7 with defaults, including the
        // payload, and not revive old elements.
        moved.Resize(3);
        moved.Resize(8);
        EXPECT_EQ(moved[7].value, 0);
        EXPECT_EQ(moved[7].payload, Tracked().payload);
        moved = std::move(copy);
        EXPECT_EQ(moved[0].value, 99);
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(BiVector, HoldsStrings)
{
    BiVector<std::string> v(0, 1);
    for (int i = 0; i < 100; ++i)
        v.PushBack(std::string(40, static_cast<char>('a' + i % 26)));
    // The letters repeat every 26 entries, so 'a' stands at 0, 26, 52 and 78, and the call removes
    // just one of them.
    v.RemoveValue(std::string(40, 'a'));
    EXPECT_EQ(v.Count(), 99);
    ASSERT_EQ(v.Capacity(), 100);
    EXPECT_TRUE(v[99].empty()) << "the slot left behind is default-valued again";
}

} // namespace
