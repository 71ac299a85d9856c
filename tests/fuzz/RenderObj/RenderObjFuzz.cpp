// OBJ and MTL text as the renderer reads it: any bytes parse, and the
// vertices assembled from them never read outside the arrays.
#include "render/objects/ObjLoader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const VexaRender::ObjData obj = VexaRender::ParseObj(input);
    for (const auto& entry : obj.faces)
        (void)VexaRender::AssembleObjVertices(obj, entry.second);
    (void)VexaRender::ParseMtlDiffuseMaps(input);
    return 0;
}
