/*
 * Reads strokes, a curve or levels from a Qt data stream and writes them as compact JSON text.
 * Each reader checks the device, bounds its counts by the bytes left, fills a local value and
 * moves or copies it to the caller only after the stream status is good. A failed read therefore
 * leaves the caller's value alone, but the bytes already taken from the device stay consumed.
 */
#include "imageprocessing/VexaImgProc/legacy/LegacyAdjustments.h"

#include <QDataStream>
#include <QIODevice>

#include <nlohmann/json.hpp>

namespace VexaImgProc {

namespace {

constexpr int64_t kPointBytes = 16;       // two doubles
// 4 + 3 * 8 + 8 = 36 bytes, the size of a stroke without points and so the least that each counted
// stroke takes.
constexpr int64_t kStrokeHeadBytes = 36;  // colour, three doubles, point count
constexpr int64_t kLevelsChannelBytes = 24;

bool IsReadable(QIODevice* device)
{
    return device && device->isOpen() && device->isReadable();
}

// A count read from the stream that the remaining bytes can hold.
bool ReadCount(QDataStream& stream, QIODevice* device, int64_t recordBytes, int64_t& count)
{
    qint64 value = -1;
    stream >> value;
    if (stream.status() != QDataStream::Ok || value < 0)
        return false;
    // Dividing the bytes left avoids the overflow that multiplying a huge count could cause. With
    // 100 bytes left and 36 per record, 100 / 36 = 2, so a count of 3 is refused.
    if (value > device->bytesAvailable() / recordBytes)
        return false;
    count = value;
    return true;
}

// Takes 8 bytes. On a failed stream the value is 0, so callers have to check the status before
// they use what they read.
double ReadDouble(QDataStream& stream)
{
    double value = 0.0; // the stream's default precision writes floats as doubles
    stream >> value;
    return value;
}

} // namespace

bool ReadLegacyBrushStrokes(QIODevice* device, std::vector<LegacyBrushStroke>& strokes)
{
    if (!IsReadable(device))
        return false;
    QDataStream stream(device);
    int64_t count = 0;
    // A count of zero is valid and ends in an empty list and true.
    if (!ReadCount(stream, device, kStrokeHeadBytes, count))
        return false;
    std::vector<LegacyBrushStroke> read;
    read.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        LegacyBrushStroke stroke;
        qint32 color = 0;
        stream >> color;
        stroke.color = static_cast<uint32_t>(color);
        stroke.brushRadius = static_cast<float>(ReadDouble(stream));
        // The two extra values have to be read even where they are not used, because the point
        // count follows them.
        stroke.extra1 = static_cast<float>(ReadDouble(stream));
        stroke.extra2 = static_cast<float>(ReadDouble(stream));
        int64_t points = 0;
        // The point count is checked against the bytes left at this moment, before resize
        // allocates for it.
        if (stream.status() != QDataStream::Ok || !ReadCount(stream, device, kPointBytes, points))
            return false;
        stroke.points.resize(static_cast<size_t>(points));
        for (auto& point : stroke.points) {
            point.x = ReadDouble(stream);
            point.y = ReadDouble(stream);
        }
        // A QDataStream keeps its first error, so one check after the loop covers all the points.
        if (stream.status() != QDataStream::Ok)
            return false;
        read.push_back(std::move(stroke));
    }
    strokes = std::move(read);
    return true;
}

bool ReadLegacyCurve(QIODevice* device, std::vector<vfilter::CurvePoint>& points)
{
    if (!IsReadable(device))
        return false;
    QDataStream stream(device);
    int64_t count = 0;
    if (!ReadCount(stream, device, kPointBytes, count))
        return false;
    std::vector<vfilter::CurvePoint> read(static_cast<size_t>(count));
    for (auto& point : read) {
        point.x = static_cast<float>(ReadDouble(stream));
        point.y = static_cast<float>(ReadDouble(stream));
    }
    // One check is enough for the whole loop, since an error stays set.
    if (stream.status() != QDataStream::Ok)
        return false;
    points = std::move(read);
    return true;
}

bool ReadLegacyLevels(QIODevice* device, LegacyLevels& levels)
{
    // Four channels of 8 + 4 * 4 = 24 bytes make 96; with less than that nothing is read from the
    // device.
    if (!IsReadable(device) || device->bytesAvailable() < 4 * kLevelsChannelBytes)
        return false;
    QDataStream stream(device);
    LegacyLevels read;
    for (auto& channel : read) {
        channel.gamma = static_cast<float>(ReadDouble(stream));
        // The stream order is input black, input white, output black, output white.
        qint32 values[4] = {};
        for (auto& value : values)
            stream >> value;
        channel.inputBlack = values[0];
        channel.inputWhite = values[1];
        channel.outputBlack = values[2];
        channel.outputWhite = values[3];
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    levels = read;
    return true;
}

std::string BrushStrokesToJson(const std::vector<LegacyBrushStroke>& strokes)
{
    nlohmann::json array = nlohmann::json::array();
    for (const auto& stroke : strokes) {
        nlohmann::json points = nlohmann::json::array();
        for (const auto& point : stroke.points)
            points.push_back({point.x, point.y});
        // The packed colour has alpha in the top byte, while the JSON array puts it last:
        // 0x80FF4000 becomes [255,64,0,128].
        const uint32_t c = stroke.color;
        array.push_back({{"color", {(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF}},
                         {"brushRadius", stroke.brushRadius},
                         {"points", std::move(points)}});
    }
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CurveToJson(const std::vector<vfilter::CurvePoint>& points)
{
    nlohmann::json array = nlohmann::json::array();
    // The floats are widened to double, so 0.1f is written as 0.10000000149011612.
    for (const auto& point : points)
        array.push_back({point.x, point.y});
    return array.dump();
}

std::string LevelsChannelToJson(const LegacyLevels& levels, int channel)
{
    // The range check comes before the cast to size_t, where a negative index would turn into a
    // huge one.
    if (channel < 0 || channel >= static_cast<int>(levels.size()))
        return {};
    const LevelsChannel& c = levels[static_cast<size_t>(channel)];
    const nlohmann::json json = {{"gamma", c.gamma},
                                 {"input", {{"black", c.inputBlack}, {"white", c.inputWhite}}},
                                 {"output", {{"black", c.outputBlack}, {"white", c.outputWhite}}}};
    return json.dump();
}

} // namespace VexaImgProc
