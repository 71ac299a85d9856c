#pragma once

#include <cstddef>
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
//
// The file is split at line ends into chunks parsed on several threads and
// joined in file order; the mesh, the error and the point where reading
// stopped are those of the one-thread form below.
bool LoadObj(OrbMesh& mesh, const std::string& path);

// How LoadObjWith splits the work: threads 0 means one per core; chunkBytes
// is the size at which the file is cut (at the next line end).
struct ObjReadOptions
{
    unsigned threads = 0;
    size_t chunkBytes = size_t(4) << 20;
};
bool LoadObjWith(OrbMesh& mesh, const std::string& path, const ObjReadOptions& options);

// LoadObj on one thread, reading the file piece by piece: the reference the
// parallel form is held to.
bool LoadObjSerial(OrbMesh& mesh, const std::string& path);

} // namespace vmesh
