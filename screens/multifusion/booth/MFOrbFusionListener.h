#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <memory>

namespace multifusion {

// Hears the fusion's events on its worker threads for an owner that may be
// gone by then: the weak pointer is the only guard.
template <class Owner>
class MFOrbFusionListener : public IOrbFusionListener
{
public:
    explicit MFOrbFusionListener(std::weak_ptr<Owner> owner)
        : m_owner(std::move(owner))
    {
    }

    void OnFusionEvent(int code) override
    {
        if (std::shared_ptr<Owner> owner = m_owner.lock())
            owner->OnFusionEvent(code);
    }

private:
    std::weak_ptr<Owner> m_owner;
};

} // namespace multifusion
