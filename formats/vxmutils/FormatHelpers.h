#pragma once

#include "Sources/Utils/vstreams/IStream.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Small stream and JSON helpers shared by the container reader and writer.
// None of them throws; failures are empty results or false.
namespace vexaformat {

// The stream's whole content from position 0; empty when the stream is
// missing, closed, empty, or the read comes up short.
std::vector<char> ReadWholeStream(const std::shared_ptr<vstreams::IStream>& stream);
// An in-memory stream holding the bytes, at position 0; null for no bytes.
std::shared_ptr<vstreams::IStream> MakeStreamFromBytes(const std::vector<char>& bytes);
std::shared_ptr<vstreams::IStream> MakeStreamFromBytes(const std::vector<uint8_t>& bytes);
// Exactly n bytes from the current position into `bytes`.
bool ReadStreamBytes(const std::shared_ptr<vstreams::IStream>& stream, int64_t n, std::vector<char>& bytes);
bool WriteStreamBytes(const std::vector<char>& bytes, const std::shared_ptr<vstreams::IStream>& stream);

// CBOR of the parsed text; empty when the text is not JSON.
std::vector<uint8_t> JsonTextToCbor(const std::string& text);
// The whole stream decoded as strict CBOR (depth-bounded); false when it
// cannot be read or decoded, `json` then unchanged.
bool ReadCborFromStream(const std::shared_ptr<vstreams::IStream>& stream, nlohmann::json& json);
// json[key] := the parsed text; nothing for empty or unparsable text.
void SetKeyFromJsonText(nlohmann::json& json, const std::string& key, const std::string& text);

bool IsNonEmpty(const std::vector<uint8_t>& bytes);
bool IsNonEmpty(const std::vector<char>& bytes);
// False for null, a discarded (failed) value and an empty object or array.
bool HasValue(const nlohmann::json& json);
bool IsNonEmptyArray(const nlohmann::json& json);
bool HasKey(const nlohmann::json& json, const std::string& key);
bool HasKeyPath(const nlohmann::json& json, const std::string& key, const std::string& subkey);

// Whether a display order of frame indices runs backwards: a descending run
// of three, allowing one wrap-around step. False with fewer than three.
bool IsReversedOrder(const std::vector<int32_t>& order);

} // namespace vexaformat
