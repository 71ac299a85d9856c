// The triangulator's OBJ vertex reader, then the construction and both loop
// insertions on whatever was read: any file loads, and every step returns
// with live triangles that name existing vertices.
#include "Sources/Mesh/Triangulator/ConstrainedDelaunayTriangulator.h"
#include "tests/fuzz/support/FuzzInput.h"

#include <QString>

namespace {

void CheckLiveTriangles(const triangulator::DelaunayTriangulator& store)
{
    for (int t = 0; t < store.TriangleCount(); ++t) {
        if (store.IsTriangleDeleted(t))
            continue;
        for (int k = 0; k < 3; ++k) {
            const int v = store.GetTriangleVertex(t, k);
            if (v < 0 || v >= store.VertexCount())
                __builtin_trap();
        }
    }
}

template <typename Store>
void Exercise(Store& store)
{
    if (!store.Run())
        return;
    CheckLiveTriangles(store);
    const int n = store.VertexCount();
    if (n < 3)
        return;
    std::vector<triangulator::DelaunayTriangulator::Loop> loops;
    store.InsertConstraintLoops({{0, n / 2, n - 1}, {1, n - 2, n / 3}}, loops);
    CheckLiveTriangles(store);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = velmorafuzz::WriteInputFile(data, size, "points.obj");
    triangulator::DelaunayTriangulator plain(QString::fromStdString(path), 1);
    if (plain.VertexCount() > 4000)
        return 0; // keep one input quick
    std::vector<triangulator::DelaunayTriangulator::Vertex> vertices;
    for (int i = 0; i < plain.VertexCount(); ++i)
        vertices.push_back(plain.GetVertex(i));
    triangulator::ConstrainedDelaunayTriangulator constrained(std::move(vertices));
    Exercise(plain);
    Exercise(constrained);
    return 0;
}
