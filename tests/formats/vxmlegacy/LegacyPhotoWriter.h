#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <cstdint>
#include <string>
#include <vector>

// Writes legacy photo sessions byte by byte from their layouts, apart from
// the reader under test: raw blocks little-endian, Qt-stream data through
// QDataStream with its defaults.
namespace legacyphoto {

QByteArray Le32(int32_t value);
QByteArray Le64(int64_t value);
QByteArray Block(const QByteArray& bytes); // uint64 length + bytes

struct Stroke
{
    uint32_t color = 0xFF112233;
    double radius = 4.0;
    std::vector<std::pair<double, double>> points;
};

struct Levels
{
    double gamma = 1.0;
    int32_t values[4] = {0, 255, 0, 255};
};

QByteArray StrokesBytes(const std::vector<Stroke>& strokes);
QByteArray CurveBytes(const std::vector<std::pair<double, double>>& points);
QByteArray LevelsBytes(const Levels (&channels)[4]);
QByteArray QtByteArray(const QByteArray& bytes); // Qt-stream QByteArray

QByteArray Jpeg(int width, int height, int seed);
QImage Picture(int width, int height, int seed);

QByteArray PreviewChunk(const QImage& image);
QByteArray SkuChunk(const QByteArray& text);
QByteArray VideoChunk17(const QByteArray& data, const QByteArray& name);
QByteArray VideoChunk38(const QByteArray& name, const QByteArray& data);
QByteArray FramesOrderChunk(const std::vector<int32_t>& order);

struct OldHeader
{
    int32_t rotation = 0;
    QRect crop;
    QColor white{Qt::white};
    QColor black{Qt::black};
    double brightness = 0.1, contrast = 0.2, saturation = 0.3;
    std::vector<std::pair<double, double>> curve;
};
// Chunk 21: the header, the image count and the JPEG files back to back.
QByteArray OldParametersChunk(const OldHeader& header, const std::vector<QByteArray>& jpegs);

struct NewParameters
{
    std::vector<Stroke> strokes;
    float colour[16] = {};
    std::vector<std::pair<double, double>> curve;
    Levels levels[4];
    QRectF crop{0.1, 0.2, 0.5, 0.6};
    int32_t mirror = 1, upsideDown = 0, rotation = 90;
};
QByteArray NewParametersChunk(const NewParameters& parameters);

// An image store whose payload starts at `position` in its device.
QByteArray ImageStoreChunk(int64_t position, const std::vector<QByteArray>& blobs, int32_t kind,
                           const std::vector<std::pair<int, int>>& sizes, const std::vector<int32_t>& order);

// Chunks appended to the file or to the compressed session buffer (chunk 19).
class Builder
{
public:
    explicit Builder(int version = 5, int kind = 4, const char* magic = "OVXM");
    // Where the data of the next chunk added to that device will start.
    int64_t NextDataOffset(bool inBuffer) const;
    void Add(int type, const QByteArray& data, bool inBuffer = false);
    QByteArray Build() const;
    void Save(const std::string& path) const;

private:
    int m_version;
    int m_kind;
    QByteArray m_magic;
    QByteArray m_body;   // after the 12-byte header
    QByteArray m_buffer; // the session buffer, zipped into chunk 19
};

} // namespace legacyphoto
