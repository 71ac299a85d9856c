#pragma once

#include <QString>

#include <functional>

namespace vvar {
namespace qt {

// Rounding applied to numbers in both directions of a widget link.
enum Rounding : int
{
    None = 0,
    Floor = 1,
    Ceil = 2,
    Round = 3, // halves away from zero
};

// The widget properties a link may write.
namespace PropertyBit {
constexpr int IntValue = 0x01;    // "value" of type int
constexpr int DoubleValue = 0x02; // "value" of type double
constexpr int Title = 0x04;       // "title"
constexpr int Text = 0x08;        // "text"
constexpr int Checked = 0x10;     // "checked"
constexpr int CurrentIndex = 0x20; // "currentIndex"
constexpr int All = 0x3F;
} // namespace PropertyBit

// The widget change signals a link may listen to.
namespace SignalBit {
constexpr int ValueChangedInt = 0x01;    // "valueChanged(int)"
constexpr int ValueChangedDouble = 0x02; // "valueChanged(double)"
constexpr int TextChanged = 0x04;        // "textChanged(QString)"
constexpr int Toggled = 0x08;            // "toggled(bool)"
constexpr int CurrentIndexChanged = 0x10; // "currentIndexChanged(int)"
constexpr int All = 0x1F;
} // namespace SignalBit

// What a widget link may touch and how numbers are shaped on the way.
struct QtLinkOptions
{
    int allowedProperties = PropertyBit::All;
    int allowedSignals = SignalBit::All;
    int rounding = Rounding::None;
    // Applied to every number going into, and coming out of, the widget.
    // Both are always called; pass the identity for no change.
    std::function<double(double)> toWidget = [](double v) { return v; };
    std::function<double(double)> fromWidget = [](double v) { return v; };
    // When not empty, texts written to "title" or "text" are this format
    // with its lowest place marker replaced by the number ("%1 mm").
    QString format;
};

} // namespace qt
} // namespace vvar
