#include "Sources/Mesh/RepairHost/MeshRepairHost.h"

// Out of line, so the interface's virtual table lives in one library.
MeshRepairHost::~MeshRepairHost() = default;
