// Key curves from their binary form (int32 count, then value, tangent and
// position per key): read, evaluated and written again.
#include "Sources/Utils/BinaryStreams/BiReadFileStream.h"
#include "Sources/Utils/BinaryStreams/BiWriteFileStream.h"
#include "Sources/Utils/KeyCurve/KeyCurve.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "curve.bin");
    KeyCurve curve;
    BiReadFileStream in;
    if (!in.Open(path.c_str()))
        return 0;
    if (curve.Read(in)) {
        for (int i = -4; i <= 20; ++i)
            curve.Evaluate(static_cast<float>(i) * 0.25f);
        const std::string written = velmorafuzz::WriteInputFile(nullptr, 0, "curve.out");
        BiWriteFileStream out;
        if (out.Open(written.c_str()))
            curve.Write(out);
    }
    return 0;
}
