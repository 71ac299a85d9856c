/*
 * Checks the bookkeeping behind tracked memory blocks: the guard values that make a record valid,
 * the shared nil node that ends the branches of a red-black tree, the leak report in both text
 * forms, and what the process-wide allocator writes when a process exits. The main report test
 * links a small tree by hand and passes its root straight to the report writer, so it needs no
 * tracked allocations. The counter, empty-tree and exit tests go through the single allocator
 * instance, whose state persists between tests run in one process.
 */
#include "Sources/Utils/BiVector/AllocationLeakReport.h"
#include "Sources/Utils/BiVector/AllocationRecord.h"
#include "Sources/Utils/BiVector/MemoryAllocator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(AllocationRecord, GuardsDecideValidity)
{
    const AllocationRecord intact;
    EXPECT_TRUE(intact.IsValid());
    EXPECT_EQ(intact.address, nullptr);
    EXPECT_EQ(intact.id, 0);
    EXPECT_EQ(intact.size, 0);
    EXPECT_EQ(intact.file, nullptr);
    EXPECT_EQ(intact.line, 0);

    AllocationRecord front;
    // One wrong guard is enough to fail a record, so each end is damaged in a record of its own.
    front.frontGuard = 1235;
    EXPECT_FALSE(front.IsValid());
    AllocationRecord back;
    back.backGuard = 0;
    EXPECT_FALSE(back.IsValid());

    EXPECT_FALSE(AllocationNode::IsValid(nullptr));
    AllocationNode broken;
    // A node is only as valid as the record inside it.
    broken.record.backGuard = 1234;
    EXPECT_FALSE(AllocationNode::IsValid(&broken));
}

TEST(AllocationRecord, NilNodeIsBlackWithNullLinksAndLeavesPointAtIt)
{
    const AllocationNode* nil = AllocationNode::Nil();
    ASSERT_NE(nil, nullptr);
    EXPECT_EQ(nil, AllocationNode::Nil());
    EXPECT_EQ(nil->colour, AllocationNode::kBlack);
    EXPECT_EQ(nil->left, nullptr);
    EXPECT_EQ(nil->right, nullptr);
    EXPECT_EQ(nil->parent, nullptr);
    EXPECT_TRUE(AllocationNode::IsValid(nil));

    // The node passed in becomes both child links while the parent stays null, so a new node is a
    // black leaf outside any tree.
    AllocationNode leaf(AllocationNode::Nil());
    EXPECT_EQ(leaf.left, nil);
    EXPECT_EQ(leaf.right, nil);
    EXPECT_EQ(leaf.parent, nullptr);
    EXPECT_EQ(leaf.colour, AllocationNode::kBlack);
    EXPECT_TRUE(AllocationNode::IsValid(&leaf));
}

// A red-black tree of three blocks with the root in the middle.
struct ThreeBlockTree
{
    // The blocks share one array, so their addresses rise from blocks[0] to blocks[2] and the
    // order low, middle, high is a valid search order.
    char blocks[3][32];
    AllocationNode low{AllocationNode::Nil()};
    AllocationNode middle{AllocationNode::Nil()};
    AllocationNode high{AllocationNode::Nil()};

    // The nodes point at each other, so a copy of this struct would still link to the nodes of the
    // original.
    ThreeBlockTree()
    {
        // 2 * 1048576 + 524288 is 2621440 bytes, exactly 2.5 times 1048576, which the report
        // prints as 2.500 Mb.
        Fill(low, blocks[0], 7, 2 * 1048576 + 524288, "low.cpp", 11);
        Fill(middle, blocks[1], 8, 100, nullptr, 0);
        Fill(high, blocks[2], 9, 0, "high.cpp", 33);
        middle.left = &low;
        middle.right = &high;
        low.parent = &middle;
        high.parent = &middle;
        low.colour = AllocationNode::kRed;
        high.colour = AllocationNode::kRed;
    }
    static void Fill(AllocationNode& node, char* block, int id, int size, const char* file, int line)
    {
        node.record.address = block;
        node.record.id = id;
        node.record.size = size;
        node.record.file = file;
        node.record.line = line;
    }
    static std::string Hex(const void* p)
    {
        char text[32];
        // The address is formatted by hand because the output of %p is left to the implementation.
        std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
        return text;
    }
};

std::string ReadAll(std::FILE* file)
{
    // Writing leaves the position at the end of the text, and a stream open for both directions
    // needs a reposition before it may be read.
    std::rewind(file);
    std::string text;
    char chunk[256];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, n);
    return text;
}

TEST(AllocationRecord, LeakReportWalksInAddressOrderInBothForms)
{
    ThreeBlockTree tree;
    // A null file name is left out, but its line number stays as "(0)". The last number on each
    // line rises 5, 6, 7 and starts at the 5 given to the writer.
    const std::string full = "low.cpp(11) : address: " + ThreeBlockTree::Hex(tree.blocks[0]) +
                             ", size: 2621440 bytes (2.500 Mb), id: 7 (5)\n"
                             "(0) : address: " +
                             ThreeBlockTree::Hex(tree.blocks[1]) +
                             ", size: 100 bytes (0.000 Mb), id: 8 (6)\n"
                             "high.cpp(33) : address: " +
                             ThreeBlockTree::Hex(tree.blocks[2]) + ", size: 0 bytes (0.000 Mb), id: 9 (7)\n";
    // The fields are size, file, line and id; a null file leaves its field empty, as in 100;;0;8.
    const std::string semicolons = "2621440;low.cpp;11;7\n100;;0;8\n0;high.cpp;33;9\n";

    struct Case
    {
        bool semicolonForm;
        std::string expected;
    };
    for (const Case& c : {Case{false, full}, Case{true, semicolons}}) {
        std::FILE* log = std::tmpfile();
        ASSERT_NE(log, nullptr);
        // Only one capture of a stream can be active, so each one is ended by GetCapturedStderr
        // before the next begins.
        testing::internal::CaptureStderr();
        MemoryAllocator::WriteLeakReport(&tree.middle, 5, true, c.semicolonForm, log);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
        EXPECT_EQ(ReadAll(log), c.expected);
        std::fclose(log);
    }

    // Without the debugger flag only the log file hears of it.
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    testing::internal::CaptureStderr();
    MemoryAllocator::WriteLeakReport(&tree.middle, 5, false, true, log);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ReadAll(log), semicolons);
    std::fclose(log);
}

TEST(AllocationRecord, EmptyTreeReportsNothing)
{
    testing::internal::CaptureStderr();
    MemoryAllocator::Instance().ReportLeaks(1, true, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(AllocationRecord, CountersStartUnsetAndTheSnapshotFillsTheSecond)
{
    MemoryAllocator& allocator = MemoryAllocator::Instance();
    // The value -1 marks a counter that has not been set. Counters 0 to 2 are left to the checks
    // after the snapshot.
    for (int i = 3; i < MemoryAllocator::kCounterCount; ++i)
        EXPECT_EQ(allocator.MemoryCounter(i), -1) << i;
    allocator.SnapshotWorkingSet();
    EXPECT_EQ(allocator.MemoryCounter(0), -1);
    EXPECT_NE(allocator.MemoryCounter(1), -1);
    EXPECT_NE(allocator.MemoryCounter(1), 0);
    EXPECT_EQ(allocator.MemoryCounter(2), -1);
}

// The allocator is destroyed when a process ends; a child that only touches
// it shows what that leaves on standard error.
TEST(AllocationRecord, ExitWritesTheTrackingOffNoticeOnce)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Without this flush the child would inherit buffered output, and its exit would write it a
    // second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[1]);
        void* block = MemoryAllocator::Instance().Allocate(8, __FILE__, __LINE__, false);
        MemoryAllocator::Instance().Free(block, false);
        // A normal exit runs the destructors of static objects, which the notice depends on, and
        // keeps the child from returning into the test runner.
        std::exit(0);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char chunk[256];
    ssize_t n = 0;
    // The read reports the end only when every write end is closed, which is why the parent closed
    // its own first. Draining the pipe before waitpid also keeps the child from blocking on a full
    // one.
    while ((n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string notice = MemoryAllocator::kTrackingOffNotice;
    EXPECT_EQ(notice.size(), 97u);
    // Exact equality with one notice and one newline rules out a repeat and any other output on
    // standard error.
    EXPECT_EQ(text, notice + "\n");
}

} // namespace
