/*
 * Works out scale, slider, price and label values in functions that share no state.
 */
#include "screens/orderprinting/OrderScale.h"

#include <QLatin1String>

#include <algorithm>
#include <cmath>

namespace orderscale {

// Sizes 50, 100, 200 with limits 10 and 400 on each axis give a minimum of 0.2 (10/50), a maximum
// of 2 (400/200) and a scale of 1.1. The minimum may exceed the maximum; that still returns true.
bool ComputeBounds(const double model[3], const int minimum[3], const int maximum[3], Bounds& bounds)
{
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(model[i]) || model[i] == 0.0)
            return false;
    }
    Bounds computed;
    computed.minimum = std::max({minimum[0] / model[0], minimum[1] / model[1], minimum[2] / model[2]});
    computed.maximum = std::min({maximum[0] / model[0], maximum[1] / model[1], maximum[2] / model[2]});
    computed.scale = (computed.minimum + computed.maximum) / 2.0;
    bounds = computed;
    return true;
}

// 1.239 becomes 123, not 124.
int SliderPosition(double scale)
{
    return static_cast<int>(kSliderFactor * scale);
}

double ScaleAt(int position, double minimum, double maximum)
{
    double scale = position / kSliderFactor;
    if (scale < minimum)
        scale = minimum;
    if (scale > maximum)
        scale = maximum;
    return scale;
}

// Adding 0.5 before the floor rounds to the cent: 10.01 plus 20% is 12.012, shown as 12.01.
double ShownPrice(double price, double markupPercent)
{
    return std::floor((price * markupPercent / 100.0 + price) * 100.0 + 0.5) / 100.0;
}

// Trailing zeros are dropped: 12.5 reads "$12.5".
QString PriceText(double shownPrice)
{
    return QStringLiteral("$%1").arg(shownPrice, 0, 'g', 6);
}

QString SizeLabel(Axis axis, double millimetres)
{
    const char* format = axis == Axis::Length  ? "Length = %.2f mm/%.2f inch\t\t"
                         : axis == Axis::Width ? "Width = %.2f mm/%.2f inch\t\t"
                                               : "Height = %.2f mm/%.2f inch\t\t";
    // QString::asprintf formats as the C locale does, whatever the
    // application's locale.
    return QString::asprintf(format, millimetres, millimetres / 25.4);
}

} // namespace orderscale
