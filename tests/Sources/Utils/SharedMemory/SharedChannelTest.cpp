/*
 * Tests the shared memory channels SharedPicture and SharedString, with several channel objects in
 * one process standing in for separate processes. A writer calls Create before Write and a reader
 * calls Open before Read; both meet through the same set of names. Some tests reach past the
 * channel classes and open the named memory or semaphores directly, to inspect the stored fields,
 * damage them or set foreign permissions. Failures are recognized by the return value and often by
 * the message logged with it.
 */
#include "ChannelNames.h"
#include "MessageCapture.h"
#include "PeerProtocol.h"

#include "Sources/Utils/SharedMemory/SharedPicture.h"
#include "Sources/Utils/SharedMemory/SharedString.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace sharedmemory;
using velmoratest::MessageCapture;

namespace {

// GoogleTest builds a new fixture for each test, so each gets its own prefix and with it its own
// named objects.
class SharedChannelTest : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, so an aborted test leaves no objects behind under its
    // names.
    void TearDown() override { RemoveNamedObjects(names); }

    // The raw text of a 32-byte field of the data memory.
    std::string FieldText(uint64_t offset)
    {
        SharedFileMapping raw(32, 32);
        // Maps just far enough to cover the field: offset 128 needs 160 bytes.
        if (!raw.Open(names.memory, static_cast<int>(offset) + 32))
            return "<closed>";
        char field[32] = {};
        raw.ReadBytes(offset, field, 32);
        // The length is capped at the field size, so a field without a terminating zero does not
        // run past the buffer.
        return std::string(field, strnlen(field, 32));
    }

    const SharedMemoryNames names = SharedMemoryNames::ForPrefix(velmoratest::UniqueChannelPrefix());
};

// Gives 0 when the object does not exist, so a comparison with 0600 fails for a missing object as
// well.
mode_t ModeOf(const std::string& path)
{
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

} // namespace

TEST_F(SharedChannelTest, PictureTravelsBetweenAWriterAndAReader)
{
    SharedPicture writer(names, 2, 200);
    const auto picture = velmoratest::PatternPicture(1000);
    ASSERT_TRUE(writer.Create(1000));
    // The payload follows five 32-byte fields, which makes 160 + 1000 = 1160 bytes.
    EXPECT_EQ(writer.Capacity(), 1160);
    ASSERT_TRUE(writer.Write(picture.data(), 1000, 640, -480, 35.5, 1234.125));

    // The fields are text: zero-padded decimals, doubles with 20 decimals.
    EXPECT_EQ(FieldText(0), "1000");
    EXPECT_EQ(FieldText(32), "640");
    // The sign is part of the text, so a negative height passes through unchanged.
    EXPECT_EQ(FieldText(64), "-480");
    EXPECT_EQ(FieldText(96), "35.50000000000000000000");
    EXPECT_EQ(FieldText(128), "1234.12500000000000000000");

    // A separate object with the same names shares nothing with the writer except the named
    // objects.
    SharedPicture reader(names, 2, 200);
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.Capacity(), 1160);
    std::vector<unsigned char> bytes;
    unsigned length = 0;
    int width = 0;
    int height = 0;
    double focal = 0.0;
    double focalPx = 0.0;
    ASSERT_TRUE(reader.Read(bytes, length, width, height, focal, focalPx));
    EXPECT_EQ(length, 1000u);
    EXPECT_EQ(bytes, picture);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, -480);
    // Exact comparison works because 35.5 and 1234.125 are exact in binary and need far fewer than
    // 20 decimals.
    EXPECT_EQ(focal, 35.5);
    EXPECT_EQ(focalPx, 1234.125);
}

TEST_F(SharedChannelTest, ObjectsAreOwnerOnly)
{
    SharedString writer(names, 2, 200);
    ASSERT_TRUE(writer.Create(4));
    // The calls up to AcquireUser come first so that every object exists before its mode is read.
    ASSERT_TRUE(writer.Write("abcd"));
    ASSERT_TRUE(writer.LockUser(200));
    ASSERT_TRUE(writer.AcquireUser());
    EXPECT_EQ(ModeOf("/dev/shm" + ToPosixName(names.memory)), 0600u);
    EXPECT_EQ(ModeOf("/dev/shm" + ToPosixName(names.sizeMemory)), 0600u);
    // Linux keeps a named semaphore in /dev/shm as "sem." plus the name without its leading slash,
    // hence substr(1).
    for (const std::string& name : {names.dataMutex, names.sizeMutex, names.userMutex, names.userSemaphore})
        EXPECT_EQ(ModeOf("/dev/shm/sem." + ToPosixName(name).substr(1)), 0600u) << name;
}

TEST_F(SharedChannelTest, MemoryOthersMayOpenIsRefused)
{
    const std::string posix = ToPosixName(names.memory);
    const int descriptor = shm_open(posix.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(descriptor, 0);
    // Set separately, because the umask could strip bits from a mode given to shm_open.
    fchmod(descriptor, 0666);
    // Far more than the 170 bytes asked for below, so the size cannot be the reason for the
    // refusal.
    ASSERT_EQ(ftruncate(descriptor, 4096), 0);
    close(descriptor);

    MessageCapture messages;
    SharedString writer(names, 2, 200);
    EXPECT_FALSE(writer.Create(10));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(messages.ContainsStart("Could not create file mapping object "));
}

TEST_F(SharedChannelTest, SemaphoresOthersMayOpenAreRefused)
{
    // Another account could make a channel's semaphore first; one with a
    // free unit that others may open would give no exclusion at all.
    for (const std::string& name : {names.dataMutex, names.sizeMutex, names.userMutex, names.userSemaphore}) {
        // Clears what the previous round left, so only the semaphore under test is foreign.
        RemoveNamedObjects(names);
        const std::string posix = ToPosixName(name);
        // O_EXCL makes sure the semaphore is new. Its count of 1 leaves it free, so a failure
        // below cannot be a mere timeout on a taken one.
        sem_t* foreign = sem_open(posix.c_str(), O_CREAT | O_EXCL, 0600, 1);
        ASSERT_NE(foreign, SEM_FAILED) << name;
        sem_close(foreign);
        ASSERT_EQ(chmod(("/dev/shm/sem." + posix.substr(1)).c_str(), 0666), 0);

        MessageCapture messages;
        SharedString channel(names, 2, 100);
        // Together these calls use all four semaphores; the chain stops at the first one refused.
        const bool allWorked = channel.Create(4) && channel.Write("abcd") && channel.LockUser(100)
            && channel.AcquireUser();
        EXPECT_FALSE(allWorked) << name;
    }
}

TEST_F(SharedChannelTest, SmallCapacityRefusesLargerPayloads)
{
    MessageCapture messages;
    SharedPicture writer(names, 2, 200);
    ASSERT_TRUE(writer.Create(0));
    // Only the 160 bytes of fields, with no room for a payload.
    EXPECT_EQ(writer.Capacity(), 160);
    const unsigned char one = 1;
    EXPECT_FALSE(writer.CheckSize(1));
    EXPECT_FALSE(writer.Write(&one, 1, 1, 1, 0.0, 0.0));
    EXPECT_TRUE(messages.Contains("The buffer size larger than the max size"));
    // A length of zero still fits and stores just the fields.
    EXPECT_TRUE(writer.Write(&one, 0, 0, 0, 0.0, 0.0));

    messages.Clear();
    EXPECT_FALSE(writer.CheckSize(uint64_t(1) << 32));
    // Fits 32 bits by itself, but with the 160 bytes of fields the total is 4294967355, above
    // UINT_MAX. A sum taken in 32 bits would wrap round to a small number and pass.
    EXPECT_FALSE(writer.CheckSize(0xFFFFFFFFull - 100));
    EXPECT_TRUE(messages.Contains("The buffer size larger than UINT_MAX"));
    EXPECT_FALSE(writer.Create(0xFFFFFFFFu));
}

TEST_F(SharedChannelTest, CreateOnAnOpenChannelWithRoomTouchesNothing)
{
    SharedString writer(names, 2, 200);
    ASSERT_TRUE(writer.Create(100));
    // Removing the names does not unmap memory that is already open, so the writer keeps working.
    RemoveNamedObjects(names);
    // Still open with room: no object is made again.
    EXPECT_TRUE(writer.Create(50));
    // Had Create made any object again, its name would be back.
    EXPECT_FALSE(velmoratest::AnyNamedObjectExists(names));
    EXPECT_TRUE(writer.Write("still mapped"));
}

TEST_F(SharedChannelTest, GrowingTheChannelNeedsReadersToReopen)
{
    SharedString writer(names, 2, 200);
    SharedString reader(names, 2, 200);
    ASSERT_TRUE(writer.Create(10));
    ASSERT_TRUE(reader.Open());
    const std::string longer(100, 'x');

    MessageCapture messages;
    // Writing does not grow the channel: 100 bytes do not fit where 10 were asked for.
    EXPECT_FALSE(writer.Write(longer));
    ASSERT_TRUE(writer.Create(100));
    EXPECT_EQ(writer.Capacity(), 260);
    ASSERT_TRUE(writer.Write(longer));

    std::string text = "unchanged";
    // The reader still has the old 170-byte mapping while the stored length now says 100, so it
    // must refuse instead of reading past its end.
    EXPECT_FALSE(reader.Read(text));
    EXPECT_EQ(text, "unchanged");
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    // Opening again picks up the size published by the larger Create.
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(reader.Read(text));
    EXPECT_EQ(text, longer);
}

TEST_F(SharedChannelTest, ReaderBeforeAnyWriterStaysClosed)
{
    MessageCapture messages;
    SharedPicture reader(names, 2, 200);
    EXPECT_FALSE(reader.Open());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(messages.ContainsStart("Could not open file mapping object "));

    std::vector<unsigned char> bytes;
    unsigned length = 0;
    int width = 0;
    int height = 0;
    double focal = 0.0;
    double focalPx = 0.0;
    EXPECT_FALSE(reader.Read(bytes, length, width, height, focal, focalPx));
    EXPECT_FALSE(reader.Write(nullptr, 0, 0, 0, 0.0, 0.0));
    // The data mutex was taken and given back: another channel gets it.
    SharedPicture writer(names, 2, 200);
    ASSERT_TRUE(writer.Create(8));
    const auto picture = velmoratest::PatternPicture(8);
    EXPECT_TRUE(writer.Write(picture.data(), 8, 1, 1, 0.0, 0.0));
}

TEST_F(SharedChannelTest, EmptyTextIsALengthOfZero)
{
    SharedString writer(names, 2, 200);
    ASSERT_TRUE(writer.Create(0));
    ASSERT_TRUE(writer.Write(""));
    // An empty text is stored as the number 0, not as a blank field.
    EXPECT_EQ(FieldText(0), "0");
    SharedString reader(names, 2, 200);
    ASSERT_TRUE(reader.Open());
    std::string text = "before";
    ASSERT_TRUE(reader.Read(text));
    EXPECT_EQ(text, "");
}

TEST_F(SharedChannelTest, NumbersThatDoNotFitTheirFieldFailTheWrite)
{
    MessageCapture messages;
    SharedPicture writer(names, 2, 200);
    ASSERT_TRUE(writer.Create(4));
    const auto picture = velmoratest::PatternPicture(4);
    // 10 digits and 20 decimals fill 31 characters; one digit more does not fit.
    EXPECT_TRUE(writer.Write(picture.data(), 4, 1, 1, 1e9, 0.0));
    // Eleven digits, the point and 20 decimals make 32 characters, which leaves no room for the
    // terminating zero.
    EXPECT_FALSE(writer.Write(picture.data(), 4, 1, 1, 1e10, 0.0));
    EXPECT_TRUE(messages.Contains("Cannot write focalLength."));
    EXPECT_FALSE(writer.Write(picture.data(), 4, 1, 1, 0.0, -1e10));
    EXPECT_TRUE(messages.Contains("Cannot write focalLengthPx."));
}

TEST_F(SharedChannelTest, DamagedFieldsFailTheRead)
{
    SharedPicture writer(names, 2, 200);
    ASSERT_TRUE(writer.Create(16));
    const auto picture = velmoratest::PatternPicture(16);
    ASSERT_TRUE(writer.Write(picture.data(), 16, 2, 8, 1.0, 2.0));

    // Covers the whole memory, 160 bytes of fields and 16 of picture, so any field can be
    // overwritten behind the channel's back.
    SharedFileMapping raw(32, 176);
    ASSERT_TRUE(raw.Open(names.memory, 176));
    // Uses a new reader and a new capture each time, so the expected message can only come from
    // the damage just done.
    const auto readFails = [&](const char* expected) {
        MessageCapture messages;
        SharedPicture reader(names, 2, 200);
        std::vector<unsigned char> bytes;
        unsigned length = 0;
        int width = 0;
        int height = 0;
        double focal = 0.0;
        double focalPx = 0.0;
        EXPECT_TRUE(reader.Open());
        EXPECT_FALSE(reader.Read(bytes, length, width, height, focal, focalPx)) << expected;
        EXPECT_TRUE(messages.Contains(expected)) << expected;
        EXPECT_TRUE(bytes.empty());
    };

    // A length far beyond the capacity is refused before anything is allocated.
    ASSERT_TRUE(raw.WriteUnsigned(0, 4000000000u));
    readFails("The buffer size larger than the max size");
    // Four bytes include the terminating zero, so the field ends cleanly and only the trailing
    // letter makes it invalid.
    ASSERT_TRUE(raw.WriteBytes(0, "12x", 4));
    readFails("Cannot read data size.");
    // Each field is repaired before the next is damaged, because Read stops at the first bad one.
    ASSERT_TRUE(raw.WriteUnsigned(0, 16));
    // A valid number, but too large for an int.
    ASSERT_TRUE(raw.WriteSigned(32, int64_t(1) << 40));
    readFails("Cannot read width.");
    ASSERT_TRUE(raw.WriteSigned(32, 2));
    // A field left without its terminating zero still ends inside itself.
    const std::string full(32, '7');
    ASSERT_TRUE(raw.WriteBytes(64, full.data(), 32));
    readFails("Cannot read height.");
}

TEST_F(SharedChannelTest, PublishedSizeLargerThanTheMemoryIsNotMapped)
{
    SharedString writer(names, 2, 200);
    ASSERT_TRUE(writer.Create(10));
    SharedFileMapping size(32, 32);
    ASSERT_TRUE(size.Open(names.sizeMemory, 32));
    // Far more than was created. If such a size were mapped, touching pages past the end of the
    // object would raise SIGBUS.
    ASSERT_TRUE(size.WriteUnsigned(0, 100000000));

    MessageCapture messages;
    SharedString reader(names, 2, 200);
    EXPECT_FALSE(reader.Open());
    EXPECT_TRUE(messages.ContainsStart("Could not map view of file "));
}

TEST_F(SharedChannelTest, UserSemaphoreAdmitsItsMaximumAndGivesBackOnlyWhatIsHeld)
{
    MessageCapture messages;
    SharedString channel(names, 2, 150);
    EXPECT_FALSE(channel.ReleaseUser(1)); // holds nothing yet
    EXPECT_TRUE(channel.AcquireUser());   // creates it, holding the first unit
    EXPECT_TRUE(channel.AcquireUser());
    // The second constructor argument is the maximum, so with 2 units held a third request times
    // out.
    EXPECT_FALSE(channel.AcquireUser());
    EXPECT_TRUE(messages.Contains("Wait timed out: 258"));

    messages.Clear();
    // Asking for more than the maximum logs a message yet returns true, and at least one unit
    // comes free, since the next AcquireUser succeeds.
    EXPECT_TRUE(channel.ReleaseUser(3));
    EXPECT_TRUE(messages.Contains("The release count for the semaphore object must be greater than or equal to "
                                  "zero and less than or equal to MaximumCount."));
    EXPECT_TRUE(channel.AcquireUser());
    EXPECT_TRUE(channel.ReleaseUser(2));
    EXPECT_FALSE(channel.ReleaseUser(1));
    EXPECT_TRUE(messages.ContainsStart("Could not release shared semaphore: "));
}

TEST_F(SharedChannelTest, UserMutexExcludesOtherHoldersAndUnlocksOnlyItsOwnHold)
{
    SharedString first(names, 2, 150);
    SharedString second(names, 2, 150);
    MessageCapture messages;
    EXPECT_FALSE(first.UnlockUser());
    EXPECT_TRUE(messages.ContainsStart("The shared mutex "));

    ASSERT_TRUE(first.LockUser());
    // The hold belongs to the channel object, not to the thread or process: both objects are used
    // from the same thread here.
    EXPECT_FALSE(second.TryLockUser());
    EXPECT_FALSE(second.LockUser(100));
    EXPECT_FALSE(second.UnlockUser()); // not its hold to give
    // Shows that the failed UnlockUser did not free the mutex behind the first channel's back.
    EXPECT_FALSE(second.TryLockUser());
    EXPECT_TRUE(first.UnlockUser());
    EXPECT_TRUE(second.TryLockUser());
    EXPECT_TRUE(second.UnlockUser());
}

TEST_F(SharedChannelTest, ThreadsOfOneProcessShareAChannelWithoutDeadlock)
{
    SharedPicture channel(names, 2, 200);
    ASSERT_TRUE(channel.Create(64));
    const auto picture = velmoratest::PatternPicture(64);
    // Written before the threads start, so a reader that runs first already finds a complete
    // picture.
    ASSERT_TRUE(channel.Write(picture.data(), 64, 0, 0, 1.0, 2.0));
    std::vector<std::thread> threads;
    // The threads only count failures; the check comes after all have joined.
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                std::vector<unsigned char> bytes;
                unsigned length = 0;
                int width = 0;
                int height = 0;
                double focal = 0.0;
                double focalPx = 0.0;
                // Threads 0 and 2 write while 1 and 3 read, 200 times each, all through one
                // channel object.
                const bool ok = (t % 2 == 0) ? channel.Write(picture.data(), 64, t, i, 1.0, 2.0)
                                             : channel.Read(bytes, length, width, height, focal, focalPx);
                if (!ok || (t % 2 == 1 && bytes != picture))
                    ++failures;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(SharedChannelTest, NamedObjectsGoWithTheLastChannelThatHadThemOpen)
{
    {
        SharedString writer(names, 2, 200);
        ASSERT_TRUE(writer.Create(8));
        ASSERT_TRUE(writer.AcquireUser());
        ASSERT_TRUE(writer.LockUser());
        {
            // Closing a reader must not remove objects that the writer still uses.
            SharedString reader(names, 2, 200);
            ASSERT_TRUE(reader.Open());
        }
        // The writer still has them.
        EXPECT_TRUE(velmoratest::AnyNamedObjectExists(names));
        SharedString late(names, 2, 200);
        // A newcomer can still find the objects by name. It is destroyed before the writer, so the
        // writer is the last to let go.
        EXPECT_TRUE(late.Open());
    }
    EXPECT_FALSE(velmoratest::AnyNamedObjectExists(names));
}
