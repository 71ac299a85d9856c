#include "Sources/Device/Canon/LensModel/LensModel.h"

#include "Sources/Utils/XmlSerializer/XmlSerializer.h"

#include <string>

void LensModel::Clear()
{
    *this = LensModel();
}

bool LensModel::Load(const char* path)
{
    XmlSerializer xml;
    if (!path || !xml.Open(path, XmlSerializer::Read))
        return false;

    views.clear();
    distortionCoefficients.clear();
    for (float& entry : cameraMatrix)
        entry = 0.0f;

    if (!xml.FindElement("cameraMatrix"))
        return false;
    for (int i = 0; i < 16; ++i) {
        if (!xml.ReadFloat(("m" + std::to_string(i)).c_str(), cameraMatrix[i]))
            return false;
    }
    // Leave the matrix element so the search goes on after it.
    xml.SkipElement();

    int32_t count = 0;
    if (!xml.FindElement("DistortionCoefficients") || !xml.ReadInt("count", count))
        return false;
    // Coefficients are appended only as they are read, so a huge announced
    // count costs no more than the file holds.
    for (int32_t i = 0; i < count; ++i) {
        float coefficient = 0.0f;
        if (!xml.ReadFloat(("c_" + std::to_string(i)).c_str(), coefficient))
            return false;
        distortionCoefficients.push_back(coefficient);
    }
    xml.Close();
    return true;
}
