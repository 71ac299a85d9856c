#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace velmoratest {

// The Intel camera parameters and fusion presets of the built-in defaults,
// written out by hand from the settings reference rather than from the
// source file. An empty value inherits from the block's base.
struct ExpectedIntelKey
{
    const char* key;
    const char* type;
    const char* base; // "BaseParams"
    const char* f200; // base "BaseParams"
    const char* sr300; // base "F200"
    const char* r200; // base "BaseParams"
};

// Every key of "VexaPresets/PresetBase" in key order.
struct ExpectedPresetKey
{
    const char* key;
    const char* type;
    const char* value;
};

// A preset node of the defaults and the node it inherits from, under
// "VexaPresets/".
struct ExpectedPresetNode
{
    const char* kind;
    const char* object;
    const char* model;
    const char* base;
};

// A preset's own value, in the type of its key.
struct ExpectedPresetValue
{
    const char* preset; // kind/object/model
    const char* key;
    const char* value;
};

extern const ExpectedIntelKey kExpectedIntelKeys[];
extern const size_t kExpectedIntelKeyCount;
extern const ExpectedPresetKey kExpectedPresetBase[];
extern const size_t kExpectedPresetBaseCount;
extern const ExpectedPresetNode kExpectedPresetNodes[];
extern const size_t kExpectedPresetNodeCount;
extern const ExpectedPresetValue kExpectedPresetValues[];
extern const size_t kExpectedPresetValueCount;

// Key -> value of the preset at kind/object/model, its base chain applied.
std::map<std::string, std::string> ExpectedPresetValues(const std::string& preset);

} // namespace velmoratest
