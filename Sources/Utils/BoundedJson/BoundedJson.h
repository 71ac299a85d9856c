#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

// JSON text and CBOR from outside, decoded without exceptions and with a
// nesting limit: the library's readers recurse once per level, so nested
// arrays could otherwise exhaust the stack, and its DOM builder throws for
// counts it cannot hold. Input must end with its value.
namespace vjson {

// The decoded value, or a discarded one (is_discarded()) on any failure,
// nesting deeper than `maxDepth` included.
nlohmann::json DecodeBounded(const uint8_t* data, size_t size, nlohmann::json::input_format_t format, int maxDepth);

} // namespace vjson
