#pragma once

#include <QString>

// The arithmetic of the order screen's scale, price and size labels, apart
// from the widgets so that each rule can be checked at its edges.
namespace orderscale {

constexpr double kSliderFactor = 100.0;
constexpr double kPriceMarkupPercent = 20.0;

struct Bounds
{
    double minimum = 0.0;
    double maximum = 0.0;
    double scale = 0.0;
};

// The scales at which the model fits the finish's size limits, and their
// middle. False, with the bounds untouched, when a model size is 0 or not
// finite: no scale can then be computed.
bool ComputeBounds(const double model[3], const int minimum[3], const int maximum[3], Bounds& bounds);

// A scale as a slider position, truncated towards zero.
int SliderPosition(double scale);

// The slider's position as a scale, held within the bounds (the maximum
// wins when the two cross).
double ScaleAt(int position, double minimum, double maximum);

// The marked-up price to the nearest cent, and as the user reads it.
double ShownPrice(double price, double markupPercent = kPriceMarkupPercent);
QString PriceText(double shownPrice);

enum class Axis { Length, Width, Height };
// "Length = 50.00 mm/1.97 inch" and two tabs, with a point as decimal
// sign whatever the locale.
QString SizeLabel(Axis axis, double millimetres);

} // namespace orderscale
