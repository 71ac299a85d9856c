#include "Sources/Utils/PathRegistry/ExportSettings.h"

#include "Sources/Utils/PathRegistry/PathRegistry.h"

PathRegistry& ExportSettingsRegistry()
{
    static PathRegistry registry;
    return registry;
}
