#pragma once

#include "imageprocessing/vexaprocess/ComplexActionArray.h"

#include <nlohmann/json.hpp>

// Reading the processing profile: the helpers shared by the stages.
namespace vexaprocess {

// The member `key` of an object, null when absent; a value that is not an
// object throws the JSON library's type error.
const nlohmann::json* Member(const nlohmann::json& object, const char* key);

// A colour component as the JSON library makes an unsigned byte of a
// number: false 0, true 1, an integer its low 8 bits, a floating-point
// number truncated toward zero, then its low 8 bits. Other types throw.
uint8_t ToByte(const nlohmann::json& value);

// An integer setting: floating-point numbers truncated, out-of-range ones
// clamped; other types throw.
int64_t ReadInteger(const nlohmann::json& object, const char* key, int64_t fallback);

enum class StageStatus
{
    Absent, // no stage: the images pass unchanged
    Built,
    Failed, // the stage cannot be made: the whole build fails
};

StageStatus ReadOutputStage(const std::string& outputJson, const BackgroundColor& background,
                            std::shared_ptr<vimage::IImage> logoImage, std::shared_ptr<OutputActionImp>& action);

} // namespace vexaprocess
