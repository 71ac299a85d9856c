/*
 * Reads values back by moving a QXmlStreamReader forward through the file. FindElement does the
 * searching for the single-value, block and attribute reads; after a successful read they skip to
 * the end of the element, so that the next search starts among its siblings. ReadItems works
 * differently: it rewinds the file and scans the whole document, which gives up the position the
 * other reads depend on.
 */
#include "Sources/Utils/XmlSerializer/XmlSerializer.h"

#include "Sources/Utils/XmlSerializer/CrLfFile.h"

#include <QByteArray>
#include <QFileInfo>
#include <QLatin1String>
#include <QXmlStreamReader>

#include <cstring>

namespace {

const QLatin1String kValue("value");

// Copies bytes and a terminator into a caller's area of areaSize bytes;
// refuses (leaving an empty text where there is room for one) when they do
// not fit.
bool CopyWithTerminator(const QByteArray& bytes, char* area, std::size_t areaSize)
{
    if (!area || areaSize == 0)
        return false;
    const std::size_t length = static_cast<std::size_t>(bytes.size());
    // The terminator needs a byte of its own: an area of 8 bytes takes at most 7 bytes of text.
    if (length >= areaSize) {
        area[0] = '\0';
        return false;
    }
    std::memcpy(area, bytes.constData(), length);
    area[length] = '\0';
    return true;
}

} // namespace

// The reader cannot go back, so a failed search has used up the input it passed, including the end
// of the element it stopped in.
bool XmlSerializer::FindElement(const char* name)
{
    if (!IsReading() || !name)
        return false;
    const QString wanted = QString::fromUtf8(name);
    // readNextStartElement returns false at the end of the current element. With the children x
    // and gain, a search for gain enters x first, meets the end of x and fails, which is why the
    // order of reading matters.
    while (m_reader->readNextStartElement()) {
        if (m_reader->name() == wanted)
            return true;
    }
    return false;
}

// When the attribute is missing, text is left as it was and the result is still true, so callers
// must look at hasValue.
bool XmlSerializer::FindValue(const char* name, QString& text, bool& hasValue)
{
    if (!FindElement(name))
        return false;
    const QXmlStreamAttributes attributes = m_reader->attributes();
    hasValue = attributes.hasAttribute(kValue);
    if (hasValue)
        text = attributes.value(kValue).toString();
    return true;
}

bool XmlSerializer::ReadInt(const char* name, std::int32_t& value)
{
    QString text;
    bool hasValue = false;
    if (!FindValue(name, text, hasValue))
        return false;
    // The reader stays inside the element, so the next search looks among its children.
    if (!hasValue)
        return true;
    bool converted = false;
    // Decimal only, and the range of int applies: "2147483648" fails to convert.
    value = text.toInt(&converted, 10);
    if (!converted)
        return false;
    // Moves on to the end of this element; otherwise the next search would run inside it and stop
    // at its end.
    m_reader->skipCurrentElement();
    return true;
}

bool XmlSerializer::ReadFloat(const char* name, float& value)
{
    QString text;
    bool hasValue = false;
    if (!FindValue(name, text, hasValue))
        return false;
    if (!hasValue)
        return true;
    bool converted = false;
    value = text.toFloat(&converted); // always the C locale
    if (!converted)
        return false;
    m_reader->skipCurrentElement();
    return true;
}

bool XmlSerializer::ReadString(const char* name, char* text, std::size_t textSize)
{
    QString found;
    bool hasValue = false;
    if (!FindValue(name, found, hasValue))
        return false;
    if (!hasValue)
        return true;
    // The limit counts UTF-8 bytes, not characters: a single "ä" takes two bytes and needs an area
    // of 3.
    if (!CopyWithTerminator(found.toUtf8(), text, textSize))
        return false;
    m_reader->skipCurrentElement();
    return true;
}

bool XmlSerializer::ReadFloats(const char* name, float values[16])
{
    if (!values || !FindElement(name))
        return false;
    for (int i = 0; i < 16; ++i) {
        if (!FindElement(("m" + std::to_string(i)).c_str()))
            return false;
        const QXmlStreamAttributes attributes = m_reader->attributes();
        if (!attributes.hasAttribute(kValue))
            return false;
        bool converted = false;
        const float value = attributes.value(kValue).toFloat(&converted);
        if (!converted)
            return false;
        // Cells are stored as they are read, so a failure at "m5" leaves values[0] to values[4]
        // already replaced.
        values[i] = value;
        m_reader->skipCurrentElement();
    }
    // The loop ended the children; this leaves the block itself, so that its next sibling can be
    // found.
    m_reader->skipCurrentElement();
    return true;
}

bool XmlSerializer::ReadAttributes(const char* name, XmlAttributeMap& attributes)
{
    if (!FindElement(name))
        return false;
    const QXmlStreamAttributes found = m_reader->attributes();
    // On this failure the reader stays on the element that was found.
    if (found.isEmpty())
        return false;
    for (const QXmlStreamAttribute& attribute : found) {
        attributes[attribute.qualifiedName().toLocal8Bit().toStdString()] =
            attribute.value().toLocal8Bit().toStdString();
    }
    m_reader->skipCurrentElement();
    return true;
}

bool XmlSerializer::ReadItems(const char* listName, const char* marker, XmlItemList& items)
{
    // Emptied before the checks, so the list is cleared even when the call fails.
    items.clear();
    if (!IsReading() || !listName || !m_file->seek(0))
        return false;
    m_reader->setDevice(m_file.get()); // restarts the reader at the beginning

    const QString wantedList = QString::fromUtf8(listName);
    // Only whether marker is empty counts; its text is not compared with anything, and null counts
    // as empty.
    const bool wantValue = marker && *marker;
    const QLatin1String kName("name");
    while (!m_reader->atEnd()) {
        if (m_reader->readNext() != QXmlStreamReader::StartElement || m_reader->name() != wantedList)
            continue;
        if (m_reader->attributes().hasAttribute(kValue) != wantValue)
            continue;
        // Every start element inside the list gives an entry; the list's
        // own end element (depth back to 0) ends it.
        int depth = 1;
        // depth goes 1, 2, 1, 2, 1, 0 for a list with two empty children. Nested elements also
        // become entries, in document order. atEnd() is true after a parse error as well, so a
        // malformed file ends both loops.
        while (depth > 0 && !m_reader->atEnd()) {
            const QXmlStreamReader::TokenType token = m_reader->readNext();
            if (token == QXmlStreamReader::EndElement)
                --depth;
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++depth;
            const QXmlStreamAttributes attributes = m_reader->attributes();
            XmlItem item;
            // An entry without a "value" attribute gets an empty value.
            item.value = attributes.value(kValue).toUtf8().toStdString();
            item.isItem = attributes.hasAttribute(kName);
            item.name = (item.isItem ? attributes.value(kName) : m_reader->name()).toUtf8().toStdString();
            items.push_back(std::move(item));
        }
    }
    return !m_reader->hasError();
}

void XmlSerializer::SkipElement()
{
    if (IsReading())
        m_reader->skipCurrentElement();
}

bool XmlSerializer::AbsoluteFolder(char* text, std::size_t textSize) const
{
    if (!m_open || !m_file)
        return false;
    // A relative path is resolved against the current directory at the time of this call.
    return CopyWithTerminator(QFileInfo(*m_file).absolutePath().toLocal8Bit(), text, textSize);
}
