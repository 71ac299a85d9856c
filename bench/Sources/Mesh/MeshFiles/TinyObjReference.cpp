/*
 * Loads an OBJ file through tinyobjloader, boils it down to counts, positions and one checksum,
 * and compares an OrbMesh against that. TinyObjReferenceOf caches each result in a static map, so
 * several comparisons against one path parse it once. DifferenceFromTinyObj goes from cheap to
 * costly: counts, then corner indices, then coordinates, and returns at the first stage that
 * fails. Both sides feed their indices through the same CornerChecksum, so the two sums are
 * comparable only while they add corners in the same order.
 */
#include "bench/Sources/Mesh/MeshFiles/TinyObjReference.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace meshbench {

namespace {

// FNV-1a over the corners' indices (-1 for none), one after the other.
struct CornerChecksum
{
    uint64_t value = 1469598103934665603ull;
    void Add(int32_t index)
    {
        // Going through uint32_t makes -1 enter as 4294967295, without sign extension and distinct
        // from index 0. The multiply after each xor makes the order count, so swapped corners give
        // another value.
        value ^= uint64_t(uint32_t(index));
        value *= 1099511628211ull;
    }
    void AddCorner(int32_t position, int32_t texCoord, int32_t normal)
    {
        Add(position);
        Add(texCoord);
        Add(normal);
    }
};

// Never returns null: a failed load gives a default object whose read flag is still false.
std::unique_ptr<TinyObjReference> Read(const std::string& objPath, const std::string& folder)
{
    auto reference = std::make_unique<TinyObjReference>();
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning;
    std::string error;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, objPath.c_str(), folder.c_str()))
        return reference;
    reference->read = true;
    reference->positions = std::move(attrib.vertices);
    // tinyobjloader's arrays are flat, two floats per texture coordinate and three per normal, so
    // 300 floats are 150 texture coordinates or 100 normals.
    reference->texCoords = attrib.texcoords.size() / 2;
    reference->normals = attrib.normals.size() / 3;
    CornerChecksum checksum;
    for (const tinyobj::shape_t& shape : shapes) {
        reference->faces += shape.mesh.num_face_vertices.size();
        reference->corners += shape.mesh.indices.size();
        for (const tinyobj::index_t& corner : shape.mesh.indices)
            checksum.AddCorner(corner.vertex_index, corner.texcoord_index, corner.normal_index);
    }
    reference->cornerChecksum = checksum.value;
    return reference;
}

std::string CountDifference(const char* what, size_t ours, size_t theirs)
{
    return what + std::string(": ") + std::to_string(ours) + " read, tinyobjloader " + std::to_string(theirs);
}

} // namespace

const TinyObjReference& TinyObjReferenceOf(const std::string& objPath, const std::string& folder)
{
    // The key is objPath alone, so folder matters only on the first call for a path. Failed reads
    // are kept too and not retried. Returned references stay valid as the map grows.
    static std::map<std::string, std::unique_ptr<TinyObjReference>> read;
    std::unique_ptr<TinyObjReference>& reference = read[objPath];
    if (!reference)
        reference = Read(objPath, folder);
    return *reference;
}

std::string DifferenceFromTinyObj(const OrbMesh& mesh, const TinyObjReference& reference,
                                  double& maxPositionDifference)
{
    // Set before the early returns, so it stays 0 when coordinates were never compared.
    maxPositionDifference = 0.0;
    if (!reference.read)
        return "tinyobjloader could not read the file";
    // This match also keeps the indexing of reference.positions in the last loop within bounds.
    if (mesh.Positions().size() * 3 != reference.positions.size())
        return CountDifference("positions", mesh.Positions().size(), reference.positions.size() / 3);
    if (mesh.TexCoords().size() != reference.texCoords)
        return CountDifference("texture coordinates", mesh.TexCoords().size(), reference.texCoords);
    if (mesh.Normals().size() != reference.normals)
        return CountDifference("normals", mesh.Normals().size(), reference.normals);
    if (mesh.Faces().size() != reference.faces)
        return CountDifference("faces", mesh.Faces().size(), reference.faces);
    // Every face keeps three corners (the files hold triangles only).
    if (mesh.Faces().size() * 3 != reference.corners)
        return CountDifference("corners", mesh.Faces().size() * 3, reference.corners);
    CornerChecksum checksum;
    for (const OrbMesh::Face& face : mesh.Faces())
        for (int k = 0; k < 3; ++k) {
            const OrbMesh::Vertex& v = mesh.Vertices()[size_t(face.corner[k])];
            checksum.AddCorner(v.position, v.texCoord, v.normal);
        }
    if (checksum.value != reference.cornerChecksum)
        return "the corners' indices differ from tinyobjloader's";
    // A float's rounding of a value read twice from the same decimal text.
    constexpr double kRelative = 4.0 * 1.2e-7;
    const std::vector<OrbMesh::Float3>& positions = mesh.Positions();
    bool within = true;
    for (size_t i = 0; i < positions.size(); ++i) {
        const float ours[3] = {positions[i].x, positions[i].y, positions[i].z};
        for (int c = 0; c < 3; ++c) {
            const double theirs = reference.positions[3 * i + size_t(c)];
            const double difference = std::fabs(double(ours[c]) - theirs);
            maxPositionDifference = std::max(maxPositionDifference, difference);
            // The tolerance is relative above 1 and absolute below: about 1.2e-4 at 250, 4.8e-7 at
            // 0.5. The loop runs on after a miss so the maximum covers every coordinate. A NaN
            // difference fails here, though std::max passes over it.
            within = within && difference <= kRelative * std::max(1.0, std::fabs(theirs));
        }
    }
    if (!within)
        return "positions differ from tinyobjloader's by " + std::to_string(maxPositionDifference);
    return std::string();
}

} // namespace meshbench
