#include "Sources/Mesh/MeshFiles/MeshFileIo.h"

#include "Sources/Mesh/MeshFiles/ParallelTasks.h"

#include <QFile>

#include <algorithm>
#include <vector>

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

void OutputFile::WriteBlock(const std::string& text)
{
    if (!Flush() || text.empty())
        return;
    if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size())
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

void WriteBlocksInOrder(OutputFile& file, size_t count, size_t blockSize,
                        const std::function<void(std::string& out, size_t begin, size_t end)>& format)
{
    blockSize = std::max<size_t>(1, blockSize);
    const size_t blocks = (count + blockSize - 1) / blockSize;
    const unsigned workers = WorkerCount(0, blocks);
    std::vector<std::string> texts(std::min<size_t>(blocks, 2 * size_t(workers)));
    for (size_t first = 0; first < blocks; first += texts.size()) {
        const size_t round = std::min(texts.size(), blocks - first);
        RunTasks(round, std::min<unsigned>(workers, static_cast<unsigned>(round)), [&](unsigned, size_t i) {
            const size_t begin = (first + i) * blockSize;
            texts[i].clear();
            format(texts[i], begin, std::min(count, begin + blockSize));
        });
        for (size_t i = 0; i < round; ++i)
            file.WriteBlock(texts[i]);
    }
}

} // namespace vmesh
