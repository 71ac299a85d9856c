/*
 * Converts filter settings between JSON and structs, and holds the arithmetic for levels and white
 * balance. The text overloads parse through ReadText and pass the document to the overload for
 * parsed values. Text that does not parse returns false, while a wrongly typed value throws
 * json::type_error. ReadLevels and ReadCurve assign their result only when reading has succeeded,
 * but ReadColorFilterParams writes field by field, so a failure can leave its target partly
 * updated.
 */
#include "Module/Filtering/Filters/FilterParams.h"

#include <algorithm>
#include <cmath>

namespace orbq::filters {

namespace {

using nlohmann::json;

// Throws the library's type error for anything but an object, as a lookup
// with at() would.
const json& RequireObject(const json& value)
{
    if (!value.is_object())
        throw json::type_error::create(302, "type must be object, but is " + std::string(value.type_name()), &value);
    return value;
}

// A member that must be there; a missing one is a type error like a
// wrongly typed one.
const json& Member(const json& object, const char* key)
{
    // The reference returned below points into object, so it must not outlive the parsed document.
    const auto found = RequireObject(object).find(key);
    if (found == object.end())
        throw json::type_error::create(302, std::string("missing member \"") + key + "\"", &object);
    return *found;
}

float ReadNumber(const json& object, const char* key, float fallback)
{
    // Only an absent key gives the fallback. A key that is present with null reaches NumberToFloat
    // and throws.
    const auto found = object.find(key);
    return found == object.end() ? fallback : NumberToFloat(*found);
}

bool ReadBool(const json& object, const char* key)
{
    const auto found = object.find(key);
    // The library accepts just true and false here, so 1 or "true" is a type error.
    return found == object.end() ? false : found->get<bool>();
}

// Three numbers in an array: each number replaces its default, anything
// else keeps it. Any other shape keeps all three; an object of three
// members is a type error.
std::array<float, 3> ReadTriple(const json& object, const char* key, float fallback)
{
    std::array<float, 3> result{fallback, fallback, fallback};
    const auto found = object.find(key);
    // A number or a string has size 1 and null has size 0, so these keep the defaults too.
    if (found == object.end() || found->size() != 3 || !(found->is_array() || found->is_object()))
        return result;
    if (found->is_object())
        throw json::type_error::create(302, "type must be array, but is object", &*found);
    for (size_t i = 0; i < 3; ++i) {
        // Booleans are not numbers to is_number(), unlike in NumberToFloat: with fallback 0, [0.1,
        // true, null] reads as 0.1, 0, 0.
        const json& entry = (*found)[i];
        if (entry.is_number())
            result[i] = entry.get<float>();
    }
    return result;
}

std::int32_t ReadLevelInt(const json& object, const char* key)
{
    const json& value = Member(object, key);
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    // The cast drops the fraction, so 254.9 becomes 254.
    if (value.is_number_float())
        return static_cast<std::int32_t>(value.get<double>());
    return value.get<std::int32_t>();
}

std::string Indented(const json& value)
{
    return value.dump(2);
}

template <typename Record, typename Reader>
bool ReadText(const std::string& text, Record& record, Reader reader)
{
    // The false argument turns parse exceptions off, and bad text comes back as a discarded value.
    // Type errors thrown later by reader still pass through to the caller.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded())
        return false;
    return reader(document, record);
}

float Clamp01(float v)
{
    // NaN stays NaN: the table builder turns it into 0.
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace

float NumberToFloat(const json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1.0f : 0.0f;
    if (value.is_number_float())
        return static_cast<float>(value.get<double>());
    return value.get<float>(); // integers convert; other types throw
}

bool ReadColorFilterParams(const json& value, ColorFilterParams& params)
{
    const json& object = RequireObject(value);
    // The flags, numbers and triples return to their defaults when their key is absent, whatever
    // params held before. The curve and the levels instead keep their earlier values.
    params.skipBalance = ReadBool(object, "skipBalance");
    params.skipRest = ReadBool(object, "skipRest");
    params.skipLevelsCurves = ReadBool(object, "skipLevelsCurves");
    params.tint = ReadNumber(object, "tint", 0.0f);
    params.temperature = ReadNumber(object, "temperature", 0.0f);
    params.whitePoint = ReadTriple(object, "whitePoint", 1.0f);
    params.blackPoint = ReadTriple(object, "blackPoint", 0.0f);
    params.brightness = ReadNumber(object, "brightness", 0.0f);
    params.contrast = ReadNumber(object, "contrast", 0.0f);
    params.saturation = ReadNumber(object, "saturation", 0.0f);
    params.vibrance = ReadNumber(object, "vibrance", 0.0f);
    const auto curves = object.find("curves");
    // A malformed curve ends the reading before the levels are looked at, with the fields above
    // already written.
    if (curves != object.end() && !ReadCurve(*curves, params.curve))
        return false;
    const auto levels = object.find("levels");
    if (levels != object.end()) {
        const std::pair<const char*, LevelsParams*> channels[] = {{"red", &params.redLevels},
                                                                  {"green", &params.greenLevels},
                                                                  {"blue", &params.blueLevels},
                                                                  {"rgb", &params.masterLevels}};
        // contains() is false for anything but an object, so a levels value such as 5 is passed
        // over without an error. A channel that is present must be complete, or ReadLevels throws.
        for (const auto& [key, target] : channels)
            if (levels->contains(key))
                ReadLevels((*levels)[key], *target);
    }
    return true;
}

bool ReadColorFilterParams(const std::string& text, ColorFilterParams& params)
{
    return ReadText(text, params, [](const json& v, ColorFilterParams& p) { return ReadColorFilterParams(v, p); });
}

json ColorFilterParamsToJson(const ColorFilterParams& params)
{
    // Widening a float to double is exact, so a finite value reads back unchanged, though 0.1f is
    // printed as 0.10000000149011612.
    const auto triple = [](const std::array<float, 3>& v) {
        return json::array({double(v[0]), double(v[1]), double(v[2])});
    };
    json result = json::object();
    result["tint"] = double(params.tint);
    result["temperature"] = double(params.temperature);
    result["whitePoint"] = triple(params.whitePoint);
    result["blackPoint"] = triple(params.blackPoint);
    result["brightness"] = double(params.brightness);
    result["contrast"] = double(params.contrast);
    result["saturation"] = double(params.saturation);
    result["vibrance"] = double(params.vibrance);
    result["levels"] = {{"red", LevelsToJson(params.redLevels)},
                        {"green", LevelsToJson(params.greenLevels)},
                        {"blue", LevelsToJson(params.blueLevels)},
                        {"rgb", LevelsToJson(params.masterLevels)}};
    result["curves"] = CurveToJson(params.curve);
    result["skipBalance"] = params.skipBalance;
    result["skipRest"] = params.skipRest;
    result["skipLevelsCurves"] = params.skipLevelsCurves;
    return result;
}

std::string ColorFilterParamsToText(const ColorFilterParams& params)
{
    return Indented(ColorFilterParamsToJson(params));
}

bool ReadLevels(const json& value, LevelsParams& levels)
{
    const json& object = RequireObject(value);
    // Filled as a local first, so a missing member throws before the caller's levels are touched.
    LevelsParams read;
    read.gamma = NumberToFloat(Member(object, "gamma"));
    const json& input = RequireObject(Member(object, "input"));
    const json& output = RequireObject(Member(object, "output"));
    read.inputBlack = ReadLevelInt(input, "black");
    read.inputWhite = ReadLevelInt(input, "white");
    read.outputBlack = ReadLevelInt(output, "black");
    read.outputWhite = ReadLevelInt(output, "white");
    levels = read;
    return true;
}

bool ReadLevels(const std::string& text, LevelsParams& levels)
{
    return ReadText(text, levels, [](const json& v, LevelsParams& l) { return ReadLevels(v, l); });
}

json LevelsToJson(const LevelsParams& levels)
{
    // The library makes an object of a braced list whose elements are all pairs starting with a
    // string, which is how the nested braces become input and output.
    return {{"gamma", double(levels.gamma)},
            {"input", {{"black", levels.inputBlack}, {"white", levels.inputWhite}}},
            {"output", {{"black", levels.outputBlack}, {"white", levels.outputWhite}}}};
}

std::string LevelsToText(const LevelsParams& levels)
{
    return Indented(LevelsToJson(levels));
}

bool ReadCurve(const json& value, CurvePoints& curve)
{
    if (!value.is_array())
        return false;
    CurvePoints read;
    // Elements after the second are ignored, so [0.5, 0.6, 9] reads as the point (0.5, 0.6). An
    // empty array gives an empty curve and succeeds. Neither the range nor the order of the points
    // is checked.
    for (const json& element : value) {
        if (!element.is_array() || element.size() < 2)
            return false;
        read.push_back({NumberToFloat(element[0]), NumberToFloat(element[1])});
    }
    curve = std::move(read);
    return true;
}

bool ReadCurve(const std::string& text, CurvePoints& curve)
{
    return ReadText(text, curve, [](const json& v, CurvePoints& c) { return ReadCurve(v, c); });
}

json CurveToJson(const CurvePoints& curve)
{
    json result = json::array();
    for (const auto& point : curve)
        result.push_back(json::array({double(point.x), double(point.y)}));
    return result;
}

std::string CurveToText(const CurvePoints& curve)
{
    return Indented(CurveToJson(curve));
}

bool ReadSharpness(const json& value, float& sharpness)
{
    // A missing key sets sharpness to 0 rather than keeping the caller's value.
    sharpness = ReadNumber(RequireObject(value), "sharpness", 0.0f);
    return true;
}

bool ReadSharpness(const std::string& text, float& sharpness)
{
    return ReadText(text, sharpness, [](const json& v, float& s) { return ReadSharpness(v, s); });
}

json SharpnessToJson(float sharpness)
{
    return {{"sharpness", double(sharpness)}};
}

std::string SharpnessToText(float sharpness)
{
    return Indented(SharpnessToJson(sharpness));
}

float ApplyLevels(const LevelsParams& levels, float v)
{
    const float inBlack = float(levels.inputBlack) / 255.0f;
    const float inWhite = float(levels.inputWhite) / 255.0f;
    const float outBlack = float(levels.outputBlack) / 255.0f;
    const float outWhite = float(levels.outputWhite) / 255.0f;
    // Clamped before the power, because a negative base with a fractional exponent gives NaN. With
    // input 51 to 204 and gamma 2, v = 0.4 becomes (0.4 - 0.2) / 0.6 = 0.333 here and 0.577 after
    // the power.
    float t = Clamp01((v - inBlack) / (inWhite - inBlack));
    t = Clamp01(std::pow(t, 1.0f / levels.gamma));
    // An output black above the output white inverts the channel: with 255 and 0, t = 0.25 gives
    // 0.75.
    return Clamp01(t * (outWhite - outBlack) + outBlack);
}

std::array<float, 3> BalanceFactors(float temperature, float tint)
{
    // x, y and z are shares for red, green and blue that add up to 1. Temperature 0 and tint 0
    // make them a third each, and the gains are then 1 apart from rounding.
    const float y = (tint + 1.0f) / 3.0f;
    const float t = (1.0f - temperature) / 2.0f;
    const float x = (1.0f - y) * t;
    const float z = (1.0f - t) * (1.0f - y);
    // The two formulas for a channel give q opposite signs but the same size, (largest - share) *
    // (1 - share) / largest, so fabs makes them agree. A share of 0 makes q 1 and the gain
    // infinite, as for red at temperature 1; the balance table then holds 0 for level 0 and 255
    // for the others.
    const auto gain = [](float q) { return 1.0f / (1.0f - std::fabs(q)); };
    std::array<float, 3> f{1.0f, 1.0f, 1.0f};
    // The largest share keeps gain 1 and the others are raised. Temperature 0.2 with tint 0 gives
    // shares of about 0.267, 0.333 and 0.4, and gains of about 1.32, 1.125 and 1.
    if (!(x >= y && x >= z))
        f[0] = gain(y < z ? (1 - 2 * x - y) * (1 - x) / (1 - x - y) : (x - y) * (1 - x) / y);
    if (!(y >= x && y >= z))
        f[1] = gain(x > z ? (1 - 2 * y - z) * (1 - y) / (1 - y - z) : (y - z) * (1 - y) / z);
    if (!(z >= y && z >= x))
        f[2] = gain(y > x ? (1 - 2 * z - x) * (1 - z) / (1 - z - x) : (z - x) * (1 - z) / x);
    return f;
}

} // namespace orbq::filters
