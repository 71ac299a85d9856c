#pragma once

#include "Sources/Utils/BiVector/BiString.h"
#include "Sources/Utils/BiVector/BiVector.h"
#include "Sources/Utils/KeyCurve/CurveKey.h"

#include <cstdint>

class BiStream;

// A one-dimensional cubic Hermite curve through keys sorted by position (the
// per-cell depth correction of the depth-distortion maps). Keys may be added
// in any order; tangents come from the neighbouring values and are
// recomputed lazily at the first evaluation after a change. The end keys
// have tangent 0, and tangents are not scaled by the segment length.
// Binary form: int32 key count, then value, tangent, position per key.
// Not thread-safe.
class KeyCurve
{
public:
    KeyCurve();

    // No keys; the key storage's growth step is back to the default.
    void Clear();
    // Inserts after every key at a smaller or equal position; keys already
    // at this position take the new value too. False when no storage could
    // be had.
    bool AddKey(float value, float position);
    // 0 without keys; the end values outside the keys' range.
    float Evaluate(float x);

    // False at the first failed write.
    bool Write(BiStream& stream) const;
    // Replaces the keys with the stored ones: a count of 0 leaves no keys, a
    // negative count or one larger than the stream can hold fails with the
    // keys untouched. A failure part-way keeps the keys read before it. The
    // dirty flag is left alone: a fresh curve recomputes its tangents.
    bool Read(BiStream& stream);

    void RecomputeTangents();
    static float InnerTangent(float previous, float current, float next);
    // The spline between two keys; right's value when they share a position.
    static float HermiteSegment(float x, const CurveKey& left, const CurveKey& right);

    // A text listing: "num keys: N", then "position<TAB>value" per key.
    // False when the file cannot be written.
    bool Dump(const BiString& path) const;

    const BiVector<CurveKey>& Keys() const { return m_keys; }
    int32_t KeyCount() const { return m_keys.Count(); }
    bool TangentsDirty() const { return m_tangentsDirty; }

private:
    bool m_tangentsDirty = true;
    BiVector<CurveKey> m_keys;
};
