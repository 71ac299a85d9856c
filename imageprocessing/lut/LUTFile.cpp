/*
 * Names, reads, writes and generates the colour tables. The reader and the writer must agree on
 * the eight-byte length header, and the loop nesting in GenerateLUT fixes the entry order by which
 * consumers index the table.
 */
#include "imageprocessing/lut/LUTFile.h"

#include "Sources/Utils/SaveFile/SafeCommit.h"
#include "video/colormath/VideoColorMath.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace vexaprocess {

// For example, folder "luts" with range 1, primaries 9, transfer 16 and matrix 9 gives
// "luts/export_1-9-16-9.lut" for export.
std::string LUTFileName(const revidovuz::LUTGenerationParams& params, bool forExport)
{
    return params.folder + (forExport ? "/export_" : "/") + std::to_string(params.range) + "-"
        + std::to_string(params.primaries) + "-" + std::to_string(params.transfer) + "-"
        + std::to_string(params.matrix) + ".lut";
}

std::vector<uint8_t> ReadLUTFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    uint8_t header[8] = {};
    if (file.read(reinterpret_cast<char*>(header), 8) != 8)
        return {};
    // Assembled from the last byte down, so the result does not depend on the machine's byte
    // order. The full size, 0x03000000, is stored as 00 00 00 03 00 00 00 00.
    uint64_t length = 0;
    for (int i = 7; i >= 0; --i)
        length = (length << 8) | header[i];
    // Consumers index the table by colour: only the full size will do.
    if (length != kLUTBytes)
        return {};
    std::vector<uint8_t> table(kLUTBytes);
    // A truncated table is rejected whole; bytes after the table are not looked at.
    if (file.read(reinterpret_cast<char*>(table.data()), qint64(table.size())) != qint64(table.size()))
        return {};
    return table;
}

bool WriteLUTFile(const std::string& path, const std::vector<uint8_t>& table)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    uint8_t header[8];
    uint64_t length = table.size();
    // The loop shifts length down to 0, which is why the writes below take the size from the table
    // again.
    for (int i = 0; i < 8; ++i, length >>= 8)
        header[i] = uint8_t(length & 0xffu);
    // Leaving without a commit makes QSaveFile discard its temporary file, so an existing table at
    // this path stays as it was.
    if (file.write(reinterpret_cast<const char*>(header), 8) != 8
        || file.write(reinterpret_cast<const char*>(table.data()), qint64(table.size())) != qint64(table.size()))
        return false;
    return SafeCommit(file);
}

std::vector<uint8_t> GenerateLUT(const revidovuz::LUTGenerationParams& params, bool forExport,
                                 const LUTProgress& progress)
{
    const vvideo::ColorDescription description{params.primaries, params.transfer, params.matrix, params.range,
                                               params.curveMode};
    std::vector<uint8_t> table;
    table.reserve(kLUTBytes);
    // b2 is outermost and b0 innermost, so plain appending yields the documented order: entry (1,
    // 2, 0) starts at 3 x (1 + 512) = 1539.
    for (int b2 = 0; b2 < 256; ++b2) {
        for (int b1 = 0; b1 < 256; ++b1) {
            for (int b0 = 0; b0 < 256; ++b0) {
                // The same three bytes are read as RGB for an export table and as YCbCr for a
                // decoding one.
                const std::array<uint8_t, 3> pixel{{uint8_t(b0), uint8_t(b1), uint8_t(b2)}};
                const std::array<uint8_t, 3> out = forExport ? vvideo::RgbToYCbCr(pixel, description)
                                                             : vvideo::YCbCrToRgb(pixel, description);
                table.insert(table.end(), out.begin(), out.end());
            }
        }
        // Calling an empty std::function would throw, so callers may pass none. Otherwise there
        // are 256 calls, from 0.0 up to exactly 1.0.
        if (progress)
            progress(b2 / 255.0);
    }
    return table;
}

} // namespace vexaprocess
