#pragma once
// Vertex-cache friendly renumbering: a greedy triangle-fan face order over a
// simulated cache of 12 vertices, and the vertex order of first use.
#include "Sources/Mesh/Remeshing/RemeshingInputMesh.h"
#include "Sources/Mesh/Remeshing/RemeshingWorkingMesh.h"

#include <vector>

namespace fuhrmann_remeshing_property {

// Face order for a plain triangle index buffer (three indices per face, all
// below vertexCount).
std::vector<int> LocalityFaceOrder(const std::vector<int>& indices, int vertexCount);

std::vector<int> LocalityFaceOrder(const RemeshingInputMesh& mesh);
// Over the live faces of a linked working mesh.
std::vector<int> LocalityFaceOrder(const RemeshingWorkingMesh& mesh);

// Every vertex at its first use, walking the faces of the order corner by corner.
std::vector<int> VertexOrderByFirstUse(const RemeshingInputMesh& mesh, const std::vector<int>& faceOrder);
std::vector<int> VertexOrderByFirstUse(const RemeshingWorkingMesh& mesh, const std::vector<int>& faceOrder);

// Applies the order as asked and rebuilds the adjacency; answers the rebuild
// (false when the mesh is not an oriented 2-manifold, with no links left).
// The input mesh keeps its vertices that no face uses, after the used ones;
// the working mesh drops them.
bool ReorderForLocality(RemeshingInputMesh& mesh, bool reorderFaces, bool reorderVertices);
// The same with the face order already walked (LocalityFaceOrder of the mesh as it stands).
bool ReorderForLocality(RemeshingInputMesh& mesh, const std::vector<int>& faceOrder, bool reorderFaces,
                        bool reorderVertices);
bool ReorderForLocality(RemeshingWorkingMesh& mesh, bool reorderFaces, bool reorderVertices);

} // namespace fuhrmann_remeshing_property
