/*
 * Reads the colour, curve, levels, crop, shift and stroke settings of a photo session into one
 * record, then renders that record as JSON text or CBOR. ReadLegacyParameters picks the layout by
 * the chunks present; ReadOldLayout also converts pixel-based values, so both layouts fill the
 * same fields. The readers share the session file's devices and advance them step by step, so
 * their reads must stay in file order. The Build functions need only the record and can run after
 * the file is closed.
 */
#include "formats/vxmlegacy/LegacyParameters.h"

#include "formats/vxmlegacy/PhotoSessionFile.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QImageReader>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vexaformat::legacy {

namespace {

// Sixteen 4-byte floats, exactly the size of LegacyPhotoParameters::colour.
constexpr int64_t kColourBytes = 64;
// Follows the colour block, so the curve starts 64 + 960 = 1024 bytes after the first colour
// value.
constexpr int64_t kSkippedBytes = 960;

using Json = nlohmann::json;

// Gives compact text on one line. Invalid UTF-8 is replaced in the output, where the default
// handler would throw.
std::string Dump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads a rectangle and five 32-bit integers in Qt's big-endian stream format. The record is
// changed only after all of them have arrived, so a short block leaves the transform as it was.
bool ReadNewTransform(QIODevice* device, LegacyPhotoParameters& parameters)
{
    if (!device || !device->isOpen())
        return false;
    QDataStream stream(device);
    QRectF crop;
    qint32 values[5] = {};
    stream >> crop;
    for (auto& value : values)
        stream >> value;
    // A stream keeps its first error, so one check covers all six reads.
    if (stream.status() != QDataStream::Ok)
        return false;
    parameters.crop = crop;
    parameters.mirror = values[0];
    parameters.upsideDown = values[1];
    parameters.rotation = values[2];
    parameters.reserved1 = values[3];
    parameters.reserved2 = values[4];
    return true;
}

// The strokes, colour block, curve, levels and transform follow one another in one chunk with no
// offsets between them. Each reader must stop exactly where the next begins, so the first failure
// ends the whole read.
bool ReadNewLayout(PhotoSessionFile& file, LegacyPhotoParameters& parameters)
{
    QIODevice* device = file.SeekChunkDevice(kNewParametersChunk);
    if (!device || !device->isOpen() || !VexaImgProc::ReadBrushStrokes(device, parameters.strokes))
        return false;
    char colour[kColourBytes];
    if (device->read(colour, kColourBytes) != kColourBytes)
        return false;
    for (size_t i = 0; i < parameters.colour.size(); ++i)
        std::memcpy(&parameters.colour[i], colour + i * 4, 4); // raw little-endian floats
    // The bytes are counted before the seek because some devices, files among them, accept a
    // position past their end.
    if (device->bytesAvailable() < kSkippedBytes || !device->seek(device->pos() + kSkippedBytes))
        return false;
    if (!VexaImgProc::ReadCurvePoints(device, parameters.curve)
        || !VexaImgProc::ReadLevelsChannels(device, parameters.levels) || !ReadNewTransform(device, parameters))
        return false;
    // The shift is optional: a missing or short chunk leaves both values alone and the read still
    // succeeds. It comes last because this seek may move the device that the sequential reads
    // above depend on.
    if (QIODevice* shift = file.SeekChunkDevice(kShiftChunk)) {
        char bytes[16];
        if (shift->read(bytes, 16) == 16) {
            std::memcpy(&parameters.shiftX, bytes, 8);
            std::memcpy(&parameters.shiftY, bytes + 8, 8);
        }
    }
    return true;
}

// A QByteArray at the chunk's data, opened as a read-only buffer for `read`.
template <typename Read>
bool ReadFromEmbeddedArray(PhotoSessionFile& file, int chunk, Read read)
{
    // The chunk wraps its data in a serialized byte array, so it is unpacked first and `read` sees
    // only the payload. An empty array is not refused here; `read` then gets an empty buffer and
    // decides.
    QIODevice* device = file.SeekChunkDevice(chunk);
    QByteArray bytes;
    if (!device || !ReadStreamByteArray(device, bytes))
        return false;
    // The buffer points at `bytes` without copying, so `bytes` must be declared first and outlive
    // it.
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::ReadOnly) && read(&buffer);
}

// Old strokes are measured in a square of side max(crop width, height)
// centred on the crop; this turns them into fractions of the W x H photo.
void ConvertOldStrokes(const QRect& crop, int width, int height, VexaImgProc::BrushStrokes& strokes)
{
    // Example: a 2000 x 1000 photo with a 1000 x 500 crop at (500, 250) gives side 1000, longer
    // 2000 and k 0.5.
    const float side = static_cast<float>(std::max(crop.width(), crop.height()));
    const float longer = static_cast<float>(std::max(width, height));
    const float k = side / longer;
    float sx = k;
    float sy = k;
    // Either branch comes to sx = side / width and sy = side / height; the axis of the longer side
    // already equals k. In the example sx stays 0.5 and sy becomes 1000 * 2000 / (2000 * 1000) =
    // 1.0.
    if (width > height)
        sy = (side * static_cast<float>(width)) / (longer * static_cast<float>(height));
    else
        sx = (side * static_cast<float>(height)) / (longer * static_cast<float>(width));
    // The offset is the square's top left corner, which may lie outside the photo and so be
    // negative. In the example the integer centre is (999, 499) and half is 500, so ox = 499 /
    // 2000 = 0.2495 and oy = -1 / 1000 = -0.001. The point (0.5, 0.5) ends at (0.4995, 0.499).
    const QPoint centre = crop.center();
    const int half = static_cast<int>(side / 2);
    const float ox = static_cast<float>(centre.x() - half) / static_cast<float>(width);
    const float oy = static_cast<float>(centre.y() - half) / static_cast<float>(height);
    for (auto& stroke : strokes) {
        for (auto& point : stroke.points) {
            point.setX(static_cast<double>(sx) * point.x() + static_cast<double>(ox));
            point.setY(static_cast<double>(sy) * point.y() + static_cast<double>(oy));
        }
        // A radius is a single number and cannot follow two axes, so it scales with the photo's
        // longer side.
        stroke.brushRadius *= k;
    }
}

// Takes the header and the first photo from one chunk, then the optional side chunks. A side chunk
// may be absent, but one that is present and unreadable fails the read, with the earlier fields
// already set.
bool ReadOldLayout(PhotoSessionFile& file, LegacyPhotoParameters& parameters)
{
    QIODevice* device = SeekOldLayout(file);
    OldParameterHeader header;
    if (!device || !ReadOldParameterHeader(device, header))
        return false;
    // The header reader leaves the device at the first photo. It is decoded only for its width and
    // height, which the pixel-based crop and strokes are divided by.
    QImageReader reader(device, "jpg");
    const QImage photo = reader.read().convertToFormat(QImage::Format_RGBA8888);
    const int width = photo.width();
    const int height = photo.height();
    // The remainder keeps the sign of the stored angle: 450 becomes 90, while -90 stays -90 and
    // needs the added turn to become 270.
    int rotation = header.rotation % 360;
    if (rotation < 0)
        rotation += 360;
    parameters.rotation = rotation;
    // A photo that does not decode, or a side of one pixel, gives no scale:
    // the crop and the strokes keep their values rather than turn into NaN.
    const bool scalable = width > 1 && height > 1;
    if (scalable) {
        const QRect& c = header.crop;
        // Positions are divided by the last pixel index and sizes by the full size. In a photo
        // 1001 pixels wide, a left edge of 500 gives 500 / 1000 = 0.5, and a width of 500 gives
        // 500 / 1001, about 0.4995.
        parameters.crop = QRectF(static_cast<float>(c.left()) / static_cast<float>(width - 1),
                                 static_cast<float>(c.top()) / static_cast<float>(height - 1),
                                 static_cast<float>(c.width()) / static_cast<float>(width),
                                 static_cast<float>(c.height()) / static_cast<float>(height));
    }
    auto& colour = parameters.colour;
    colour[5] = static_cast<float>(header.whitePoint.redF());
    colour[6] = static_cast<float>(header.whitePoint.greenF());
    colour[7] = static_cast<float>(header.whitePoint.blueF());
    colour[8] = static_cast<float>(header.blackPoint.redF());
    colour[9] = static_cast<float>(header.blackPoint.greenF());
    colour[10] = static_cast<float>(header.blackPoint.blueF());
    colour[0] = header.brightness;
    colour[1] = header.contrast;
    colour[2] = header.saturation;
    // This layout supplies no background, so it is set to white. Temperature and tint, slots 14
    // and 15, are not touched.
    colour[11] = colour[12] = colour[13] = 1.0f;
    parameters.curve = header.curve;
    // Puts the points in ascending x; points with equal x keep their file order.
    std::stable_sort(parameters.curve.begin(), parameters.curve.end(),
                     [](const vfilter::CurvePoint& a, const vfilter::CurvePoint& b) { return a.x < b.x; });
    // Holds two big-endian doubles, vibrance before sharpness. Without the chunk, slots 3 and 4
    // keep their values.
    if (QIODevice* extra = file.SeekChunkDevice(kOldVibranceChunk)) {
        QDataStream stream(extra);
        double vibrance = 0.0;
        double sharpness = 0.0;
        stream >> vibrance >> sharpness;
        if (stream.status() != QDataStream::Ok)
            return false;
        colour[3] = static_cast<float>(vibrance);
        colour[4] = static_cast<float>(sharpness);
    }
    if (file.HasChunk(kOldLevelsChunk)
        && !ReadFromEmbeddedArray(file, kOldLevelsChunk, [&](QIODevice* buffer) {
               return VexaImgProc::ReadLevelsChannels(buffer, parameters.levels);
           }))
        return false;
    if (file.HasChunk(kOldStrokesChunk)) {
        // Strokes are read and converted in a local, so the record never holds a partly read or
        // unconverted set after a failure here.
        VexaImgProc::BrushStrokes strokes;
        if (!ReadFromEmbeddedArray(file, kOldStrokesChunk, [&](QIODevice* buffer) {
                return VexaImgProc::ReadBrushStrokes(buffer, strokes);
            }))
            return false;
        if (scalable)
            ConvertOldStrokes(header.crop, width, height, strokes);
        parameters.strokes = std::move(strokes);
    }
    return true;
}

// Within 0..1 a QColor stores each channel as a 16-bit integer, so a value comes back rounded to a
// multiple of 1/65535.
Json ColourArrayF(float r, float g, float b)
{
    QColor colour;
    colour.setRedF(r);
    colour.setGreenF(g);
    colour.setBlueF(b);
    return Json::array({colour.redF(), colour.greenF(), colour.blueF()});
}

// Same input range as ColourArrayF, but with 8-bit integers as output: the white background 1, 1,
// 1 becomes [255, 255, 255].
Json ColourArray255(float r, float g, float b)
{
    QColor colour;
    colour.setRedF(r);
    colour.setGreenF(g);
    colour.setBlueF(b);
    return Json::array({colour.red(), colour.green(), colour.blue()});
}

} // namespace

// Parses into locals and fills the header only at the end, so a failure leaves it unchanged. On
// success the device stands at the first photo, where both old-layout readers go on decoding.
bool ReadOldParameterHeader(QIODevice* device, OldParameterHeader& header)
{
    if (!device || !device->isOpen())
        return false;
    QDataStream stream(device);
    // Read only to move past them; the fields after them depend on the position.
    qint32 unused1 = 0;
    qint32 unused2 = 0;
    qint32 rotation = 0;
    QRect crop;
    QColor white(Qt::white);
    QColor black(Qt::black);
    double brightness = 0.0, contrast = 0.0, saturation = 0.0;
    stream >> unused1 >> unused2 >> rotation >> crop >> white >> black >> brightness >> contrast >> saturation;
    if (stream.status() != QDataStream::Ok)
        return false;
    std::vector<vfilter::CurvePoint> curve;
    // Reads the device directly between two uses of `stream`. This works because QDataStream does
    // no buffering of its own, so both share one position.
    if (!VexaImgProc::ReadCurvePoints(device, curve))
        return false;
    qint64 count = -1;
    stream >> count;
    // Zero is accepted here; ReadOldLayoutImages is the one that requires at least one photo.
    if (stream.status() != QDataStream::Ok || count < 0)
        return false;
    header.rotation = rotation;
    header.crop = crop;
    header.whitePoint = white;
    header.blackPoint = black;
    header.brightness = static_cast<float>(brightness);
    header.contrast = static_cast<float>(contrast);
    header.saturation = static_cast<float>(saturation);
    // An empty curve is replaced by the default points, so consumers of an old header get a usable
    // curve.
    header.curve = curve.empty() ? vfilter::MakeDefaultCurvePoints() : std::move(curve);
    header.imageCount = count;
    return true;
}

QIODevice* SeekOldLayout(PhotoSessionFile& file)
{
    // An absent side chunk is fine, but one that is listed and cannot be reached rejects the whole
    // layout.
    for (int chunk : {kOldStrokesChunk, kOldVibranceChunk, kOldLevelsChunk})
        if (file.HasChunk(chunk) && !file.SeekChunkDevice(chunk))
            return nullptr;
    // Must be the last seek: chunks may share a device, and the caller reads from this position.
    return file.SeekChunkDevice(kOldParametersChunk);
}

bool ReadLegacyParameters(PhotoSessionFile& file, LegacyPhotoParameters& parameters)
{
    // The marker wins when both layouts are present, and a failed new read does not fall back to
    // the old one.
    if (file.HasChunk(kNewLayoutMarkerChunk))
        return ReadNewLayout(file, parameters);
    if (file.HasChunk(kOldParametersChunk))
        return ReadOldLayout(file, parameters);
    return false;
}

std::string BuildFilterJson(const LegacyPhotoParameters& parameters)
{
    const auto& c = parameters.colour;
    Json levels = Json::object();
    // The order is the channel index passed to LevelsChannelToJson, so index 3 is the combined
    // channel.
    const char* names[] = {"red", "green", "blue", "rgb"};
    // Text that does not parse becomes a discarded value, not an exception. Dumping it gives text
    // that is not JSON, and BuildParameterDocument then leaves out the whole filter.
    for (int i = 0; i < 4; ++i)
        levels[names[i]] = Json::parse(VexaImgProc::LevelsChannelToJson(parameters.levels, i), nullptr, false);
    Json filter = {{"brightness", c[0]},
                   {"contrast", c[1]},
                   {"saturation", c[2]},
                   {"vibrance", c[3]},
                   {"sharpness", c[4]},
                   {"temperature", c[14]},
                   {"tint", c[15]},
                   {"whitePoint", ColourArrayF(c[5], c[6], c[7])},
                   {"blackPoint", ColourArrayF(c[8], c[9], c[10])},
                   {"background", ColourArray255(c[11], c[12], c[13])},
                   {"levels", std::move(levels)},
                   {"curves", Json::parse(VexaImgProc::CurvePointsToJson(parameters.curve), nullptr, false)}};
    return Dump(filter);
}

std::string BuildTransformJson(const LegacyPhotoParameters& parameters)
{
    const bool mirror = parameters.mirror != 0;
    const bool upsideDown = parameters.upsideDown != 0;
    // Any non-zero flag counts as set: 1 and 1 give "both", 0 and 1 give "upsideDown".
    const char* flip = mirror && upsideDown ? "both" : mirror ? "mirror" : upsideDown ? "upsideDown" : "no";
    const QRectF& crop = parameters.crop;
    const Json transform = {
        {"crop", {{"x", crop.x()}, {"y", crop.y()}, {"width", crop.width()}, {"height", crop.height()}}},
        {"rotation", parameters.rotation},
        {"flip", flip},
        {"shift", {{"x", parameters.shiftX}, {"y", parameters.shiftY}}}};
    return Dump(transform);
}

std::vector<uint8_t> BuildParameterDocument(const LegacyPhotoParameters& parameters, const std::string& base)
{
    Json document = Json::parse(base, nullptr, false);
    if (document.is_discarded())
        return {};
    Json patch = Json::object();
    const Json filter = Json::parse(BuildFilterJson(parameters), nullptr, false);
    // A part that does not parse is left out of the patch, so the base keeps its own values for
    // it.
    if (!filter.is_discarded())
        patch["filter"] = filter;
    const Json transform = Json::parse(BuildTransformJson(parameters), nullptr, false);
    if (!transform.is_discarded())
        patch["transform"] = transform;
    // Objects merge key by key, while numbers, strings and arrays replace what the base holds. A
    // null deletes the key, and a NaN or infinite number is dumped as null, so it removes the
    // base's entry.
    document.merge_patch(patch);
    return Json::to_cbor(document);
}

std::vector<uint8_t> BuildCanvas(const LegacyPhotoParameters& parameters)
{
    // Unparsable stroke text gives an empty result, which CanvasText passes on as empty text.
    const Json strokes = Json::parse(parameters.strokes.ToJson(), nullptr, false);
    if (strokes.is_discarded())
        return {};
    return Json::to_cbor(strokes);
}

std::string CanvasText(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return {};
    // Strict mode also rejects bytes left over after the first value, and errors come back as a
    // discarded value.
    const Json canvas = Json::from_cbor(bytes, true, false);
    return canvas.is_discarded() ? std::string() : Dump(canvas);
}

} // namespace vexaformat::legacy
