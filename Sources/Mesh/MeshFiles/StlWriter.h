#pragma once

#include <QString>

class OrbMesh;

namespace vmesh {

// Writes the live faces whose three vertex records are present and not
// deleted as a binary STL file: an 80-byte header beginning
// "Orbiquant STL Mesh" (zero-filled), the face count as little-endian
// uint32, and per face the unit face normal ((0, 0, 0) for a face without
// area), the three corner positions and a zero attribute word, all
// little-endian. False when the file cannot be opened or written
// completely; nothing is reported.
bool SaveStlBinary(const OrbMesh& mesh, const QString& path);

} // namespace vmesh
