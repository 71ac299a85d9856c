#include "Sources/Utils/vstreams/MemoryStreams.h"

#include <algorithm>
#include <cstring>

namespace vstreams {

VectorStreamImp::VectorStreamImp(std::vector<char>* vector)
    : m_vector(vector)
{
}

bool VectorStreamImp::Open()
{
    if (!m_vector)
        return false;
    m_position = 0;
    m_open = true;
    return true;
}

bool VectorStreamImp::IsOpen()
{
    return m_open;
}

void VectorStreamImp::Close()
{
    m_position = -1;
    m_open = false;
}

int64_t VectorStreamImp::Write(const char* data, int64_t count)
{
    if (!data || count <= 0 || !m_open)
        return -1;
    const size_t end = static_cast<size_t>(m_position) + static_cast<size_t>(count);
    if (m_vector->size() < end)
        m_vector->resize(end, 0);
    std::memcpy(m_vector->data() + m_position, data, static_cast<size_t>(count));
    m_position += count;
    return count;
}

int64_t VectorStreamImp::Read(char* data, int64_t count)
{
    if (!m_open || count < 0 || (!data && count > 0))
        return -1;
    const int64_t left = static_cast<int64_t>(m_vector->size()) - m_position;
    const int64_t n = std::min(count, left);
    if (n <= 0)
        return 0;
    std::memcpy(data, m_vector->data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

int64_t VectorStreamImp::Position()
{
    return m_open ? m_position : -1;
}

int64_t VectorStreamImp::Seek(int64_t position)
{
    if (!m_open || position < 0)
        return -1;
    m_position = std::min<int64_t>(position, static_cast<int64_t>(m_vector->size()));
    return m_position;
}

int64_t VectorStreamImp::Size()
{
    return m_open ? static_cast<int64_t>(m_vector->size()) : -1;
}

namespace vstd {

StdMemoryStreamImp::StdMemoryStreamImp()
    : m_inner(std::make_shared<VectorStreamImp>(&m_bytes))
{
}

bool StdMemoryStreamImp::Open() { return m_inner->Open(); }
bool StdMemoryStreamImp::IsOpen() { return m_inner->IsOpen(); }
void StdMemoryStreamImp::Close() { m_inner->Close(); }
int64_t StdMemoryStreamImp::Write(const char* data, int64_t count) { return m_inner->Write(data, count); }
int64_t StdMemoryStreamImp::Read(char* data, int64_t count) { return m_inner->Read(data, count); }
int64_t StdMemoryStreamImp::Position() { return m_inner->Position(); }
int64_t StdMemoryStreamImp::Seek(int64_t position) { return m_inner->Seek(position); }
int64_t StdMemoryStreamImp::Size() { return m_inner->Size(); }

} // namespace vstd

SubStreamImp::SubStreamImp(std::shared_ptr<IStream> parent, int64_t offset, int64_t length)
    : m_parent(std::move(parent))
    , m_offset(offset)
    , m_length(length)
{
}

bool SubStreamImp::Open()
{
    if (!m_parent || m_offset < 0 || m_length <= 0)
        return false;
    if (!m_parent->IsOpen() && !m_parent->Open())
        return false;
    const int64_t parentSize = m_parent->Size();
    if (parentSize < 0 || m_offset > parentSize || m_length > parentSize - m_offset)
        return false;
    m_position = 0;
    m_open = true;
    if (SeekParent(0) != 0) {
        m_position = -1;
        m_open = false;
        return false;
    }
    return true;
}

bool SubStreamImp::IsOpen()
{
    return m_open && m_parent->IsOpen();
}

void SubStreamImp::Close()
{
    m_position = -1;
    m_open = false;
}

int64_t SubStreamImp::SeekParent(int64_t position)
{
    const int64_t remembered = m_parent->Position();
    const int64_t reached = m_parent->Seek(m_offset + position);
    const int64_t inside = reached - m_offset;
    if (reached < 0 || inside < 0 || inside > m_length) {
        if (remembered >= 0)
            m_parent->Seek(remembered);
        return -1;
    }
    m_position = inside;
    return inside;
}

bool SubStreamImp::PlaceParent()
{
    if (m_parent->Position() == m_offset + m_position)
        return true;
    return SeekParent(m_position) >= 0;
}

int64_t SubStreamImp::Write(const char* data, int64_t count)
{
    if (!data || count <= 0 || !m_open)
        return -1;
    if (!PlaceParent())
        return -1;
    const int64_t room = m_length - m_position;
    if (room <= 0)
        return 0;
    const int64_t result = m_parent->Write(data, std::min(count, room));
    if (result >= 0)
        m_position += result;
    return result;
}

int64_t SubStreamImp::Read(char* data, int64_t count)
{
    if (!data || count <= 0 || !m_open)
        return -1;
    if (!PlaceParent())
        return -1;
    const int64_t room = m_length - m_position;
    if (room <= 0)
        return 0;
    const int64_t result = m_parent->Read(data, std::min(count, room));
    if (result >= 0)
        m_position += result;
    return result;
}

int64_t SubStreamImp::Position()
{
    return m_open ? m_position : -1;
}

int64_t SubStreamImp::Seek(int64_t position)
{
    if (!m_open || position < 0 || position > m_length)
        return -1;
    return SeekParent(position);
}

int64_t SubStreamImp::Size()
{
    return m_open ? m_length : -1;
}

std::shared_ptr<IStream> MakeVectorStream(std::vector<char>* vector)
{
    if (!vector)
        return {};
    auto stream = std::make_shared<VectorStreamImp>(vector);
    stream->Open();
    return stream;
}

std::shared_ptr<IStream> OpenStdMemoryStream()
{
    auto stream = std::make_shared<vstd::StdMemoryStreamImp>();
    if (!stream->Open())
        return {};
    return stream;
}

std::shared_ptr<IStream> MakeSubStream(std::shared_ptr<IStream> parent, int64_t offset, int64_t length)
{
    if (!parent || offset < 0 || length <= 0)
        return {};
    auto stream = std::make_shared<SubStreamImp>(std::move(parent), offset, length);
    if (!stream->Open())
        return {};
    return stream;
}

} // namespace vstreams
