/*
 * Writes a patch as OBJ text, with either its host positions or its uv coordinates laid flat at z
 * = 0. Both forms share one text builder and differ only in a per-vertex callback, so vertex
 * numbers and face lines match between the two files. The text is complete in memory before the
 * file is opened.
 */
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"

#include "Sources/Mesh/OrbMesh/MeshLog.h"

#include <charconv>
#include <functional>
#include <fstream>

namespace {

// "%.8f" without the locale's decimal separator.
void AppendFixed(std::string& out, float value)
{
    // The longest finite float needs 49 characters: a sign, 39 digits, the point and 8 decimals,
    // so the conversion cannot run out of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::fixed, 8);
    out.append(buffer, result.ptr);
}

void AppendVertex(std::string& out, float x, float y, float z)
{
    out += "v ";
    AppendFixed(out, x);
    out += ' ';
    AppendFixed(out, y);
    out += ' ';
    AppendFixed(out, z);
    out += '\n';
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        vmesh::LogMeshErrorWithArg("Can't create Obj File: %s", path);
        return false;
    }
    file << text;
    // Closing flushes the buffer, so a write that fails only then still shows in fail().
    file.close();
    return !file.fail();
}

} // namespace

// The vertex lines come from `position`, then the faces by local numbers.
static std::string PatchObjText(const RoundMeshPatch& patch,
                                const std::function<void(std::string&, size_t)>& vertexLine)
{
    std::string text;
    const auto& vertices = patch.Vertices();
    for (size_t i = 0; i < vertices.size(); ++i)
        vertexLine(text, i);
    text += "# " + std::to_string(vertices.size()) + " vertices\n";
    const auto& local = patch.VertexLocal();
    for (uint64_t face : patch.Faces()) {
        text += 'f';
        // Local numbers start at 0 in the order of the vertex lines: locals 0, 1, 2 become "f 1 2
        // 3".
        for (uint64_t c = 0; c < 3; ++c)
            text += ' ' + std::to_string(local[patch.Mesh()->GetFaceVertex(face, c)] + 1);
        text += '\n';
    }
    text += "# " + std::to_string(patch.Faces().size()) + " faces\n";
    return text;
}

bool RoundMeshPatch::SaveMeshObj(const std::string& path) const
{
    return WriteFile(path, PatchObjText(*this, [this](std::string& out, size_t i) {
                         const float* p = m_mesh->GetPosition(m_vertices[i]);
                         AppendVertex(out, p[0], p[1], p[2]);
                     }));
}

bool RoundMeshPatch::SaveParametrizationObj(const std::string& path) const
{
    if (!IsParametrized()) {
        vmesh::LogMeshError("Patch is not parametrized");
        return false;
    }
    return WriteFile(path, PatchObjText(*this, [this](std::string& out, size_t i) {
                         AppendVertex(out, m_uv[i].u, m_uv[i].v, 0.0f);
                     }));
}

bool RoundMeshPatch::SaveObj(const std::string& meshPath, const std::string& parametrizationPath) const
{
    // Checked before either write, so a patch without uv leaves no mesh file behind; if the second
    // write fails, the first file stays.
    if (!IsParametrized()) {
        vmesh::LogMeshError("Patch is not parametrized");
        return false;
    }
    return SaveMeshObj(meshPath) && SaveParametrizationObj(parametrizationPath);
}
