/*
 * Calls Process on the worker thread, then NotifyListeners from that same thread once it returns.
 */
#include "Sources/Mesh/FileFusion/OrbFileFusionThread.h"

#include "Sources/Mesh/FileFusion/OrbFileFusion.h"

void OrbFileFusionThread::Run()
{
    auto* fusion = dynamic_cast<OrbFileFusion*>(m_fusion);
    if (!fusion)
        return;
    fusion->Process();
    fusion->NotifyListeners(ProcessingDone);
}
