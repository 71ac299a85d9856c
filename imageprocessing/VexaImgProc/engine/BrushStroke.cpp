/*
 * Converts lists of brush strokes to and from JSON text and a binary Qt stream, and compares two
 * lists. Both readers build a separate list and hand it over only when all of it was valid, so a
 * failure leaves the caller's strokes unchanged. The binary form carries two spare values that the
 * JSON form omits.
 */
#include "imageprocessing/VexaImgProc/engine/BrushStroke.h"

#include "imageprocessing/VexaImgProc/engine/DefinedNumbers.h"

#include <QDataStream>
#include <QIODevice>

#include <nlohmann/json.hpp>

#include <cmath>

namespace VexaImgProc {

namespace {

using numbers::ToFloat;

using Json = nlohmann::json;

// 4 + 3 * 8 + 8 = 36, the least a stroke can take in the stream. `ReadBrushStrokes` uses it to
// bound the stroke count, so it must follow any change to the written layout.
constexpr qint64 kStrokeHeadBytes = 36; // colour, three 8-byte floats, point count
constexpr qint64 kPointBytes = 16;      // two doubles

// Both readers pass coordinates through here, so a point gets the same rounding whether it came
// from JSON or from the binary stream.
double ThroughFloat(double value)
{
    return static_cast<double>(ToFloat(value));
}

// A number, true and false counting as 1 and 0; false for any other type.
bool NumberOf(const Json& value, double& number)
{
    if (value.is_boolean())
        number = value.get<bool>() ? 1.0 : 0.0;
    else if (value.is_number())
        number = value.get<double>();
    else
        return false;
    return true;
}

// A colour component as the JSON library turns numbers into bytes (integers
// wrap modulo 256, fractions are cut), kept defined for huge values.
bool ByteOf(const Json& value, uint8_t& byte)
{
    // Tested first because the library counts unsigned numbers as integers too. Examples for this
    // function: 300 gives 44, -1 gives 255, 2.9 gives 2.
    if (value.is_number_unsigned()) {
        byte = static_cast<uint8_t>(value.get<uint64_t>());
        return true;
    }
    if (value.is_number_integer()) {
        byte = static_cast<uint8_t>(value.get<int64_t>());
        return true;
    }
    double number = 0.0;
    if (!NumberOf(value, number))
        return false;
    // The limit lies just under 2^63, about 9.22e18, beyond which the conversion to int64_t would
    // be undefined. Larger or non-finite values give 0.
    byte = std::isfinite(number) && std::fabs(number) < 9.0e18 ? static_cast<uint8_t>(static_cast<int64_t>(number)) : 0;
    return true;
}

// Needs "color" with at least four components and a numeric "brushRadius"; further components are
// ignored. On false the stroke may be half filled, so the caller must discard it.
bool ReadStroke(const Json& element, BrushStroke& stroke)
{
    if (!element.is_object())
        return false;
    const auto color = element.find("color");
    const auto radius = element.find("brushRadius");
    if (color == element.end() || radius == element.end() || !color->is_array() || color->size() < 4)
        return false;
    uint8_t rgba[4] = {};
    for (size_t i = 0; i < 4; ++i)
        if (!ByteOf((*color)[i], rgba[i]))
            return false;
    // JSON lists red, green, blue, alpha, while the packed value has alpha on top: [255, 128, 0,
    // 64] becomes 0x40FF8000. Widening first keeps the shift by 24 out of a signed int's sign bit.
    stroke.color = (uint32_t(rgba[3]) << 24) | (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
    double value = 0.0;
    if (!NumberOf(*radius, value))
        return false;
    stroke.brushRadius = ToFloat(value);
    const auto points = element.find("points");
    // A missing or null "points" is a valid stroke without points; any other type than an array is
    // an error.
    if (points == element.end() || points->is_null())
        return true;
    if (!points->is_array())
        return false;
    stroke.points.reserve(points->size());
    for (const Json& point : *points) {
        double x = 0.0;
        double y = 0.0;
        if (!point.is_array() || point.size() != 2 || !NumberOf(point[0], x) || !NumberOf(point[1], y))
            return false;
        stroke.points.emplace_back(ThroughFloat(x), ThroughFloat(y));
    }
    return true;
}

bool IsOpen(const QIODevice* device)
{
    return device != nullptr && device->isOpen();
}

// A count the bytes still in the device can hold, each record taking
// `recordBytes`.
bool ReadBoundedCount(QDataStream& stream, const QIODevice* device, qint64 recordBytes, qint64& count)
{
    qint64 value = -1;
    stream >> value;
    // Refusing impossible counts here keeps a damaged stream from causing a huge allocation. With
    // 100 bytes left and 36 per record, 2 is accepted and 3 is not.
    if (stream.status() != QDataStream::Ok || value < 0 || value > device->bytesAvailable() / recordBytes)
        return false;
    count = value;
    return true;
}

} // namespace

std::string BrushStrokes::ToJson() const
{
    // Created as an array explicitly, so that an empty list is written as [] and not as null,
    // which `ParseBrushStrokes` would reject.
    Json array = Json::array();
    for (const BrushStroke& stroke : *this) {
        Json points = Json::array();
        for (const QPointF& point : stroke.points)
            points.push_back(Json::array({point.x(), point.y()}));
        const uint32_t c = stroke.color;
        // Keys are written in sorted order: "brushRadius", "color", "points".
        array.push_back({{"brushRadius", static_cast<double>(stroke.brushRadius)},
                         {"color", {(c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu, (c >> 24) & 0xFFu}},
                         {"points", std::move(points)}});
    }
    return array.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ParseBrushStrokes(const std::string& text, BrushStrokes& strokes)
{
    // With exceptions switched off, malformed text yields a discarded value, which fails the array
    // test below.
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_array())
        return false;
    BrushStrokes read;
    read.reserve(document.size());
    for (const Json& element : document) {
        BrushStroke stroke;
        if (!ReadStroke(element, stroke))
            return false;
        read.push_back(std::move(stroke));
    }
    strokes = std::move(read);
    return true;
}

bool SameStrokes(const BrushStrokes& a, const BrushStrokes& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const BrushStroke& s = a[i];
        const BrushStroke& t = b[i];
        // The radius must match exactly, whereas points use the approximate comparison of QPointF.
        // The spare values are not compared.
        if (s.color != t.color || !(s.brushRadius == t.brushRadius) || s.points.size() != t.points.size())
            return false;
        for (size_t p = 0; p < s.points.size(); ++p)
            if (s.points[p] != t.points[p])
                return false;
    }
    return true;
}

bool WriteBrushStrokes(QIODevice* device, const BrushStrokes& strokes)
{
    if (!IsOpen(device))
        return false;
    QDataStream stream(device);
    stream << static_cast<qint64>(strokes.size());
    for (const BrushStroke& stroke : strokes) {
        // Relies on the stream's default double precision, which gives each floating-point value
        // eight bytes; the reader takes them as doubles and `kStrokeHeadBytes` counts them so.
        stream << static_cast<qint32>(stroke.color) << stroke.brushRadius << stroke.spare1 << stroke.spare2;
        stream << static_cast<qint64>(stroke.points.size());
        for (const QPointF& point : stroke.points)
            stream << point.x() << point.y();
    }
    return true;
}

bool ReadBrushStrokes(QIODevice* device, BrushStrokes& strokes)
{
    if (!IsOpen(device))
        return false;
    QDataStream stream(device);
    qint64 count = 0;
    if (!ReadBoundedCount(stream, device, kStrokeHeadBytes, count))
        return false;
    // An empty list ends here, with `strokes` left as the caller passed it.
    if (count == 0)
        return true;
    BrushStrokes read(static_cast<size_t>(count));
    for (BrushStroke& stroke : read) {
        qint32 color = 0;
        double radius = 0.0, spare1 = 0.0, spare2 = 0.0;
        stream >> color >> radius >> spare1 >> spare2;
        // The colour travels as a signed number; casting back restores the bits, also when an
        // alpha of 128 or more made it negative.
        stroke.color = static_cast<uint32_t>(color);
        stroke.brushRadius = ToFloat(radius);
        stroke.spare1 = ToFloat(spare1);
        stroke.spare2 = ToFloat(spare2);
        qint64 points = 0;
        if (!ReadBoundedCount(stream, device, kPointBytes, points))
            return false;
        stroke.points.resize(static_cast<size_t>(points));
        for (QPointF& point : stroke.points) {
            double x = 0.0, y = 0.0;
            stream >> x >> y;
            point = QPointF(ThroughFloat(x), ThroughFloat(y));
        }
    }
    // A stream error sticks once set, so this one test also catches data that ran out within the
    // last points.
    if (stream.status() != QDataStream::Ok)
        return false;
    strokes = std::move(read);
    return true;
}

} // namespace VexaImgProc
