#pragma once

#include "Sources/Utils/IntelParameters/IntelParams.h"

#include <cstdint>

namespace inteldeviceparameter {

using ParameterId = int32_t;

// How a value reaches the camera.
enum class SendKind {
    SetProperty,          // SetProperty(property, value as float)
    AutoFlagNonZero,      // SetPropertyAuto(property, value != 0)
    AutoFlagValue,        // SetPropertyAuto(property, value) as given
    SetPropertyUpToTwo,   // SetProperty(property, value) for 0, 1, 2 only
};

// One settable option: its name (also its user-settings key), its field in
// a model block, how it is sent and whether it is kept per user.
struct SettableSpec
{
    ParameterId id = -1;
    const char* name = "";
    int IntelParams::*intField = nullptr;
    bool IntelParams::*boolField = nullptr;
    SendKind send = SendKind::SetProperty;
    int property = 0;
    bool persistent = false;
};

// The table entry of a settable id (0..17, 50, 51); null for any other.
const SettableSpec* FindSettableSpec(ParameterId id);

// The camera option whose range ids 18..41 report (two ids per option).
int RangeProperty(ParameterId id);

constexpr bool IsSettableId(ParameterId id) { return (id >= 0 && id <= 17) || id == 50 || id == 51; }
constexpr bool IsRangeId(ParameterId id) { return id >= 18 && id <= 41; }

} // namespace inteldeviceparameter
