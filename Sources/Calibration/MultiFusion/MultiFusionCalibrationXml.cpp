// "multifusioncalib.xml": every value is the "value" attribute of a leaf.
//   <MultiFusionCalib>
//     <FullBodyData> LowCameraSerial MiddleCameraSerial HighCameraSerial   (SaveFullBody only)
//     <CalibrationData> BaseDeviceSerial TargetDeviceSerial <Transform> m0..m15 ("%.17g")
//     <CutData> Serial UseCutCylinder NotUseCylinderCutPlane CylPos{X,Y,Z}
//               CylDir{X,Y,Z} CylDirN{X,Y,Z} LengthSq RadiusSq ("%.8g") UseAsVolumeBase
// Each group is read from its first element while the siblings keep its name.
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <tinyxml2.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kRoot = "MultiFusionCalib";

// Ties an element name to the CutData float it fills. Load and Write both walk the kCutFloats
// table, so one new row extends reading and writing together.
struct FloatField
{
    const char* name;
    float CutData::*member;
};
// Row order sets the order in which Write emits the elements. Load finds each one by name, so
// files with another order read the same.
constexpr FloatField kCutFloats[] = {
    {"CylPosX", &CutData::CylPosX},   {"CylPosY", &CutData::CylPosY},   {"CylPosZ", &CutData::CylPosZ},
    {"CylDirX", &CutData::CylDirX},   {"CylDirY", &CutData::CylDirY},   {"CylDirZ", &CutData::CylDirZ},
    {"CylDirNX", &CutData::CylDirNX}, {"CylDirNY", &CutData::CylDirNY}, {"CylDirNZ", &CutData::CylDirNZ},
    {"LengthSq", &CutData::LengthSq}, {"RadiusSq", &CutData::RadiusSq},
};

// Numbers are written and read in the C form whatever the process locale.
std::string FormatC(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    // snprintf uses the decimal point of the process locale, so under a comma locale 0.5 arrives
    // here as "0,5" and is turned back into "0.5".
    if (const char* point = std::localeconv()->decimal_point; point && point[0] != '.' && point[0] != '\0')
        for (char* c = text; *c; ++c)
            if (*c == point[0])
                *c = '.';
    return text;
}

double ParseDouble(const char* text)
{
    if (!text)
        return 0.0;
    // "%lf" as tinyxml2 reads it; a malformed value counts as 0.
    double value = 0.0;
    return tinyxml2::XMLUtil::ToDouble(text, &value) ? value : 0.0;
}

int ParseInt(const char* text)
{
    int value = 0;
    // The null test must come first, as ToInt would read through the pointer. A missing attribute
    // and malformed text both give 0.
    return text && tinyxml2::XMLUtil::ToInt(text, &value) ? value : 0;
}

// Tells a missing element from an empty one: without the child the fallback comes back, while a
// child that lacks the "value" attribute gives an empty string. parent must not be null.
std::string ValueOf(const tinyxml2::XMLElement* parent, const char* name, const std::string& fallback)
{
    const tinyxml2::XMLElement* child = parent->FirstChildElement(name);
    if (!child)
        return fallback;
    const char* value = child->Attribute("value");
    return value ? value : std::string();
}

void AddValue(tinyxml2::XMLElement* parent, const char* name, const std::string& value)
{
    // tinyxml2 copies both the name and the value, so callers may pass temporaries. The new
    // element goes after the existing children and belongs to the document.
    parent->InsertNewChildElement(name)->SetAttribute("value", value.c_str());
}

} // namespace

QString MultiFusionCalibration::DefaultPath() { return FixedDataPaths::DataRoot(QString::fromLatin1(kFileName)); }

bool MultiFusionCalibration::Load() { return Load(DefaultPath()); }

bool MultiFusionCalibration::Load(const QString& path)
{
    // Both lists are emptied before anything can fail, so a false return leaves no pairs or cuts
    // from an earlier load.
    m_pairs.clear();
    m_cuts.Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    tinyxml2::XMLDocument document;
    // An empty file also ends here, since tinyxml2 reports an empty document as an error.
    if (document.Parse(bytes.constData(), static_cast<size_t>(bytes.size())) != tinyxml2::XML_SUCCESS) {
        LogHub::LogCString("No multi fusion calibration data available", false);
        return false;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement(kRoot);
    // Well-formed XML without the expected root counts as a successful load of nothing: true, with
    // both lists empty.
    if (!root)
        return true;

    // m_fullBody is replaced only when the group is present. A file written by Save has none, and
    // then the value held before the load stays.
    if (const tinyxml2::XMLElement* e = root->FirstChildElement("FullBodyData")) {
        FullBodyData body;
        for (; e && std::strcmp(e->Name(), "FullBodyData") == 0; e = e->NextSiblingElement()) {
            // Passing the current value as fallback merges repeated elements: if the first gives
            // only LowCameraSerial "A" and the second only HighCameraSerial "B", the result holds
            // both.
            body.LowCameraSerial = ValueOf(e, "LowCameraSerial", body.LowCameraSerial);
            body.MiddleCameraSerial = ValueOf(e, "MiddleCameraSerial", body.MiddleCameraSerial);
            body.HighCameraSerial = ValueOf(e, "HighCameraSerial", body.HighCameraSerial);
        }
        m_fullBody = body;
    }
    // NextSiblingElement() steps to the next element of whatever name, so the run ends at the
    // first different one: in CalibrationData, CutData, CalibrationData the last element is not
    // read. Write keeps each group together for this reason.
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("CalibrationData");
         e && std::strcmp(e->Name(), "CalibrationData") == 0; e = e->NextSiblingElement()) {
        CalibrationPair pair;
        pair.BaseDeviceSerial = ValueOf(e, "BaseDeviceSerial", std::string());
        pair.TargetDeviceSerial = ValueOf(e, "TargetDeviceSerial", std::string());
        if (const tinyxml2::XMLElement* transform = e->FirstChildElement("Transform"))
            for (const tinyxml2::XMLElement* m = transform->FirstChildElement(); m; m = m->NextSiblingElement()) {
                const char* name = m->Name();
                if (name[0] != 'm')
                    continue;
                char* end = nullptr;
                const long index = std::strtol(name + 1, &end, 10);
                // Accepts just the plain spelling of 0 to 15, which also keeps the array index in
                // range. "m7" gives 7; "m07" parses to 7 too, but "7" differs from "07", so it is
                // skipped, as are "m16" and "m3x".
                if (end == name + 1 || *end != '\0' || index < 0 || index > 15
                    || std::to_string(index) != std::string(name + 1))
                    continue;
                // Entries absent from the file keep the value a new CalibrationPair starts with;
                // an entry without a "value" attribute becomes 0.
                pair.Transform[static_cast<size_t>(index)] = static_cast<float>(ParseDouble(m->Attribute("value")));
            }
        m_pairs.push_back(pair);
    }
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("CutData");
         e && std::strcmp(e->Name(), "CutData") == 0; e = e->NextSiblingElement()) {
        CutData cut;
        cut.Serial = ValueOf(e, "Serial", std::string());
        // Gives 0 for a missing element, a missing attribute and a malformed number alike.
        auto intOf = [e](const char* name) {
            const tinyxml2::XMLElement* child = e->FirstChildElement(name);
            return child ? ParseInt(child->Attribute("value")) : 0;
        };
        cut.UseCutCylinder = intOf("UseCutCylinder");
        cut.NotUseCylinderCutPlane = intOf("NotUseCylinderCutPlane");
        cut.UseAsVolumeBase = intOf("UseAsVolumeBase");
        for (const FloatField& field : kCutFloats) {
            const tinyxml2::XMLElement* child = e->FirstChildElement(field.name);
            cut.*field.member = child ? static_cast<float>(ParseDouble(child->Attribute("value"))) : 0.0f;
        }
        AddCutData(cut);
    }
    return true;
}

// Write builds the document from nothing rather than editing the file, so Save over a file made by
// SaveFullBody drops its FullBodyData.
bool MultiFusionCalibration::Save() const { return Save(DefaultPath()); }
bool MultiFusionCalibration::Save(const QString& path) const { return Write(path, false); }
bool MultiFusionCalibration::SaveFullBody() const { return SaveFullBody(DefaultPath()); }
bool MultiFusionCalibration::SaveFullBody(const QString& path) const { return Write(path, true); }

// Builds the whole document in memory first and touches the disk only afterwards. QSaveFile
// collects the bytes apart from the target, so a failure before the commit leaves the previous
// file as it was.
bool MultiFusionCalibration::Write(const QString& path, bool full) const
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement(kRoot);
    document.InsertEndChild(root);
    // SaveFullBody without a stored full body writes the same content as Save.
    if (full && m_fullBody) {
        tinyxml2::XMLElement* e = root->InsertNewChildElement("FullBodyData");
        AddValue(e, "LowCameraSerial", m_fullBody->LowCameraSerial);
        AddValue(e, "MiddleCameraSerial", m_fullBody->MiddleCameraSerial);
        AddValue(e, "HighCameraSerial", m_fullBody->HighCameraSerial);
    }
    for (const CalibrationPair& pair : m_pairs) {
        tinyxml2::XMLElement* e = root->InsertNewChildElement("CalibrationData");
        AddValue(e, "BaseDeviceSerial", pair.BaseDeviceSerial);
        AddValue(e, "TargetDeviceSerial", pair.TargetDeviceSerial);
        tinyxml2::XMLElement* transform = e->InsertNewChildElement("Transform");
        // 17 significant digits carry a double through text unchanged: 0.1f is written as
        // 0.10000000149011612 and reads back as the same float.
        for (size_t k = 0; k < pair.Transform.size(); ++k)
            AddValue(transform, ("m" + std::to_string(k)).c_str(), FormatC("%.17g", pair.Transform[k]));
    }
    for (int i = 0; i < m_cuts.Count(); ++i) {
        const CutData* cut = m_cuts.ValueAt(i);
        if (!cut)
            continue;
        tinyxml2::XMLElement* e = root->InsertNewChildElement("CutData");
        AddValue(e, "Serial", cut->Serial);
        AddValue(e, "UseCutCylinder", std::to_string(cut->UseCutCylinder));
        AddValue(e, "NotUseCylinderCutPlane", std::to_string(cut->NotUseCylinderCutPlane));
        // Eight significant digits give shorter text than the transform gets: 0.1f is written as
        // 0.1.
        for (const FloatField& field : kCutFloats)
            AddValue(e, field.name, FormatC("%.8g", cut->*field.member));
        AddValue(e, "UseAsVolumeBase", std::to_string(cut->UseAsVolumeBase));
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 size = printer.CStrSize() - 1; // without the terminating zero
    if (file.write(printer.CStr(), size) != size) {
        file.cancelWriting();
        return false;
    }
    // Without a commit QSaveFile discards what was written, so this step decides whether the new
    // content replaces the old.
    if (!SafeCommit(file))
        return false;
    LogHub::LogCString("Calibration saved", false);
    return true;
}
