#include "Sources/Utils/KeyCurve/KeyCurve.h"

#include "Sources/Utils/BinaryStreams/BiStream.h"
#include "Sources/Utils/BinaryStreams/StdioFile.h"

#include <limits>

namespace {
constexpr int32_t kStoredKeyBytes = 12;
}

KeyCurve::KeyCurve()
    : m_keys(0, 1)
{
}

void KeyCurve::Clear()
{
    m_keys.Clear();
}

bool KeyCurve::AddKey(float value, float position)
{
    m_tangentsDirty = true;
    int32_t at = 0;
    while (at < m_keys.Count() && !(m_keys[at].position > position)) {
        if (m_keys[at].position == position)
            m_keys[at].value = value;
        ++at;
    }
    return m_keys.InsertAt(at, CurveKey(value, position));
}

float KeyCurve::InnerTangent(float previous, float current, float next)
{
    return (current - previous) * 0.505f + (next - current) * 0.495f;
}

void KeyCurve::RecomputeTangents()
{
    const int32_t count = m_keys.Count();
    if (count > 0) {
        m_keys[0].tangent = 0.0f;
        m_keys[count - 1].tangent = 0.0f;
    }
    for (int32_t i = 1; i + 1 < count; ++i)
        m_keys[i].tangent = InnerTangent(m_keys[i - 1].value, m_keys[i].value, m_keys[i + 1].value);
    m_tangentsDirty = false;
}

float KeyCurve::HermiteSegment(float x, const CurveKey& left, const CurveKey& right)
{
    const float d = right.position - left.position;
    if (d <= 0.0f)
        return right.value;
    const float t = (x - left.position) / d;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h01 = 3.0f * t2 - 2.0f * t3;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h11 = t3 - t2;
    return h00 * left.value + h01 * right.value + h10 * left.tangent + h11 * right.tangent;
}

float KeyCurve::Evaluate(float x)
{
    if (m_tangentsDirty)
        RecomputeTangents();
    const int32_t count = m_keys.Count();
    if (count == 0)
        return 0.0f;
    if (x <= m_keys[0].position)
        return m_keys[0].value;
    if (x >= m_keys[count - 1].position)
        return m_keys[count - 1].value;
    for (int32_t c = 1; c < count; ++c) {
        if (x <= m_keys[c].position)
            return HermiteSegment(x, m_keys[c - 1], m_keys[c]);
    }
    // Only a NaN (in x or in stored positions) gets here.
    return std::numeric_limits<float>::quiet_NaN();
}

bool KeyCurve::Write(BiStream& stream) const
{
    if (!stream.WriteInt32(m_keys.Count()))
        return false;
    for (const CurveKey& key : m_keys) {
        if (!key.Write(stream))
            return false;
    }
    return true;
}

bool KeyCurve::Read(BiStream& stream)
{
    int32_t count = 0;
    if (!stream.ReadInt32(count) || count < 0)
        return false;
    if (count == 0) {
        m_keys.Clear();
        return true;
    }
    const int64_t remaining = stream.RemainingBytes64();
    if (remaining >= 0 && static_cast<int64_t>(count) * kStoredKeyBytes > remaining)
        return false;
    if (count != m_keys.Count() && !m_keys.Resize(count))
        return false;
    for (CurveKey& key : m_keys) {
        if (!key.Read(stream))
            return false;
    }
    return true;
}

bool KeyCurve::Dump(const BiString& path) const
{
    StdioFile file;
    if (!file.Open(path, StdioFile::WriteMode))
        return false;
    BiString line(64);
    line.Format("num keys: %d", m_keys.Count());
    bool written = file.WriteLine(line);
    for (const CurveKey& key : m_keys) {
        line.Format("%f\t%f", static_cast<double>(key.position), static_cast<double>(key.value));
        written = file.WriteLine(line) && written;
    }
    return file.Close() && written;
}
