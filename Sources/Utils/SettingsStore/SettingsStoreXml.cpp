// The XML settings form: every top-level element is a section and nested
// elements are child nodes, named after the node. An element carries at most
// one value attribute named after its type ("bool", "int", "float",
// "double", "string") and optionally "base", the full path of its base node.

#include "Sources/Utils/SettingsStore/SettingsFiles.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include <tinyxml2.h>

#include <locale.h>

namespace {

// tinyxml2 prints and parses numbers with the C library, which follows the
// process locale; a comma-decimal locale would write "0,01" and read "0.01"
// as 0. The C locale is put in force for this thread while tinyxml2 works.
class CLocaleScope
{
public:
    CLocaleScope()
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (cLocale)
            m_previous = uselocale(cLocale);
    }
    ~CLocaleScope()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous = locale_t(nullptr);
};

bool IsXmlNameUtf8(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const uchar c = uchar(name[i]);
        const bool startChar = c >= 128 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' || c == '_';
        const bool nameChar = startChar || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!(i == 0 ? startChar : nameChar))
            return false;
    }
    return true;
}

void ReadXmlValue(const tinyxml2::XMLElement& element, SettingsNode& node)
{
    // The first attribute present wins; a text that does not parse as the
    // type stores 0 (false) of that type.
    if (element.Attribute("bool")) {
        bool value = false;
        element.QueryBoolAttribute("bool", &value);
        node.SetBool(value);
    } else if (element.Attribute("int")) {
        int value = 0;
        element.QueryIntAttribute("int", &value);
        node.SetInt(value);
    } else if (element.Attribute("float")) {
        float value = 0.0f;
        element.QueryFloatAttribute("float", &value);
        node.SetFloat(value);
    } else if (element.Attribute("double")) {
        double value = 0.0;
        element.QueryDoubleAttribute("double", &value);
        node.SetDouble(value);
    } else if (const char* text = element.Attribute("string")) {
        node.SetString(QString::fromUtf8(text));
    }
}

bool WriteXmlNode(tinyxml2::XMLDocument& document, tinyxml2::XMLNode& parent, const SettingsNode& node)
{
    const QByteArray name = node.Name().toUtf8();
    if (!IsXmlNameUtf8(name))
        return false;
    tinyxml2::XMLElement* element = document.NewElement(name.constData());
    parent.InsertEndChild(element);
    if (node.HasValue()) {
        switch (node.Type()) {
        case SettingsType::Bool: element->SetAttribute("bool", node.GetBool()); break;
        case SettingsType::Int: element->SetAttribute("int", node.GetInt()); break;
        case SettingsType::Float: element->SetAttribute("float", node.GetFloat()); break;
        case SettingsType::Double: element->SetAttribute("double", node.GetDouble()); break;
        case SettingsType::String: element->SetAttribute("string", node.GetString().toUtf8().constData()); break;
        }
    }
    if (node.HasBase())
        element->SetAttribute("base", node.GetBase().toUtf8().constData());
    for (quint64 i = 0; i < node.ChildCount(); ++i) {
        if (!WriteXmlNode(document, *element, node.ChildAt(i)))
            return false;
    }
    return true;
}

void ApplyXmlElement(SettingsStore& store, const tinyxml2::XMLElement& element, SettingsNode& node);

// A base that is not (yet) in the tree is ignored.
void ReadXmlBase(SettingsStore& store, const tinyxml2::XMLElement& element, SettingsNode& node)
{
    if (const char* base = element.Attribute("base")) {
        const SettingsNode& baseNode = store.FindNode(QString::fromUtf8(base));
        if (!baseNode.IsNull())
            node.SetBase(baseNode.FullPath());
    }
}

void ReadXmlChildren(SettingsStore& store, const tinyxml2::XMLElement& element, SettingsNode& node)
{
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        SettingsNode& childNode = node.GetOrCreateChild(QString::fromUtf8(child->Name()));
        if (!childNode.IsNull())
            ApplyXmlElement(store, *child, childNode);
    }
}

void ApplyXmlElement(SettingsStore& store, const tinyxml2::XMLElement& element, SettingsNode& node)
{
    ReadXmlBase(store, element, node);
    ReadXmlValue(element, node);
    ReadXmlChildren(store, element, node);
}

// Whether the element (at `depth`, sections at 1) nests no deeper than
// the binary form may; stops looking as soon as it does.
bool NestsWithinLimit(const tinyxml2::XMLElement& element, int depth)
{
    if (depth > SettingsStore::kMaxDepth)
        return false;
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (!NestsWithinLimit(*child, depth + 1))
            return false;
    }
    return true;
}

} // namespace

bool SettingsStore::IsXmlName(const QString& name)
{
    return IsXmlNameUtf8(name.toUtf8());
}

bool SettingsStore::DecodeXml(const QByteArray& text)
{
    CLocaleScope cLocale;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text.constData(), size_t(text.size())) != tinyxml2::XML_SUCCESS)
        return false;
    // The binary reader refuses deeper trees: one read from XML would be
    // saved in a form that can never be read back.
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (!NestsWithinLimit(*element, 1))
            return false;
    }
    bool anyElement = false;
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        anyElement = true;
        SettingsNode& section = CreateNode(QString::fromUtf8(element->Name()), QString());
        if (!section.IsNull())
            ApplyXmlElement(*this, *element, section);
    }
    return anyElement;
}

bool SettingsStore::EncodeXml(const std::vector<const SettingsNode*>& sections, QByteArray& text) const
{
    CLocaleScope cLocale;
    tinyxml2::XMLDocument document;
    for (const SettingsNode* section : sections) {
        if (!WriteXmlNode(document, document, *section))
            return false;
    }
    // Indented four spaces a level, childless elements closed with "/>", and
    // no declaration.
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    text = QByteArray(printer.CStr(), printer.CStrSize() - 1);
    return true;
}

bool SettingsStore::LoadXml(const QString& path)
{
    QByteArray text;
    if (!settingsfiles::ReadWholeFile(path, kMaxFileSize, text))
        return false;
    return DecodeXml(text);
}

bool SettingsStore::SaveXml(const QString& path) const
{
    QByteArray text;
    if (!EncodeXml(std::vector<const SettingsNode*>(m_sections.begin(), m_sections.end()), text))
        return false;
    return settingsfiles::ReplaceFile(path, text, SettingsFileAccess::Shared);
}

bool SettingsStore::SaveSectionXml(const SettingsNode& section, const QString& path, SettingsFileAccess access) const
{
    if (!IsOwnSection(section))
        return false;
    QByteArray text;
    if (!EncodeXml({&section}, text))
        return false;
    return settingsfiles::ReplaceFile(path, text, access);
}
