#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace vxml {
class CrLfFile;
}

// One entry of a list of named values: the plain form <name value="..."/>
// or, with isItem, the item form <item name="..." value="..."/>.
struct XmlItem
{
    std::string name;
    std::string value;
    bool isItem = false;
};
using XmlItemList = std::list<XmlItem>;
using XmlAttributeMap = std::map<std::string, std::string>;

// Writes and reads the small XML files of the device configuration and the
// calibration stores. Every value is an empty element whose "value"
// attribute holds its text; values are read back strictly in the order in
// which they were written. The file is UTF-8 without a declaration, one
// element per line with Qt's indentation, CR LF line ends.
//
// Names and texts cross as UTF-8 C texts. Failures are returned, never
// logged: a read returns false when the element is missing, out of order or
// not convertible, and the caller stops reading at the first false. Writes
// do nothing unless the serializer is open for writing. One thread per
// serializer.
class XmlSerializer
{
public:
    enum Mode : std::int32_t
    {
        NotOpened = 0,
        WriteAppend = 1,
        Read = 2,
        WriteNew = 3, // an existing file is replaced
    };

    XmlSerializer();
    // Ends the elements still open, so a writer stopped early still leaves a
    // well-formed file, and closes the file.
    ~XmlSerializer();
    XmlSerializer(const XmlSerializer&) = delete;
    XmlSerializer& operator=(const XmlSerializer&) = delete;

    // Closes as the destructor does and returns to the state after
    // construction.
    void Reset();
    // False when already open, the mode is not one of the three opening
    // modes or the file cannot be opened; the serializer then stays closed.
    bool Open(const char* path, int mode);
    bool IsOpen() const { return m_open; }
    // Ends the elements still open and closes the file; false when anything
    // written could not be stored. The serializer can then be opened again.
    bool Close();

    // Writing.
    void BeginElement(const char* name);
    void EndElement();
    void WriteInt(const char* name, std::int32_t value, bool asItem = false);
    void WriteInt64(const char* name, std::int64_t value, bool asItem = false);
    // Floats are widened to double: 0.1f is written as 0.1000000015.
    void WriteDouble(const char* name, double value, bool asItem = false);
    void WriteString(const char* name, const char* text, bool asItem = false);
    void WriteQString(const QString& name, const QString& text, bool asItem = false);
    // Start elements carrying a "value" attribute, left open for children.
    void BeginElementWithInt(const char* name, std::int32_t value);
    void BeginElementWithText(const char* name, const char* text);
    // A 4x4 block in array order: children "m0" to "m15".
    void WriteFloats(const char* name, const float values[16]);
    // A rows x cols matrix of row-major cells: children "cols", "rows", then
    // "m_<row>_<column>" row by row.
    void WriteMatrix(const char* name, const double* cells, int rows, int cols);
    // One empty element whose attributes are the pairs, in key order.
    void WriteAttributes(const char* name, const XmlAttributeMap& attributes);
    // One named value per entry, in order; the list is emptied afterwards.
    void WriteItems(XmlItemList& items);

    // Reading, in the order of writing. FindElement reads start elements
    // inside the current element until one has this name; an element of
    // another name becomes the current one, so the search goes on inside it.
    bool FindElement(const char* name);
    // An element without a "value" attribute reads as true with the target
    // unchanged and the reader left on it. A text that is not a number sets
    // the target to 0 and returns false.
    bool ReadInt(const char* name, std::int32_t& value);
    bool ReadFloat(const char* name, float& value);
    // Copies the UTF-8 text and its terminator into text, which holds
    // textSize bytes. A text that does not fit is refused: false, with text
    // set to the empty string.
    bool ReadString(const char* name, char* text, std::size_t textSize);
    // The 4x4 block written by WriteFloats; every child must carry a value.
    bool ReadFloats(const char* name, float values[16]);
    // Every attribute of the element into attributes (in the local 8-bit
    // encoding; existing keys are overwritten); false when it has none.
    bool ReadAttributes(const char* name, XmlAttributeMap& attributes);
    // Rereads the file from its start and collects the entries of every
    // element named listName: those with a "value" attribute when marker is
    // not empty, those without one when it is. items is replaced. False when
    // not open for reading or the document is malformed (entries read
    // before the fault are kept).
    bool ReadItems(const char* listName, const char* marker, XmlItemList& items);
    // Skips the rest of the current element.
    void SkipElement();

    // The absolute folder that holds the file, in the local 8-bit encoding,
    // with its terminator into text (textSize bytes). False when no file is
    // open or the path does not fit.
    bool AbsoluteFolder(char* text, std::size_t textSize) const;

private:
    bool IsWriting() const;
    bool IsReading() const;
    void WriteValue(const QString& name, const QString& text, bool asItem);
    // Shared start of ReadInt, ReadFloat and ReadString: finds the element
    // and hands back its "value" attribute; hasValue is false when the
    // element carries none.
    bool FindValue(const char* name, QString& text, bool& hasValue);

    std::unique_ptr<QXmlStreamWriter> m_writer;
    std::unique_ptr<QXmlStreamReader> m_reader;
    std::int32_t m_mode = NotOpened;
    QString m_path;
    bool m_open = false;
    std::unique_ptr<vxml::CrLfFile> m_file;
    std::int32_t m_depth = 0;
};
