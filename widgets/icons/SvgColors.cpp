#include "widgets/icons/SvgColors.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char* const kFill = "fill";
const char* const kStroke = "stroke";
const char* const kNone = "none";

int ClampChannel(float value)
{
    return std::clamp(static_cast<int>(std::round(value)), 0, 255);
}

bool IsNone(const char* value)
{
    return value && std::strcmp(value, kNone) == 0;
}

// A colour when the attribute exists and QColor reads it; invalid otherwise.
QColor AttributeColor(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? QColor(QString::fromUtf8(value)) : QColor();
}

void SetColorAttribute(tinyxml2::XMLElement* element, const char* name, const QByteArray& text)
{
    element->SetAttribute(name, text.constData());
}

bool ParseSvg(const QByteArray& svg, tinyxml2::XMLDocument& document)
{
    return document.Parse(svg.constData(), static_cast<size_t>(svg.size())) == tinyxml2::XML_SUCCESS;
}

void RecolorDocument(tinyxml2::XMLDocument& document, const QColor& color)
{
    tinyxml2::XMLElement* root = document.FirstChildElement();
    // The root saying fill="none" marks a drawing made of outlines on
    // purpose; painting it one colour would fill every shape.
    if (!root || IsNone(root->Attribute(kFill)))
        return;
    const QByteArray text = SvgColorText(color).toUtf8();
    ForEachSvgElement(root, [&text](tinyxml2::XMLElement* element) {
        if (!IsNone(element->Attribute(kFill)))
            SetColorAttribute(element, kFill, text);
        if (!IsNone(element->Attribute(kStroke)))
            SetColorAttribute(element, kStroke, text);
    });
}

void ScaleDocumentColors(tinyxml2::XMLDocument& document, float factor)
{
    ForEachSvgElement(document.FirstChildElement(), [factor](tinyxml2::XMLElement* element) {
        for (const char* name : {kFill, kStroke}) {
            if (!element->Attribute(name))
                continue;
            const QColor color = AttributeColor(element, name);
            // A fill that is no colour ("none", a gradient) leaves the whole
            // element alone, so an outline keeps its stroke.
            if (!color.isValid())
                return;
            SetColorAttribute(element, name, SvgColorText(ScaleColor(color, factor)).toUtf8());
        }
    });
}

// tinyxml2 refuses documents nested deeper than 100 elements, so the
// recursion depth is bounded by the parser.
void VisitElements(tinyxml2::XMLElement* element, const std::function<void(tinyxml2::XMLElement*)>& function)
{
    if (!element)
        return;
    function(element);
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        VisitElements(child, function);
}

template <typename Edit>
bool RewriteSvg(QByteArray& svg, Edit edit)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!ParseSvg(svg, document))
        return false;
    edit(document);
    svg = PrintSvgDocument(document);
    return true;
}

} // namespace

QString SvgColorText(const QColor& color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

QColor ScaleColor(const QColor& color, float factor)
{
    if (!color.isValid())
        return QColor();
    if (color.red() == 0 && color.green() == 0 && color.blue() == 0) {
        const int grey = ClampChannel((1.0f - factor) * 255.0f);
        return QColor(grey, grey, grey);
    }
    return QColor(ClampChannel(color.red() * factor), ClampChannel(color.green() * factor),
                  ClampChannel(color.blue() * factor));
}

bool RecolorSvg(QByteArray& svg, const QColor& color)
{
    return RewriteSvg(svg, [&color](tinyxml2::XMLDocument& document) { RecolorDocument(document, color); });
}

bool ScaleSvgColors(QByteArray& svg, float factor)
{
    return RewriteSvg(svg, [factor](tinyxml2::XMLDocument& document) { ScaleDocumentColors(document, factor); });
}

bool RecolorAndScaleSvg(QByteArray& svg, const QColor& color, float factor)
{
    return RewriteSvg(svg, [&color, factor](tinyxml2::XMLDocument& document) {
        RecolorDocument(document, color);
        ScaleDocumentColors(document, factor);
    });
}

void ForEachSvgElement(tinyxml2::XMLElement* element, std::function<void(tinyxml2::XMLElement*)> function)
{
    if (function)
        VisitElements(element, function);
}

QByteArray PrintSvgDocument(const tinyxml2::XMLDocument& document)
{
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // Round-tripped through QString: invalid UTF-8 becomes U+FFFD, so the
    // renderer always gets well-formed text.
    return QString::fromUtf8(printer.CStr()).toUtf8();
}
