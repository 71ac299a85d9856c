#pragma once

class HologramInteractor;
class IHologramAttributesView;

// What the step-2 and edit screens do alike with their attributes panel.
namespace hologramattributes {

// The width follows the height by the masks' aspect; unchanged when the
// interactor cannot tell.
void UpdateWidthFromHeight(const HologramInteractor& interactor, IHologramAttributesView& view);
// Marks each side that is not a positive number; true when both are.
bool ValidateDimensions(IHologramAttributesView& view);
// The slider's percent as the stored factor: the single-precision quotient,
// widened.
double ScalingFactor(const IHologramAttributesView& view);
// Writes the panel's values into the shared AR record.
void StoreAttributes(HologramInteractor& interactor, const IHologramAttributesView& view);
// The same with the scaling given: the stored one where the operator left
// the slider, whose steps could not show it.
void StoreAttributes(HologramInteractor& interactor, const IHologramAttributesView& view, double scaling);

} // namespace hologramattributes
