#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <vector>

class OrbFusion;
class OrbMesh;
struct StreamCameraParams;

// Compacts the mesh, drops its connected components of fewer than
// minComponentFaces faces (none for 0 or 1, nor when the mesh has no more
// faces than that) and recomputes its vertex normals.
void CleanMesh(OrbMesh& mesh, int minComponentFaces);
// Every face tag and vertex-record tag to -1.
void ResetMeshTags(OrbMesh& mesh);

// Whether the camera-space point lies in front of the shot's camera and
// inside its colour image; on true the point holds its colour pixel
// (x, y) and depth.
bool ProjectToShot(const OrbFusion& fusion, vmesh::Float3& point, int width, int height,
                   const StreamCameraParams& colour, const StreamCameraParams& depth);
// Whether the face, with its corners' camera-space positions (one per mesh
// position), turns its front to the camera: the normal (A - B) x (B - C)
// has a negative z.
bool FaceFacesCamera(const OrbMesh& mesh, const std::vector<vmesh::Float3>& cameraPositions, size_t face);
