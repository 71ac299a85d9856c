// The cache set's editing-state operations: loading a session's processing
// parameters and strokes, the binary state records and the older photo
// stream.
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"

#include "imageprocessing/VexaImgProc/engine/DefinedNumbers.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QImageReader>
#include <QRect>

#include <nlohmann/json.hpp>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

namespace VexaImgProc {

namespace {

using numbers::GetLe;
using numbers::PutLe;

// Builds the bit pattern from little-endian bytes, so a record reads the same whatever the byte
// order of the host. FromDouble is the exact reverse.
double ToDouble(const char* at)
{
    const uint64_t bits = GetLe(at, 8);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

void FromDouble(char* at, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    PutLe(at, bits, 8);
}

// A negative position marks a section the stream does not have, which counts as success.
bool SeekIfPresent(QIODevice* device, int64_t position)
{
    return position < 0 || device->seek(position);
}

// The bytes of a QByteArray field, after checking that its announced length
// fits in what the device still holds.
bool ReadBoundedBytes(QIODevice* device, QDataStream& stream, QByteArray& out)
{
    // Peeking leaves the device at the length prefix, which the stream operator below has to read
    // again itself.
    char lengthBytes[4];
    if (device->peek(lengthBytes, 4) != 4)
        return false;
    const uint32_t length = (uint32_t(uint8_t(lengthBytes[0])) << 24) | (uint32_t(uint8_t(lengthBytes[1])) << 16)
        | (uint32_t(uint8_t(lengthBytes[2])) << 8) | uint32_t(uint8_t(lengthBytes[3]));
    // 0xFFFFFFFF is how QDataStream writes a null array, so it is no real length. Otherwise, with
    // 10 bytes left, 4 go to the prefix and a length of 7 is refused before anything is allocated
    // for it.
    if (length != 0xFFFFFFFFu && length > device->size() - device->pos() - 4)
        return false;
    stream >> out;
    return stream.status() == QDataStream::Ok;
}

} // namespace

// Parameters that are not valid JSON are refused before the strokes are touched. Later failures
// undo nothing: if the transform is rejected, the strokes and the filter settings already loaded
// remain.
bool ImageCacheSet::LoadProcessingState(const std::string& parametersJson, const std::string& strokesJson)
{
    if (!m_engine)
        return false;
    // The false argument turns parse exceptions off; bad text gives a discarded value instead.
    const nlohmann::json parsed = nlohmann::json::parse(parametersJson, nullptr, false);
    if (parsed.is_discarded())
        return false;
    if (!m_engine->GetMaskPainter().FromJson(strokesJson))
        return false;
    // The library's type errors (parameters that are no object) end here;
    // the strokes loaded above stay loaded.
    try {
        // Indexing a constant non-object by key throws a type error, which sends such parameters
        // to the catch block.
        if (!parsed.is_object())
            (void)parsed["filter"];
        // Both keys must be known to exist first, because indexing a constant object with a
        // missing key is undefined in this library.
        if (!parsed.contains("filter") || !parsed.contains("transform"))
            return false;
        if (!m_engine->GetColorSettings().FromFilterJson(parsed["filter"].dump()))
            return false;
        return m_engine->GetTransform().LoadJson(parsed["transform"].dump());
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

void ImageCacheSet::NotifySettingsLoaded()
{
    if (!m_engine)
        return;
    LegacyBinder& binder = m_engine->GetLegacyBinder();
    emit binder.SignalUpdateLevelsFromLib();
    emit binder.SignalUpdateCurvesFromLib();
    // Recomputes the matrices and hands the crop to the crop handler.
    ImageTransform& transform = m_engine->GetTransform();
    transform.SetCropRect(transform.GetCropRect());
    // Sent last, after the levels, the curves and the crop have been passed on.
    emit binder.SignalImageChanged();
}

// The three records follow one another on the device without any seek between them, so the order
// here must match WriteState. Reading stops at the first record that fails, and those before it
// stay loaded.
bool ImageCacheSet::ReadState(QIODevice* device)
{
    if (!m_engine || !device || !device->isOpen())
        return false;
    return m_engine->GetMaskPainter().Read(device) && m_engine->GetColorSettings().ReadBinary(device)
        && m_engine->GetTransform().ReadBinary(device);
}

bool ImageCacheSet::WriteState(QIODevice* device) const
{
    if (!m_engine || !device || !device->isOpen())
        return false;
    return m_engine->GetMaskPainter().Write(device) && m_engine->GetColorSettings().WriteBinary(device)
        && m_engine->GetTransform().WriteBinary(device);
}

// The record is two little-endian doubles, 16 bytes, as WriteShift lays them out. A short read
// leaves the shift unchanged.
bool ImageCacheSet::ReadShift(QIODevice* device)
{
    if (!m_engine || !IsReadableDevice(device))
        return false;
    char bytes[16];
    if (device->read(bytes, 16) != 16)
        return false;
    m_engine->GetTransform().SetShift(ToDouble(bytes), ToDouble(bytes + 8));
    return true;
}

bool ImageCacheSet::WriteShift(QIODevice* device) const
{
    if (!m_engine || !IsWritableDevice(device))
        return false;
    const auto shift = m_engine->GetTransform().GetShift();
    char bytes[16];
    FromDouble(bytes, shift.first);
    FromDouble(bytes + 8, shift.second);
    return device->write(bytes, 16) == 16;
}

// Writes an 8-byte count and then 4 bytes per frame, all least significant byte first; three
// frames take 8 + 4 * 3 = 20 bytes.
bool ImageCacheSet::WriteFrameList(QIODevice* device) const
{
    if (!IsWritableDevice(device))
        return false;
    QByteArray bytes(static_cast<int>(8 + 4 * m_frameList.size()), '\0');
    PutLe(bytes.data(), m_frameList.size(), 8);
    for (size_t i = 0; i < m_frameList.size(); ++i)
        PutLe(bytes.data() + 8 + 4 * i, static_cast<uint32_t>(m_frameList[i]), 4);
    return device->write(bytes) == bytes.size();
}

// The old list is dropped before reading, so a damaged record leaves an empty list rather than the
// previous one. Fewer than eight count bytes are taken as an empty list, not as damage.
bool ImageCacheSet::ReadFrameList(QIODevice* device)
{
    if (!IsReadableDevice(device))
        return false;
    m_frameList.clear();
    char countBytes[8] = {};
    const qint64 got = device->read(countBytes, 8);
    const int64_t count = got == 8 ? static_cast<int64_t>(GetLe(countBytes, 8)) : 0;
    if (count == 0)
        return true;
    // A count the remaining bytes cannot hold is damage.
    if (count < 0 || count > (device->size() - device->pos()) / 4)
        return false;
    const QByteArray items = device->read(count * 4);
    if (items.size() != count * 4)
        return false;
    m_frameList.resize(static_cast<size_t>(count));
    // Going through the unsigned 32-bit type brings negative numbers back: the bytes FF FF FF FF
    // give 4294967295, which becomes -1.
    for (int64_t i = 0; i < count; ++i)
        m_frameList[i] = static_cast<int32_t>(static_cast<uint32_t>(GetLe(items.constData() + 4 * i, 4)));
    return true;
}

// Works in two phases. The header, curve points and frame count are read into locals first, so a
// bad position or point count returns before the engine is cleared. From ClearState on, a failure
// leaves the engine without its former state. The frame list is emptied in either case. A negative
// position means that the strokes, extra or levels section is absent; the main position is
// required.
bool ImageCacheSet::ImportLegacyPhotoStream(QIODevice* device, int64_t mainPosition, int64_t strokesPosition,
                                            int64_t extraPosition, int64_t levelsPosition)
{
    m_frameList.clear();
    if (!m_engine || !IsReadableDevice(device))
        return false;
    // Tries every position before anything is cleared. The main one comes last because reading
    // starts there.
    if (!SeekIfPresent(device, strokesPosition) || !SeekIfPresent(device, extraPosition)
        || !SeekIfPresent(device, levelsPosition) || !device->seek(mainPosition))
        return false;

    QDataStream stream(device);
    // Makes each floating-point number 8 bytes long, which the bound of 16 bytes a point below
    // relies on.
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    qint32 startFrame = -1, endFrame = -1, rotation = 0;
    QRect crop;
    QColor white, black;
    double brightness = 0, contrast = 0, saturation = 0;
    qint64 pointCount = 0, frameCount = 0;
    std::vector<vfilter::CurvePoint> points;
    stream >> startFrame >> endFrame >> rotation >> crop >> white >> black >> brightness >> contrast >> saturation;
    // Fields missing from a short stream keep their starting values.
    if (stream.status() != QDataStream::Ok) {
        // QDataStream sets an integer it cannot read to 0, so -1 has to be put back. All three are
        // reset even when only a later field was missing.
        startFrame = endFrame = -1;
        rotation = 0;
    }
    stream >> pointCount;
    if (stream.status() == QDataStream::Ok && pointCount > 0) {
        // 16 bytes a point; a count beyond the bytes left is damage.
        if (pointCount > (device->size() - device->pos()) / 16)
            return false;
        for (qint64 i = 0; i < pointCount; ++i) {
            double x = 0, y = 0;
            stream >> x >> y;
            points.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
    }
    // Without stored points the curve is the identity, where output equals input.
    if (points.empty())
        points = {{0.f, 0.f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {1.f, 1.f}};
    stream >> frameCount;
    // The stream's error status sticks, so a header cut short earlier also ends with no frames,
    // and the import fails after the clear.
    if (stream.status() != QDataStream::Ok)
        frameCount = 0;

    m_engine->ClearState();
    if (!ReopenCaches() || frameCount <= 0)
        return false;

    int width = 0, height = 0;
    for (qint64 i = 0; i < frameCount; ++i) {
        // The JPEG images follow the header back to back; each new reader starts where the
        // previous one left the device.
        QImageReader reader(device, "jpg");
        const QImage image = reader.read();
        if (image.isNull())
            return false;
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        // The view borrows the pixels of rgba without copying, and bytesPerLine accounts for row
        // padding. The conversion then writes into bgr, which has memory of its own.
        const cv::Mat view(rgba.height(), rgba.width(), CV_8UC4, const_cast<uchar*>(rgba.constBits()),
                           static_cast<size_t>(rgba.bytesPerLine()));
        cv::Mat bgr;
        cv::cvtColor(view, bgr, cv::COLOR_RGBA2BGR);
        AddFrame(bgr);
        // The size of the last frame is the one used for the crop and the strokes below.
        width = bgr.cols;
        height = bgr.rows;
    }
    if (width < 1 || height < 1)
        return false;

    m_properties.clear();
    SetProperty("Frames", 0, startFrame, endFrame);

    ImageTransform& transform = m_engine->GetTransform();
    // Brings any angle into 0 to 359: -90 gives 270 and 450 gives 90.
    transform.SetRotation(((rotation % 360) + 360) % 360);
    // Turns pixels into fractions. Positions are divided by the last pixel index and sizes by the
    // full length: in a frame 1001 pixels wide, x = 500 gives 0.5 and a width of 1001 gives 1. The
    // max keeps a one-pixel frame from dividing by zero.
    const float cropX = static_cast<float>(crop.x()) / static_cast<float>(std::max(1, width - 1));
    const float cropY = static_cast<float>(crop.y()) / static_cast<float>(std::max(1, height - 1));
    const float cropW = static_cast<float>(crop.width()) / static_cast<float>(width);
    const float cropH = static_cast<float>(crop.height()) / static_cast<float>(height);
    transform.SetCropRect(QRectF(cropX, cropY, cropW, cropH));
    transform.SaveState();

    ColorSettings& colors = m_engine->GetColorSettings();
    colors.SetWhitePoint(white);
    colors.SetBlackPoint(black);
    colors.SetBrightness(static_cast<float>(brightness));
    colors.SetContrast(static_cast<float>(contrast));
    colors.SetSaturation(static_cast<float>(saturation));
    colors.SetAdjustmentColor(QColor::fromRgbF(1, 1, 1));
    colors.GetCurve()->SetPoints(points);

    // The optional sections do not decide the result: one that cannot be read is skipped and the
    // import still succeeds. Vibrance and sharpness are set only if both were read.
    if (extraPosition >= 0 && device->seek(extraPosition)) {
        double vibrance = 0, sharpness = 0;
        stream.resetStatus();
        stream >> vibrance >> sharpness;
        if (stream.status() == QDataStream::Ok) {
            colors.SetVibrance(static_cast<float>(vibrance));
            colors.SetSharpness(static_cast<float>(sharpness));
        }
    }
    if (levelsPosition >= 0 && device->seek(levelsPosition)) {
        // An error left by the section before would make every further read fail.
        stream.resetStatus();
        QByteArray levelBytes;
        if (ReadBoundedBytes(device, stream, levelBytes)) {
            // Reading from a buffer of its own keeps the levels reader within its section.
            QBuffer buffer(&levelBytes);
            buffer.open(QIODevice::ReadOnly);
            colors.GetLevels()->Read(&buffer);
        }
    }
    // Saved only now so that the optional values are part of the saved state.
    colors.SaveState();

    if (strokesPosition >= 0 && device->seek(strokesPosition)) {
        MaskPainter& painter = m_engine->GetMaskPainter();
        painter.InitMask(width, height);
        stream.resetStatus();
        QByteArray strokeBytes;
        if (ReadBoundedBytes(device, stream, strokeBytes)) {
            QBuffer buffer(&strokeBytes);
            buffer.open(QIODevice::ReadOnly);
            if (painter.Read(&buffer)) {
                // The strokes were stored relative to the square crop; move
                // them onto the whole image.
                const int side = std::max(crop.width(), crop.height());
                const QPoint centre = crop.center();
                const int longer = std::max(width, height);
                // The corner of the square, as a fraction of the image. For a 400 by 200 image and
                // a 101 by 101 crop at (200, 50), the centre is (250, 100), the corner (200, 50)
                // and the offsets are 0.5 and 0.25. A stroke point with x = 0.5 then lands at 0.5
                // * 101 / 400 + 0.5 = 0.62625.
                const double offsetX = static_cast<double>(centre.x() - side / 2) / width;
                const double offsetY = static_cast<double>(centre.y() - side / 2) / height;
                BrushStrokes strokes = painter.GetStrokes();
                for (BrushStroke& stroke : strokes) {
                    for (QPointF& p : stroke.points)
                        p = QPointF(p.x() * side / width + offsetX, p.y() * side / height + offsetY);
                    // The radius scales with the longer image side. Multiplying first keeps this
                    // in floating point; side / longer alone would be an integer division.
                    stroke.brushRadius = static_cast<float>(stroke.brushRadius * side / longer);
                }
                painter.SetStrokes(strokes);
                painter.Redraw();
                painter.SaveState();
            }
        }
    }
    return true;
}

} // namespace VexaImgProc
