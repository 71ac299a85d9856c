#pragma once

#include "Sources/Utils/ToneCurves/ToneCurve.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The parameter texts of the colour and sharpen filters and the colour
// arithmetic their tables are built from. The readers of a parsed value let
// the JSON library's type errors out (a wrongly typed value, a top level
// that is no object, levels with a missing member); the filters catch them.
namespace orbq::filters {

// The tone curve: (x, y) points on 0..1 in the order given, x ascending.
using CurvePoints = std::vector<vfilter::CurvePoint>;

struct LevelsParams
{
    float gamma = 1.0f;
    std::int32_t inputBlack = 0;
    std::int32_t inputWhite = 255;
    std::int32_t outputBlack = 0;
    std::int32_t outputWhite = 255;
};

struct ColorFilterParams
{
    bool skipBalance = false;
    bool skipRest = false;
    bool skipLevelsCurves = false;
    float temperature = 0.0f;
    float tint = 0.0f;
    std::array<float, 3> whitePoint{0.0f, 0.0f, 0.0f}; // red, green, blue; the reader starts from 1, 1, 1
    std::array<float, 3> blackPoint{0.0f, 0.0f, 0.0f};
    float brightness = 0.0f;
    float contrast = 0.0f;
    float saturation = 0.0f;
    float vibrance = 0.0f;
    LevelsParams redLevels;
    LevelsParams greenLevels;
    LevelsParams blueLevels;
    LevelsParams masterLevels;
    CurvePoints curve = vfilter::MakeDefaultCurvePoints();
};

bool ReadColorFilterParams(const nlohmann::json& value, ColorFilterParams& params);
// False for text that is not JSON.
bool ReadColorFilterParams(const std::string& text, ColorFilterParams& params);
nlohmann::json ColorFilterParamsToJson(const ColorFilterParams& params);
std::string ColorFilterParamsToText(const ColorFilterParams& params);

bool ReadLevels(const nlohmann::json& value, LevelsParams& levels);
bool ReadLevels(const std::string& text, LevelsParams& levels);
nlohmann::json LevelsToJson(const LevelsParams& levels);
std::string LevelsToText(const LevelsParams& levels);

// False (curve untouched) unless value is an array of arrays of at least two
// numbers.
bool ReadCurve(const nlohmann::json& value, CurvePoints& curve);
bool ReadCurve(const std::string& text, CurvePoints& curve);
nlohmann::json CurveToJson(const CurvePoints& curve);
std::string CurveToText(const CurvePoints& curve);

bool ReadSharpness(const nlohmann::json& value, float& sharpness);
bool ReadSharpness(const std::string& text, float& sharpness);
nlohmann::json SharpnessToJson(float sharpness);
std::string SharpnessToText(float sharpness);

// The levels mapping of a value on 0..1, with every step clamped to 0..1.
float ApplyLevels(const LevelsParams& levels, float v);
// The white-balance gains (red, green, blue) of a temperature and a tint.
std::array<float, 3> BalanceFactors(float temperature, float tint);

// A number read as float (a boolean counts 1 or 0); any other type is the
// JSON library's type error.
float NumberToFloat(const nlohmann::json& value);

} // namespace orbq::filters
