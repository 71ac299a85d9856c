#pragma once

// Small meshes and a log capture shared by the black-face tests.
#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace bftest {

// A rows x columns grid of unit squares in z = 0, two faces a square: face
// 2 * (r * columns + c) is the lower-left triangle of square (r, c). Every
// corner has its own texture coordinate (x / columns, y / rows); faces are
// tagged 0.
inline OrbMesh Grid(int rows, int columns)
{
    OrbMesh mesh;
    for (int y = 0; y <= rows; ++y) {
        for (int x = 0; x <= columns; ++x)
            mesh.AddVertex(vmesh::Float3{float(x), float(y), 0.0f}, vmesh::Float3{0.0f, 0.0f, 1.0f},
                           vmesh::Float2{float(x) / float(columns), float(y) / float(rows)}, -1);
    }
    auto at = [columns](int x, int y) { return y * (columns + 1) + x; };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            mesh.AddFace(at(x, y), at(x + 1, y), at(x + 1, y + 1), 0);
            mesh.AddFace(at(x, y), at(x + 1, y + 1), at(x, y + 1), 0);
        }
    }
    return mesh;
}

inline int GridFace(int columns, int x, int y, int half)
{
    return 2 * (y * columns + x) + half;
}

// Both faces of every square whose lower-left corner (x, y) satisfies pick.
template <typename Pick>
std::set<int> GridSquares(int rows, int columns, Pick pick)
{
    std::set<int> faces;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (pick(x, y)) {
                faces.insert(GridFace(columns, x, y, 0));
                faces.insert(GridFace(columns, x, y, 1));
            }
        }
    }
    return faces;
}

inline void Blacken(OrbMesh& mesh, const std::set<int>& faces)
{
    for (int f : faces)
        mesh.SetFaceTag(static_cast<size_t>(f), -1);
}

// Error lines logged since the last Clear().
class ErrorLog
{
public:
    ErrorLog()
    {
        static bool registered = false;
        if (!registered) {
            LogHub::AddLogListener(&OnLog);
            registered = true;
        }
        Lines().clear();
    }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    int Count(const QString& text) const
    {
        int n = 0;
        for (const QString& line : Lines())
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private:
    static void OnLog(const QString& text, bool error)
    {
        if (error)
            Lines().append(text);
    }
};

} // namespace bftest
