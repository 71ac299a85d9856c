/*
 * Forwards settings calls by kind to a CameraController held as a bare pointer, which has to
 * outlive this object. The plain setters install callbacks without an owner, while
 * SetOwnedCallbacks tags both so that ReleaseOwnedCallbacks can find them again.
 */
#include "Sources/Device/Canon/Controller/CanonDeviceProperties.h"

#include "Sources/Device/Canon/Controller/CameraController.h"

namespace canon {

void CanonDeviceProperties::SetValue(int kind, int value)
{
    if (m_controller)
        m_controller->SetValue(kind, value);
}

int CanonDeviceProperties::GetValue(int kind) { return m_controller ? m_controller->GetValue(kind) : 0; }

ColorDevicePropertyDesc CanonDeviceProperties::GetValueDesc(int kind)
{
    return m_controller ? m_controller->GetValueDesc(kind) : ColorDevicePropertyDesc{};
}

void CanonDeviceProperties::SetValueChangedCallback(ValueChangedCallback callback)
{
    if (m_controller)
        m_controller->SetValueChangedCallback(std::move(callback));
}

void CanonDeviceProperties::SetDescChangedCallback(DescChangedCallback callback)
{
    if (m_controller)
        m_controller->SetDescChangedCallback(std::move(callback));
}

void CanonDeviceProperties::SetOwnedCallbacks(const void* owner, ValueChangedCallback value, DescChangedCallback desc)
{
    if (!m_controller)
        return;
    // The two slots are filled one after the other, so a value change may be reported before the
    // description callback is in place.
    m_controller->SetValueChangedCallback(std::move(value), owner);
    m_controller->SetDescChangedCallback(std::move(desc), owner);
}

void CanonDeviceProperties::ReleaseOwnedCallbacks(const void* owner)
{
    // Goes by owner alone: any other controller callback installed under the same owner is removed
    // too.
    if (m_controller)
        m_controller->ReleaseCallbacksOf(owner);
}

} // namespace canon
