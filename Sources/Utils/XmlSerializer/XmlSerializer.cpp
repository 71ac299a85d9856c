/*
 * Puts named values into a CrLfFile through a QXmlStreamWriter and handles opening and closing for
 * both writing and reading. Open creates either a writer or a reader on the file, and the writing
 * methods return at once when there is no writer. Most of them end in WriteValue, which emits one
 * empty element. BeginElement and EndElement keep m_depth in step with the elements still open, so
 * Close can end whatever the caller left unfinished before it flushes the file.
 */
#include "Sources/Utils/XmlSerializer/XmlSerializer.h"

#include "Sources/Utils/XmlSerializer/CrLfFile.h"
#include "Sources/Utils/XmlSerializer/XmlNumberText.h"

#include <QLatin1String>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// A null pointer becomes an empty text, so callers may pass null names or texts.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

} // namespace

XmlSerializer::XmlSerializer() = default;

XmlSerializer::~XmlSerializer()
{
    Close();
}

// Close leaves m_path as it was, so the path is cleared separately here.
void XmlSerializer::Reset()
{
    Close();
    m_path.clear();
}

bool XmlSerializer::Open(const char* path, int mode)
{
    if (m_open || !path)
        return false;
    // NotOpened is a value of the enum but no way to open a file, so it is refused along with
    // unknown numbers.
    if (mode != WriteAppend && mode != Read && mode != WriteNew)
        return false;

    // The path takes Qt's file name decoding, whereas element names and values go through UTF-8.
    const QString filePath = QFile::decodeName(path);
    // The file stays local until it has opened, so a failed open leaves the members untouched and
    // the serializer closed.
    auto file = std::make_unique<vxml::CrLfFile>(filePath);
    QIODevice::OpenMode openMode = QIODevice::Text;
    if (mode == WriteAppend) {
        openMode |= QIODevice::WriteOnly | QIODevice::Append;
    } else if (mode == WriteNew) {
        // The result is not checked, because there may be no such file; Truncate below empties one
        // that is still there.
        QFile::remove(filePath);
        openMode |= QIODevice::WriteOnly | QIODevice::Truncate;
    } else {
        openMode |= QIODevice::ReadOnly;
    }
    if (!file->open(openMode))
        return false;

    m_file = std::move(file);
    if (mode == Read) {
        m_reader = std::make_unique<QXmlStreamReader>(m_file.get());
    } else {
        m_writer = std::make_unique<QXmlStreamWriter>(m_file.get());
        m_writer->setAutoFormatting(true);
    }
    m_mode = mode;
    m_path = filePath;
    m_depth = 0;
    m_open = true;
    return true;
}

// Takes things down in dependency order: the writer and reader hold a bare pointer to m_file, so
// they go before it. Calling it on a closed serializer does nothing and returns true.
bool XmlSerializer::Close()
{
    bool stored = true;
    if (m_writer) {
        for (; m_depth > 0; --m_depth)
            m_writer->writeEndElement();
        // Qt closes an empty element ("/>") only when the next token comes;
        // a value written last outside any begun element would otherwise be
        // left unterminated. Empty characters finish it and add nothing.
        m_writer->writeCharacters(QString());
        // The error state has to be fetched before the writer is destroyed.
        stored = !m_writer->hasError();
        m_writer.reset();
    }
    m_reader.reset();
    if (m_file) {
        if (m_file->isOpen()) {
            // flush() stands first in the condition so that it runs even when an earlier write has
            // already failed.
            if (m_file->openMode() & QIODevice::WriteOnly)
                stored = m_file->flush() && stored;
            m_file->close();
            // Asked after close(), so that an error raised while closing counts too.
            stored = stored && m_file->error() == QFileDevice::NoError;
        }
        m_file.reset();
    }
    m_mode = NotOpened;
    m_open = false;
    m_depth = 0;
    return stored;
}

bool XmlSerializer::IsWriting() const
{
    return m_open && m_writer != nullptr;
}

bool XmlSerializer::IsReading() const
{
    return m_open && m_reader != nullptr;
}

void XmlSerializer::BeginElement(const char* name)
{
    if (!IsWriting())
        return;
    m_writer->writeStartElement(Utf8(name));
    // Counts only elements left open; the empty elements of WriteValue and WriteAttributes need no
    // end and are not counted.
    ++m_depth;
}

void XmlSerializer::EndElement()
{
    // Ending more than was begun would close nothing of ours.
    if (!IsWriting() || m_depth <= 0)
        return;
    m_writer->writeEndElement();
    --m_depth;
}

// The name "gain" with the text "5" gives <gain value="5"/>, or as an item <item name="gain"
// value="5"/>. In the item form the name is attribute text, so it need not be a valid element
// name.
void XmlSerializer::WriteValue(const QString& name, const QString& text, bool asItem)
{
    if (!IsWriting())
        return;
    if (asItem) {
        m_writer->writeEmptyElement(QStringLiteral("item"));
        m_writer->writeAttribute(QStringLiteral("name"), name);
    } else {
        m_writer->writeEmptyElement(name);
    }
    m_writer->writeAttribute(QStringLiteral("value"), text);
}

void XmlSerializer::WriteInt(const char* name, std::int32_t value, bool asItem)
{
    WriteValue(Utf8(name), QString::number(value), asItem);
}

void XmlSerializer::WriteInt64(const char* name, std::int64_t value, bool asItem)
{
    WriteValue(Utf8(name), QString::number(static_cast<qlonglong>(value)), asItem);
}

void XmlSerializer::WriteDouble(const char* name, double value, bool asItem)
{
    WriteValue(Utf8(name), vxml::DoubleText(value), asItem);
}

void XmlSerializer::WriteString(const char* name, const char* text, bool asItem)
{
    WriteValue(Utf8(name), Utf8(text), asItem);
}

void XmlSerializer::WriteQString(const QString& name, const QString& text, bool asItem)
{
    WriteValue(name, text, asItem);
}

// The attribute must follow the start element directly, before any child or text is written.
// BeginElement has counted the element, so the caller ends it with EndElement.
void XmlSerializer::BeginElementWithInt(const char* name, std::int32_t value)
{
    if (!IsWriting())
        return;
    BeginElement(name);
    m_writer->writeAttribute(QStringLiteral("value"), QString::number(value));
}

void XmlSerializer::BeginElementWithText(const char* name, const char* text)
{
    if (!IsWriting())
        return;
    BeginElement(name);
    m_writer->writeAttribute(QStringLiteral("value"), Utf8(text));
}

// ReadFloats expects exactly these child names in this order.
void XmlSerializer::WriteFloats(const char* name, const float values[16])
{
    if (!IsWriting() || !values)
        return;
    BeginElement(name);
    for (int i = 0; i < 16; ++i)
        WriteValue(QLatin1String("m") + QString::number(i), vxml::DoubleText(values[i]), false);
    EndElement();
}

void XmlSerializer::WriteMatrix(const char* name, const double* cells, int rows, int cols)
{
    // Null cells are accepted when either dimension is 0; the element then holds just "cols" and
    // "rows".
    if (!IsWriting() || rows < 0 || cols < 0 || (!cells && rows > 0 && cols > 0))
        return;
    BeginElement(name);
    WriteInt("cols", cols);
    WriteInt("rows", rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QString cellName = QStringLiteral("m_%1_%2").arg(r).arg(c);
            // The row is widened before the multiplication, so a large matrix does not overflow
            // int. With 3 columns, row 1 and column 2 give cells[5], written as "m_1_2".
            WriteValue(cellName, vxml::DoubleText(cells[static_cast<std::size_t>(r) * cols + c]), false);
        }
    }
    EndElement();
}

void XmlSerializer::WriteAttributes(const char* name, const XmlAttributeMap& attributes)
{
    if (!IsWriting())
        return;
    m_writer->writeEmptyElement(Utf8(name));
    for (const auto& [key, value] : attributes)
        m_writer->writeAttribute(QString::fromStdString(key), QString::fromStdString(value));
}

// When the serializer is not writing, the list keeps its entries.
void XmlSerializer::WriteItems(XmlItemList& items)
{
    if (!IsWriting())
        return;
    for (const XmlItem& item : items)
        WriteValue(QString::fromStdString(item.name), QString::fromStdString(item.value), item.isItem);
    items.clear();
}
