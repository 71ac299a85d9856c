/*
 * Reads a simulator profile from JSON text and checks it on the way. FromJson walks the cameras,
 * then the faults; a camera starts as a copy of the built-in one and ReadCamera lays the JSON's
 * entries over it, using small readers that turn keys and numbers into range-checked integers. The
 * first bad entry ends the whole read with false and a reason in error. Results gather in a local
 * profile, which replaces the caller's in the last step.
 */
#include "Sources/Device/Canon/Sdk/SimProfile.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace canon {
namespace sdk {

namespace {

// Turns a property key into its id: "0x406" and "1030" both give 1030, while "406" is decimal and
// names another property. Two spellings of one id in the same object share one map entry, so the
// one read later wins.
bool ReadId(const QString& key, uint32_t& id)
{
    bool ok = false;
    const qulonglong value = key.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)
                                 ? key.mid(2).toULongLong(&ok, 16)
                                 : key.toULongLong(&ok, 10);
    // Parsing in 64 bits lets a key such as "0x100000000" show as too large; cast straight away it
    // would wrap to id 0.
    if (!ok || value > std::numeric_limits<uint32_t>::max())
        return false;
    id = static_cast<uint32_t>(value);
    return true;
}

// Accepts a JSON number without a fraction from low to high, both included: 5.0 passes, 5.5 and
// the string "5" do not. out is written on success only, so a caller's default survives a refusal.
bool ReadInt(const QJsonValue& value, int64_t low, int64_t high, int64_t& out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range test has to come before the cast below, since casting a double that does not fit
    // int64_t is undefined.
    if (!std::isfinite(number) || number != std::floor(number) || number < static_cast<double>(low) ||
        number > static_cast<double>(high))
        return false;
    out = static_cast<int64_t>(number);
    return true;
}

// 32-bit values may be given signed or unsigned.
bool ReadValue(const QJsonValue& value, int32_t& out)
{
    int64_t number = 0;
    if (!ReadInt(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(), number))
        return false;
    // The step through uint32_t keeps the low 32 bits: -1 and 4294967295 both end as -1.
    out = static_cast<int32_t>(static_cast<uint32_t>(number));
    return true;
}

bool ReadLists(const QJsonValue& value, std::map<uint32_t, SimPropertyList>& lists, std::string& error)
{
    // A missing key keeps the lists the camera came with. An explicit null is not undefined and
    // fails the object test below.
    if (value.isUndefined())
        return true;
    if (!value.isObject()) {
        error = "lists must be an object";
        return false;
    }
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        uint32_t id = 0;
        if (!ReadId(it.key(), id) || !it.value().isArray()) {
            error = "bad list " + it.key().toStdString();
            return false;
        }
        SimPropertyList list;
        const QJsonArray entries = it.value().toArray();
        // 128 entries pass and 129 fail; a long list is refused, not cut.
        if (entries.size() > 128) {
            error = "more than 128 values in list " + it.key().toStdString();
            return false;
        }
        for (const QJsonValue& entry : entries) {
            int32_t number = 0;
            if (!ReadValue(entry, number)) {
                error = "bad value in list " + it.key().toStdString();
                return false;
            }
            list.values.push_back(number);
        }
        // Replaces the whole list of this id and leaves other ids alone. form and access stay at
        // SimPropertyList's 1, as the JSON has no key for them.
        lists[id] = list;
    }
    return true;
}

// On failure camera may be half overwritten, so the caller must drop it, as FromJson does with its
// copy.
bool ReadCamera(const QJsonObject& object, SimCamera& camera, std::string& error)
{
    // When their keys are missing, productName and bodyId keep what camera holds; the paths,
    // itemName and the two flags take the fixed defaults given here.
    camera.productName = object.value(QStringLiteral("productName")).toString(QString::fromStdString(camera.productName)).toStdString();
    camera.bodyId = object.value(QStringLiteral("bodyId")).toString(QString::fromStdString(camera.bodyId)).toStdString();
    camera.pictureFolder = object.value(QStringLiteral("pictureFolder")).toString().toStdString();
    camera.itemName = object.value(QStringLiteral("itemName")).toString().toStdString();
    camera.angleFile = object.value(QStringLiteral("angleFile")).toString().toStdString();
    camera.available = object.value(QStringLiteral("available")).toBool(true);
    camera.describeOnOpen = object.value(QStringLiteral("describeOnOpen")).toBool(false);
    const QJsonValue subType = object.value(QStringLiteral("subType"));
    int64_t number = 0;
    if (!subType.isUndefined()) {
        if (!ReadInt(subType, 0, std::numeric_limits<uint32_t>::max(), number)) {
            error = "bad subType";
            return false;
        }
        camera.subType = static_cast<uint32_t>(number);
    }
    const QJsonValue speed = object.value(QStringLiteral("degreesPerSecond"));
    if (!speed.isUndefined()) {
        // ReadInt would refuse a fraction such as 2.5, so the speed is checked by hand; negative
        // speeds pass.
        if (!speed.isDouble() || !std::isfinite(speed.toDouble())) {
            error = "bad degreesPerSecond";
            return false;
        }
        camera.degreesPerSecond = speed.toDouble();
    }
    const QJsonValue values = object.value(QStringLiteral("values"));
    if (!values.isUndefined()) {
        if (!values.isObject()) {
            error = "values must be an object";
            return false;
        }
        const QJsonObject map = values.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            uint32_t id = 0;
            int32_t value = 0;
            if (!ReadId(it.key(), id) || !ReadValue(it.value(), value)) {
                error = "bad value " + it.key().toStdString();
                return false;
            }
            // Merges by id: a named property is overwritten, the built-in camera's others stay.
            camera.values[id] = value;
        }
    }
    const QJsonValue texts = object.value(QStringLiteral("texts"));
    if (!texts.isUndefined()) {
        if (!texts.isObject()) {
            error = "texts must be an object";
            return false;
        }
        const QJsonObject map = texts.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            uint32_t id = 0;
            if (!ReadId(it.key(), id) || !it.value().isString()) {
                error = "bad text " + it.key().toStdString();
                return false;
            }
            camera.texts[id] = it.value().toString().toStdString();
        }
    }
    // && stops at the first failure, so movieLists cannot overwrite the reason given for lists.
    return ReadLists(object.value(QStringLiteral("lists")), camera.lists, error) &&
           ReadLists(object.value(QStringLiteral("movieLists")), camera.movieLists, error);
}

} // namespace

bool SimProfile::FromJson(const std::string& json, SimProfile& profile, std::string& error)
{
    QJsonParseError parseError;
    // The size is capped before the cast to int, which could otherwise turn negative for a huge
    // text.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<int>(std::min<size_t>(json.size(), INT32_MAX))),
                                &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = "not a JSON object";
        return false;
    }
    const QJsonObject root = document.object();
    SimProfile read;
    const QJsonValue cameras = root.value(QStringLiteral("cameras"));
    // The key is required, but an empty array is accepted and gives a profile without cameras.
    if (!cameras.isArray()) {
        error = "cameras must be an array";
        return false;
    }
    // Must stay a copy: front() refers into a temporary that is gone after this statement. BuiltIn
    // has to hold at least one camera.
    const SimCamera defaults = BuiltIn().cameras.front();
    for (const QJsonValue& entry : cameras.toArray()) {
        if (!entry.isObject()) {
            error = "a camera must be an object";
            return false;
        }
        // Unnamed values keep the built-in camera's.
        SimCamera camera = defaults;
        if (!ReadCamera(entry.toObject(), camera, error))
            return false;
        read.cameras.push_back(camera);
    }
    const QJsonValue faults = root.value(QStringLiteral("faults"));
    if (!faults.isUndefined()) {
        if (!faults.isArray()) {
            error = "faults must be an array";
            return false;
        }
        for (const QJsonValue& entry : faults.toArray()) {
            // An entry that is no object becomes an empty one here, and its empty call name then
            // fails the test below.
            const QJsonObject object = entry.toObject();
            SimFaultSpec fault;
            fault.call = object.value(QStringLiteral("call")).toString().toStdString();
            int64_t code = 0, calls = 1, ms = 0;
            // call and code are required; calls and ms are checked only when present. {"call":
            // "OpenSession", "code": 129} therefore gives 1 call and 0 ms.
            if (fault.call.empty() ||
                !ReadInt(object.value(QStringLiteral("code")), 0, std::numeric_limits<uint32_t>::max(), code) ||
                (object.contains(QStringLiteral("calls")) &&
                 !ReadInt(object.value(QStringLiteral("calls")), 0, std::numeric_limits<int>::max(), calls)) ||
                (object.contains(QStringLiteral("ms")) &&
                 !ReadInt(object.value(QStringLiteral("ms")), 0, int64_t(1) << 40, ms))) {
                error = "bad fault";
                return false;
            }
            fault.code = static_cast<EdsError>(code);
            fault.calls = static_cast<int>(calls);
            fault.ms = ms;
            read.faults.push_back(fault);
        }
    }
    // The only write to profile, reached once everything has been read.
    profile = std::move(read);
    return true;
}

} // namespace sdk
} // namespace canon
