#include "Sources/Utils/vstreams/MagicSymbols.h"

#include <algorithm>

namespace vstreams {

MagicSymbolsImp::MagicSymbolsImp(std::string magic)
    : m_magic(std::move(magic))
{
}

bool MagicSymbolsImp::WriteTo(std::shared_ptr<IStream> stream)
{
    if (!stream)
        return false;
    // A magic cut short (a full disk) marks no file of ours.
    const auto size = static_cast<int64_t>(m_magic.size());
    return stream->Write(m_magic.data(), size) == size;
}

bool MagicSymbolsImp::ReadFrom(std::shared_ptr<IStream> stream)
{
    m_lastRead.assign(m_magic.size(), 0);
    if (!stream)
        return false;
    const auto size = static_cast<int64_t>(m_lastRead.size());
    const int64_t read = stream->Read(m_lastRead.data(), size);
    if (read == size)
        return true;
    // What a short file holds is no magic, whatever the zero fill would match.
    m_lastRead.resize(static_cast<size_t>(std::max<int64_t>(read, 0)));
    return false;
}

bool MagicSymbolsImp::Matches()
{
    return m_lastRead.size() == m_magic.size()
        && std::equal(m_magic.begin(), m_magic.end(), m_lastRead.begin());
}

std::shared_ptr<IMagicSymbols> MakeMagicSymbols(std::string magic)
{
    return std::make_shared<MagicSymbolsImp>(std::move(magic));
}

} // namespace vstreams
