#pragma once

class BiStream;

// One key of a KeyCurve: the curve's value at a position and the slope the
// spline uses there (in value units per segment). Stored as value, tangent,
// position: three float32 in stream encoding, 12 bytes.
struct CurveKey
{
    float value = 0.0f;
    float tangent = 0.0f;
    float position = 0.0f;

    CurveKey() = default;
    CurveKey(float keyValue, float keyPosition) : value(keyValue), position(keyPosition) {}

    // Stop at the first failed transfer.
    bool Read(BiStream& stream);
    bool Write(BiStream& stream) const;
};
