// The program tables' readers on arbitrary bytes: the binary table and the
// LZO-packed source table. Without a context no program is built, so this
// exercises the headers, the decoder and the first entry of each table.
#include "Sources/Mesh/FusionImp/OPENCL/CLUtils.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    CLUtils cl;
    cl.LoadProgramsFromBinaryTable(bytes);
    cl.LoadProgramsFromPackedTable(bytes);
    return 0;
}
