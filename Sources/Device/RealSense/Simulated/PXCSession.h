#pragma once

#include "Sources/Device/RealSense/Simulated/PXCCapture.h"

#include <memory>
#include <vector>

namespace simrs {
struct HardwareDescription;
}

// The SDK session: its version, its implementations (one video-capture
// module per camera model on the desk) and their creation.
class PXCSession : public PXCBase
{
public:
    enum ImplGroup : int { IMPL_GROUP_ANY = 0, IMPL_GROUP_SENSOR = 4 };
    enum ImplSubgroup : int { IMPL_SUBGROUP_ANY = 0, IMPL_SUBGROUP_VIDEO_CAPTURE = 2 };

    struct ImplVersion
    {
        int16_t major = 0;
        int16_t minor = 0;
    };

    struct ImplDesc
    {
        int32_t group = 0;
        int32_t subgroup = 0;
        int32_t algorithm = 0;
        int32_t iuid = 0;
        ImplVersion version;
        char16_t friendlyName[256] = {};
        int32_t cuids[4] = {};
        int32_t reserved[8] = {};
    };

    // A session over the simulated desk as it stands now; null when the
    // desk is described without an SDK runtime.
    static PXCSession* CreateInstance();

    ImplVersion QueryVersion() const; // the desk's SDK version, 11.0 unless described

    // The idx-th implementation matching the template's non-zero group,
    // subgroup and iuid.
    pxcStatus QueryImpl(const ImplDesc* templ, int idx, ImplDesc* desc) const;
    // Creates the implementation `iuid` (or desc's) with interface `cuid`:
    // PXCCapture::CUID gives a capture module. Other interfaces do not exist
    // yet and answer PXC_STATUS_ITEM_UNAVAILABLE.
    pxcStatus CreateImpl(const ImplDesc* desc, int32_t iuid, int32_t cuid, void** instance);
    template <class T>
    pxcStatus CreateImpl(int32_t iuid, T** instance)
    {
        void* out = nullptr;
        const pxcStatus status = CreateImpl(nullptr, iuid, T::CUID, &out);
        *instance = static_cast<T*>(out);
        return status;
    }
    // A new sense manager over the desk; the caller releases it.
    class PXCSenseManager* CreateSenseManager();
    // The description of a module this session created; its version word
    // packs the major in the low 16 bits and the minor in the high.
    pxcStatus QueryModuleDesc(const PXCBase* module, ImplDesc* desc) const;

private:
    explicit PXCSession(std::shared_ptr<const simrs::HardwareDescription> description);
    std::vector<ImplDesc> Implementations() const;

    std::shared_ptr<const simrs::HardwareDescription> m_description;
};
