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
    return stream->Write(m_magic.data(), static_cast<int64_t>(m_magic.size())) > 0;
}

bool MagicSymbolsImp::ReadFrom(std::shared_ptr<IStream> stream)
{
    m_lastRead.assign(m_magic.size(), 0);
    if (!stream)
        return false;
    return stream->Read(m_lastRead.data(), static_cast<int64_t>(m_lastRead.size())) > 0;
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
