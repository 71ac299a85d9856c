// The self-intersection store's OBJ reader: any text loads or fails cleanly;
// what loads names only existing points and survives a removal run.
#include "Sources/Mesh/OrbMesh/MeshLog.h"
#include "Sources/Mesh/SelfIntersection/SelfIntersectionRemover.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        vmesh::SetMeshErrorSink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::vector<char> text(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    SelfIntersectionRemover store;
    if (!store.ParseObj(text, "fuzz.obj")) {
        if (store.PointCount() != 0 || store.FaceCount() != 0)
            __builtin_trap();
        return 0;
    }
    if (!store.FacesAreValid())
        __builtin_trap();
    if (store.FaceCount() <= 2000) {
        store.FindIntersectingPairs();
        store.SetIterationLimit(3);
        store.RemoveSelfIntersections();
        if (!store.FacesAreValid())
            __builtin_trap();
    }
    return 0;
}
