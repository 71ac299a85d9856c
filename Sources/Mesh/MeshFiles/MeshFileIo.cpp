#include "Sources/Mesh/MeshFiles/MeshFileIo.h"

#include "Sources/Mesh/MeshFiles/ParallelTasks.h"
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace vmesh {

namespace {

constexpr size_t kFlushThreshold = 1 << 20;

} // namespace

OutputFile::OutputFile(const QString& path, const char* mode)
{
    if (!path.isEmpty())
        m_file = std::fopen(QFile::encodeName(path).constData(), mode);
    m_buffer.reserve(kFlushThreshold + 4096);
}

OutputFile::~OutputFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

void OutputFile::AppendBytes(const void* bytes, size_t count)
{
    m_buffer.append(static_cast<const char*>(bytes), count);
}

void OutputFile::FlushIfLarge()
{
    if (m_buffer.size() >= kFlushThreshold)
        Flush();
}

void OutputFile::WriteBlock(const char* bytes, size_t count)
{
    if (!Flush() || count == 0)
        return;
    if (std::fwrite(bytes, 1, count, m_file) != count)
        m_failed = true;
}

bool OutputFile::Flush()
{
    if (m_file == nullptr)
        return false;
    if (!m_buffer.empty() && !m_failed) {
        if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
            m_failed = true;
    }
    m_buffer.clear();
    return !m_failed;
}

bool OutputFile::Close()
{
    if (m_file == nullptr)
        return false;
    Flush();
    if (std::fflush(m_file) != 0 || std::ferror(m_file) != 0)
        m_failed = true;
    if (std::fclose(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

char* BlockBuffer::Reserve(size_t bytes)
{
    if (bytes > m_capacity || !m_bytes) {
        // Left uninitialised: the formatter writes what is handed on.
        m_bytes.reset(new char[std::max<size_t>(bytes, 1)]);
        m_capacity = bytes;
    }
    return m_bytes.get();
}

void WriteBlocksInOrder(OutputFile& file, size_t count, size_t blockSize,
                        const std::function<size_t(BlockBuffer& buffer, size_t begin, size_t end)>& format)
{
    blockSize = std::max<size_t>(1, blockSize);
    const size_t blocks = (count + blockSize - 1) / blockSize;
    if (blocks == 0)
        return;
    // Workers format blocks into a ring of texts while this thread writes the
    // finished ones in order; a slot is reused once its block is written.
    // While the next block to write is not done, this thread formats one
    // itself, so the file is written when no worker of the pool is free.
    const unsigned workers = WorkerCount(0, blocks);
    const size_t slotCount = std::min<size_t>(blocks, size_t(workers) + 4);
    std::vector<BlockBuffer> texts(slotCount);
    std::vector<size_t> lengths(slotCount, 0);
    std::vector<char> done(blocks, 0);
    std::mutex mutex;
    std::condition_variable changed;
    size_t written = 0; // blocks handed to the file
    size_t next = 0;    // next block to format
    // Formats the next block that has a free slot; false when there is none (lock held).
    const auto formatOne = [&](std::unique_lock<std::mutex>& lock) {
        if (next >= blocks || next >= written + slotCount)
            return false;
        const size_t block = next++;
        lock.unlock();
        const size_t slot = block % slotCount;
        const size_t begin = block * blockSize;
        lengths[slot] = format(texts[slot], begin, std::min(count, begin + blockSize));
        lock.lock();
        done[block] = 1;
        changed.notify_all();
        return true;
    };
    const auto formatting = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return next >= blocks || next < written + slotCount; });
            if (next >= blocks)
                return;
            formatOne(lock);
        }
    };
    const auto writing = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (written < blocks) {
            if (!done[written]) {
                if (!formatOne(lock))
                    changed.wait(lock, [&] { return done[written] != 0; });
                continue;
            }
            lock.unlock();
            file.WriteBlock(texts[written % slotCount].Data(), lengths[written % slotCount]);
            lock.lock();
            ++written;
            changed.notify_all();
        }
    };
    // Task 0 writes; a formatting task that finds every block taken ends.
    vexathread::MeshWorkers().ParallelFor(size_t(workers) + 1, 1, [&](size_t task, size_t) {
        if (task == 0) {
            writing();
            return;
        }
        formatting();
    });
}

bool ReadFileAt(int fd, size_t offset, char* out, size_t count)
{
    while (count > 0) {
        const ssize_t got = ::pread(fd, out, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        offset += static_cast<size_t>(got);
        count -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace vmesh
