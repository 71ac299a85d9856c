#include "MessageCapture.h"

#include "Sources/Utils/SharedMemory/SharedMemoryChannels.h"

#include <gtest/gtest.h>

using namespace sharedmemory;

TEST(SharedMemoryNamesTest, PrefixGivesTheSixNames)
{
    const SharedMemoryNames names = SharedMemoryNames::ForPrefix("LV");
    EXPECT_EQ(names.memory, "Global\\LVSharedMemory");
    EXPECT_EQ(names.sizeMemory, "Global\\LVSharedSizeMemory");
    EXPECT_EQ(names.userMutex, "Global\\LVSharedUserMutex");
    EXPECT_EQ(names.dataMutex, "Global\\LVSharedDataMutex");
    EXPECT_EQ(names.sizeMutex, "Global\\LVSharedSizeMutex");
    EXPECT_EQ(names.userSemaphore, "Global\\LVShareduserSemaphore");
    EXPECT_TRUE(names.AreValid());
}

TEST(SharedMemoryNamesTest, PosixNamesHaveOneLeadingSlashAndStayDistinct)
{
    EXPECT_EQ(ToPosixName("Global\\LVSharedMemory"), "/Global%5CLVSharedMemory");
    EXPECT_EQ(ToPosixName("a/b"), "/a%2Fb");
    EXPECT_EQ(ToPosixName("100%"), "/100%25");
    // Names that would meet after a plainer mapping stay apart.
    EXPECT_NE(ToPosixName("Global\\x"), ToPosixName("Global/x"));
    EXPECT_NE(ToPosixName("Global\\x"), ToPosixName("Global%5Cx"));
    EXPECT_EQ(ToPosixName(""), "");
    EXPECT_EQ(ToPosixName(std::string(251, 'n')).size(), 252u);
    EXPECT_EQ(ToPosixName(std::string(252, 'n')), "");
    EXPECT_EQ(ToPosixName(std::string(200, '\\')), ""); // too long once escaped
}

TEST(SharedMemoryNamesTest, ChannelRefusesMissingOrRepeatedNames)
{
    SharedMemoryNames repeated = SharedMemoryNames::ForPrefix("X");
    repeated.sizeMutex = repeated.dataMutex;
    SharedMemoryNames missing = SharedMemoryNames::ForPrefix("X");
    missing.userSemaphore.clear();
    for (const SharedMemoryNames& names : {repeated, missing}) {
        EXPECT_FALSE(names.AreValid());
        try {
            SharedString channel(names, 2, 100);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Incorrect shared memory names");
        }
    }
}

TEST(SharedMemoryChannelsTest, RegistryBuildsTheThreeChannelsClosed)
{
    const auto registry = SharedMemoryChannels::Instance();
    ASSERT_TRUE(registry);
    EXPECT_EQ(SharedMemoryChannels::Instance(), registry);
    ASSERT_TRUE(registry->PictureLV());
    ASSERT_TRUE(registry->PictureSR());
    ASSERT_TRUE(registry->TextV());
    EXPECT_FALSE(registry->PictureLV()->IsOpen());
    EXPECT_FALSE(registry->TextV()->IsOpen());
    EXPECT_EQ(registry->PictureSR()->Capacity(), 100);
    EXPECT_EQ(registry->TextV()->FieldWidth(), 32u);

    SharedMemoryChannels::Release();
    const auto again = SharedMemoryChannels::Instance();
    EXPECT_NE(again, registry);
    EXPECT_TRUE(registry->PictureLV()); // the old copy lives on with its holder
    SharedMemoryChannels::Release();
}

TEST(SharedMemoryChannelsTest, SharedNamesBuildNoChannel)
{
    velmoratest::MessageCapture messages;
    SharedMemoryNames text = SharedMemoryNames::ForPrefix("T");
    text.userMutex = SharedMemoryNames::ForPrefix("P").userMutex;
    const SharedMemoryChannels registry(SharedMemoryNames::ForPrefix("P"), SharedMemoryNames::ForPrefix("Q"), text);
    EXPECT_FALSE(registry.PictureLV());
    EXPECT_FALSE(registry.PictureSR());
    EXPECT_FALSE(registry.TextV());
    EXPECT_TRUE(messages.Contains("Incorrect shared memory names"));

    messages.Clear();
    SharedMemoryNames broken = SharedMemoryNames::ForPrefix("T");
    broken.memory = broken.sizeMemory;
    const SharedMemoryChannels partly(SharedMemoryNames::ForPrefix("P"), SharedMemoryNames::ForPrefix("Q"), broken);
    EXPECT_TRUE(partly.PictureLV());
    EXPECT_FALSE(partly.TextV());
    EXPECT_TRUE(messages.Contains("Invalid argument: Incorrect shared memory names"));
}
