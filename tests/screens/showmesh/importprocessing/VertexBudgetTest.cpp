#include "screens/showmesh/importprocessing/VertexBudget.h"
#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <gtest/gtest.h>

namespace {

// A flat grid of columns x rows positions one unit apart, with the faces
// that make the box: each position falls into a cell of its own.
OrbMesh Grid(int columns, int rows)
{
    OrbMesh mesh;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            mesh.AddVertex({float(x), float(y), 0.0f}, {0, 0, 1}, {0, 0}, -1);
    }
    for (int y = 0; y + 1 < rows; ++y) {
        for (int x = 0; x + 1 < columns; ++x) {
            const int a = y * columns + x;
            mesh.AddFace(a, a + 1, a + columns, -1);
            mesh.AddFace(a + 1, a + columns + 1, a + columns, -1);
        }
    }
    return mesh;
}

TEST(VertexBudget, TheSuggestionCountsOccupiedCellsUpToTheNextThousand)
{
    EXPECT_EQ(vertexbudget::Suggest(Grid(50, 50)), 3000u);
    EXPECT_EQ(vertexbudget::Suggest(Grid(60, 50)), 4000u);
    EXPECT_EQ(vertexbudget::Suggest(OrbMesh()), 1000u);

    // Positions sharing a cell count once.
    OrbMesh doubled = Grid(50, 50);
    for (size_t i = 0; i < 2500; ++i)
        doubled.AddPosition({doubled.Positions()[i].x, doubled.Positions()[i].y, 0.0f});
    EXPECT_EQ(vertexbudget::Suggest(doubled), 3000u);
}

TEST(VertexBudget, TheRuleClampsThePositionCountAndRoundsItDown)
{
    const std::vector<std::pair<size_t, uint64_t>> cases = {
        {1234, 1000}, {0, 1000}, {300000, 150000}, {150000, 150000}, {5999, 5000}};
    for (const auto& [positions, budget] : cases)
        EXPECT_EQ(vertexbudget::FromPositionCount(positions, 1000, 150000, 1000), budget) << positions;
}

} // namespace
