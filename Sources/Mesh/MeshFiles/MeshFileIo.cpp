#include "Sources/Mesh/MeshFiles/MeshFileIo.h"

#include <QFile>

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

} // namespace vmesh
