#include "screens/developer/TextureTuneForConsole.h"

#include "Sources/Mesh/Texturing/TextureTune.h"

std::shared_ptr<TextureTune> MakeConsoleTextureTune()
{
    auto tune = std::make_shared<TextureTune>();
    tune->SetDataCost(60);
    tune->SetSmoothCost(10);
    tune->SetSmoothSteps(10);
    tune->SetOptimizationSteps(10);
    tune->SetIterationCount(3);
    tune->SetResolution(0, 2);
    tune->SetResolution(1, 1);
    for (uint32_t stage = 0; stage < TextureTune::kMaxStages; ++stage) {
        if (stage >= 2)
            tune->SetResolution(stage, 0);
        tune->SetShift(stage, 0.0);
    }
    return tune;
}
