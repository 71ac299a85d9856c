#pragma once

#include "Module/Filtering/Device/ProgramBuild.h"

#include <cstdint>
#include <memory>

// The start-up GPU check: builds the filters on the best GPU, logs and tags
// the outcome and keeps the build every filter context is made from.
namespace vexafilter {

// The PCI vendor id of a "PreferredAdapter" value: 1 NVIDIA, 2 AMD, 3 Intel;
// 0 (no preference) for anything else.
std::uint32_t VendorIdForPreference(std::int32_t preference);

// Holds at most one build result. Written once by the check, read after it.
class SelectedBuildSlot
{
public:
    std::unique_ptr<BinaryBuildResult> record;
};

// The process-wide slot.
SelectedBuildSlot& TheSelectedBuildSlot();

void StoreSelectedBuild(SelectedBuildSlot& slot, const BinaryBuildResult& result);
// False, leaving out unchanged, while the slot is empty.
bool CopySelectedBuild(const SelectedBuildSlot& slot, BinaryBuildResult& out);
bool CopySelectedBuild(BinaryBuildResult& out);

// True when the filter program was built on some device.
bool SelectOpenCLDeviceByVendor(int preference);

} // namespace vexafilter

// Declared at global scope under the name start-up calls.
using vexafilter::SelectOpenCLDeviceByVendor;
