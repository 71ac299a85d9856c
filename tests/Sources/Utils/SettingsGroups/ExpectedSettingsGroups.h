#pragma once

#include <cstddef>

namespace velmoratest {

// One key of the built-in defaults with its type and value, written out by
// hand from the settings reference rather than from the source file.
struct ExpectedGroupKey
{
    const char* node; // the group's node path
    const char* key;
    const char* type; // "bool", "int", "float", "double" or "string"
    const char* value;
};

struct ExpectedStoreKey
{
    const char* path; // full path of the node
    const char* type;
    const char* value;
};

// Every key of every settings group, group by group, each group in key order.
extern const ExpectedGroupKey kExpectedGroupKeys[];
extern const size_t kExpectedGroupKeyCount;

// Keys read straight from the tree: "VexaSettings/CanonCalibSetup" and the
// screenshot compositions of "VexaScreenshot".
extern const ExpectedStoreKey kExpectedStoreKeys[];
extern const size_t kExpectedStoreKeyCount;

} // namespace velmoratest
