#pragma once
// Meshes that are not oriented 2-manifolds, with what cleaning must keep.
#include "tests/Sources/Mesh/Remeshing/MeshFixtures.h"

#include <string>
#include <vector>

namespace remeshing_test {

struct NonManifoldCase {
    std::string name;
    TriangleSoup soup;
    std::vector<int> keptFaces;
    std::size_t deletedVertices = 0;
};

inline void FillKeptAll(NonManifoldCase& c)
{
    for (std::size_t f = 0; f < c.soup.faces.size(); ++f)
        c.keptFaces.push_back(static_cast<int>(f));
}

inline std::vector<NonManifoldCase> NonManifoldCases()
{
    std::vector<NonManifoldCase> cases = {
        // Faces 0..2 share the edge 0-1; face 3 is elsewhere.
        {"three faces on one edge", WithVertices(8, {{0, 1, 2}, {1, 0, 3}, {1, 0, 4}, {5, 6, 7}}), {3}, 0},
        {"same triangle twice", WithVertices(7, {{0, 1, 2}, {0, 1, 2}, {2, 1, 3}, {4, 5, 6}}), {3}, 0},
        // Face 2 walks edge 1-2 the same way as face 0.
        {"faces against their neighbour", WithVertices(6, {{0, 1, 2}, {2, 1, 3}, {1, 2, 4}}), {}, 0},
        // Two sheets touching at vertex 4, handled after the others.
        {"two sheets at one vertex", WithVertices(5, {{0, 1, 4}, {2, 3, 4}}), {}, 1},
        // Vertex 0's fan 1-2-3-4-5 loses its middle when vertex 3 (a second
        // sheet there) goes; vertex 0, handled already, is tested again and
        // goes too. Face 5 is elsewhere.
        {"fan cut in two",
         WithVertices(11, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {3, 6, 7}, {8, 9, 10}}),
         {5},
         2},
        {"closed and clean", Icosphere(1), {}, 0},
        {"open and clean", Strip(3), {}, 0},
    };
    FillKeptAll(cases[cases.size() - 2]);
    FillKeptAll(cases.back());
    return cases;
}

} // namespace remeshing_test
