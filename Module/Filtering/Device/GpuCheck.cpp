#include "Module/Filtering/Device/GpuCheck.h"

#include "Module/Filtering/private/GPULogger.h"

namespace vexafilter {

std::uint32_t VendorIdForPreference(std::int32_t preference)
{
    switch (preference) {
    case 1:
        return kVendorNvidia;
    case 2:
        return kVendorAmd;
    case 3:
        return kVendorIntel;
    default:
        return 0;
    }
}

SelectedBuildSlot& TheSelectedBuildSlot()
{
    static SelectedBuildSlot slot;
    return slot;
}

void StoreSelectedBuild(SelectedBuildSlot& slot, const BinaryBuildResult& result)
{
    if (!slot.record)
        slot.record = std::make_unique<BinaryBuildResult>();
    *slot.record = result;
}

bool CopySelectedBuild(const SelectedBuildSlot& slot, BinaryBuildResult& out)
{
    if (!slot.record)
        return false;
    out = *slot.record;
    return true;
}

bool CopySelectedBuild(BinaryBuildResult& out)
{
    return CopySelectedBuild(TheSelectedBuildSlot(), out);
}

bool SelectOpenCLDeviceByVendor(int preference)
{
    const BinaryBuildResult result = BuildFilterProgramBinary(VendorIdForPreference(preference));
    GPULogger::LogGPUInformation(result);
    if (result.status != 2)
        StoreSelectedBuild(TheSelectedBuildSlot(), result);
    return result.status != 2;
}

} // namespace vexafilter
