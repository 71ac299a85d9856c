/*
 * Copies camera properties and their descriptions into the model. A command handles either one id
 * or, for 0xFFFF, the seven exposure ids in turn, and posts a single event carrying its own
 * parameter once no read has failed. GetProperty asks the SDK for a property's type first, and
 * that type decides how the value is read and whether it is kept.
 */
#include "Sources/Device/Canon/Commands/Commands.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace canon {

namespace {

constexpr uint32_t kExposureSet = 0xFFFF;
constexpr uint32_t kExposureSetIds[] = {0x436, 0x406, 0x405, 0x402, 0x403, 0x407, 0x100};
// Unsigned values reach the model only for ids in this list. The exposure ids must all be in it,
// or their values would be read and discarded.
constexpr uint32_t kUnsignedStored[] = {0x100, 0x402, 0x403, 0x405, 0x406, 0x407,
                                        0x436, 0x500, 0x501, 0x504, 0x50E};
constexpr uint32_t kProductName = 0x2;
constexpr uint32_t kBodyId = 0x15;
// Texts longer than this are not identity texts; they are not read.
constexpr uint32_t kLongestText = 64 * 1024;

bool IsUnsignedStored(uint32_t id)
{
    return std::find(std::begin(kUnsignedStored), std::end(kUnsignedStored), id) != std::end(kUnsignedStored);
}

} // namespace

sdk::EdsError GetProperty::Execute(CameraModel& model)
{
    sdk::EdsError code = sdk::code::kOk;
    if (m_parameter == kExposureSet) {
        for (uint32_t id : kExposureSetIds) {
            // Stops at the first failure: if 0x405 fails, 0x436 and 0x406 have been handled and
            // the rest stay unread. A retry by Run starts again from 0x436.
            if ((code = ReadOne(model, id)) != sdk::code::kOk)
                break;
        }
    } else {
        code = ReadOne(model, m_parameter);
    }
    if (code == sdk::code::kOk)
        PostEvent(EventProcessing::kPropertyRead, m_parameter);
    return code;
}

sdk::EdsError GetProperty::ReadOne(CameraModel& model, uint32_t id)
{
    sdk::IEds& eds = model.Eds();
    uint32_t type = 0, size = 0;
    sdk::EdsError code = eds.GetPropertySize(model.Camera(), id, 0, &type, &size);
    if (code != sdk::code::kOk)
        return code;
    switch (type) {
    case sdk::type::kUInt32: {
        uint32_t value = 0;
        code = eds.GetPropertyData(model.Camera(), id, 0, sizeof value, &value);
        // The model takes signed values, so 0xFFFFFFFF is passed on as -1.
        if (code == sdk::code::kOk && IsUnsignedStored(id))
            model.SetValue(id, static_cast<int32_t>(value));
        return code;
    }
    case sdk::type::kInt32: {
        // Other signed properties succeed without being read, so the event can follow with the
        // model unchanged.
        if (id != sdk::prop::kEvfWhiteBalance)
            return sdk::code::kOk;
        int32_t value = 0;
        code = eds.GetPropertyData(model.Camera(), id, 0, sizeof value, &value);
        if (code == sdk::code::kOk)
            model.SetValue(id, value);
        return code;
    }
    case sdk::type::kText: {
        if (size == 0 || size > kLongestText)
            return sdk::code::kOk;
        // The extra byte keeps the text terminated. With size 32 the buffer has 33 bytes, and
        // "ABC" followed by zeros becomes a string of three characters.
        std::vector<char> text(size + 1, '\0');
        code = eds.GetPropertyData(model.Camera(), id, 0, size, text.data());
        if (code != sdk::code::kOk)
            return code;
        const std::string value(text.data(), strnlen(text.data(), size));
        if (id == kProductName)
            model.SetProductName(value);
        else if (id == kBodyId)
            model.SetBodyId(value);
        return code;
    }
    case sdk::type::kFocusInfo: {
        CameraModel::FocusInfo info{};
        // Asks for the buffer's own size and not the reported one, so the read is bounded by info.
        code = eds.GetPropertyData(model.Camera(), id, 0, static_cast<uint32_t>(info.size()), info.data());
        if (code == sdk::code::kOk && id == sdk::prop::kFocusInfo)
            model.SetFocus(info);
        return code;
    }
    default:
        return sdk::code::kOk;
    }
}

sdk::EdsError GetPropertyDesc::Execute(CameraModel& model)
{
    sdk::EdsError code = sdk::code::kOk;
    if (m_parameter == kExposureSet) {
        for (uint32_t id : kExposureSetIds) {
            if ((code = ReadOne(model, id)) != sdk::code::kOk)
                break;
        }
    } else {
        code = ReadOne(model, m_parameter);
    }
    if (code == sdk::code::kOk)
        PostEvent(EventProcessing::kPropertyDescRead, m_parameter);
    return code;
}

sdk::EdsError GetPropertyDesc::ReadOne(CameraModel& model, uint32_t id)
{
    sdk::EdsPropertyDesc desc;
    // Zeroed so that fields the SDK leaves unwritten hold a known value when the record goes to
    // the model.
    std::memset(&desc, 0, sizeof desc);
    const sdk::EdsError code = model.Eds().GetPropertyDesc(model.Camera(), id, &desc);
    if (code == sdk::code::kOk)
        model.SetDesc(id, desc); // only the described properties are kept
    return code;
}

} // namespace canon
