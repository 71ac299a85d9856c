#pragma once

#include "imageprocessing/lut/LUTFile.h"

#include <memory>

namespace vexaprocess {

// One table of every 24-bit colour; read only.
struct LUTWrap
{
    std::vector<uint8_t> data;
};

struct LUTHandle
{
    std::shared_ptr<LUTWrap> lut;
    int primaries = 0;
    int transfer = 0;
    int matrix = 2;
    int range = 0;
    int curveMode = 0;
    bool forExport = false;
};

// Hands out tables, reading their files or generating and writing them.
// Deleted through its implementation, which has no virtual destructor here.
class LUTFactory
{
public:
    // The decoding table (video to display).
    virtual LUTHandle GetLUT(const revidovuz::LUTGenerationParams& params, LUTProgress progress) = 0;
    // The export table (display to video).
    virtual LUTHandle GetExportLUT(const revidovuz::LUTGenerationParams& params, LUTProgress progress) = 0;

protected:
    ~LUTFactory() = default;
};

class LUTFactoryImp final : public LUTFactory
{
public:
    explicit LUTFactoryImp(std::string folder);
    LUTHandle GetLUT(const revidovuz::LUTGenerationParams& params, LUTProgress progress) override;
    LUTHandle GetExportLUT(const revidovuz::LUTGenerationParams& params, LUTProgress progress) override;

private:
    LUTHandle Get(const revidovuz::LUTGenerationParams& params, bool forExport, LUTProgress progress);

    std::string m_folder;
};

// Creates the folder (parents too) and a factory over it.
std::unique_ptr<LUTFactoryImp> CreateLUTFactory(const std::string& folder);

} // namespace vexaprocess
