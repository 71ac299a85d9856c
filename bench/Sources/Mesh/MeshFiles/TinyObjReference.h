#pragma once

// What tinyobjloader reads from an OBJ file, kept to hold the studio's
// readers to: the counts of positions, texture coordinates, normals, faces
// and corners, every position, and a checksum of the corners' indices in
// file order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OrbMesh;

namespace meshbench {

struct TinyObjReference
{
    bool read = false;
    size_t texCoords = 0;
    size_t normals = 0;
    size_t faces = 0;
    size_t corners = 0;
    std::vector<float> positions; // x, y, z of each
    uint64_t cornerChecksum = 0;
};

// Read once per file and kept.
const TinyObjReference& TinyObjReferenceOf(const std::string& objPath, const std::string& folder);

// Empty when the mesh holds what tinyobjloader read: the same counts, the
// same position, texture coordinate and normal index at every corner, and
// positions within a float's rounding of tinyobjloader's (its number
// parser is not always correctly rounded); otherwise what differs.
// maxPositionDifference gets the largest coordinate difference.
std::string DifferenceFromTinyObj(const OrbMesh& mesh, const TinyObjReference& reference,
                                  double& maxPositionDifference);

} // namespace meshbench
