/*
 * Answers SDK session calls from one snapshot of the simulated desk, taken when the session is
 * created. The list of capture modules is rebuilt from that snapshot on each query instead of
 * being stored, and lookup, creation and description all search it by id or model code. Captures
 * and sense managers are handed the same snapshot, so installing another desk does not change what
 * an existing session lists.
 */
#include "Sources/Device/RealSense/Simulated/PXCSession.h"

#include "Sources/Device/RealSense/Simulated/PXCSenseManager.h"
#include "Sources/Device/RealSense/Simulated/SimulatedHardware.h"

namespace {

int32_t ImplUidOfModel(int model)
{
    switch (model) {
    case simrs::kModelF200: return PXC_UID('S', 'F', '2', '0');
    case simrs::kModelR200: return PXC_UID('S', 'R', '2', '0');
    case simrs::kModelSR300: return PXC_UID('S', 'S', 'R', '3');
    // XOR with a fixed value turns different model codes into different ids, so two unlisted
    // models are not merged into one module.
    default: return PXC_UID('S', 'U', 'N', 'K') ^ model;
    }
}

} // namespace

PXCSession* PXCSession::CreateInstance()
{
    std::shared_ptr<const simrs::HardwareDescription> description = simrs::SimulatedHardware::Instance().Description();
    if (description->sdkMissing)
        return nullptr;
    return new PXCSession(std::move(description));
}

PXCSession::PXCSession(std::shared_ptr<const simrs::HardwareDescription> description)
    : m_description(std::move(description))
{
}

PXCSession::ImplVersion PXCSession::QueryVersion() const
{
    ImplVersion v;
    v.major = int16_t(m_description->sdkMajor);
    v.minor = int16_t(m_description->sdkMinor);
    return v;
}

std::vector<PXCSession::ImplDesc> PXCSession::Implementations() const
{
    std::vector<ImplDesc> impls;
    for (const simrs::CameraDesc& cam : m_description->cameras) {
        const int32_t iuid = ImplUidOfModel(cam.model);
        // Cameras of one model share an entry: two of one model and one of another give two
        // entries. The version comes from the first camera of the model in desk order.
        bool known = false;
        for (const ImplDesc& d : impls)
            known = known || d.iuid == iuid;
        if (known)
            continue;
        ImplDesc d;
        d.group = IMPL_GROUP_SENSOR;
        d.subgroup = IMPL_SUBGROUP_VIDEO_CAPTURE;
        d.iuid = iuid;
        d.algorithm = cam.model; // which cameras the module serves
        d.version.major = int16_t(cam.moduleMajor);
        d.version.minor = int16_t(cam.moduleMinor);
        d.cuids[0] = PXCCapture::CUID;
        const QString name = QStringLiteral("Simulated %1 capture").arg(simrs::ModelName(cam.model));
        // Stops at 255 so the last of the 256 zeroed units stays zero and ends the name.
        for (int i = 0; i < name.size() && i < 255; ++i)
            d.friendlyName[i] = char16_t(name.at(i).unicode());
        impls.push_back(d);
    }
    return impls;
}

pxcStatus PXCSession::QueryImpl(const ImplDesc* templ, int idx, ImplDesc* desc) const
{
    if (!desc || idx < 0)
        return PXC_STATUS_ITEM_UNAVAILABLE;
    int seen = 0;
    for (const ImplDesc& d : Implementations()) {
        if (templ && ((templ->group && templ->group != d.group) || (templ->subgroup && templ->subgroup != d.subgroup) ||
                      (templ->iuid && templ->iuid != d.iuid)))
            continue;
        // Only entries that passed the template advance the count: with two matches, idx 0 and 1
        // are found and 2 ends as unavailable.
        if (seen++ == idx) {
            *desc = d;
            return PXC_STATUS_NO_ERROR;
        }
    }
    return PXC_STATUS_ITEM_UNAVAILABLE;
}

pxcStatus PXCSession::CreateImpl(const ImplDesc* desc, int32_t iuid, int32_t cuid, void** instance)
{
    if (!instance)
        return PXC_STATUS_HANDLE_INVALID;
    *instance = nullptr;
    // A non-zero iuid argument wins over the descriptor's.
    if (desc && !iuid)
        iuid = desc->iuid;
    if (cuid != PXCCapture::CUID)
        return PXC_STATUS_ITEM_UNAVAILABLE;
    for (const ImplDesc& d : Implementations()) {
        if (d.iuid == iuid) {
            *instance = new PXCCapture(d.algorithm, m_description);
            return PXC_STATUS_NO_ERROR;
        }
    }
    return PXC_STATUS_ITEM_UNAVAILABLE;
}

pxcStatus PXCSession::QueryModuleDesc(const PXCBase* module, ImplDesc* desc) const
{
    const auto* capture = dynamic_cast<const PXCCapture*>(module);
    if (!capture || !desc)
        return PXC_STATUS_ITEM_UNAVAILABLE;
    for (const ImplDesc& d : Implementations()) {
        // CreateImpl builds the capture from the entry's algorithm value, which makes the model
        // code the way back to its module.
        if (d.algorithm == capture->ModelCode()) {
            *desc = d;
            return PXC_STATUS_NO_ERROR;
        }
    }
    return PXC_STATUS_ITEM_UNAVAILABLE;
}

PXCSenseManager* PXCSession::CreateSenseManager()
{
    return new PXCSenseManager(m_description);
}
