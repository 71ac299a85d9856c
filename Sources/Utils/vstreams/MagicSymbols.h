#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <vector>

namespace vstreams {

// A file kind's leading signature. Owners write it first when saving; when
// opening they call ReadFrom and then Matches and refuse the file unless
// both answer true.
class IMagicSymbols : public IStreamable
{
public:
    virtual bool Matches() = 0;
};

class MagicSymbolsImp : public IMagicSymbols
{
public:
    explicit MagicSymbolsImp(std::string magic);

    bool WriteTo(std::shared_ptr<IStream> stream) override;
    bool ReadFrom(std::shared_ptr<IStream> stream) override;
    bool Matches() override;

private:
    std::string m_magic;
    std::vector<char> m_lastRead;
};

std::shared_ptr<IMagicSymbols> MakeMagicSymbols(std::string magic);

} // namespace vstreams
