#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// JSON text and CBOR from outside decoded without exceptions and with a
// nesting limit: the library's readers recurse once per level, so a file of
// nested arrays could otherwise exhaust the stack. A failure gives a value
// that is discarded (is_discarded()).
namespace vexaformat {

constexpr int kMaxJsonDepth = 64;

nlohmann::json ParseJsonText(const std::string& text);
nlohmann::json DecodeCbor(const std::vector<uint8_t>& bytes);
nlohmann::json DecodeCbor(const std::vector<char>& bytes);
// CBOR of the value; empty for a value that cannot be encoded (discarded).
std::vector<uint8_t> EncodeCbor(const nlohmann::json& value);
// One-line JSON text; invalid UTF-8 is replaced rather than thrown on.
std::string DumpCompact(const nlohmann::json& value);

} // namespace vexaformat
