#pragma once

#include <string>

class OrbMesh;

namespace vmesh {

// Reads a Wavefront OBJ file into the mesh (emptied first): "v", "vt",
// "vn" and triangle "f" statements in the forms v, v/vt, v//vn and
// v/vt/vn. Every corner gets its own vertex record and every face tag -1;
// a face with more corners keeps its first three; every other statement
// and every comment is skipped line by line. Numbers are read with "." as
// the decimal point whatever the locale.
//
// Returns true at the end of the file. Returns false, with an error for the
// user, when the file cannot be read, when a face line matches none of the
// forms, when a line is longer than 8 MiB, or when a face refers to a position, texture coordinate or normal
// that the file has not defined before it; what was read before stays in
// the mesh and is consistent.
bool LoadObj(OrbMesh& mesh, const std::string& path);

} // namespace vmesh
