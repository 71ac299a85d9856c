#pragma once

#include "imageprocessing/vimage/ImageContainerEntry.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

// The index of an image container, as a JSON value, as compact JSON text and
// as CBOR bytes: an array with one object of seven keys per entry.
//
// Indexes come from outside files, so reading never throws. A value that is
// not an array, malformed text or bytes, or nesting deeper than an index
// ever needs give no entries and no error code. An element that breaks the
// rules gives no entries and the JSON library's type-error number through
// `error` (when given): 305 for an element that is neither an object nor
// null, 302 for a missing key or a key of the wrong type (a null element
// reads as an object without keys). `error` is 0 otherwise.
namespace vimage {

constexpr int kIndexErrorWrongElement = 305;
constexpr int kIndexErrorWrongKey = 302;

nlohmann::json ContainerIndexToJson(const std::vector<ImageContainerEntry>& entries);
// Without whitespace, keys in byte order, non-ASCII text as raw UTF-8.
std::string ContainerIndexToText(const std::vector<ImageContainerEntry>& entries);
std::vector<uint8_t> WriteContainerIndex(const std::vector<ImageContainerEntry>& entries);

std::vector<ImageContainerEntry> ContainerIndexFromJson(const nlohmann::json& value, int* error = nullptr);
std::vector<ImageContainerEntry> ParseContainerIndex(const std::string& text, int* error = nullptr);
std::vector<ImageContainerEntry> ReadContainerIndex(const std::vector<uint8_t>& bytes, int* error = nullptr);

} // namespace vimage
