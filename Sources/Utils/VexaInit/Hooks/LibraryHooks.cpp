#include "Sources/Utils/VexaInit/Hooks/LibraryHooks.h"

#include "Sources/Mesh/Import/ErrorSink/MeshErrorSink.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/vstreams/ChunkedCopy.h"

void InstallLibraryHooks()
{
    vstreams::SetCopyProgressReporter([](float fraction, const char* label) { LogHub::Progress(fraction, label); });
    vmesh::InstallMeshErrorSink();
}
