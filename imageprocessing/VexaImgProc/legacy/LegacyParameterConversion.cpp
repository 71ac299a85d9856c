/*
 * Reads curve points and levels from a Qt data stream, turns them into JSON text, and copies a
 * device into a stream with progress reports. The two readers fill a local value and hand it over
 * only when the stream is still good at the end. The copy runs in the shared loop; the code here
 * only translates its reports and its result code.
 */
#include "imageprocessing/VexaImgProc/legacy/LegacyParameterConversion.h"

#include "imageprocessing/VexaImgProc/engine/DefinedNumbers.h"
#include "Sources/Utils/vstreams/ChunkedCopy.h"

#include <QDataStream>
#include <QIODevice>

#include <nlohmann/json.hpp>

namespace VexaImgProc {

namespace {

using numbers::ToFloat;

constexpr qint64 kPointBytes = 16;          // two doubles
constexpr qint64 kLevelsChannelBytes = 24;  // a double and four qint32

bool IsOpen(const QIODevice* device)
{
    return device != nullptr && device->isOpen();
}

// Takes 8 bytes from the stream for each float, the size that the byte constants above count on.
float ReadFloat(QDataStream& stream)
{
    double value = 0.0; // the stream's default precision stores floats as doubles
    stream >> value;
    return ToFloat(value);
}

} // namespace

bool ReadCurvePoints(QIODevice* device, std::vector<vfilter::CurvePoint>& points)
{
    if (!IsOpen(device))
        return false;
    QDataStream stream(device);
    qint64 count = -1;
    stream >> count;
    // The status is tested first, then the sign, then the size. With 40 bytes left, 40 / 16 = 2
    // points fit and a count of 3 is refused before anything is allocated.
    if (stream.status() != QDataStream::Ok || count < 0 || count > device->bytesAvailable() / kPointBytes)
        return false;
    std::vector<vfilter::CurvePoint> read(static_cast<size_t>(count));
    for (auto& point : read) {
        point.x = ReadFloat(stream);
        point.y = ReadFloat(stream);
    }
    // Errors stay set in the stream, so this one check covers every point read above.
    if (stream.status() != QDataStream::Ok)
        return false;
    points = std::move(read);
    return true;
}

bool ReadLevelsChannels(QIODevice* device, LevelsRecord& levels)
{
    // The record has a fixed size and no count: 4 * 24 = 96 bytes must be available before reading
    // starts.
    if (!IsOpen(device) || device->bytesAvailable() < 4 * kLevelsChannelBytes)
        return false;
    QDataStream stream(device);
    LevelsRecord read;
    for (LevelsChannel& channel : read) {
        channel.gamma = ReadFloat(stream);
        qint32 inBlack = 0, inWhite = 0, outBlack = 0, outWhite = 0;
        // Both input values come before both output values; another order would still read without
        // an error but mix them up.
        stream >> inBlack >> inWhite >> outBlack >> outWhite;
        channel.inBlack = inBlack;
        channel.inWhite = inWhite;
        channel.outBlack = outBlack;
        channel.outWhite = outWhite;
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    levels = read;
    return true;
}

std::string CurvePointsToJson(const std::vector<vfilter::CurvePoint>& points)
{
    nlohmann::json array = nlohmann::json::array();
    for (const auto& point : points)
        array.push_back({static_cast<double>(point.x), static_cast<double>(point.y)});
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LevelsChannelToJson(const LevelsRecord& levels, int channel)
{
    // Channels 0 to 2 select their own entry and any other number the fourth: 1 gives entry 1,
    // while 3, 7 and -1 all give entry 3. The index thus stays in range and the text is not empty.
    const LevelsChannel& c = levels[channel >= 0 && channel <= 2 ? static_cast<size_t>(channel) : 3];
    const nlohmann::json json = {{"gamma", static_cast<double>(c.gamma)},
                                 {"input", {{"black", c.inBlack}, {"white", c.inWhite}}},
                                 {"output", {{"black", c.outBlack}, {"white", c.outWhite}}}};
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool CopyDeviceToStream(QIODevice* source, const std::shared_ptr<vstreams::IStream>& stream, int64_t count,
                        CopyProgressCallback progress)
{
    // The shared copy loop reports once before the first chunk (after opening
    // both ends) and once after each chunk; only the latter are passed on, as
    // the bytes done over the total. A positioned source gives the exact
    // count; a sequential one the loop's fraction.
    bool started = false;
    qint64 start = 0;
    const vstreams::CopyProgress report = [&](float fraction, const char*) {
        if (!started) {
            started = true;
            // The position is taken at the first report, when the source is open, so a source that
            // starts part-way is measured from there.
            start = source->pos();
            return;
        }
        if (!progress)
            return;
        // With start 100, position 350 and count 1000, done is 250 and the callback gets 0.25. A
        // sequential device has no usable position, so its fraction is scaled by count here and
        // divided again below.
        const double done = source->isSequential() ? static_cast<double>(fraction) * static_cast<double>(count)
                                                   : static_cast<double>(source->pos() - start);
        progress(done / static_cast<double>(count));
    };
    QString error;
    // The error text is not passed on; callers learn only whether the result was 0.
    const int result = vstreams::CopyDeviceToStream(error, source, stream, count, "", report);
    // The report lambda refers to progress by reference, so it is cleared only after the copy has
    // returned.
    progress = nullptr;
    return result == 0;
}

} // namespace VexaImgProc
