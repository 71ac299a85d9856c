/*
 * Parses the settings text a second time, on its own, and compares it with the store already
 * filled from it. Every element is visited depth first in document order, and its attributes are
 * checked by name, by value and, for a base, against what the store recorded. Faults are collected
 * rather than stopping at the first, so one run reports them all; an empty list means the source
 * passed.
 */
#include "tools/settingsgen/SettingsSourceCheck.h"

#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <QByteArray>
#include <QLatin1Char>

#include <tinyxml2.h>

#include <cstring>

namespace {

// An attribute's name is also the type of its value, as in int="5". A type added here needs its
// own case in ParsesAs, which otherwise accepts any text.
const char* const kValueAttributes[] = {"bool", "int", "float", "double", "string"};

bool IsValueAttribute(const char* name)
{
    for (const char* valueName : kValueAttributes) {
        if (std::strcmp(name, valueName) == 0)
            return true;
    }
    return false;
}

// Expects a name that IsValueAttribute has accepted. The parsed value is dropped, as only the
// success of the conversion matters, and a string has nothing to convert.
bool ParsesAs(const tinyxml2::XMLAttribute& attribute)
{
    const char* type = attribute.Name();
    if (std::strcmp(type, "bool") == 0) {
        bool value = false;
        return attribute.QueryBoolValue(&value) == tinyxml2::XML_SUCCESS;
    }
    if (std::strcmp(type, "int") == 0) {
        int value = 0;
        return attribute.QueryIntValue(&value) == tinyxml2::XML_SUCCESS;
    }
    if (std::strcmp(type, "float") == 0) {
        float value = 0.0f;
        return attribute.QueryFloatValue(&value) == tinyxml2::XML_SUCCESS;
    }
    if (std::strcmp(type, "double") == 0) {
        double value = 0.0;
        return attribute.QueryDoubleValue(&value) == tinyxml2::XML_SUCCESS;
    }
    return true;
}

void CheckElement(const tinyxml2::XMLElement& element, const QString& parentPath, const SettingsStore& store,
                  QStringList& faults)
{
    const QString name = QString::fromUtf8(element.Name());
    // The path joins the element names with slashes, such as "A/B" for B inside A. It both names
    // the element in messages and finds its node in the store.
    const QString path = parentPath.isEmpty() ? name : parentPath + QLatin1Char('/') + name;
    int valueCount = 0;
    for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        const QString attributeName = QString::fromUtf8(attribute->Name());
        // All texts go into one arg call, so a "%1" inside a value from the source is not taken
        // for a placeholder.
        if (IsValueAttribute(attribute->Name())) {
            ++valueCount;
            if (!ParsesAs(*attribute))
                faults << QStringLiteral("%1: \"%2\" is not a valid %3").arg(path, QString::fromUtf8(attribute->Value()), attributeName);
        } else if (attributeName == QLatin1String("base")) {
            const QString base = QString::fromUtf8(attribute->Value());
            // The store is the only witness of whether the base was accepted, so a difference from
            // the source text is what reveals one that was ignored.
            if (store.FindNode(path).GetBase() != base)
                faults << QStringLiteral("%1: base \"%2\" is not defined before it").arg(path, base);
        } else {
            faults << QStringLiteral("%1: unknown attribute \"%2\"").arg(path, attributeName);
        }
    }
    // Checked after the loop, in addition to the faults of the single values: int="1" with
    // bool="x" reports both the bad bool and the second value. An element without a value is fine.
    if (valueCount > 1)
        faults << QStringLiteral("%1: more than one value").arg(path);
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        CheckElement(*child, path, store, faults);
}

} // namespace

QStringList CheckSettingsSource(const QByteArray& xmlText, const SettingsStore& store)
{
    QStringList faults;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // A text that does not parse leaves no reliable tree to walk, so this is then the only fault
    // reported.
    if (document.Parse(xmlText.constData(), size_t(xmlText.size())) != tinyxml2::XML_SUCCESS) {
        faults << QStringLiteral("not well-formed: %1").arg(QString::fromUtf8(document.ErrorStr()));
        return faults;
    }
    // The text may hold several top-level elements, and each starts a path of its own.
    for (const tinyxml2::XMLElement* section = document.FirstChildElement(); section;
         section = section->NextSiblingElement())
        CheckElement(*section, QString(), store, faults);
    return faults;
}
