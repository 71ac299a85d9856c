/*
 * Turns stream headers into bytes and back, and computes the fixed size of a frame record.
 * Encoding appends fields to a byte array; decoding walks the same fields in the same order with a
 * bounded cursor, then checks the sizes. The two sides must change together, since the fields
 * carry no tags and a reordered one would be read as its neighbour.
 */
#include "Sources/Device/RealSense/StreamFile/VxvFormat.h"

#include <QtEndian>

#include <cstring>

namespace vxv {

bool StreamCalibration::operator==(const StreamCalibration& o) const
{
    // Exact float comparison without tolerance; a calibration containing a NaN is not even equal
    // to itself.
    return fx == o.fx && fy == o.fy && cx == o.cx && cy == o.cy && distortion == o.distortion &&
           translation == o.translation && rotation == o.rotation;
}

bool Header::IsValid() const
{
    auto side = [](int32_t v) { return v >= 1 && v <= kMaxImageSide; };
    // The serial limit counts UTF-8 bytes, not characters: 200 two-byte letters take 400 bytes and
    // fail.
    return side(colorWidth) && side(colorHeight) && side(depthWidth) && side(depthHeight) &&
           serial.toUtf8().size() <= kMaxSerialBytes;
}

namespace format {

// These arrays have no terminating zero, so each use must pass the length explicitly.
const char kMagic[8] = {'V', 'X', 'V', 'S', 'T', 'R', 'M', '1'};
const char kFrameMagic[4] = {'F', 'R', 'M', '0'};
const char kIndexMagic[8] = {'V', 'X', 'V', 'I', 'N', 'D', 'E', 'X'};
const char kEndMagic[8] = {'V', 'X', 'V', 'E', 'N', 'D', '0', '1'};

namespace {

// T fixes the width in the file, which is why callers name it instead of relying on the argument's
// type.
template <typename T>
void Put(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, int(sizeof(T)));
}

void PutFloat(QByteArray& out, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Put(out, bits);
}

// Writes 4 + 5 + 3 + 9 = 21 floats, 84 bytes, in the order GetCalibration reads them.
void PutCalibration(QByteArray& out, const StreamCalibration& c)
{
    for (float v : {c.fx, c.fy, c.cx, c.cy})
        PutFloat(out, v);
    for (float v : c.distortion)
        PutFloat(out, v);
    for (float v : c.translation)
        PutFloat(out, v);
    for (float v : c.rotation)
        PutFloat(out, v);
}

// Bounded reads from a byte array; any read past the end fails the cursor.
struct Cursor
{
    const QByteArray& bytes;
    int64_t pos = 0;
    bool ok = true;

    const char* Take(int64_t n)
    {
        // Failure sticks: after one short read every later Take returns null and Get yields zero.
        // A decoder can thus read a run of fields and test ok once at the end.
        if (!ok || n < 0 || pos + n > bytes.size()) {
            ok = false;
            return nullptr;
        }
        const char* p = bytes.constData() + pos;
        pos += n;
        return p;
    }
    template <typename T>
    T Get()
    {
        const char* p = Take(sizeof(T));
        return p ? qFromLittleEndian<T>(p) : T(0);
    }
    float GetFloat()
    {
        const uint32_t bits = Get<uint32_t>();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    void GetCalibration(StreamCalibration& c)
    {
        c.fx = GetFloat();
        c.fy = GetFloat();
        c.cx = GetFloat();
        c.cy = GetFloat();
        for (float& v : c.distortion)
            v = GetFloat();
        for (float& v : c.translation)
            v = GetFloat();
        for (float& v : c.rotation)
            v = GetFloat();
    }
};

} // namespace

QByteArray EncodeHeader(const Header& header)
{
    QByteArray out(kMagic, 8);
    Put<int32_t>(out, header.model);
    // Cut to the limit because DecodeHeader rejects a longer length.
    const QByteArray serial = header.serial.toUtf8().left(kMaxSerialBytes);
    Put<uint16_t>(out, uint16_t(serial.size()));
    out.append(serial);
    for (int32_t v : {header.colorWidth, header.colorHeight, header.depthWidth, header.depthHeight})
        Put<int32_t>(out, v);
    PutCalibration(out, header.color);
    PutCalibration(out, header.depth);
    // The total is 198 bytes plus the serial, so a 10-byte serial gives 208.
    return out;
}

// Fields are stored as they are read, so header may be partly overwritten when the result is -1.
int64_t DecodeHeader(const QByteArray& bytes, Header& header, QString& error)
{
    Cursor in{bytes};
    const char* magic = in.Take(8);
    if (!magic || std::memcmp(magic, kMagic, 8) != 0) {
        error = QStringLiteral("not a stream file (wrong magic)");
        return -1;
    }
    header.model = in.Get<int32_t>();
    const uint16_t serialBytes = in.Get<uint16_t>();
    if (serialBytes > kMaxSerialBytes) {
        error = QStringLiteral("serial of %1 bytes is too long").arg(serialBytes);
        return -1;
    }
    const char* serial = in.Take(serialBytes);
    header.serial = serial ? QString::fromUtf8(serial, serialBytes) : QString();
    header.colorWidth = in.Get<int32_t>();
    header.colorHeight = in.Get<int32_t>();
    header.depthWidth = in.Get<int32_t>();
    header.depthHeight = in.Get<int32_t>();
    in.GetCalibration(header.color);
    in.GetCalibration(header.depth);
    // Tested before the sizes, since a short read leaves zeros that would otherwise be reported as
    // sizes out of range.
    if (!in.ok) {
        error = QStringLiteral("header cut short");
        return -1;
    }
    if (!header.IsValid()) {
        error = QStringLiteral("image sizes %1 x %2 / %3 x %4 out of range")
                    .arg(header.colorWidth)
                    .arg(header.colorHeight)
                    .arg(header.depthWidth)
                    .arg(header.depthHeight);
        return -1;
    }
    // The position just past the header, not the length of the input.
    return in.pos;
}

int64_t FrameBytes(const Header& header)
{
    // With both images at 640 x 480 this is 108 + 1228800 + 614400 = 1843308 bytes.
    return kFramePrefixBytes + header.ColorBytes() + header.DepthBytes();
}

} // namespace format
} // namespace vxv
