/*
 * Carries values between an attributes panel and the interactor: the width is derived from the
 * height, both sides are checked, and the panel is written to the AR settings. The functions hold
 * no state, so the caller picks the order and should validate before storing, as StoreAttributes
 * checks nothing itself.
 */
#include "screens/arfactory/presenters/HologramAttributesRules.h"

#include "screens/arfactory/interactor/HologramInteractor.h"
#include "screens/arfactory/views/ARFactoryViewInterfaces.h"

namespace hologramattributes {

void UpdateWidthFromHeight(const HologramInteractor& interactor, IHologramAttributesView& view)
{
    // Without a height there is nothing to follow; the typed width stays.
    const double height = view.HeightInMeters();
    // Written as a negation so that NaN is turned away together with zero and negative heights.
    if (!(height > 0.0))
        return;
    const double width = interactor.ComputeOtherDimension(height);
    // A negative result means that no width could be computed, so the shown one stays.
    if (width >= 0.0)
        view.SetWidthInMeters(width);
}

bool ValidateDimensions(IHologramAttributesView& view)
{
    const bool widthValid = view.WidthValue() > 0.0;
    const bool heightValid = view.HeightValue() > 0.0;
    // Both marks are set on every call, so a side that has been corrected loses its mark even
    // while the other is still wrong.
    view.SetWidthRequired(!widthValid);
    view.SetHeightRequired(!heightValid);
    return widthValid && heightValid;
}

double ScalingFactor(const IHologramAttributesView& view)
{
    // 33 percent gives the float nearest to 0.33, about 0.3300000131 once widened. Dividing in
    // double would give a different value, so an equality test against a stored factor would fail.
    return static_cast<double>(static_cast<float>(view.ScalingPercent()) / 100.0f);
}

void StoreAttributes(HologramInteractor& interactor, const IHologramAttributesView& view)
{
    StoreAttributes(interactor, view, ScalingFactor(view));
}

void StoreAttributes(HologramInteractor& interactor, const IHologramAttributesView& view, double scaling)
{
    interactor.UpdateARSettings(view.WidthInMeters(), view.HeightInMeters(), scaling, view.IsFloorPlacement(),
                                view.IsAutoRotation(), view.AutoRotationTime());
}

} // namespace hologramattributes
