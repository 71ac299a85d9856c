#include "Sources/Utils/KeyCurve/CurveKey.h"

#include "Sources/Utils/BinaryStreams/BiStream.h"

bool CurveKey::Read(BiStream& stream)
{
    return stream.ReadFloat(value) && stream.ReadFloat(tangent) && stream.ReadFloat(position);
}

bool CurveKey::Write(BiStream& stream) const
{
    return stream.WriteFloat(value) && stream.WriteFloat(tangent) && stream.WriteFloat(position);
}
