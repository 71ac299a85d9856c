#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

// Colour rewriting of SVG documents. Only the `fill` and `stroke`
// presentation attributes are touched; colours inside `style` attributes and
// gradients stay as drawn. The rewriters parse the bytes as XML and, when
// that succeeds, replace them with the re-printed document and return true;
// bytes that do not parse are left untouched and false is returned.

// The text a colour takes in an SVG attribute and in a style rule: #rrggbb
// for an opaque colour, #aarrggbb otherwise.
QString SvgColorText(const QColor& color);

// Scales red, green and blue by the factor (rounded, clamped to 0..255).
// Pure black is lightened instead, to round((1 - factor) x 255), so a dimmed
// black icon turns grey. The result is opaque; an invalid colour stays
// invalid.
QColor ScaleColor(const QColor& color, float factor);

// Sets every fill and stroke to the colour, except those that say "none".
// A root element whose fill is "none" switches recolouring off for the whole
// document (it is still re-printed).
bool RecolorSvg(QByteArray& svg, const QColor& color);

// Scales every fill and stroke that holds a colour by the factor. An element
// whose fill is not a colour ("none", a gradient) keeps its stroke too.
bool ScaleSvgColors(QByteArray& svg, float factor);

// RecolorSvg, then ScaleSvgColors, on one parse.
bool RecolorAndScaleSvg(QByteArray& svg, const QColor& color, float factor);

// Calls the function on the element and then, depth first in document
// order, on every element below it. A null element or an empty function
// does nothing.
void ForEachSvgElement(tinyxml2::XMLElement* element, std::function<void(tinyxml2::XMLElement*)> function);

// The document printed with tinyxml2's indented printer, as UTF-8.
QByteArray PrintSvgDocument(const tinyxml2::XMLDocument& document);
