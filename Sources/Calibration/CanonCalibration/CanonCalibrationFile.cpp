// "canoncalib.xml", without declaration, indented:
//   <CanonCalib>
//     <CalibSetup> ChessboardWidth ChessboardHeight          ("value", "%d")
//     <Intrinsics> <Intrinsic> DeviceSerial Parameters        (cx cy fx fy k1 k2 k3 p1 p2, "%.17g")
//     <Extrinsics> <Extrinsic> BaseDeviceSerial TargetDeviceSerial <Transform> m0..m15 ("%.17g")
// Numbers are written and read in the C form whatever the process locale.
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"

#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QSaveFile>

#include <tinyxml2.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <string>
#include <system_error>

namespace {

constexpr const char* kRoot = "CanonCalib";
// A calibration file holds a few records; anything far larger is refused
// before it is read whole.
constexpr long kMaxFileBytes = 16L * 1024 * 1024;

// One attribute of the Parameters element tied to the record member it holds. Reading and saving
// both loop over the same table, so a name cannot differ between the two.
struct ParameterField
{
    const char* name;
    double CanonIntrinsicsRecord::*member;
};
constexpr std::array<ParameterField, 9> kParameters = {{
    {"cx", &CanonIntrinsicsRecord::cx},
    {"cy", &CanonIntrinsicsRecord::cy},
    {"fx", &CanonIntrinsicsRecord::fx},
    {"fy", &CanonIntrinsicsRecord::fy},
    {"k1", &CanonIntrinsicsRecord::k1},
    {"k2", &CanonIntrinsicsRecord::k2},
    {"k3", &CanonIntrinsicsRecord::k3},
    {"p1", &CanonIntrinsicsRecord::p1},
    {"p2", &CanonIntrinsicsRecord::p2},
}};

// The leading number of the text as "%d" / "%lf" would take it (leading
// blanks and a "+" skipped, trailing text ignored); 0 when there is none or
// an integer is out of range.
const char* NumberStart(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    // std::from_chars accepts neither blanks nor a plus, so both are stepped over by hand. With
    // "+-5" the plus stays, the parse fails and the callers answer 0, not -5.
    if (*text == '+' && text[1] != '-')
        ++text;
    return text;
}

// "12abc" gives 12 and "3.7" gives 3, while "99999999999" overflows int and gives 0. A null text,
// which is what a missing attribute yields, also gives 0.
int IntOf(const char* text)
{
    if (!text)
        return 0;
    text = NumberStart(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

double DoubleOf(const char* text)
{
    if (!text)
        return 0.0;
    text = NumberStart(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    (void)end;
    // Out of range counts as not a number.
    return error == std::errc() ? value : 0.0;
}

std::string DoubleText(double value)
{
    char text[64];
    // Seventeen significant digits bring back the same double when read again: 0.1 becomes
    // 0.10000000000000001. The longest such text is about 24 characters, well inside the buffer.
    std::snprintf(text, sizeof text, "%.17g", value);
    // snprintf follows the process locale, so under one with a decimal comma "0,5" is turned into
    // "0.5" here, the form DoubleOf can read.
    if (const char* point = std::localeconv()->decimal_point; point && point[0] != '.' && point[0] != '\0')
        for (char* c = text; *c; ++c)
            if (*c == point[0])
                *c = '.';
    return text;
}

// A missing attribute becomes an empty text, so the result can always fill a std::string. The
// element itself must not be null.
const char* ValueOf(const tinyxml2::XMLElement* element)
{
    const char* value = element->Attribute("value");
    return value ? value : "";
}

void AddValue(tinyxml2::XMLElement* parent, const char* name, const std::string& value)
{
    parent->InsertNewChildElement(name)->SetAttribute("value", value.c_str());
}

// "m0" ... "m15" exactly; -1 for any other name.
int TransformIndex(const char* name)
{
    // The tests run left to right and stop at the first mismatch, so a short name is never read
    // past its end. "m7" gives 7 and "m12" gives 12; "m07" and "m16" give -1.
    if (name[0] != 'm' || name[1] < '0' || name[1] > '9')
        return -1;
    if (name[2] == '\0')
        return name[1] - '0';
    if (name[1] == '1' && name[2] >= '0' && name[2] <= '5' && name[3] == '\0')
        return 10 + (name[2] - '0');
    return -1;
}

} // namespace

// Adds to whatever the tables hold and does not close the file. A serial that appears twice ends
// in one record, with the later entry's values written over the earlier ones.
bool CanonCalibration::ReadFile(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    if (size < 0 || size > kMaxFileBytes || std::fseek(file, 0, SEEK_SET) != 0)
        return false;

    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.LoadFile(file) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement(kRoot);
    if (!root)
        return true;

    if (const tinyxml2::XMLElement* setup = root->FirstChildElement("CalibSetup"))
        for (const tinyxml2::XMLElement* e = setup->FirstChildElement(); e; e = e->NextSiblingElement()) {
            // An unknown name is skipped, and a size missing from the file keeps the value it had.
            // An element that is present but has no readable number sets the size to 0.
            const int value = IntOf(e->Attribute("value"));
            if (std::strcmp(e->Name(), "ChessboardWidth") == 0)
                ChessboardWidth = value;
            else if (std::strcmp(e->Name(), "ChessboardHeight") == 0)
                ChessboardHeight = value;
        }

    if (const tinyxml2::XMLElement* intrinsics = root->FirstChildElement("Intrinsics"))
        for (const tinyxml2::XMLElement* e = intrinsics->FirstChildElement("Intrinsic"); e;
             e = e->NextSiblingElement("Intrinsic")) {
            const tinyxml2::XMLElement* serialElement = e->FirstChildElement("DeviceSerial");
            if (!serialElement)
                continue;
            const std::string serial = ValueOf(serialElement);
            CanonIntrinsicsRecord* record = IntrinsicsFor(serial);
            if (!record)
                continue; // an overlong serial, refused and logged
            // SaveFile writes this member and not the table key, so it has to be filled here; a
            // new record arrives with an empty serial.
            record->Serial = serial;
            // Without Parameters a new record keeps its nine zeros; with it, every attribute that
            // is missing or unreadable is set to 0.
            if (const tinyxml2::XMLElement* parameters = e->FirstChildElement("Parameters"))
                for (const ParameterField& field : kParameters)
                    record->*field.member = DoubleOf(parameters->Attribute(field.name));
        }

    if (const tinyxml2::XMLElement* extrinsics = root->FirstChildElement("Extrinsics"))
        for (const tinyxml2::XMLElement* e = extrinsics->FirstChildElement("Extrinsic"); e;
             e = e->NextSiblingElement("Extrinsic")) {
            const tinyxml2::XMLElement* baseElement = e->FirstChildElement("BaseDeviceSerial");
            const tinyxml2::XMLElement* targetElement = e->FirstChildElement("TargetDeviceSerial");
            if (!baseElement || !targetElement)
                continue;
            const std::string base = ValueOf(baseElement), target = ValueOf(targetElement);
            // The base serial is no table key, so ExtrinsicsFor is never given it to check.
            // Testing it first means that a refused entry leaves no empty record behind.
            if (!bihash::NameFits(base))
                continue;
            CanonExtrinsicsRecord* record = ExtrinsicsFor(target);
            if (!record)
                continue;
            record->BaseSerial = base;
            record->TargetSerial = target;
            if (const tinyxml2::XMLElement* transform = e->FirstChildElement("Transform"))
                for (const tinyxml2::XMLElement* m = transform->FirstChildElement(); m; m = m->NextSiblingElement()) {
                    const double value = DoubleOf(m->Attribute("value"));
                    // Elements may come in any order, since the name gives the place. Unknown
                    // names are ignored, and a place the file leaves out keeps its value, 0 in a
                    // new record.
                    const int index = TransformIndex(m->Name());
                    if (index >= 0)
                        record->m[static_cast<size_t>(index)] = value;
                }
        }
    return true;
}

bool CanonCalibration::SaveFile(const QString& path) const
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLElement* root = document.NewElement(kRoot);
    document.InsertEndChild(root);
    // All three sections are written even when the tables are empty.
    tinyxml2::XMLElement* setup = root->InsertNewChildElement("CalibSetup");
    tinyxml2::XMLElement* intrinsics = root->InsertNewChildElement("Intrinsics");
    tinyxml2::XMLElement* extrinsics = root->InsertNewChildElement("Extrinsics");
    AddValue(setup, "ChessboardWidth", std::to_string(ChessboardWidth));
    AddValue(setup, "ChessboardHeight", std::to_string(ChessboardHeight));

    for (int32_t i = 0; i < m_intrinsics.Count(); ++i) {
        const CanonIntrinsicsRecord* record = m_intrinsics.ValueAt(i);
        if (!record)
            continue;
        tinyxml2::XMLElement* e = intrinsics->InsertNewChildElement("Intrinsic");
        AddValue(e, "DeviceSerial", record->Serial);
        tinyxml2::XMLElement* parameters = e->InsertNewChildElement("Parameters");
        for (const ParameterField& field : kParameters)
            parameters->SetAttribute(field.name, DoubleText(record->*field.member).c_str());
    }
    for (int32_t i = 0; i < m_extrinsics.Count(); ++i) {
        const CanonExtrinsicsRecord* record = m_extrinsics.ValueAt(i);
        if (!record)
            continue;
        tinyxml2::XMLElement* e = extrinsics->InsertNewChildElement("Extrinsic");
        AddValue(e, "BaseDeviceSerial", record->BaseSerial);
        AddValue(e, "TargetDeviceSerial", record->TargetSerial);
        tinyxml2::XMLElement* transform = e->InsertNewChildElement("Transform");
        // Written in storage order, column by column, so row 0 of column 3 appears as m12.
        for (size_t k = 0; k < record->m.size(); ++k)
            AddValue(transform, ("m" + std::to_string(k)).c_str(), DoubleText(record->m[k]));
    }

    tinyxml2::XMLPrinter printer; // indented
    document.Print(&printer);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 size = printer.CStrSize() - 1; // without the terminating zero
    if (file.write(printer.CStr(), size) != size) {
        // A short write, as on a full disk, must not be committed; cancelling gives up the
        // temporary file and leaves the target as it was.
        file.cancelWriting();
        return false;
    }
    return SafeCommit(file);
}
