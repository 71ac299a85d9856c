// Prints the cores this process may use and the size of the mesh engines'
// pool, so that a test can start it under an affinity mask of its choice.
#include "Sources/Utils/Tasks/WorkerPool/WorkerPool.h"
#include "Sources/Utils/Threads/AllowedCores.h"

#include <cstdio>

int main()
{
    std::printf("cores %d pool %d\n", vexathread::AllowedCores(), vexathread::MeshWorkers().Size());
    return 0;
}
