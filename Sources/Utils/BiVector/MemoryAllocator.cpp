#include "Sources/Utils/BiVector/MemoryAllocator.h"

#include "Sources/Utils/BiVector/AllocationLeakReport.h"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace {
constexpr std::size_t kAlignment = 16;
}

MemoryAllocator& MemoryAllocator::Instance()
{
    static MemoryAllocator instance;
    return instance;
}

MemoryAllocator::MemoryAllocator()
    : m_root(AllocationNode::Nil())
{
}

MemoryAllocator::~MemoryAllocator()
{
    std::fputs(kTrackingOffNotice, stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    if (m_logFile) {
        std::fputs(kTrackingOffNotice, m_logFile);
        std::fputs("\n", m_logFile);
        std::fflush(m_logFile);
        std::fclose(m_logFile);
        m_logFile = nullptr;
    }
}

void* MemoryAllocator::Allocate(int32_t size, const char* /*sourceFile*/, int32_t /*line*/, bool aligned)
{
    // The labels only matter to a tracking build, which this one is not.
    return AllocateUnlabelled(size, aligned);
}

void* MemoryAllocator::AllocateUnlabelled(int32_t size, bool aligned)
{
    if (size < 0)
        return nullptr;
    // A zero-byte request still gets a distinct block, as with the C heap.
    const std::size_t bytes = size == 0 ? 1 : static_cast<std::size_t>(size);
    if (!aligned)
        return std::malloc(bytes);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    return std::aligned_alloc(kAlignment, rounded);
}

void MemoryAllocator::Free(void* block, bool /*aligned*/)
{
    // Both kinds of block go back through free on this platform.
    std::free(block);
}

void MemoryAllocator::ReportLeaks(int firstNumber, bool toDebugger, bool semicolonForm) const
{
    WriteLeakReport(m_root, firstNumber, toDebugger, semicolonForm, m_logFile);
}

void MemoryAllocator::WriteLeakReport(const AllocationNode* root, int firstNumber, bool toDebugger,
                                      bool semicolonForm, std::FILE* logFile)
{
    allocation_report::WriteLines(root, AllocationNode::Nil(), firstNumber, semicolonForm,
                                  [toDebugger, logFile](const std::string& line) {
                                      if (toDebugger) {
                                          std::fputs(line.c_str(), stderr);
                                          std::fputs("\n", stderr);
                                      }
                                      if (logFile) {
                                          std::fputs(line.c_str(), logFile);
                                          std::fputs("\n", logFile);
                                          std::fflush(logFile);
                                      }
                                  });
}

void MemoryAllocator::SnapshotWorkingSet()
{
    // statm's second field is the resident set in pages.
    long long pages = 0;
    long long residentPages = 0;
    std::ifstream statm("/proc/self/statm");
    int64_t bytes = 0;
    if (statm >> pages >> residentPages)
        bytes = residentPages * static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
    m_counters[0] = -1;
    m_counters[1] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(bytes) & 0xFFFFFFFFu));
    m_counters[2] = -1;
}

int32_t MemoryAllocator::MemoryCounter(int index) const
{
    return index >= 0 && index < kCounterCount ? m_counters[index] : 0;
}
