/*
 * Serves colour tables from a folder that acts as a disk cache. Both getters go through Get and
 * differ only in the direction flag, which selects the file name and the conversion. No table is
 * kept in memory between calls, so each request reads or generates its own.
 */
#include "imageprocessing/lut/LUTFactory.h"

#include <QDir>
#include <QString>

namespace vexaprocess {

LUTFactoryImp::LUTFactoryImp(std::string folder) : m_folder(std::move(folder)) {}

LUTHandle LUTFactoryImp::GetLUT(const revidovuz::LUTGenerationParams& params, LUTProgress progress)
{
    return Get(params, false, std::move(progress));
}

LUTHandle LUTFactoryImp::GetExportLUT(const revidovuz::LUTGenerationParams& params, LUTProgress progress)
{
    return Get(params, true, std::move(progress));
}

LUTHandle LUTFactoryImp::Get(const revidovuz::LUTGenerationParams& params, bool forExport, LUTProgress progress)
{
    // The factory's folder replaces the caller's for the file name only; generation below gets the
    // caller's parameters.
    revidovuz::LUTGenerationParams located = params;
    located.folder = m_folder;
    const std::string path = LUTFileName(located, forExport);
    std::vector<uint8_t> table = ReadLUTFile(path);
    // An empty table stands for a missing, short or wrongly sized file alike. Progress is reported
    // only on this path, not when the file is read.
    if (table.empty()) {
        table = GenerateLUT(params, forExport, progress);
        // A failed write only means the next request generates it again.
        WriteLUTFile(path, table);
    }
    LUTHandle handle;
    // Copies of the handle share this one table of 50,331,648 bytes.
    handle.lut = std::make_shared<LUTWrap>(LUTWrap{std::move(table)});
    handle.primaries = params.primaries;
    handle.transfer = params.transfer;
    handle.matrix = params.matrix;
    handle.range = params.range;
    handle.curveMode = params.curveMode;
    handle.forExport = forExport;
    return handle;
}

std::unique_ptr<LUTFactoryImp> CreateLUTFactory(const std::string& folder)
{
    QDir().mkpath(QString::fromStdString(folder));
    return std::make_unique<LUTFactoryImp>(folder);
}

} // namespace vexaprocess
