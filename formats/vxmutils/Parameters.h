#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The processing parameters a container carries: the built-in defaults and
// a caller's document merged into them.
namespace vexaformat {

constexpr const char* kBaseParametersResource = ":/vexaformat/Jsons/Bases/vxm/parameters_base.json";

// The default parameter document as compact one-line JSON; empty when the
// resource cannot be read or parsed.
std::string LoadBaseParameters();
// CBOR of the base document with the override applied as a JSON Merge Patch
// (RFC 7396); the base alone for an empty override. Empty when the base is
// empty or either text does not parse.
std::vector<uint8_t> MergeParameters(const std::string& base, const std::string& override);

} // namespace vexaformat
