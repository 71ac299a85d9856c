// "multifusioncalib.xml":
//   <MultiFusionCalibration>
//     <CalibrationPair BaseDeviceSerial=".." TargetDeviceSerial="..">
//       <Transform>16 floats, column by column</Transform>
//     </CalibrationPair> ...
//     <FullBodyData LowCameraSerial=".." MiddleCameraSerial=".." HighCameraSerial=".."/>
//     <CutData Serial=".." UseCutCylinder=".." ... UseAsVolumeBase=".."/> ...
//   </MultiFusionCalibration>
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <tinyxml2.h>

#include <cmath>
#include <sstream>

namespace {

constexpr const char* kRoot = "MultiFusionCalibration";

struct FloatField
{
    const char* name;
    float CutData::*member;
};
constexpr FloatField kCutFloats[] = {
    {"CylPosX", &CutData::CylPosX},   {"CylPosY", &CutData::CylPosY},   {"CylPosZ", &CutData::CylPosZ},
    {"CylDirX", &CutData::CylDirX},   {"CylDirY", &CutData::CylDirY},   {"CylDirZ", &CutData::CylDirZ},
    {"CylDirNX", &CutData::CylDirNX}, {"CylDirNY", &CutData::CylDirNY}, {"CylDirNZ", &CutData::CylDirNZ},
    {"LengthSq", &CutData::LengthSq}, {"RadiusSq", &CutData::RadiusSq},
};
struct IntField
{
    const char* name;
    int32_t CutData::*member;
};
constexpr IntField kCutInts[] = {
    {"UseCutCylinder", &CutData::UseCutCylinder},
    {"NotUseCylinderCutPlane", &CutData::NotUseCylinderCutPlane},
    {"UseAsVolumeBase", &CutData::UseAsVolumeBase},
};

std::string Attribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? value : std::string();
}

bool ReadTransform(const tinyxml2::XMLElement* element, std::array<float, 16>& transform)
{
    if (element == nullptr || element->GetText() == nullptr)
        return true; // identity
    std::istringstream in(element->GetText());
    in.imbue(std::locale::classic());
    for (float& value : transform)
        if (!(in >> value) || !std::isfinite(value))
            return false;
    std::string rest;
    return !(in >> rest);
}

} // namespace

QString MultiFusionCalibration::DefaultPath() { return FixedDataPaths::DataRoot(QString::fromLatin1(kFileName)); }

bool MultiFusionCalibration::Load() { return Load(DefaultPath()); }

bool MultiFusionCalibration::Load(const QString& path)
{
    Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LogHub::LogCString("No multi fusion calibration data available", false);
        return false;
    }
    const QByteArray bytes = file.readAll();
    tinyxml2::XMLDocument document;
    if (document.Parse(bytes.constData(), static_cast<size_t>(bytes.size())) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = document.FirstChildElement(kRoot);
    if (root == nullptr)
        return false;
    MultiFusionCalibration loaded;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("CalibrationPair"); e != nullptr;
         e = e->NextSiblingElement("CalibrationPair")) {
        CalibrationPair pair;
        pair.BaseDeviceSerial = Attribute(e, "BaseDeviceSerial");
        pair.TargetDeviceSerial = Attribute(e, "TargetDeviceSerial");
        if (!ReadTransform(e->FirstChildElement("Transform"), pair.Transform))
            return false;
        loaded.m_pairs.push_back(pair);
    }
    if (const tinyxml2::XMLElement* e = root->FirstChildElement("FullBodyData")) {
        FullBodyData body;
        body.LowCameraSerial = Attribute(e, "LowCameraSerial");
        body.MiddleCameraSerial = Attribute(e, "MiddleCameraSerial");
        body.HighCameraSerial = Attribute(e, "HighCameraSerial");
        loaded.SetFullBodyData(body);
    }
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("CutData"); e != nullptr;
         e = e->NextSiblingElement("CutData")) {
        CutData cut;
        cut.Serial = Attribute(e, "Serial");
        for (const IntField& field : kCutInts)
            e->QueryIntAttribute(field.name, &(cut.*field.member));
        for (const FloatField& field : kCutFloats) {
            e->QueryFloatAttribute(field.name, &(cut.*field.member));
            if (!std::isfinite(cut.*field.member))
                return false;
        }
        loaded.AddCutData(cut);
    }
    m_pairs = std::move(loaded.m_pairs);
    m_fullBody = std::move(loaded.m_fullBody);
    m_cuts = std::move(loaded.m_cuts);
    return true;
}

bool MultiFusionCalibration::Save() const { return Save(DefaultPath()); }
bool MultiFusionCalibration::Save(const QString& path) const { return Write(path, false); }
bool MultiFusionCalibration::SaveFullBody() const { return SaveFullBody(DefaultPath()); }
bool MultiFusionCalibration::SaveFullBody(const QString& path) const { return Write(path, true); }

bool MultiFusionCalibration::Write(const QString& path, bool full) const
{
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* root = document.NewElement(kRoot);
    document.InsertEndChild(root);
    for (const CalibrationPair& pair : m_pairs) {
        tinyxml2::XMLElement* e = root->InsertNewChildElement("CalibrationPair");
        e->SetAttribute("BaseDeviceSerial", pair.BaseDeviceSerial.c_str());
        e->SetAttribute("TargetDeviceSerial", pair.TargetDeviceSerial.c_str());
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text.precision(9);
        for (size_t i = 0; i < pair.Transform.size(); ++i)
            text << (i ? " " : "") << pair.Transform[i];
        e->InsertNewChildElement("Transform")->SetText(text.str().c_str());
    }
    if (full) {
        if (m_fullBody) {
            tinyxml2::XMLElement* e = root->InsertNewChildElement("FullBodyData");
            e->SetAttribute("LowCameraSerial", m_fullBody->LowCameraSerial.c_str());
            e->SetAttribute("MiddleCameraSerial", m_fullBody->MiddleCameraSerial.c_str());
            e->SetAttribute("HighCameraSerial", m_fullBody->HighCameraSerial.c_str());
        }
        for (const CutData& cut : m_cuts) {
            tinyxml2::XMLElement* e = root->InsertNewChildElement("CutData");
            e->SetAttribute("Serial", cut.Serial.c_str());
            for (const IntField& field : kCutInts)
                e->SetAttribute(field.name, cut.*field.member);
            for (const FloatField& field : kCutFloats)
                e->SetAttribute(field.name, cut.*field.member);
        }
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
    return file.commit();
}
